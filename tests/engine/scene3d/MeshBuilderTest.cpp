// Mesh checks and the low-poly shape makers: counts, bounds and outward faces.

#include "Scene3DTestSupport.h"

#include "engine/core/Log.h"
#include "engine/scene3d/MeshBuilder.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
namespace {

using testing_support::Near;

// Checks meshes through their raw triangles, without drawing them. Corner looks up a vertex
// through the index list, Normal turns three corners into a facing direction, and
// FacesTurnedInwards counts the faces that point the wrong way. The winding order of the indices
// is what decides the facing, so operations that split, mirror or join meshes are checked for
// keeping it. Ground-like shapes have no inside, so there the sign of the normal's y is tested
// instead.
Vector3 Corner(const Mesh& mesh, int triangle, int k) {
    return mesh.Vertices()[static_cast<size_t>(mesh.Triangles()[static_cast<size_t>(triangle) * 3 + k])];
}

// The length is twice the triangle's area and the direction follows the index order, so swapping
// two indices flips it. A triangle without area gives zero.
Vector3 Normal(const Mesh& mesh, int triangle) {
    Vector3 a = Corner(mesh, triangle, 0), b = Corner(mesh, triangle, 1), c = Corner(mesh, triangle, 2);
    return Vector3::Cross(b - a, c - a);
}

// Every face of a convex solid faces away from a point inside it.
int FacesTurnedInwards(const Mesh& mesh, Vector3 inside) {
    int wrong = 0;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        Vector3 centre = (Corner(mesh, t, 0) + Corner(mesh, t, 1) + Corner(mesh, t, 2)) / 3.0f;
        // Using <= also counts triangles without area, whose normal is zero, so a result of 0
        // rules those out too.
        if (Vector3::Dot(Normal(mesh, t), centre - inside) <= 0.0f) ++wrong;
    }
    return wrong;
}

TEST(MeshBuilderTest, SolidsFaceOutwardsWithExpectedSizes) {
    const Color32 white{255, 255, 255, 255};
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Vector3 inside;
        int triangles;
        Bounds bounds;
    };
    // The counts follow from the shapes. A box has 6 sides of 2 triangles; the 8-sided cylinder
    // has 16 round the side and 8 in each end; the sphere has two caps of 8 and four bands of 8
    // quads, 80 in all.
    const std::vector<Case> cases = {
        {"box", MeshBuilder::Box({2, 4, 6}, white), {0, 0, 0}, 12, Bounds::FromCenterSize({}, {2, 4, 6})},
        {"cylinder", MeshBuilder::Cylinder(1, 3, 8, white), {0, 1.5f, 0}, 32,
         Bounds::FromCenterSize({0, 1.5f, 0}, {2, 3, 2})},
        {"cone", MeshBuilder::Cone(1, 2, 6, white), {0, 0.5f, 0}, 12, {}},
        {"sphere", MeshBuilder::Sphere(1, 8, 6, white), {0, 0, 0}, 8 * 2 + 8 * 4 * 2, {}},
        {"roof", MeshBuilder::GableRoof({4, 1, 2}, white), {0, 0.3f, 0}, 8, Bounds::FromCenterSize({0, 0.5f, 0}, {4, 1, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.mesh);
        EXPECT_EQ(c.mesh->TriangleCount(), c.triangles);
        EXPECT_EQ(FacesTurnedInwards(*c.mesh, c.inside), 0);
        EXPECT_TRUE(c.mesh->HasFaceColors());
        // Empty bounds mean that the size is not checked. A six-sided cone of radius 1, for one,
        // cannot be 2 wide along both x and z.
        if (!c.bounds.IsEmpty()) {
            EXPECT_TRUE(Near(c.mesh->Bounds().Min, c.bounds.Min, 1e-4f));
            EXPECT_TRUE(Near(c.mesh->Bounds().Max, c.bounds.Max, 1e-4f));
        }
    }
}

TEST(MeshBuilderTest, RefinedKeepsTheSurfaceColoursAndWindingWithShortEdges) {
    MeshBuilder parts;
    parts.Add(MeshBuilder::Box({4, 2, 1}, {200, 10, 10, 255}));
    // The longest edge of this cube is a face diagonal, 0.4 * sqrt 2 or about 0.57. That is under
    // the 0.6 limit, so its 12 triangles must come through unsplit.
    parts.Add(MeshBuilder::Box({0.4f, 0.4f, 0.4f}, {10, 200, 10, 255}), Matrix4x4::Translate({0, 3, 0}));
    auto mesh = parts.Build();
    auto refined = MeshBuilder::Refined(*mesh, 0.6f);
    ASSERT_GT(refined->TriangleCount(), mesh->TriangleCount());
    EXPECT_TRUE(Near(refined->Bounds().Min, mesh->Bounds().Min, 1e-5f));
    EXPECT_TRUE(Near(refined->Bounds().Max, mesh->Bounds().Max, 1e-5f));
    float area = 0, refinedArea = 0;
    // Normal gives twice the area, but both sums do so and the comparison still holds. Equal
    // totals show that splitting left no gaps or overlaps.
    for (int t = 0; t < mesh->TriangleCount(); ++t) area += Normal(*mesh, t).Magnitude();
    int red = 0;
    for (int t = 0; t < refined->TriangleCount(); ++t) {
        refinedArea += Normal(*refined, t).Magnitude();
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(Vector3::Distance(Corner(*refined, t, k), Corner(*refined, t, (k + 1) % 3)), 0.6f + 1e-5f);
        // The comparison adds 1 for a piece of the big box, the only part with red 200, so what
        // remains must be the small cube.
        red += refined->FaceColors()[static_cast<size_t>(t)].r == 200;
    }
    EXPECT_NEAR(refinedArea, area, 1e-3f * area);
    // Only the big box needed splitting; each piece keeps its face's colour.
    EXPECT_EQ(refined->TriangleCount() - red, 12);
    EXPECT_EQ(FacesTurnedInwards(*MeshBuilder::Refined(*MeshBuilder::Box({3, 3, 3}, {}), 0.5f), {}), 0);
    // A size of nothing splits nothing.
    EXPECT_EQ(MeshBuilder::Refined(*mesh, 0.0f)->TriangleCount(), mesh->TriangleCount());
}

TEST(MeshBuilderTest, TerrainRoadAndDiscFaceUpAndFollowTheirHeights) {
    MeshBuilder::TerrainSettings terrain;
    terrain.CellsX = 10;
    terrain.CellsZ = 6;
    terrain.CellSize = 2.0f;
    terrain.Origin = {-10, 0, -6};
    // The height is about -0.28 at the corner (-10, -6) and 1.72 at (10, 6), on either side of the
    // zero where the colour changes.
    terrain.Height = [](float x, float z) { return 0.1f * x + 0.02f * z * z; };
    terrain.ColorAt = [](float height, float) {
        return height > 0 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
    };
    auto ground = MeshBuilder::Terrain(terrain);
    EXPECT_EQ(ground->TriangleCount(), 2 * 10 * 6);
    // Neighbouring cells share their corners, so 10 by 6 cells need 11 by 7 vertices, not four for
    // each cell.
    EXPECT_EQ(ground->VertexCount(), 11 * 7);
    for (const Vector3& v : ground->Vertices()) EXPECT_FLOAT_EQ(v.y, terrain.Height(v.x, v.z));
    int down = 0;
    for (int t = 0; t < ground->TriangleCount(); ++t) down += Normal(*ground, t).y <= 0.0f;
    EXPECT_EQ(down, 0);
    EXPECT_NE(ground->FaceColors().front(), ground->FaceColors().back()) << "colour follows the height";

    MeshBuilder::RoadSettings road;
    road.Width = 2.0f;
    road.Ground = terrain.Height;
    road.Step = 0.5f;
    // The path turns a right angle at the origin, where a strip could fold over itself; the facing
    // check below would catch a flipped triangle.
    auto strip = MeshBuilder::Road({{-8, 0, 0}, {0, 0, 0}, {0, 0, 5}}, road);
    ASSERT_GT(strip->TriangleCount(), 0);
    for (int t = 0; t < strip->TriangleCount(); ++t) EXPECT_GT(Normal(*strip, t).y, 0.0f);
    // Height is taken at the vertex's own x and z, so both edges follow a sideways slope instead
    // of copying the middle of the road.
    for (const Vector3& v : strip->Vertices()) EXPECT_NEAR(v.y, terrain.Height(v.x, v.z) + road.Lift, 1e-4f);

    auto pond = MeshBuilder::Disc(3, 12, {0x5B, 0xB7, 0xE0, 255});
    EXPECT_EQ(pond->TriangleCount(), 12);
    for (int t = 0; t < pond->TriangleCount(); ++t) EXPECT_GT(Normal(*pond, t).y, 0.0f);

    EXPECT_EQ(MeshBuilder::Road({{1, 0, 1}}, road)->TriangleCount(), 0) << "one point makes no road";
    // Two equal points have no direction to lay a width across, so the result is an empty mesh.
    EXPECT_EQ(MeshBuilder::Road({{1, 0, 1}, {1, 0, 1}}, road)->TriangleCount(), 0);
}

TEST(MeshBuilderTest, CombinedPartsKeepFacesOutwardEvenWhenMirrored) {
    auto box = MeshBuilder::Box({1, 1, 1}, {255, 255, 255, 255});
    Matrix4x4 moved = Matrix4x4::Translate({5, 0, 0});
    // The scale is applied first, then the move, so the box ends up at x = -5. A negative scale on
    // one axis reverses the winding, and the indices have to be swapped to keep the faces outward.
    Matrix4x4 mirrored = Matrix4x4::Translate({-5, 0, 0}) * Matrix4x4::Scale({-1, 1, 1});
    auto both = MeshBuilder::Combine({{box, moved}, {box, mirrored}});
    EXPECT_EQ(both->TriangleCount(), 24);
    // The halves are checked one at a time because no single inside point serves two separate
    // boxes. The box is symmetric, so its bounds would not reveal a wrong winding.
    auto rightHalf = MeshBuilder::Transformed(*box, moved);
    auto leftHalf = MeshBuilder::Transformed(*box, mirrored);
    EXPECT_EQ(FacesTurnedInwards(*rightHalf, {5, 0, 0}), 0);
    EXPECT_EQ(FacesTurnedInwards(*leftHalf, {-5, 0, 0}), 0);
    EXPECT_TRUE(Near(both->Bounds().Min, {-5.5f, -0.5f, -0.5f}));
    EXPECT_TRUE(Near(both->Bounds().Max, {5.5f, 0.5f, 0.5f}));
}

TEST(MeshBuilderTest, AddedBoxesStandAtTheirCentresFacingOutwards) {
    MeshBuilder builder;
    // Size comes first, then the centre: 2 wide around x = 3 gives 2 to 4, and 4 deep around z =
    // -1 gives -3 to 1.
    builder.AddBox({2, 1, 4}, {3, 0.5f, -1}, {10, 20, 30, 255});
    auto mesh = builder.Build();
    EXPECT_EQ(mesh->TriangleCount(), 12);
    EXPECT_EQ(FacesTurnedInwards(*mesh, {3, 0.5f, -1}), 0);
    EXPECT_TRUE(Near(mesh->Bounds().Min, {2, 0, -3}));
    EXPECT_TRUE(Near(mesh->Bounds().Max, {4, 1, 1}));
}

TEST(MeshTest, IndicesOutsideTheVerticesAreDroppedWithAWarning) {
    LogCapture log;
    Mesh mesh("bad");
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    // Only the first triple survives: 7 is past the last vertex, -1 is negative, and the closing
    // 0, 1 is not a whole triangle.
    mesh.SetTriangles({0, 1, 2, 0, 1, 7, 2, -1, 0, 0, 1});
    EXPECT_EQ(mesh.Triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Mesh bad"));

    // Replacing the vertices must recheck indices that were valid before, or the kept triangle
    // would read past the end of the new list.
    mesh.SetVertices({{0, 0, 0}});
    EXPECT_EQ(mesh.TriangleCount(), 0) << "fewer vertices than the triangles use";
    EXPECT_TRUE(Near(mesh.Bounds().Min, Vector3::zero));

    std::uint64_t before = mesh.Version();
    mesh.Clear();
    // The number has to change when the content does, so that a holder of the old one can tell the
    // mesh is different.
    EXPECT_NE(mesh.Version(), before);
    EXPECT_TRUE(mesh.Bounds().IsEmpty());
    EXPECT_EQ(mesh.CornerColor(0, 0), (Color32{255, 255, 255, 255})) << "no colours: white";
}

} // namespace
} // namespace engine
