/*
 * Tests how a StaticModelRoot runs the animation clock and time scale for the parts under it, and
 * how a StaticModelPart binds a named model from the game archive. A root is its own motion root
 * and time-scale owner; a part keeps its own motion root but takes the root's scale, and both
 * report the same motion time. The fixture loads the game archive so parts can bind real models,
 * and Child walks the nodes a bound model adds. Fallbacks are covered for an unknown name and for
 * a root without a renderer, along with the stage constructor that stores a screen and a position.
 */
#include "game/stage/StaticModelPart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw/MeshPart.h"
#include "engine/render/draw/RenderBatch.h"
#include "engine/render/draw/Renderer.h"
#include "engine/render/scene/MeshObject.h"
#include "game/stage/StaticModelRoot.h"
#include "tests/engine/render/scene/ArchiveSceneFixture.h"
#include "tools/archive/ArchiveFixtures.h"

namespace mareldon {
namespace {

// Visits the children in order and keeps the index-th one, or returns null when there are fewer
// children.
Object3D* Child(Object3D& node, int index) {
    Object3D* found = nullptr;
    int at = 0;
    node.ForEachChildNode([&](Object3D& child) {
        if (at++ == index)
            found = &child;
    });
    return found;
}

TEST(StaticModelRootTest, OwnsTheClockAndTimeScaleOfItsSubtree) {
    SceneTestRoot top;
    StaticModelRoot root(&top);
    EXPECT_EQ(root.nodeType, kNodeSceneRoot);
    EXPECT_EQ(root.motionRoot, &root);
    EXPECT_EQ(root.timeScaleOwner, &root);
    EXPECT_EQ(root.clock.end, 0.0f);
    StaticModelPart part(&root);
    EXPECT_EQ(part.motionRoot, &part);
    EXPECT_EQ(part.timeScaleOwner, &root);
    // Sixty steps at scale 1 bring the time to 1.0, so each step adds 1/60.
    for (int i = 0; i < 60; ++i)
        root.StepAnimation();
    EXPECT_NEAR(root.GetMotionTime(), 1.0f, 1e-6f);
    EXPECT_NEAR(part.GetMotionTime(), 1.0f, 1e-6f) << "runs on past its end of 0";
    // At scale 0.5 the next 60 steps add only 0.5, bringing the time to 1.5, and the part follows
    // its owner's scale.
    root.timeScale = 0.5f;
    for (int i = 0; i < 60; ++i)
        root.StepAnimation();
    EXPECT_NEAR(root.GetMotionTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(part.GetMotionTime(), 1.5f, 1e-5f);
    // Stepping the clock leaves the root's world matrix at identity and not dirty.
    EXPECT_EQ(MaxDifference(root.GetWorldMatrix(), Matrix4Identity()), 0.0f);
    EXPECT_FALSE(root.IsWorldDirty());
}

struct StaticModelPartTest : ::testing::Test, ArchiveSceneFixture {
    StaticModelPartTest() : ArchiveSceneFixture(MakeGameArchive()) { EXPECT_TRUE(loaded); }
};

TEST_F(StaticModelPartTest, BindsTheNamedModelAndTurnsWithItsClock) {
    StaticModelRoot scene(&root);
    StaticModelPart cube(&scene, "placeholder_cube");
    EXPECT_EQ(cube.name, "placeholder_cube");
    // The clock's end comes from the bound model: 4 for this one.
    EXPECT_EQ(cube.clock.end, 4.0f);
    Object3D* spin = Child(cube, 0);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->name, "spin");
    auto* layer = dynamic_cast<MeshObject*>(Child(*spin, 0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name, "placeholder_cube:Layer1");
    const MeshPart& part = *layer->DrawSet()->parts[0];
    EXPECT_EQ(part.radius, 1.8f);
    EXPECT_EQ(part.cullMode, 2);
    EXPECT_EQ(part.receiveShadow, 1);
    EXPECT_TRUE(part.textures[0].texture);
    EXPECT_EQ(part.geometry->PrimitiveCount(), 12);

    EXPECT_FLOAT_EQ(spin->GetRotation().x, 0.4f);
    for (int i = 0; i < 60; ++i)
        scene.StepAnimation();
    // One second, or 60 steps, turns spin to π/2 about y.
    EXPECT_NEAR(spin->GetRotation().y, float(M_PI / 2), 1e-4f);
    // Past the model's end the clock runs on and the turn cycles.
    for (int i = 0; i < 240; ++i)
        scene.StepAnimation();
    // 300 steps bring the time to 5.0, which is 1 past the 4-second end, so the turn shows the
    // same π/2 it showed at 1.0.
    EXPECT_NEAR(cube.GetMotionTime(), 5.0f, 1e-4f);
    EXPECT_NEAR(spin->GetRotation().y, float(M_PI / 2), 1e-3f);
}

TEST_F(StaticModelPartTest, AMissingNameBindsTheEmptyFirstModel) {
    StaticModelPart part(&root, "no such model");
    // An unknown name falls back to the first model, placeholder_empty, with no children and an
    // end of 1.
    EXPECT_EQ(part.name, "placeholder_empty");
    EXPECT_EQ(part.childCount, 0);
    EXPECT_EQ(part.clock.end, 1.0f);
    // Without a renderer there is nothing to bind.
    SceneTestRoot bare;
    StaticModelPart unbound(&bare, "placeholder_cube");
    EXPECT_EQ(unbound.childCount, 0);
}

TEST_F(StaticModelPartTest, AStageObjectKeepsItsScreenAndStandsWhereItIsPut) {
    StaticModelRoot scene(&root);
    int storage = 0;
    auto* screen = reinterpret_cast<WorldServices*>(&storage);  // only compared, never used
    StaticModelPart cube(&scene, screen, {1.0f, 2.0f, -3.0f}, "placeholder_cube");
    EXPECT_EQ(cube.screen, screen);
    EXPECT_EQ(cube.name, "placeholder_cube");
    EXPECT_EQ(cube.clock.end, 4.0f);
    // The root stands at identity, so the position given to the constructor is also the world
    // position.
    Vec3 at = cube.GetWorldPosition();
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, -3.0f);
    // The plain constructor leaves screen null.
    StaticModelPart plain(&scene);
    EXPECT_EQ(plain.screen, nullptr);
}

}  // namespace
}  // namespace mareldon
