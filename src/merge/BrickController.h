#pragma once
// The view of one brick on the merge board: a closed box or the item of its
// level, following the finger while dragged, with its spawn, fall, land, open,
// merge and blink animations, paying coins while open. It decides nothing
// about the board: it reports presses and releases to the game controller.
//
// Positions are board positions: units of the board rectangle, from its
// centre, y pointing UP (row 0 at the bottom), as the board's cell arithmetic uses.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PointerEvents.h"
#include "merge/records/BrickType.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Animator;
class Image;
class Text;
class UiRect;
} // namespace engine

namespace wildmend {

struct MergePreset;

class BrickController : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
public:
    static constexpr int idleSortingOrder = 1;
    static constexpr int selectedSortingOrder = 100;
    static constexpr float FALL_DELAY = 0.25f;
    static constexpr float FALL_SECONDS = 0.1f;
    static constexpr float COIN_INTERVAL = 5.5f;
    static constexpr float COIN_AFTER_BLINK = 0.5f;

    // Scene settings of the brick template.
    engine::Ref<engine::SceneObject> highlight;
    engine::Ref<engine::SceneObject> shadow;
    engine::Ref<engine::Image> boxImage;
    engine::Ref<engine::Image> iconImage;
    engine::Sprite defaultBox, randomBox;
    engine::Ref<engine::Animator> animation;
    engine::Ref<engine::Animator> coinAnimation;
    engine::Ref<engine::Text> coinsCounter;
    float moveDuration = 0;

    // Given once per press of an open brick, once per release, and once ever for opening a box.
    engine::UiEvent<engine::Ref<BrickController>> PointerDown;
    engine::UiEvent<engine::Ref<BrickController>, engine::Vector2> PointerUp;
    engine::UiEvent<engine::Ref<BrickController>> OpenClick;

    engine::UiRect* Rect() const;
    engine::Vector2 Position() const;
    void SetPosition(engine::Vector2 position);
    void SetSize(float side);

    engine::Vector2 CachedPosition() const { return _cachedPosition; }
    void SetCachedPosition(engine::Vector2 position) { _cachedPosition = position; }
    int32_t Level() const { return _level; }
    void SetLevel(int32_t level) { _level = level; }
    BrickType Type() const { return _type; }
    void SetType(BrickType type) { _type = type; }
    bool Open() const { return _open; }
    // Opening starts the coin routine (once) and fires "Open".
    void SetOpen(bool open);
    bool IsLanding() const { return _landing; }
    bool CanDrag() const { return _canDrag; }
    int IconSortingOrder() const { return _iconSortingOrder; }
    int BoxSortingOrder() const { return _boxSortingOrder; }

    void SetBrick(const MergePreset& preset, int32_t level, BrickType type, bool open);
    void SetBrick(const MergePreset& preset);
    void LevelUp(const MergePreset& preset);
    // Lights this brick as a merge partner of brick (never the brick itself, a box or another level).
    void HighlightBrick(const BrickController* brick, bool active);
    void DoLandingAnimation(engine::Vector2 startPosition, engine::Vector2 targetPosition);
    // Ends a running landing at once; nothing when not landing.
    void IsLandingCheck();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // The board position of a screen point (the board is the brick's parent).
    engine::Vector2 ScreenToBoard(engine::Vector2 screenPoint) const;

protected:
    void OnEnable() override;

private:
    void Fire(engine::Animator* animator, const char* trigger);
    void SetIconSortingOrder(int order);
    engine::Routine Landing(engine::Vector2 start, engine::Vector2 target);
    engine::Routine LocalMove(engine::Vector2 target);
    engine::Routine GetCoins();
    engine::Routine DelayedBoxOrder(float delay);

    engine::Vector2 _cachedPosition;
    engine::Vector2 _pointerUpPosition;
    int32_t _level = 0;
    BrickType _type = BrickType::Default;
    bool _open = false;
    bool _landing = false;
    bool _canDrag = false;
    int _iconSortingOrder = idleSortingOrder;
    int _boxSortingOrder = selectedSortingOrder;
    engine::RoutineHandle _getCoins;
    engine::RoutineHandle _landingRoutine;
    engine::RoutineHandle _boxOrderRoutine;
    engine::RoutineHandle _moveRoutine;
};

} // namespace wildmend
