#pragma once
// The merge store's popup: "MergeStorePopup" with "StoreRewardButton",
// "StoreRewardTimer", the offers "StoreItem_<level>" with their buttons
// "StoreBuy_<level>", and "StoreClose".
namespace engine {
class SceneObject;
}

namespace wildmend {

class StorePanel;

class MergeStoreParts {
public:
    static StorePanel* BuildStore(engine::SceneObject* canvas);
};

} // namespace wildmend
