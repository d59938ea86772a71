#pragma once
// The guide hand's pieces: the hand picture, with the pressed ring at its
// fingertip, on an element whose pivot is the fingertip.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "rescue_centre/GuideHand.h"
#include "scenes/UiKit.h"

namespace wildmend::GuideHandPart {

template <class Hand> Hand* Create(engine::SceneObject* canvas, std::string name) {
    engine::SceneObject* object =
        UiKit::CreateRect(canvas, std::move(name), UiKit::TOP_LEFT, UiKit::CENTRE, {0, 0}, {150, 150});
    object->GetComponent<engine::UiRect>()->Pivot = {0.3f, 0.1f};
    engine::Image* click =
        UiKit::CreatePicture(object, "Pressed", "HandPressed", UiKit::TOP_LEFT, {-20, -20}, {100, 100});
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Load("Hand"));
    image->PreserveAspect = true;
    image->RaycastTarget = false;
    auto* hand = object->AddComponent<Hand>();
    hand->_handImage = image;
    hand->_clickImage = click;
    return hand;
}

} // namespace wildmend::GuideHandPart
