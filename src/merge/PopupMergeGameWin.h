#pragma once
// Ends a won treatment. Its way on is the tile-matching level's win popup,
// embedded by the scene and shown with three stars through ShowEmbeddedWin.
#include <functional>
#include <string>

#include "merge/MergePopup.h"

namespace wildmend {

class PopupMergeGameWin : public MergePopup {
public:
    // Scene setting: shows the embedded win popup with three stars.
    std::function<void()> ShowEmbeddedWin;

    // The message's "{0}" becomes animal 0.1 s later.
    void UpdateAnimalTypeInMessage(std::string animal) { UpdateMessageLater(std::move(animal)); }

protected:
    void OnShown() override {
        if (ShowEmbeddedWin) ShowEmbeddedWin();
    }
};

} // namespace wildmend
