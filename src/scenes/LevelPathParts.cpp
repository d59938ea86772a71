/*
 * Builds the popup that shows the path's levels as a grid of round buttons and lets one of them be
 * played. Build makes the holder, its content and the window, puts the popup component on the
 * holder, then calls BuildSlot for one level after another and keeps the slots in that order. Taps
 * on a level, the play button, the close button and the veil go back into the popup component
 * through guarded references. PlayLevel, set here as well, is the way out: it stores the level and
 * asks for the match-3 game.
 */
#include "scenes/LevelPathParts.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/text/Language.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "flow/GuiManager.h"
#include "map/PopupLevelPath.h"
#include "match3/Match3Manager.h"
#include "match3/model/Level.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {

using engine::Vector2;

constexpr Vector2 WINDOW_SIZE{1000, 1700};
constexpr int COLUMNS = 5;
constexpr float CELL_X = 176;
constexpr float CELL_Y = 190;
constexpr float FACE = 128;
constexpr float STAR = 44;

PopupLevelPath::Slot BuildSlot(engine::SceneObject* grid, PopupLevelPath* path, int level) {
    PopupLevelPath::Slot slot;
    // Rows fill from the left, five levels to a row; x counts from the grid's middle and y down
    // from its top. Level 7 is row 1, column 2, so its disc is centred at {0, 254}; column 0 lies
    // at x -352.
    const int row = level / COLUMNS, column = level % COLUMNS;
    const Vector2 centre{(static_cast<float>(column) - (COLUMNS - 1) * 0.5f) * CELL_X, row * CELL_Y + FACE * 0.5f};
    // The next level sits on a gold ring.
    engine::RoundedRect* ring = UiKit::CreateShape(grid, "LevelPathNext" + std::to_string(level), UiKit::TOP,
                                                   centre - Vector2{0, FACE * 0.5f + 14}, {FACE + 28, FACE + 28},
                                                   UiKit::GOLD, UiKit::GOLD_SHADE, (FACE + 28) * 0.5f, false);
    // The ring reaches 14 past the disc on each side, so it must let touches through.
    ring->RaycastTarget = false;
    slot.NextMark = &ring->GetSceneObject();
    engine::RoundedRect* face = UiKit::CreateShape(grid, PopupLevelPath::LEVEL_PREFIX + std::to_string(level),
                                                   UiKit::TOP, centre - Vector2{0, FACE * 0.5f}, {FACE, FACE},
                                                   UiKit::SECONDARY, UiKit::SECONDARY_BORDER, FACE * 0.5f, true);
    engine::Button* button = face->GetSceneObject().AddComponent<engine::Button>();
    button->PressedColor = UiKit::SECONDARY_PRESSED;
    slot.Button = button;
    slot.Number = UiKit::CreateLabel(&face->GetSceneObject(), "Number", std::to_string(level), UiKit::HEADING_SIZE,
                                     true, UiKit::TEXT_ON_DARK);
    UiKit::OutlineOnColour(slot.Number.Get(), 4);
    slot.Number->RaycastTarget = false;
    // A locked level is a plain cream disc with a lock: nothing to press.
    engine::RoundedRect* cover = UiKit::CreateShape(&face->GetSceneObject(), "Locked", UiKit::CENTRE, {0, 0},
                                                    {FACE, FACE}, UiKit::PANEL_INSET, UiKit::PANEL_BORDER,
                                                    FACE * 0.5f, false);
    UiKit::CreatePicture(&cover->GetSceneObject(), "Lock", "IconLock", UiKit::CENTRE, {0, 0}, {FACE * 0.5f, FACE * 0.5f});
    slot.Lock = &cover->GetSceneObject();
    // Star 1 sits under the disc's middle, stars 0 and 2 lie 46 to its sides. A row's stars end
    // 176 below the row's top, just where the gold ring of the row beneath begins (190 - 14), so a
    // larger STAR needs a larger CELL_Y.
    for (int i = 0; i < PopupLevelPath::MAX_STARS; ++i)
        slot.Stars[i] = UiKit::CreatePicture(grid, "LevelPathStar" + std::to_string(level) + "_" + std::to_string(i),
                                             "IconStar", UiKit::TOP,
                                             {centre.x + (i - 1) * (STAR + 2), centre.y + FACE * 0.5f + 4}, {STAR, STAR});
    engine::Ref<PopupLevelPath> ref(path);
    button->OnClick.AddListener([ref, level] {
        if (ref) ref->OnLevelPressed(level);
    });
    return slot;
}

} // namespace

PopupLevelPath* LevelPathParts::Build(engine::SceneObject* canvas) {
    engine::SceneObject* holder = UiKit::CreateFill(canvas, "LevelPathPopup");
    engine::SceneObject* content = UiKit::CreateFill(holder, "LevelPathContent");
    content->AddComponent<engine::UiGroup>();
    engine::Image* veil = UiKit::CreateBackdrop(content, "LevelPathVeil");
    UiKit::PopupFrame frame = UiKit::CreatePopupFrame(content, "LevelPathWindow", engine::Tr("map.levelPath.title"), WINDOW_SIZE, "LevelPathClose");
    auto* path = holder->AddComponent<PopupLevelPath>();
    path->Content = content;
    engine::Ref<PopupLevelPath> ref(path);
    auto close = [ref] {
        if (ref) ref->Close();
    };
    frame.Close->OnClick.AddListener(close);
    veil->GetSceneObject().AddComponent<engine::Button>()->OnClick.AddListener(close);

    // Seven rows of five have room for levels 0 to 34; a larger LEVEL_COUNT needs more height
    // here.
    engine::SceneObject* grid = UiKit::CreateRect(frame.Body, "LevelPathGrid", UiKit::TOP, {0, 20},
                                                  {WINDOW_SIZE.x - 96, 7 * CELL_Y});
    // Pushed in order of level, so Slots[n] belongs to level n.
    for (int level = 0; level < match3::LEVEL_COUNT; ++level) path->Slots.push_back(BuildSlot(grid, path, level));

    // Wide enough for the last level's label in this language (longer in
    // German and French), never narrower than the English one needs.
    constexpr Vector2 PLAY_SIZE{640, 140};
    // Made with the last level's number so that the text can be measured at that length; the shown
    // number is put back to 0 below.
    engine::Button* play =
        UiKit::CreateButton(frame.Body, "LevelPathPlay", UiKit::ButtonStyle::Primary,
                            engine::TrFormat("map.levelPath.play", {match3::LEVEL_COUNT - 1}), "IconPlay",
                            UiKit::BOTTOM, {0, -10}, PLAY_SIZE);
    engine::Text* label = UiKit::ButtonLabel(play);
    // What the label lacks, with 8 to spare: a text of 420 in a label of 400 gives 28, and the
    // button grows from 640 to 668. The cap of 904 keeps it within the window's body.
    const float more = label->PreferredSize().x + 8 - label->GetUiRect()->Size().x;
    if (more > 0) play->GetComponent<engine::UiRect>()->SizeDelta.x = std::min(WINDOW_SIZE.x - 96, PLAY_SIZE.x + more);
    label->SetText(engine::TrFormat("map.levelPath.play", {0}));
    path->PlayLabel = label;
    play->OnClick.AddListener([ref] {
        if (ref) ref->OnPlayPressed();
    });
    path->PlayLevel = [](int level) {
        // A level of the path is played for no animal: the fresh record the
        // level button has always used, with the chosen level.
        Match3Manager::ChosenLevel = level;
        if (GuiManager::Exists()) GuiManager::Instance()->OnGoToMatch3GameEvent();
    };
    return path;
}

} // namespace wildmend
