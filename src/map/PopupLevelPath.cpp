/*
 * Shows the level path by switching Content on and off, and reads progress from LevelStars rather
 * than keeping any itself. NextLevel is the border: levels up to it can be played, later ones are
 * locked. Open fills the slots before they are seen, and both kinds of press end in
 * OnLevelPressed, which hides the window and hands the zero-based level to PlayLevel.
 */
#include "map/PopupLevelPath.h"

#include <string>

#include "audio/GuiSound.h"
#include "engine/core/SceneObject.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/LevelStars.h"

namespace wildmend {

namespace {

constexpr engine::Color STAR_EARNED{1, 1, 1, 1};
// An unearned star is a pale shape of the same outline, as on the win popup.
constexpr engine::Color STAR_MISSED{0.35f, 0.3f, 0.28f, 0.35f};

} // namespace

void PopupLevelPath::Awake() {
    if (Content) Content->SetActive(false);
}

bool PopupLevelPath::IsOpen() const { return Content && Content->ActiveSelf(); }

void PopupLevelPath::Open() {
    if (!Content || IsOpen()) return;
    PlayGuiSound(AudioIdentifier::PopupOpen);
    Refresh();
    Content->SetActive(true);
}

void PopupLevelPath::Close() {
    if (!IsOpen()) return;
    PlayGuiSound(AudioIdentifier::PopupClose);
    Content->SetActive(false);
}

int PopupLevelPath::NextLevel() const { return LevelStars::NextUnplayed(static_cast<int>(Slots.size())); }

// With five slots and level 2 next, levels 0 to 2 are playable, 2 carries the mark, and 3 and 4
// are locked. Once all are won NextLevel gives 5, so nothing is locked or marked.
void PopupLevelPath::Refresh() {
    const int next = NextLevel();
    for (int level = 0; level < static_cast<int>(Slots.size()); ++level) {
        const Slot& slot = Slots[level];
        const int best = LevelStars::Best(level);
        const bool locked = level > next;
        if (slot.Button) slot.Button->Interactable = !locked;
        if (slot.Number) slot.Number->GetSceneObject().SetActive(!locked);
        if (slot.Lock) slot.Lock->SetActive(locked);
        if (slot.NextMark) slot.NextMark->SetActive(level == next);
        for (int i = 0; i < MAX_STARS; ++i)
            if (slot.Stars[i]) {
                slot.Stars[i]->GetSceneObject().SetActive(!locked);
                slot.Stars[i]->Color = i < best ? STAR_EARNED : STAR_MISSED;
            }
    }
    if (PlayLabel) {
        const int count = static_cast<int>(Slots.size());
        PlayLabel->SetText(engine::TrFormat("map.levelPath.play", {next < count ? next : count - 1}));
    }
}

void PopupLevelPath::OnLevelPressed(int level) {
    // An accepted press hides Content, so a second one stops at the IsOpen check and starts
    // nothing.
    if (level < 0 || level >= static_cast<int>(Slots.size()) || IsLocked(level) || !IsOpen()) return;
    PlayGuiSound(AudioIdentifier::ButtonTap01);
    // Hidden directly, not through Close, so the close sound does not follow the tap sound.
    Content->SetActive(false);
    if (PlayLevel) PlayLevel(level);
}

void PopupLevelPath::OnPlayPressed() {
    const int count = static_cast<int>(Slots.size());
    if (count == 0) return;
    const int next = NextLevel();
    // Same fallback as the label in Refresh, so the button plays the level it names: with five
    // slots all won, level 4.
    OnLevelPressed(next < count ? next : count - 1);
}

nlohmann::ordered_json PopupLevelPath::Dump() const {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (int level = 0; level < static_cast<int>(Slots.size()); ++level)
        levels.push_back({{"name", LEVEL_PREFIX + std::to_string(level)},
                          {"stars", LevelStars::Best(level)},
                          {"locked", IsLocked(level)}});
    return {{"open", IsOpen()}, {"next", NextLevel()}, {"levels", std::move(levels)}};
}

} // namespace wildmend
