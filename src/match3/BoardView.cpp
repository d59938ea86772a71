/*
 * Turns a board and the recorded steps of a move into tiles, blockers and tweens on screen. Build
 * lays down layers and one touch cell per playable square, then Sync fills in the tiles. The three
 * Play methods start routines that move entries of _tiles and wait between phases, with _animating
 * set until just before the done callback. A slot changes at once while its picture catches up, so
 * it tells where a tile will end, not where it is drawn. Hint and selection are kept by cell, so
 * they come down before tiles change places.
 */
#include "match3/BoardView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/UiRect.h"
#include "match3/CellInput.h"

namespace wildmend {

using match3::Blocker;
using match3::Special;
using match3::TileKind;
using match3::Vector2Int;

namespace {

// Light and dark alternate like a chessboard. Build and ClearSelection both work the colour out
// from (x + y) % 2, so the two formulas have to stay the same.
constexpr engine::Color CELL_LIGHT{1.0f, 0.965f, 0.898f, 0.92f};
constexpr engine::Color CELL_DARK{0.965f, 0.91f, 0.8f, 0.92f};
constexpr engine::Color CELL_SELECTED{1.0f, 0.85f, 0.45f, 1.0f};
// The part of a cell's side that a tile fills: a cell of 100 gets a tile of 88, with 6 left free
// on each side.
constexpr float TILE_SHARE = 0.88f;
constexpr float FRAME_PAD = 18;
constexpr engine::Color FRAME_FILL{0.55f, 0.42f, 0.3f, 0.9f};
constexpr engine::Color FRAME_BORDER{0.42f, 0.31f, 0.21f, 1.0f};
constexpr float SELECTED_SCALE = 1.12f;

engine::Vector2 TopLeft() { return {0, 0}; }

// Position counts from the parent's top left corner. With the default pivot it is where the
// child's centre goes; cells pass TopLeft() and are placed by their corner.
engine::SceneObject* Child(engine::SceneObject* parent, std::string name, engine::Vector2 position,
                           engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f}) {
    engine::SceneObject* object = parent->CreateChild(std::move(name));
    object->AddComponent<engine::UiRect>()->SetRect(TopLeft(), pivot, position, size);
    return object;
}

// Takes no touches, so a press on a tile, its mark or a blocker goes through to the cell that
// carries the CellInput.
engine::Image* Picture(engine::SceneObject* object, std::string_view name) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Load(name));
    image->PreserveAspect = true;
    image->RaycastTarget = false;
    return image;
}

engine::Image* Plain(engine::SceneObject* object, engine::Color colour) {
    auto* image = object->AddComponent<engine::Image>();
    image->Color = colour;
    image->RaycastTarget = false;
    return image;
}

std::string KindPicture(TileKind kind) { return "Tile" + std::string(match3::ToString(kind)); }

// A special is a picture of its own, told by its shape: a bar with arrows along
// the line it clears, a bundle of dynamite, the colour wheel. The first two carry
// their kind's picture in the middle, since they still match with that kind.
std::string TilePicture(TileKind kind, Special special) {
    switch (special) {
    case Special::ColorBomb: return "ColorBomb";
    case Special::HorizontalBomb: return "SpecialLineAcross";
    case Special::VerticalBomb: return "SpecialLineDown";
    case Special::Dynamite: return "SpecialDynamite";
    default: return KindPicture(kind);
    }
}

} // namespace

// Row comes before column, so x 3, y 1 gives "Cell_r1_c3".
std::string BoardView::CellName(Vector2Int cell) {
    return "Cell_r" + std::to_string(cell.y) + "_c" + std::to_string(cell.x);
}

// The centre of a cell, also for places off the board: with cells of 100, (2, -1) gives (250,
// -50), half a cell above the top edge, where a new tile can start its fall.
engine::Vector2 BoardView::TilePosition(float x, float y) const {
    return {(x + 0.5f) * _cellSize, (y + 0.5f) * _cellSize};
}

engine::Vector2 BoardView::TilePosition(Vector2Int cell) const {
    return TilePosition(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

// Null when the cell has no tile. The cell has to lie on the board, since the index is not
// checked.
engine::UiRect* BoardView::RectOf(Vector2Int cell) const {
    const auto& object = _tiles[Index(cell)].Object;
    return object ? object->GetComponent<engine::UiRect>() : nullptr;
}

// The hint and the selection go first because undoing them needs the old tiles, cells and cell
// size, all of which are replaced below.
void BoardView::Build(const match3::Board& board) {
    HideHint();
    ClearSelection();
    for (auto* layer : {_frame.Get(), _cellsLayer.Get(), _tilesLayer.Get(), _effectsLayer.Get()})
        if (layer) engine::DestroyImmediate(layer);
    // The slots still refer to objects in the destroyed layers. Emptied, they make the Sync at the
    // end create every tile anew.
    _tiles = {};
    _cells = {};
    engine::SceneObject* area = Area ? Area.Get() : &GetSceneObject();
    auto* areaRect = area->GetComponent<engine::UiRect>();
    const engine::Vector2 room = areaRect ? areaRect->Size() : engine::Vector2{900, 900};
    _width = board.Width();
    _height = board.Height();
    // The tighter direction decides, rounded down so the board never outgrows the room: 7 by 8
    // cells in 900 by 900 give min(128.6, 112.5), so 112, and a board of 784 by 896. The max with
    // 1 keeps an empty board from dividing by zero.
    _cellSize = std::floor(std::min(room.x / std::max(_width, 1), room.y / std::max(_height, 1)));
    const engine::Vector2 size{_cellSize * _width, _cellSize * _height};

    auto makeLayer = [&](const char* name) {
        engine::SceneObject* layer = area->CreateChild(name);
        layer->AddComponent<engine::UiRect>()->SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        return layer;
    };
    // A rounded tray under the cells, a little larger than the board.
    engine::SceneObject* frame = area->CreateChild("Frame");
    frame->AddComponent<engine::UiRect>()->SetRect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                   {size.x + FRAME_PAD * 2, size.y + FRAME_PAD * 2});
    auto* tray = frame->AddComponent<engine::RoundedRect>();
    tray->SetColors(FRAME_FILL, FRAME_BORDER);
    tray->CornerRadius = 36;
    tray->BorderWidth = 6;
    tray->Shadow = true;
    tray->RaycastTarget = false;
    _frame = frame;
    _cellsLayer = makeLayer("Cells");
    _tilesLayer = makeLayer("Tiles");
    // New tiles fall in from above the board: they show only once on it.
    _tilesLayer->AddComponent<engine::RectMask>();
    _effectsLayer = makeLayer("Effects");

    engine::Ref<BoardView> self(this);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            const Vector2Int c{x, y};
            // A square that isn't playable gets no object and takes no touches. Its entry in
            // _cells stays empty, which ShowBlocker, Select and ClearSelection test for.
            if (!board.Playable(c)) continue;
            engine::SceneObject* cell = Child(_cellsLayer.Get(), CellName(c),
                                              {x * _cellSize, y * _cellSize}, {_cellSize, _cellSize}, TopLeft());
            auto* image = cell->AddComponent<engine::Image>();
            image->Color = (x + y) % 2 == 0 ? CELL_LIGHT : CELL_DARK;
            auto* input = cell->AddComponent<CellInput>();
            input->Board = self;
            input->Cell = c;
            engine::SceneObject* blocker =
                Child(cell, "Blocker", {_cellSize * 0.5f, _cellSize * 0.5f}, {_cellSize * 0.96f, _cellSize * 0.96f});
            Picture(blocker, "Ice");
            blocker->SetActive(false);
            _cells[Index(c)] = cell;
        }
    // Every slot is empty here, so this makes all the tiles and shows the blockers that were
    // created hidden.
    Sync(board);
}

// Only makes the tile; the caller has to store the returned slot in _tiles, or later moves and
// removals won't find it. Position may differ from the cell's own place, as for a tile that falls
// in.
BoardView::TileSlot BoardView::MakeTile(Vector2Int, TileKind kind, Special special, engine::Vector2 position) {
    TileSlot slot;
    const float side = _cellSize * TILE_SHARE;
    engine::SceneObject* tile = Child(_tilesLayer.Get(), "Tile", position, {side, side});
    Picture(tile, TilePicture(kind, special));
    slot.Object = tile;
    slot.Kind = kind;
    slot.Special = Special::None;
    // The picture is already right, but the small kind mark on a bar or dynamite is added only
    // here.
    SetLook(slot, kind, special);
    return slot;
}

// Brings picture, slot and mark in line with the given kind and special. The sprite is loaded
// again only when one of them differs, while the mark is rebuilt each time.
void BoardView::SetLook(TileSlot& slot, TileKind kind, Special special) {
    engine::SceneObject* tile = slot.Object.Get();
    if (!tile) return;
    if (slot.Kind != kind || slot.Special != special)
        tile->GetComponent<engine::Image>()->SetSprite(engine::Sprite::Load(TilePicture(kind, special)));
    slot.Kind = kind;
    slot.Special = special;
    // The old mark goes before the early return, so a tile that turns plain or into a colour bomb
    // doesn't keep one, and a tile never has two.
    if (auto* old = tile->Find("Mark")) engine::DestroyImmediate(old);
    if (special == Special::None || special == Special::ColorBomb) return;

    // The kind the special still matches with, on the special's middle.
    const float side = _cellSize * TILE_SHARE;
    const float centreY = special == Special::Dynamite ? 0.53f : 0.5f;
    engine::SceneObject* mark = Child(tile, "Mark", {side * 0.5f, side * centreY}, {side * 0.56f, side * 0.56f});
    Picture(mark, KindPicture(kind));
}

// Without animation the tile is gone on return; with it, the tile shrinks away over CLEAR_SECONDS.
// An empty cell is left as it is.
void BoardView::RemoveTile(Vector2Int cell, bool animate) {
    TileSlot& slot = _tiles[Index(cell)];
    engine::SceneObject* tile = slot.Object.Get();
    // Emptied before the shrinking starts, so another tile can take the cell while the old picture
    // is still fading out on its own.
    slot = {};
    if (!tile) return;
    if (!animate) {
        engine::DestroyImmediate(tile);
        return;
    }
    auto* rect = tile->GetComponent<engine::UiRect>();
    engine::Tween::CancelAll(rect);
    // The tile may be destroyed before the tween ends, for instance by Build, so the callback
    // holds a reference it can test and not a bare pointer.
    engine::Ref<engine::SceneObject> ref(tile);
    engine::Tween::Scale(rect, engine::Vector3::zero, CLEAR_SECONDS)
        .SetFrom({1.15f, 1.15f, 1.0f})
        .SetEase(engine::Ease::InBack)
        .SetOnComplete([ref] {
            if (ref) engine::Destroy(ref.Get());
        });
}

// One picture object serves both blockers, so sprite and colour are both set on each call. No
// layers left hides it, whatever the blocker.
void BoardView::ShowBlocker(Vector2Int cell, Blocker blocker, int layers) {
    engine::SceneObject* object = _cells[Index(cell)].Get();
    engine::SceneObject* mark = object ? object->Find("Blocker") : nullptr;
    if (!mark) return;
    const bool shown = blocker != Blocker::None && layers > 0;
    mark->SetActive(shown);
    if (!shown) return;
    auto* image = mark->GetComponent<engine::Image>();
    if (blocker == Blocker::Crate) {
        image->SetSprite(engine::Sprite::Load(layers > 1 ? "Crate2" : "Crate"));
        // Clears the see-through white that a last layer of ice may have left on this image.
        image->Color = engine::Color::white;
    } else {
        image->SetSprite(engine::Sprite::Load("Ice"));
        image->Color = engine::Color(1, 1, 1, layers > 1 ? 1.0f : 0.7f);
    }
}

// Walks the width and height stored by Build, so the board has to be the size that was built. Only
// tiles made, removed or given a new look are counted; blockers, and tiles merely put back in
// place, are not.
int BoardView::Sync(const match3::Board& board) {
    int changed = 0;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            const Vector2Int c{x, y};
            if (!board.Playable(c)) continue;
            const match3::Cell& cell = board.At(c);
            ShowBlocker(c, cell.blocker, cell.layers);
            TileSlot& slot = _tiles[Index(c)];
            if (!cell.HasTile()) {
                if (slot.Object) {
                    RemoveTile(c, false);
                    ++changed;
                }
                continue;
            }
            if (!slot.Object) {
                slot = MakeTile(c, cell.kind, cell.special, TilePosition(c));
                ++changed;
                continue;
            }
            if (slot.Kind != cell.kind || slot.Special != cell.special) {
                SetLook(slot, cell.kind, cell.special);
                ++changed;
            }
            auto* rect = slot.Object->GetComponent<engine::UiRect>();
            // A running tween would go on moving the tile after it was put in place, so it is
            // stopped first.
            engine::Tween::CancelAll(rect);
            rect->AnchoredPosition = TilePosition(c);
            rect->LocalScale = engine::Vector3::one;
        }
    return changed;
}

// Only draws the fall: the caller has already put the slot under its new cell. Returns how long it
// takes, or 0 without a tile, so the caller can wait for the slowest one.
float BoardView::MoveTile(TileSlot& slot, Vector2Int from, Vector2Int to) {
    auto* rect = slot.Object ? slot.Object->GetComponent<engine::UiRect>() : nullptr;
    if (!rect) return 0;
    const float cells = std::max(std::abs(to.y - from.y), std::abs(to.x - from.x));
    // One cell would take 0.06 s and is raised to 0.12, three cells take 0.18, and eight would
    // take 0.48 and are held at 0.4.
    const float seconds = std::clamp(FALL_SECONDS_PER_CELL * cells, 0.12f, 0.4f);
    engine::Tween::CancelAll(rect);
    rect->LocalScale = engine::Vector3::one;
    engine::Tween::Move(rect, TilePosition(to), seconds).SetFrom(TilePosition(from)).SetEase(engine::Ease::InQuad);
    return seconds;
}

// The flash has the shape of what the special clears: a full row, a full column or 3 by 3 cells.
// Anything else gets a star 1.6 cells wide. Plain tiles have no flash.
void BoardView::Blast(const match3::ClearedTile& tile) {
    if (tile.special == Special::None || !_effectsLayer) return;
    const float w = _cellSize * _width, h = _cellSize * _height;
    const engine::Vector2 at = TilePosition(tile.cell);
    engine::SceneObject* flash = nullptr;
    switch (tile.special) {
    case Special::HorizontalBomb:
        flash = Child(_effectsLayer.Get(), "Blast", {w * 0.5f, at.y}, {w, _cellSize * 0.45f});
        break;
    case Special::VerticalBomb:
        flash = Child(_effectsLayer.Get(), "Blast", {at.x, h * 0.5f}, {_cellSize * 0.45f, h});
        break;
    case Special::Dynamite:
        flash = Child(_effectsLayer.Get(), "Blast", at, {_cellSize * 3, _cellSize * 3});
        break;
    default:
        flash = Child(_effectsLayer.Get(), "Blast", at, {_cellSize * 1.6f, _cellSize * 1.6f});
        Picture(flash, "IconStar");
        break;
    }
    // Only the star has an image by now; the other shapes get a plain coloured one here.
    auto* image = flash->GetComponent<engine::Image>();
    if (!image) image = Plain(flash, engine::Color(1, 0.92f, 0.55f, 0.95f));
    engine::Ref<engine::SceneObject> ref(flash);
    engine::Color faded = image->Color;
    faded.a = 0;
    // Fades for about 0.32 s, longer than the 0.18 s the routine waits after a clear, so the flash
    // lingers over the start of the fall.
    engine::Tween::ColorOf(image, faded, CLEAR_SECONDS * 1.8f)
        .SetEase(engine::Ease::InQuad)
        .SetOnComplete([ref] {
            if (ref) engine::Destroy(ref.Get());
        });
}

// Each tile glides from where it stands to the other's cell. An empty side is skipped, but the
// slots are still exchanged.
float BoardView::AnimateSwap(match3::Move move) {
    TileSlot& a = _tiles[Index(move.a)];
    TileSlot& b = _tiles[Index(move.b)];
    for (auto [slot, to] : {std::pair{&a, move.b}, std::pair{&b, move.a}}) {
        auto* rect = slot->Object ? slot->Object->GetComponent<engine::UiRect>() : nullptr;
        if (!rect) continue;
        engine::Tween::CancelAll(rect);
        rect->LocalScale = engine::Vector3::one;
        engine::Tween::Move(rect, TilePosition(to), SWAP_SECONDS).SetEase(engine::Ease::InOutSine);
    }
    // Done at once and not when the glide ends, so a second call with the same move finds the
    // tiles in each other's cells and takes them back.
    std::swap(a, b);
    return SWAP_SECONDS;
}

// Works in two passes: all moving tiles are lifted out of their slots, then put down. In one pass,
// a move from A to B would overwrite the tile at B before its own move to A was read.
float BoardView::AnimateShuffle(const match3::Shuffle& shuffle) {
    std::vector<TileSlot> moving;
    for (const auto& move : shuffle.moves) {
        moving.push_back(_tiles[Index(move.from)]);
        _tiles[Index(move.from)] = {};
    }
    for (size_t i = 0; i < shuffle.moves.size(); ++i) {
        const auto& move = shuffle.moves[i];
        TileSlot& slot = _tiles[Index(move.to)];
        // Whatever is still here was not lifted by a move, and would stay on screen with no slot
        // if it were simply overwritten.
        if (slot.Object && slot.Object != moving[i].Object) RemoveTile(move.to, false);
        slot = moving[i];
        if (auto* rect = slot.Object ? slot.Object->GetComponent<engine::UiRect>() : nullptr) {
            engine::Tween::CancelAll(rect);
            engine::Tween::Move(rect, TilePosition(move.to), SHUFFLE_SECONDS).SetEase(engine::Ease::InOutCubic);
        }
    }
    // Recolouring comes after the moves, so these cells mean the places tiles have moved to. The
    // glide is not cancelled: such a tile grows and travels at the same time.
    for (const auto& tile : shuffle.recoloured) {
        TileSlot& slot = _tiles[Index(tile.cell)];
        if (!slot.Object) continue;
        SetLook(slot, tile.kind, slot.Special);
        engine::Tween::Scale(slot.Object->GetComponent<engine::UiRect>(), engine::Vector3::one, SHUFFLE_SECONDS)
            .SetFrom(engine::Vector3::zero)
            .SetEase(engine::Ease::OutBack);
    }
    return SHUFFLE_SECONDS;
}

// Tiles still stand where the hint and selection expect them, so both are cleared now. _animating
// is set before the routine starts, so that the routine's own reset comes last.
void BoardView::Play(const match3::SwapResult& result, bool swapped, const match3::Board& finalBoard,
                     std::function<void()> done) {
    HideHint();
    ClearSelection();
    _animating = true;
    StartRoutine(PlayRoutine(result, swapped, finalBoard, std::move(done)));
}

// Takes its arguments by value because it goes on after Play has returned, when the caller's
// result and board may be gone.
engine::Routine BoardView::PlayRoutine(match3::SwapResult result, bool swapped, match3::Board finalBoard,
                                       std::function<void()> done) {
    if (swapped) co_await engine::WaitForSeconds{AnimateSwap(result.move)};
    for (const auto& step : result.steps) {
        // Clearing comes before creating, so a new special lands in a slot already emptied while
        // the old tile shrinks beneath it.
        for (const auto& tile : step.cleared) {
            Blast(tile);
            RemoveTile(tile.cell, true);
        }
        for (const auto& hit : step.blockers) ShowBlocker(hit.cell, hit.blocker, hit.layersLeft);
        for (const auto& created : step.created) {
            RemoveTile(created.cell, false);
            TileSlot slot = MakeTile(created.cell, created.kind, created.special, TilePosition(created.cell));
            engine::Tween::Scale(slot.Object->GetComponent<engine::UiRect>(), engine::Vector3::one, CLEAR_SECONDS * 1.5f)
                .SetFrom(engine::Vector3::zero)
                .SetEase(engine::Ease::OutBack);
            _tiles[Index(created.cell)] = slot;
        }
        if (OnStep) OnStep(step);
        co_await engine::WaitForSeconds{CLEAR_SECONDS};

        float longest = 0;
        std::vector<TileSlot> falling;
        // All falling tiles are lifted before any is put down. With falls from row 2 to 3 and from
        // row 3 to 4, handling the first alone would remove the tile in row 3 before it fell.
        for (const auto& fall : step.falls) {
            falling.push_back(_tiles[Index(fall.from)]);
            _tiles[Index(fall.from)] = {};
        }
        for (size_t i = 0; i < step.falls.size(); ++i) {
            const auto& fall = step.falls[i];
            RemoveTile(fall.to, false);
            _tiles[Index(fall.to)] = falling[i];
            longest = std::max(longest, MoveTile(_tiles[Index(fall.to)], fall.from, fall.to));
        }
        for (const auto& tile : step.spawned) {
            RemoveTile(tile.cell, false);
            // Starts at its from place, which can be above the board, where the mask on the tile
            // layer hides it until it comes in.
            TileSlot slot = MakeTile(tile.cell, tile.kind, Special::None,
                                     TilePosition(static_cast<float>(tile.from.x), static_cast<float>(tile.from.y)));
            _tiles[Index(tile.cell)] = slot;
            longest = std::max(longest, MoveTile(_tiles[Index(tile.cell)], tile.from, tile.cell));
        }
        // Falls and new tiles move together, so the wait is the longest and not the sum: 0.12 and
        // 0.24 s give 0.24. With nothing moving there is no wait.
        if (longest > 0) co_await engine::WaitForSeconds{longest};
    }
    if (result.shuffle) co_await engine::WaitForSeconds{AnimateShuffle(*result.shuffle)};
    // After correct steps this changes nothing. Any difference is put right on screen first and
    // then logged.
    if (int drift = Sync(finalBoard); drift > 0)
        engine::Log::Warning("BoardView: " + std::to_string(drift) + " cells differed from the board after a move");
    // Reset before done is called, because done may start the next animation, which sets it again.
    _animating = false;
    if (done) done();
}

void BoardView::PlaySwingBack(match3::Move move, std::function<void()> done) {
    HideHint();
    ClearSelection();
    _animating = true;
    StartRoutine(SwingBackRoutine(move, std::move(done)));
}

engine::Routine BoardView::SwingBackRoutine(match3::Move move, std::function<void()> done) {
    co_await engine::WaitForSeconds{AnimateSwap(move)};
    // The same move again undoes the first, since the slots were exchanged; both ways take 0.28 s.
    co_await engine::WaitForSeconds{AnimateSwap(move)};
    _animating = false;
    if (done) done();
}

void BoardView::PlayShuffle(const match3::Shuffle& shuffle, const match3::Board& finalBoard,
                            std::function<void()> done) {
    HideHint();
    ClearSelection();
    _animating = true;
    StartRoutine(ShuffleRoutine(shuffle, finalBoard, std::move(done)));
}

// Holds its own copies, as PlayRoutine does. The Sync after the wait leaves the screen as
// finalBoard has it, without logging differences.
engine::Routine BoardView::ShuffleRoutine(match3::Shuffle shuffle, match3::Board finalBoard,
                                          std::function<void()> done) {
    co_await engine::WaitForSeconds{AnimateShuffle(shuffle)};
    Sync(finalBoard);
    _animating = false;
    if (done) done();
}

// One cell at most is selected: the earlier one is restored first. A cell without a tile still
// gets the colour.
void BoardView::Select(Vector2Int cell) {
    ClearSelection();
    _hasSelection = true;
    _selected = cell;
    if (auto* object = _cells[Index(cell)].Get()) object->GetComponent<engine::Image>()->Color = CELL_SELECTED;
    if (auto* rect = RectOf(cell)) rect->LocalScale = {SELECTED_SCALE, SELECTED_SCALE, 1};
}

// Resets the tile that is in the cell now, so it has to run before the selected tile moves away.
void BoardView::ClearSelection() {
    if (!_hasSelection) return;
    _hasSelection = false;
    const Vector2Int c = _selected;
    if (auto* object = _cells[Index(c)].Get())
        object->GetComponent<engine::Image>()->Color = (c.x + c.y) % 2 == 0 ? CELL_LIGHT : CELL_DARK;
    if (auto* rect = RectOf(c)) rect->LocalScale = engine::Vector3::one;
}

void BoardView::ShowHint(match3::Move move) {
    HideHint();
    _hintShown = true;
    _hint = move;
    // The two tiles lean towards each other and back, gently, until told to stop.
    for (auto [from, to] : {std::pair{move.a, move.b}, std::pair{move.b, move.a}}) {
        auto* rect = RectOf(from);
        if (!rect) continue;
        const engine::Vector2 home = TilePosition(from);
        // Each tile leans 14 percent of the way to the other: with cells of 100, one at x 250 goes
        // to 264 and back.
        const engine::Vector2 lean = home + (TilePosition(to) - home) * 0.14f;
        engine::Tween::Move(rect, lean, 0.4f)
            .SetFrom(home)
            .SetEase(engine::Ease::InOutSine)
            .SetLoopCount(-1)
            .SetPingPong(true);
    }
}

// The hint's tweens loop without end, so they have to be cancelled here, and the tiles put back
// from wherever the lean had taken them. Does nothing when no hint is shown.
void BoardView::HideHint() {
    if (!_hintShown) return;
    _hintShown = false;
    for (Vector2Int cell : {_hint.a, _hint.b})
        if (auto* rect = RectOf(cell)) {
            engine::Tween::CancelAll(rect);
            rect->AnchoredPosition = TilePosition(cell);
        }
}

void BoardView::CellPressed(Vector2Int cell) {
    if (OnCellPressed) OnCellPressed(cell);
}

void BoardView::CellTapped(Vector2Int cell) {
    if (OnCellTapped) OnCellTapped(cell);
}

// The step becomes a target cell: (3, 4) with step (1, 0) reports (3, 4) and (4, 4). Board edges
// aren't checked here, so a step (-1, 0) from x 0 reports x -1.
void BoardView::CellDragged(Vector2Int cell, Vector2Int step) {
    if (OnCellDragged) OnCellDragged(cell, {cell.x + step.x, cell.y + step.y});
}

} // namespace wildmend
