// Transforms through parent chains, world setters, rotations and the world-matrix cache.

#include "Scene3DTestSupport.h"

#include "engine/scene3d/Ray.h"

#include <vector>

namespace engine {
namespace {

using testing_support::Near;
using testing_support::SameRotation;
using testing_support::Scene3DTest;

// One parent pose, one local offset for the child, and the world point that offset must land on.
// The child keeps identity rotation and unit scale, so the parent alone decides the result.
struct ChainCase {
    const char* name;
    Vector3 parentPosition;
    Quaternion parentRotation;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 expectedWorld;
};

using TransformTest = Scene3DTest;

TEST_F(TransformTest, ChildWorldPositionFollowsParentChain) {
    // Yaw of 90 degrees turns +z onto +x, so local (0, 0, 1) lands on (1, 0, 0). Pitch of 90
    // degrees turns +z onto -y, so two units forward from height 5 end at height 3.
    const std::vector<ChainCase> cases = {
        {"translated", {1, 2, 3}, Quaternion::identity, Vector3::one, {1, 0, 0}, {2, 2, 3}},
        {"yawed", {0, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one, {0, 0, 1}, {1, 0, 0}},
        {"scaled", {0, 0, 0}, Quaternion::identity, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
        // Scale applies before rotation: local x scaled by 2, then turned onto -z.
        {"scaled then yawed", {10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 1, 1}, {1, 0, 0}, {10, 0, -2}},
        {"pitched down", {0, 5, 0}, Quaternion::Euler(90, 0, 0), Vector3::one, {0, 0, 2}, {0, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* parent = Make("parent", c.parentPosition, c.parentRotation, c.parentScale);
        Transform* child = MakeChild(parent, "child", c.childLocal);
        EXPECT_TRUE(Near(child->Position(), c.expectedWorld));
        // The same point is reached a second way, straight through the parent's matrix, and then
        // mapped back, so a wrong inverse shows up even when the forward path is right.
        EXPECT_TRUE(Near(parent->TransformPoint(c.childLocal), c.expectedWorld));
        EXPECT_TRUE(Near(parent->InverseTransformPoint(c.expectedWorld), c.childLocal));
        // An object's own world position must map to its local origin, whatever its parent does.
        EXPECT_TRUE(Near(child->WorldToLocalMatrix().MultiplyPoint3x4(child->Position()), Vector3::zero));
    }
}

TEST_F(TransformTest, ThreeLevelChainComposesAndWorldSettersInvertIt) {
    // The yaw is about y and the chain's offset points along y, so the yaw leaves it alone: (0, 2,
    // 0) scaled by 2 gives (0, 4, 0), and the root's x of 5 gives (5, 4, 0).
    Transform* root = Make("root", {5, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    Transform* middle = MakeChild(root, "middle", {0, 1, 0}, Quaternion::Euler(0, 0, 90));
    Transform* leaf = MakeChild(middle, "leaf", {1, 0, 0});
    // leaf local x -> (roll 90) up -> middle offset up: (0, 2, 0) in root, scaled by 2.
    EXPECT_TRUE(Near(leaf->Position(), {5, 4, 0}));
    // World rotation is the parent's rotation times the child's, in that order; quaternion
    // products do not commute.
    EXPECT_TRUE(SameRotation(leaf->Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 90)));
    EXPECT_TRUE(Near(leaf->LossyScale(), {2, 2, 2}));

    // The setter takes a world point, so it has to undo both ancestors' offset, rotation and scale
    // to find the local position to store.
    leaf->SetPosition({1, 2, 3});
    EXPECT_TRUE(Near(leaf->Position(), {1, 2, 3}));
    leaf->SetRotation(Quaternion::Euler(10, 20, 30));
    EXPECT_TRUE(SameRotation(leaf->Rotation(), Quaternion::Euler(10, 20, 30)));
    EXPECT_TRUE(Near(leaf->Position(), {1, 2, 3})) << "turning does not move";
}

TEST_F(TransformTest, CachedWorldValuesSeeChangesAboveThem) {
    Transform* root = Make("root");
    Transform* child = MakeChild(root, "child", {1, 0, 0});
    // This read comes before the root moves, so a world value is already computed for the child
    // and the next checks can catch it going stale.
    EXPECT_TRUE(Near(child->Position(), {1, 0, 0}));

    root->SetLocalPosition({0, 10, 0});
    EXPECT_TRUE(Near(child->Position(), {1, 10, 0})) << "parent moved after the child was read";
    // Half a turn sends the child's local (1, 0, 0) to (-1, 0, 0), while the root's height of 10
    // stays.
    root->SetLocalEulerAngles({0, 180, 0});
    EXPECT_TRUE(Near(child->Position(), {-1, 10, 0}));

    Transform* other = Make("other", {100, 0, 0});
    // Reparenting keeps the local values, not the world ones: local x of 1 under a parent at 100
    // reads as 101.
    child->GetSceneObject().SetParent(&other->GetSceneObject());
    EXPECT_TRUE(Near(child->Position(), {101, 0, 0})) << "reparenting is seen without a notification";

    child->GetSceneObject().SetParent(nullptr);
    EXPECT_TRUE(Near(child->Position(), {1, 0, 0}));
}

TEST_F(TransformTest, AncestorWithoutTransformCountsAsIdentity) {
    Transform* root = Make("root", {0, 0, 5});
    // The middle object has no Transform, so the leaf's Parent() must pass over it to the nearest
    // ancestor that has one, and the offsets add to (1, 0, 5).
    SceneObject* plain = root->GetSceneObject().CreateChild("plain");
    Transform* leaf = Make("leaf", {1, 0, 0}, Quaternion::identity, Vector3::one, plain);
    EXPECT_EQ(leaf->Parent(), root);
    EXPECT_TRUE(Near(leaf->Position(), {1, 0, 5}));

    DestroyImmediate(&root->GetSceneObject());
    Transform* lone = Make("lone", {3, 0, 0}, Quaternion::identity, Vector3::one,
                           engine.CreateObject("plain root"));
    // With no Transform anywhere above, Parent() is null and local values are world values.
    EXPECT_EQ(lone->Parent(), nullptr);
    EXPECT_TRUE(Near(lone->Position(), {3, 0, 0}));
}

TEST_F(TransformTest, EulerAnglesRoundTripThroughLocalAndWorld) {
    Transform* parent = Make("parent", Vector3::zero, Quaternion::Euler(0, 30, 0));
    Transform* child = MakeChild(parent, "child");
    child->SetLocalEulerAngles({20, 40, 0});
    EXPECT_TRUE(Near(child->LocalEulerAngles(), {20, 40, 0}));
    // The parent's yaw is applied outside the child's, so the yaws add, 30 + 40 = 70, and the
    // pitch of 20 is untouched.
    EXPECT_TRUE(Near(child->EulerAngles(), {20, 70, 0}, 1e-3f));
    child->SetEulerAngles({45, 0, 0});
    EXPECT_TRUE(Near(child->EulerAngles(), {45, 0, 0}, 1e-3f));
    // World yaw 0 under a parent yawed by 30 needs a local yaw of -30, which is reported as 330.
    EXPECT_TRUE(Near(child->LocalEulerAngles(), {45, 330, 0}, 1e-3f));
    // Pitching 45 degrees turns forward half-way down.
    EXPECT_TRUE(Near(child->Forward(), Vector3{0, -1, 1}.Normalized()));
}

TEST_F(TransformTest, LookAtPointsForwardAtTargetWithUpKeptUp) {
    struct Case {
        Vector3 from, target;
    };
    const std::vector<Case> cases = {
        {{0, 10, -10}, {0, 0, 0}}, // the map camera's 45 degrees
        {{3, 1, 4}, {-2, 0, 7}},
        {{0, 0, 0}, {0, 0, -5}}, // straight behind
        {{0, 0, 0}, {0, 5, 0}},  // straight up: up is parallel, must not go NaN
    };
    for (const auto& c : cases) {
        Transform* t = Make("looker", c.from);
        t->LookAt(c.target);
        EXPECT_TRUE(Near(t->Forward(), (c.target - c.from).Normalized())) << c.target;
        // For the vertical target the up vector is horizontal, so its y is about zero and may fall
        // slightly below through rounding.
        EXPECT_GE(t->Up().y, -1e-5f);
        // A horizontal right vector means the view is not tilted sideways.
        EXPECT_NEAR(Vector3::Dot(t->Right(), Vector3::up), 0.0f, 1e-4f) << "no roll";
    }
    Transform* t = Make("same", {1, 1, 1}, Quaternion::Euler(0, 45, 0));
    // From a point to itself there is no direction to face, so the call must leave the rotation as
    // it was.
    t->LookAt({1, 1, 1});
    EXPECT_TRUE(SameRotation(t->Rotation(), Quaternion::Euler(0, 45, 0))) << "looking at itself keeps the rotation";
}

TEST_F(TransformTest, TranslateAndRotateInSelfOrWorldSpace) {
    Transform* t = Make("mover", Vector3::zero, Quaternion::Euler(0, 90, 0));
    // Without a space argument the offset is in the object's own axes.
    t->Translate({0, 0, 1});
    EXPECT_TRUE(Near(t->Position(), {1, 0, 0})) << "self forward is world right";
    t->Translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(Near(t->Position(), {1, 0, 1}));

    // Yaw goes from 90 to 180 degrees, so forward ends on -z.
    t->Rotate({0, 90, 0});
    EXPECT_TRUE(Near(t->Forward(), Vector3::back));
    // The rotation is set back before each pitch so that the Self and World results start from the
    // same pose and can be compared.
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->Rotate({90, 0, 0}, Space::Self);
    EXPECT_TRUE(Near(t->Forward(), Vector3::down)) << "pitch about its own right";
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->Rotate({90, 0, 0}, Space::World);
    EXPECT_TRUE(Near(t->Forward(), Vector3::right)) << "world x is the facing axis: no change";
}

} // namespace
} // namespace engine
