#pragma once
// The win popup: one to three stars and the two ways on. The level shows it
// with the stars its moves earned; the merge puzzle's win popup embeds it and
// sets three.
//
//   OnGoToMap()  the level's animal (Match3Manager::CurrentAnimal) is put in
//                the rescue vehicle, then back to the map.
//   OnGoToRC()   the animal being treated (CurrentAnimalInMergeGame) goes into
//                surgery, then back to the rescue centre.
//
// Only the first action after a Show runs: a second press while the screen
// changes would change the animal again.
#include <array>

#include "engine/core/Ref.h"
#include "match3/Match3Popup.h"

namespace engine {
class Image;
}

namespace wildmend {

class WinPopup : public Match3Popup {
public:
    static constexpr int MAX_STARS = 3;

    // Scene settings: the star pictures, left to right.
    std::array<engine::Ref<engine::Image>, MAX_STARS> StarImages;

    // Clamped to 0..MAX_STARS; shown at once when the popup is open.
    void SetStars(int stars);
    int Stars() const { return _stars; }

    void OnGoToMap();
    // NOTE: changes a status only for a live animal at CurrentAnimalInMergeGame
    // that is InExamination (the treatment being won); goes on to the rescue
    // centre in every case.
    void OnGoToRC();

protected:
    void OnShow() override;

private:
    void ShowStars(bool animate);
    bool TakeAction();

    int _stars = MAX_STARS;
    bool _actionTaken = false;
};

} // namespace wildmend
