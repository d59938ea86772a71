/*
 * Describes what the merge board puts on screen while it is played. Each public method returns a
 * template whose function fills a bare root object with rects, shapes and components, so the parts
 * are made when the template is used. The two animator controllers reach a brick's moving parts by
 * object name, so a rename in Brick() has to be made in BrickMotions() or CoinPop() as well.
 * BrickController receives pointers to the parts it works with, while the two bursts share one
 * setup and then tune the emitter it returns.
 */
#include "scenes/MergeBoardParts.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/DrawAbove.h"
#include "engine/ui/Image.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "merge/AutoDestructVFX.h"
#include "merge/BrickController.h"
#include "merge/MergeController.h"
#include "merge/SetThemeColor.h"
#include "scenes/UiKit.h"

namespace wildmend {

namespace {

using engine::AnimTrack;
using engine::Ease;
using engine::Vector3;

constexpr float CELL_INSET = 7;
constexpr float TILE_RADIUS = 28;
constexpr engine::Color CARDBOARD{0xD9 / 255.0f, 0xA0 / 255.0f, 0x66 / 255.0f, 1.0f};
constexpr engine::Color DUST{0xE8 / 255.0f, 0xD3 / 255.0f, 0xAE / 255.0f, 0.9f};

const Vector3 ONE{1, 1, 1};

// Spawn (grow in above the cell), land (squash and settle, with dust), open
// (a hop out of the box), merge (a bigger pop), blink (a small nod before coins).
std::shared_ptr<engine::AnimatorController> BrickMotions() {
    // One controller serves every brick: the static is filled on the first call and later calls
    // return the same pointer. A change made to it through one brick would show in all of them.
    static std::shared_ptr<engine::AnimatorController> shared = [] {
        auto c = std::make_shared<engine::AnimatorController>("Brick");
        // Idle's single key puts Visual back to full size, whatever motion came before.
        c->AddState("Idle").Add(AnimTrack::Scale("Visual", {{0, ONE}}));
        c->AddState("Spawn").Add(AnimTrack::Scale(
            "Visual", {{0, {0.4f, 0.4f, 1}}, {0.18f, {1.08f, 1.08f, 1}, Ease::OutCubic}, {0.25f, ONE}}));
        // The tile is widest and lowest (1.14 by 0.84) at 0.07 s and settles by 0.3 s. The dust
        // goes off only at 0.7 s, later than the longest puff lifetime of 0.6 s set in Brick(), so
        // a puff born on landing is not cut short.
        c->AddState("Land")
            .Add(AnimTrack::Scale("Visual", {{0, ONE},
                                             {0.07f, {1.14f, 0.84f, 1}, Ease::OutQuad},
                                             {0.3f, ONE, Ease::OutBack}}))
            .Add(AnimTrack::Activate("Dust", true, 0).Then(0.7f, false));
        c->AddState("Open").Add(AnimTrack::Scale(
            "Visual", {{0, {0.8f, 0.8f, 1}}, {0.12f, {1.2f, 1.2f, 1}, Ease::OutQuad}, {0.32f, ONE, Ease::OutBack}}));
        c->AddState("Merge").Add(AnimTrack::Scale(
            "Visual", {{0, ONE}, {0.12f, {1.32f, 1.32f, 1}, Ease::OutQuad}, {0.38f, ONE, Ease::OutBack}}));
        c->AddState("Blink").Add(AnimTrack::Scale(
            "Visual", {{0, ONE}, {0.15f, {1.07f, 1.07f, 1}, Ease::InOutSine}, {0.3f, ONE, Ease::InOutSine}}));
        // State and trigger share one name, so a new motion needs its state above and its name in
        // this list. AllowSelf lets a trigger restart its own motion: a second Merge 0.1 s into
        // the first begins the pop again from its first key.
        for (const char* state : {"Spawn", "Land", "Open", "Merge", "Blink"}) {
            c->AddAnyStateTransition(state).WhenTrigger(state).AllowSelf();
            c->AddTransition(state, "Idle").AtExitTime();
        }
        return c;
    }();
    return shared;
}

// The coin pop: "+n" with a coin rises from the brick's top and fades.
std::shared_ptr<engine::AnimatorController> CoinPop() {
    static std::shared_ptr<engine::AnimatorController> shared = [] {
        auto c = std::make_shared<engine::AnimatorController>("CoinPop");
        c->AddState("Hidden").Add(AnimTrack::Activate("Content", false, 0));
        // The tracks run together: the label swells to 1.4 by 0.15 s and settles at 0.35 s while
        // it climbs 80 units in 0.9 s. It stays opaque until 0.6 s, which leaves time to read the
        // amount before it fades.
        c->AddState("Pop")
            .Add(AnimTrack::Activate("Content", true, 0))
            .Add(AnimTrack::Scale("Content", {{0, {0.6f, 0.6f, 1}}, {0.15f, {1.4f, 1.4f, 1}, Ease::OutQuad},
                                              {0.35f, ONE, Ease::OutBack}}))
            .Add(AnimTrack::Offset("Content", {{0, {0, 0, 0}}, {0.9f, {0, -80, 0}, Ease::OutCubic}}))
            .Add(AnimTrack::Alpha("Content", {{0, 1}, {0.6f, 1}, {0.9f, 0, Ease::InQuad}}));
        // A brick has one label, so a trigger that comes during a pop starts that pop over instead
        // of showing a second one.
        c->AddAnyStateTransition("Pop").WhenTrigger("Coin").AllowSelf();
        c->AddTransition("Pop", "Hidden").AtExitTime();
        return c;
    }();
    return shared;
}

// RaycastTarget is left at the component's default here, so a caller whose shape must let touches
// through has to switch it off itself.
engine::RoundedRect* Shape(engine::SceneObject* parent, const char* name, float inset, engine::Color fill,
                           engine::Color border, float borderWidth) {
    engine::SceneObject* object = UiKit::CreateFill(parent, name, inset);
    auto* shape = object->AddComponent<engine::RoundedRect>();
    shape->SetColors(fill, border);
    shape->CornerRadius = TILE_RADIUS;
    shape->BorderWidth = borderWidth;
    shape->Shadow = false;
    return shape;
}

// No sprite is set here. Touches pass through the picture, which keeps them for the tile beneath.
engine::Image* Picture(engine::SceneObject* parent, const char* name, float inset) {
    engine::SceneObject* object = UiKit::CreateFill(parent, name, inset);
    auto* image = object->AddComponent<engine::Image>();
    image->PreserveAspect = true;
    image->RaycastTarget = false;
    return image;
}

// Sizes and lifetimes are not set here: each caller sets them on the returned emitter, which
// belongs to root.
engine::ParticleEmitter* Burst(engine::SceneObject& root, int count, float minSpeed, float maxSpeed,
                               engine::Color from, engine::Color to) {
    root.AddComponent<engine::UiRect>()->SetRect(UiKit::CENTRE, UiKit::CENTRE, {0, 0}, {10, 10});
    auto* emitter = root.AddComponent<engine::ParticleEmitter>();
    emitter->RaycastTarget = false;
    emitter->Count = count;
    emitter->MinSpeed = minSpeed;
    emitter->MaxSpeed = maxSpeed;
    emitter->StartColor = from;
    emitter->EndColor = to;
    root.AddComponent<AutoDestructVFX>();
    return emitter;
}

} // namespace

engine::Template MergeBoardParts::EmptyCell() {
    return engine::Template("Cell", [](engine::SceneObject& root) {
        root.AddComponent<engine::UiRect>()->SetRect(UiKit::CENTRE, UiKit::CENTRE, {0, 0}, {100, 100});
        engine::RoundedRect* well = Shape(&root, "Well", CELL_INSET, UiKit::PANEL_INSET, UiKit::PANEL_BORDER, 4);
        well->RaycastTarget = false;
        well->GetSceneObject().AddComponent<SetThemeColor>()->colorType = SetThemeColor::ColorType::Empty;
    });
}

engine::Template MergeBoardParts::Brick() {
    return engine::Template("Brick", [](engine::SceneObject& root) {
        root.AddComponent<engine::UiRect>()->SetRect(UiKit::CENTRE, UiKit::CENTRE, {0, 0}, {100, 100});
        auto* brick = root.AddComponent<BrickController>();
        brick->moveDuration = 0.06f;
        // The presets are read inside the template's function, so the MergeController must be
        // available whenever a brick is made, not just when Brick() is called.
        auto& presets = MergeController::Instance();
        brick->defaultBox = presets.DefaultBox();
        brick->randomBox = presets.RandomBox();

        // The shadow hangs from the root, not from Visual, so the squashes and pops do not scale
        // it. It is created before Visual to lie behind the tile, and starts hidden.
        engine::RoundedRect* shadow = Shape(&root, "Shadow", CELL_INSET, {0, 0, 0, 0.22f}, {0, 0, 0, 0}, 0);
        shadow->RaycastTarget = false;
        shadow->GetComponent<engine::UiRect>()->AnchoredPosition = {0, 18};
        shadow->GetSceneObject().SetActive(false);
        brick->shadow = &shadow->GetSceneObject();

        engine::SceneObject* visual = UiKit::CreateFill(&root, "Visual", 0);
        // The tile takes the touches for the whole brick.
        Shape(visual, "Tile", CELL_INSET, UiKit::PANEL, UiKit::PANEL_BORDER, UiKit::BORDER);
        engine::RoundedRect* glow = Shape(visual, "Highlight", CELL_INSET, {1.0f, 0.78f, 0.24f, 0.35f},
                                          UiKit::PRIMARY, 9);
        glow->RaycastTarget = false;
        glow->GetSceneObject().SetActive(false);
        brick->highlight = &glow->GetSceneObject();
        // The insets grow from 7 for the tile to 17 for the box and 25 for the icon, so the tile
        // shows as a margin round both pictures.
        brick->boxImage = Picture(visual, "Box", CELL_INSET + 10);
        brick->iconImage = Picture(visual, "Icon", CELL_INSET + 18);

        // Negative y points up here: -14 lifts the puffs off the lower edge, and the gravity of
        // -120 lets the dust drift upwards while it grows from 26 to 44.
        engine::SceneObject* dust = UiKit::CreateRect(visual, "Dust", UiKit::BOTTOM, UiKit::CENTRE, {0, -14}, {10, 10});
        auto* puff = dust->AddComponent<engine::ParticleEmitter>();
        puff->RaycastTarget = false;
        puff->Count = 10;
        puff->Direction = 90;
        puff->Spread = 150;
        puff->MinSpeed = 80;
        puff->MaxSpeed = 220;
        puff->Gravity = {0, -120};
        puff->Drag = 2.5f;
        puff->MinLifetime = 0.35f;
        puff->MaxLifetime = 0.6f;
        puff->StartSize = 26;
        puff->EndSize = 44;
        puff->EmitRadius = 40;
        puff->StartColor = DUST;
        puff->EndColor = DUST;
        puff->FadeFraction = 0.8f;
        puff->MaxSpin = 0;
        dust->SetActive(false);

        auto* motions = root.AddComponent<engine::Animator>(BrickMotions());
        brick->animation = motions;

        engine::SceneObject* coin = UiKit::CreateRect(&root, "CoinPop", UiKit::TOP, UiKit::CENTRE, {0, 10}, {150, 64});
        // It rises over the bricks beside and above: drawn after every brick of the board.
        coin->AddComponent<engine::DrawAbove>()->Up = 2;
        engine::SceneObject* content = UiKit::CreateFill(coin, "Content");
        content->AddComponent<engine::UiGroup>()->BlocksRaycasts = false;
        UiKit::CreatePicture(content, "Coin", "MergeCoin", {0, 0.5f}, {0, 0}, {56, 56});
        engine::Text* amount = UiKit::CreateLabel(content, "Amount", "+1", UiKit::SMALL_SIZE, true,
                                                  UiKit::TEXT_ON_DARK, {1, 0.5f}, {0, 0}, {96, 60});
        amount->SetOutline(4, UiKit::TEXT);
        amount->RaycastTarget = false;
        // Only the content is hidden. The object with the animator stays active, so the Coin
        // trigger can still start Pop, whose first track shows the content.
        content->SetActive(false);
        brick->coinAnimation = coin->AddComponent<engine::Animator>(CoinPop());
        brick->coinsCounter = amount;
    });
}

engine::Template MergeBoardParts::OpenBurst() {
    return engine::Template("OpenBurst", [](engine::SceneObject& root) {
        auto* emitter = Burst(root, 12, 200, 420, CARDBOARD, UiKit::PANEL_BORDER);
        emitter->StartSize = 22;
        emitter->EndSize = 8;
        emitter->MinLifetime = 0.35f;
        emitter->MaxLifetime = 0.55f;
    });
}

engine::Template MergeBoardParts::MergeBurst() {
    return engine::Template("MergeBurst", [](engine::SceneObject& root) {
        auto* emitter = Burst(root, 26, 320, 720, UiKit::GOLD, UiKit::PRIMARY);
        emitter->StartSize = 30;
        emitter->EndSize = 6;
        emitter->MinLifetime = 0.45f;
        emitter->MaxLifetime = 0.75f;
        // Positive gravity pulls the stars back down after the throw, while drag slows them.
        emitter->Gravity = {0, 700};
        emitter->Drag = 1.2f;
        emitter->EmitRadius = 30;
        emitter->Pictures = {engine::Sprite::Load("IconStar")};
    });
}

} // namespace wildmend
