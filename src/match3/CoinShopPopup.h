#pragma once
// The level's coin shop: the balance and one row per free coin pack, priced
// in the store currency. Taking a pack goes through the coin service, which
// also shows the demo shop's thank-you message.
#include <vector>

#include "engine/core/Ref.h"
#include "match3/Match3Popup.h"

namespace engine {
class Text;
}

namespace wildmend {

class CoinShopPopup : public Match3Popup {
public:
    struct Row {
        engine::Ref<engine::Text> Title;
        engine::Ref<engine::Text> Coins;
        engine::Ref<engine::Text> Price;
    };
    // Scene settings: row i shows pack i.
    std::vector<Row> Rows;
    engine::Ref<engine::Text> BalanceText;

    void OnTakePack(int index);

protected:
    void OnShow() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();

    int _balanceSubscription = 0;
};

} // namespace wildmend
