/*
 * These tests drive a seeded particle emitter through its burst, its continuous emission, its
 * aging and its drawing. MakeEmitter builds an emitter that has already played one burst of 12 by
 * the time a test receives it, so a test that wants other settings clears it, changes the fields
 * and plays again. Time moves either through the engine, which steps the whole scene, or through
 * Simulate on one emitter. Drawing goes to RecordingRenderer, which keeps vertices and an index
 * count so that geometry can be counted without a window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

using namespace engine;

namespace {

// Records the triangles it is asked to draw.
class RecordingRenderer : public Renderer {
public:
    int Width() const override { return 1080; }
    int Height() const override { return 1920; }
    std::string Describe() const override { return "recording"; }
    void Clear(Color) override {}
    void FillRect(const Rect&, Color) override {}
    void DrawGeometry(const Vertex2D* vertices, int vertexCount, const int*, int indexCount,
                      const Texture*) override {
        // Vertices are appended, so several draw calls add up until a test clears the list.
        // Indices keeps only a running total, because the index values themselves are not
        // examined.
        Vertices.insert(Vertices.end(), vertices, vertices + vertexCount);
        Indices += indexCount;
    }
    void DrawTexture(const Texture&, const Rect&, Color, const Rect*) override {}
    void SetClip(std::optional<Rect>) override {}
    void Present() override {}
    std::unique_ptr<Texture> CreateTexture(int, int, const void*, int, PixelFormat) override {
        return nullptr;
    }
    bool ReadPixels(std::vector<Color32>&) override { return false; }
    bool SaveScreenshot(const std::string&) override { return false; }

    std::vector<Vertex2D> Vertices;
    int Indices = 0;
};

class ParticleEmitterTest : public ::testing::Test {
protected:
    // Set up as a scene builder would, so that the burst on enable uses these settings.
    ParticleEmitter* MakeEmitter(SceneObject* parent = nullptr) {
        // The scope lasts until the function returns, after the settings below are assigned.
        // Without it the burst could start before Count, the lifetimes and Seed are in place.
        ConstructionScope scope;
        SceneObject* object = parent ? parent->CreateChild("Burst") : engine.CreateObject("Burst");
        object->AddComponent<UiRect>();
        auto* emitter = object->AddComponent<ParticleEmitter>();
        emitter->Count = 12;
        emitter->MinLifetime = 0.5f;
        emitter->MaxLifetime = 0.8f;
        emitter->Seed = 7;
        return emitter;
    }
    Engine engine;
};

TEST_F(ParticleEmitterTest, ABurstIsAliveThenGoneAfterItsLifetime) {
    ParticleEmitter* emitter = MakeEmitter(); // plays when enabled
    EXPECT_EQ(emitter->ParticleCount(), 12);
    EXPECT_TRUE(emitter->IsAlive());
    engine.StepSeconds(0.49, 0.01);
    EXPECT_EQ(emitter->ParticleCount(), 12) << "none dies before the shortest lifetime";
    // 0.49 + 0.32 = 0.81 s, just past the longest lifetime of 0.8 s.
    engine.StepSeconds(0.32, 0.01);
    EXPECT_EQ(emitter->ParticleCount(), 0);
    EXPECT_FALSE(emitter->IsAlive());
    emitter->Play();
    EXPECT_TRUE(emitter->IsAlive());
    emitter->Clear();
    EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticleEmitterTest, GravityBendsTheFlightAndColourFades) {
    ParticleEmitter* emitter = MakeEmitter();
    // Removes the 12 particles of the first burst, so that front() below is the single particle
    // played with the new settings.
    emitter->Clear();
    emitter->Count = 1;
    emitter->Spread = 0; // straight up
    emitter->MinSpeed = emitter->MaxSpeed = 600;
    emitter->Gravity = {0, 1200};
    emitter->MinLifetime = emitter->MaxLifetime = 1.0f;
    emitter->StartColor = Color(1, 0.8f, 0.2f, 1);
    emitter->Play();
    // A step that updates velocity first gives -600 + 1200 * 0.25 = -300, so y = -75, which is
    // clear of the -50 limit.
    emitter->Simulate(0.25f);
    const Particle& p = emitter->Particles().front();
    EXPECT_LT(p.Position.y, -50) << "rises first (y down)";
    EXPECT_NEAR(p.Position.x, 0, 1e-3f);
    EXPECT_EQ(emitter->ColorOf(p).a, 1.0f);
    // Copied as a number because p refers to a live particle that the next Simulate moves. The
    // exact curve is equally high at 0.25 s and 0.75 s, so the comparison below depends on these
    // coarse steps: velocity first, y goes from -75 to -75 + 300 * 0.5 = 75.
    float top = p.Position.y;
    emitter->Simulate(0.5f);
    EXPECT_GT(emitter->Particles().front().Position.y, top) << "then falls";
    emitter->Simulate(0.2f); // age 0.95 of 1: fading
    const Particle& late = emitter->Particles().front();
    EXPECT_LT(emitter->ColorOf(late).a, 0.2f);
    EXPECT_LT(emitter->SizeOf(late), emitter->StartSize);
}

TEST_F(ParticleEmitterTest, ContinuousEmissionStopsOnStopOrAfterItsDuration) {
    ParticleEmitter* emitter = MakeEmitter();
    emitter->Clear();
    // With no burst, every particle counted below comes from the emission rate.
    emitter->Count = 0;
    emitter->EmissionRate = 100;
    emitter->EmissionDuration = 0.2f;
    emitter->Play();
    engine.StepSeconds(0.3, 0.01);
    // 100 per second for 0.2 s gives 20. None has died after 0.3 s, because the shortest lifetime
    // is 0.5 s.
    EXPECT_EQ(emitter->ParticleCount(), 20);
    EXPECT_FALSE(emitter->IsEmitting());
    EXPECT_TRUE(emitter->IsAlive());
    // A duration of zero means no time limit: emission is still running after two seconds and ends
    // only with Stop.
    emitter->EmissionDuration = 0;
    emitter->Play();
    engine.StepSeconds(2.0, 0.01);
    EXPECT_TRUE(emitter->IsEmitting());
    emitter->Stop();
    EXPECT_TRUE(emitter->IsAlive()) << "the living finish their lives";
    engine.StepSeconds(0.9, 0.01);
    EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticleEmitterTest, AliveCountsTheEmittersBelow) {
    SceneObject* effect = engine.CreateObject("Effect");
    ParticleEmitter* parent = nullptr;
    {
        ConstructionScope scope;
        effect->AddComponent<UiRect>();
        parent = effect->AddComponent<ParticleEmitter>();
        // Keeps the parent without particles of its own, so that IsAlive() can be true only
        // through the child, while IsAlive(false) leaves children out.
        parent->PlayOnEnable = false;
    }
    ParticleEmitter* child = MakeEmitter(effect);
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive());
    child->Clear();
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleEmitterTest, PausedWhileInactiveAndLeavesTheGameRandomAlone) {
    Random::InitState(3);
    float expected = Random::Value();
    // Seeding again restarts the sequence, so the later Random::Value() equals expected only if
    // creating and playing both emitters drew nothing from the shared generator.
    Random::InitState(3);
    ParticleEmitter* emitter = MakeEmitter();
    ParticleEmitter* twin = MakeEmitter();
    twin->Clear();
    twin->Play();
    emitter->Clear();
    emitter->Play();
    EXPECT_EQ(Random::Value(), expected);
    EXPECT_EQ(emitter->Particles().front().Velocity, twin->Particles().front().Velocity)
        << "same seed, same burst";
    emitter->GetSceneObject().SetActive(false);
    // Two seconds outlast every lifetime, so the active twin empties while the inactive emitter
    // keeps all 12 particles at their old age.
    engine.StepSeconds(2.0, 0.1);
    EXPECT_EQ(emitter->ParticleCount(), 12);
    EXPECT_EQ(twin->ParticleCount(), 0);
}

TEST_F(ParticleEmitterTest, DrawsOneTurnedQuadPerVisibleParticle) {
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>()->SetFill();
    ParticleEmitter* emitter = MakeEmitter(canvas);
    emitter->Color = Color(1, 1, 1, 0.5f);
    RecordingRenderer renderer;
    UiDrawContext context{renderer, Rect(), Vector2(1, 1), 1.0f, 1.0f};
    emitter->Draw(context);
    // No time has passed since the burst, so all 12 particles are visible, with four corners and
    // two triangles each. Half alpha becomes 0.5 * 255 = 127.5, stored as 128.
    ASSERT_EQ(renderer.Vertices.size(), 4u * 12);
    EXPECT_EQ(renderer.Indices, 6 * 12);
    for (const Vertex2D& v : renderer.Vertices)
        EXPECT_EQ(v.Color.a, 128);
    // A fully transparent emitter draws nothing.
    renderer.Vertices.clear();
    context.Alpha = 0;
    emitter->Draw(context);
    EXPECT_TRUE(renderer.Vertices.empty());
    // Particles born with pictures outlive the list they were drawn from.
    emitter->Clear();
    emitter->Pictures = {Sprite::Load("no-such-picture"), Sprite::Load("no-such-picture-either")};
    emitter->Play();
    // Each particle keeps the picture index it was born with. After the shrink only index 0 is in
    // the list, and it names a picture that cannot be loaded, so those particles add no vertices.
    emitter->Pictures.resize(1);
    renderer.Vertices.clear();
    context.Alpha = 1;
    emitter->Draw(context);
    int plain = 0;
    for (const Particle& p : emitter->Particles())
        plain += p.Picture >= 1;
    // Without this check the next comparison could pass as zero equals zero.
    EXPECT_GT(plain, 0) << "some particles chose the second picture";
    EXPECT_EQ(renderer.Vertices.size(), 4u * plain) << "those draw as quads";
}

} // namespace
