#pragma once
// The merge puzzle's coins, in the short number format.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace wildmend {

class CoinsCounter : public engine::Component {
public:
    void OnProgressUpdate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> label;
    int _subscription = 0;
    bool _shown = false;
};

} // namespace wildmend
