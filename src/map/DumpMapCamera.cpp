/*
 * Turns the map camera's current view into JSON, passing its floats through Number so that the
 * output holds rounded, finite values or null.
 */
#include "map/DumpMapCamera.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene3d/Transform.h"
#include "map/CameraController.h"

namespace wildmend {

namespace {

using Json = nlohmann::ordered_json;

// Rounds to the nearest thousandth: 12.5004 becomes 12500.4, then 12500, then 12.5. JSON has no
// infinity or NaN, so those become null.
Json Number(float value) { return std::isfinite(value) ? Json(std::round(value * 1000.0f) / 1000.0f) : Json(nullptr); }

Json Triple(engine::Vector3 v) { return Json::array({Number(v.x), Number(v.y), Number(v.z)}); }

} // namespace

Json DumpMapCamera() {
    CameraController* camera = engine::FindObjectOfType<CameraController>();
    // A camera without its rig counts as no camera.
    if (!camera || !camera->Rig()) return nullptr;
    CameraView view = camera->View();
    Json json;
    json["position"] = Triple(view.Position);
    json["rotation"] = Triple(view.Rotation.EulerAngles());
    json["zoom"] = Number(view.Distance);
    engine::Transform* target = camera->FollowTarget();
    json["followTarget"] = target ? Json(target->GetSceneObject().Name) : Json(nullptr);
    json["moving"] = camera->IsMoving();
    return json;
}

} // namespace wildmend
