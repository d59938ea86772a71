#pragma once
// Ends a treatment whose merges ran out; Repeat starts another attempt for the same animal.
#include <string>

#include "merge/MergePopup.h"

namespace wildmend {

class PopupMergeGameLose : public MergePopup {
public:
    void UpdateAnimalTypeInMessage(std::string animal) { UpdateMessageLater(std::move(animal)); }
    // Nothing without a GUI manager; only the first press counts.
    void Repeat();

private:
    bool _repeated = false;
};

} // namespace wildmend
