#pragma once
// The board on screen: one touch target per cell (named "Cell_r<row>_c<col>"),
// the tiles over them, and the short animations of a move: the swap or its
// swing back, clears, falls, new tiles, specials going off and reshuffles.
// It holds no rules: the level controller gives it the model's steps, and it
// hands taps and drags back.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "match3/model/Steps.h"

namespace engine {
class SceneObject;
class UiRect;
} // namespace engine

namespace wildmend {

class BoardView : public engine::Component {
public:
    static constexpr float SWAP_SECONDS = 0.14f;
    static constexpr float CLEAR_SECONDS = 0.18f;
    static constexpr float FALL_SECONDS_PER_CELL = 0.06f;
    static constexpr float SHUFFLE_SECONDS = 0.4f;

    static std::string CellName(match3::Vector2Int cell);

    // Where the cells go: an element whose size the board fits into, centred.
    engine::Ref<engine::SceneObject> Area;

    // Input, for the level controller: a finger going down on a cell comes
    // first, then its tap or its drag.
    std::function<void(match3::Vector2Int)> OnCellPressed;
    std::function<void(match3::Vector2Int)> OnCellTapped;
    std::function<void(match3::Vector2Int, match3::Vector2Int)> OnCellDragged;
    // Each cascade step as its animation starts (goals, sounds).
    std::function<void(const match3::CascadeStep&)> OnStep;

    // Lays the board out afresh, tiles as they stand.
    void Build(const match3::Board& board);
    // Makes the tiles on screen what the board holds, at their places; the
    // number of cells it had to change.
    int Sync(const match3::Board& board);

    // Plays a move; done is called once it has settled on finalBoard.
    void Play(const match3::SwapResult& result, bool swapped, const match3::Board& finalBoard,
              std::function<void()> done);
    void PlaySwingBack(match3::Move move, std::function<void()> done);
    void PlayShuffle(const match3::Shuffle& shuffle, const match3::Board& finalBoard, std::function<void()> done);
    bool IsAnimating() const { return _animating; }

    void Select(match3::Vector2Int cell);
    void ClearSelection();

    void ShowHint(match3::Move move);
    void HideHint();
    bool IsHintShown() const { return _hintShown; }
    // The swap the hint shows; nothing while it is hidden.
    std::optional<match3::Move> HintMove() const { return _hintShown ? std::optional(_hint) : std::nullopt; }

    // Called by the cells.
    void CellPressed(match3::Vector2Int cell);
    void CellTapped(match3::Vector2Int cell);
    void CellDragged(match3::Vector2Int cell, match3::Vector2Int step);

    float CellSize() const { return _cellSize; }

private:
    struct TileSlot {
        engine::Ref<engine::SceneObject> Object;
        match3::TileKind Kind = match3::TileKind::None;
        match3::Special Special = match3::Special::None;
    };

    static int Index(match3::Vector2Int c) { return c.y * match3::Board::MAX_SIDE + c.x; }
    engine::Vector2 TilePosition(match3::Vector2Int cell) const;
    engine::Vector2 TilePosition(float x, float y) const;
    engine::UiRect* RectOf(match3::Vector2Int cell) const;
    TileSlot MakeTile(match3::Vector2Int cell, match3::TileKind kind, match3::Special special,
                      engine::Vector2 position);
    void SetLook(TileSlot& slot, match3::TileKind kind, match3::Special special);
    void RemoveTile(match3::Vector2Int cell, bool animate);
    void ShowBlocker(match3::Vector2Int cell, match3::Blocker blocker, int layers);
    void Blast(const match3::ClearedTile& tile);
    float MoveTile(TileSlot& slot, match3::Vector2Int from, match3::Vector2Int to);

    engine::Routine PlayRoutine(match3::SwapResult result, bool swapped, match3::Board finalBoard,
                                std::function<void()> done);
    engine::Routine SwingBackRoutine(match3::Move move, std::function<void()> done);
    engine::Routine ShuffleRoutine(match3::Shuffle shuffle, match3::Board finalBoard, std::function<void()> done);
    float AnimateSwap(match3::Move move);
    float AnimateShuffle(const match3::Shuffle& shuffle);

    engine::Ref<engine::SceneObject> _frame;
    engine::Ref<engine::SceneObject> _cellsLayer;
    engine::Ref<engine::SceneObject> _tilesLayer;
    engine::Ref<engine::SceneObject> _effectsLayer;
    std::array<engine::Ref<engine::SceneObject>, match3::Board::MAX_SIDE * match3::Board::MAX_SIDE> _cells;
    std::array<TileSlot, match3::Board::MAX_SIDE * match3::Board::MAX_SIDE> _tiles;
    int _width = 0;
    int _height = 0;
    float _cellSize = 100;
    bool _animating = false;
    bool _hintShown = false;
    match3::Move _hint;
    bool _hasSelection = false;
    match3::Vector2Int _selected;
};

} // namespace wildmend
