/*
 * Tests stage loading through a WorldScreenFixture whose archive holds placeholder stage models
 * and sound groups. Light files written into the in-memory file system decide which light, fog and
 * shadow-map nodes the world gets. Each camera's views are checked for the generator that shades
 * each group, and one frame's draw passes are checked in order against the fixture's event log. A
 * StageFixture adds its screen when constructed; a test then sets plainWorld, livePlay, Enter or
 * PutFile before StartWorld, and inspects the tree or draws frames afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/RotationTrack.h"
#include "engine/render/draw/RenderView.h"
#include "engine/render/scene/CameraNode.h"
#include "game/render/LightNodes.h"
#include "game/render/ShadowmapNode.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/StageScene.h"
#include "game/stage/StaticModelRoot.h"
#include "tests/engine/render/archive/ArchiveTestServices.h"
#include "tests/game/stage/WorldScreenFixture.h"
#include "tools/archive/LightFileWriter.h"
#include "tools/archive/MbdWriter.h"
#include "tools/archive/PlaceholderSounds.h"
#include "tools/archive/PlaceholderStages.h"

namespace mareldon {
namespace {

// Collects the direct children that are of type T, in sibling order. The walk is bounded by
// childCount rather than by a null next, because a first child's prev is the last child (the water
// test checks this), so the sibling links may wrap around.
template <typename T>
std::vector<T*> ChildrenOf(TaskObject& task) {
    std::vector<T*> found;
    TreeNode* node = task.firstChild;
    for (int32_t i = 0; i < task.childCount; ++i, node = node->next) {
        // Each child is cast to TaskObject before the dynamic_cast, so every child of the task
        // must be one.
        if (auto* child = dynamic_cast<T*>(static_cast<TaskObject*>(node)))
            found.push_back(child);
    }
    return found;
}

// Lists all direct children without filtering, so tests can compare positions in the sibling
// order.
std::vector<TreeNode*> Children(TreeNode& task) {
    std::vector<TreeNode*> found;
    TreeNode* node = task.firstChild;
    for (int32_t i = 0; i < task.childCount; ++i, node = node->next)
        found.push_back(node);
    return found;
}

// Entry 6 of the stage table, with the stage parts asked for.
std::vector<uint8_t> StageArchive(const StageModelParts& parts) {
    // Adds one placeholder model for each stage model name, built with the requested parts, then
    // the two sound groups.
    MbdWriter writer;
    for (const char* id : StageModelNames())
        writer.AddModel(id, PlaceholderStageModel(writer, id, parts));
    const PlaceholderSoundSlots sounds = AddPlaceholderSounds(writer);
    writer.AddGroup({"SYSTEMSE", sounds.effects, {}, {}});
    writer.AddGroup({"SYSTEMBGM", sounds.tunes, {}, {}});
    return writer.Build();
}

// Serialises one light record on its own, so tests can join records or corrupt them byte by byte.
std::vector<uint8_t> Bytes(const LightTracks& record) {
    ByteWriter out;
    WriteLightRecord(out, record);
    return out.bytes;
}

// A shadow-map record whose first parameter is nearValue, with a single key of 12 at time 0 on
// transform track 1. The tests read track 1 back as the map's height.
std::vector<uint8_t> ShadowRecord(float nearValue) {
    LightTracks record;
    record.type = LightFileType::Shadowmap;
    record.parameters[0].defaultValue = nearValue;
    record.transform[1].SetKey(0.0f, 12.0f, 3);
    return Bytes(record);
}

// An ambient record with one key on its first colour track.
std::vector<uint8_t> AmbientRecord() {
    LightTracks record;
    record.type = LightFileType::Ambient;
    record.colour[0].SetKey(0.0f, 0.3f, 3);
    return Bytes(record);
}

// Concatenates the parts in the order given, so one light file can hold several records or a stray
// word before a record.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Little-endian 32-bit word; for example Word(7) is {7, 0, 0, 0}.
std::vector<uint8_t> Word(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

class StageFixture : public WorldScreenFixture {
  public:
    // The archive is built from the parts before the screen is added. Everything else stays unset
    // until the test configures it and calls StartWorld.
    explicit StageFixture(const StageModelParts& parts = {}) : WorldScreenFixture(StageArchive(parts)) {
        AddScreen();
    }
    void PutFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Relies on the root's file system being a MemoryFileSystem. The bytes replace any earlier
        // file under that name.
        static_cast<MemoryFileSystem*>(root.fileSystem.Get())->files[name] = bytes;
    }
    // The light file of the fixture's stage (entry 6).
    static constexpr const char* kLightFile = "STAGE_HATE.lights";
    // The stage scene's root object, under which the shadow maps and the spawn parents hang.
    Object3D& SceneRoot() { return *screen->GetStageScene()->sceneRoot; }
};

// How the kept shadow map's tracks are checked: no keys at all, one default key on each track, or
// the height key taken from the file.
enum Shadow { kKeyless, kKeyedDefault, kFromFile };

// Light and fog counts are those of direct children of the world root. shadowMaps counts direct
// children of the scene root.
struct LightCase {
    const char* name;
    std::optional<std::vector<uint8_t>> file;
    int ambient, directional, specular, fog, shadowMaps;
    Shadow shadow;
    float shadowNear;       // the kept shadow map's first parameter
    float shadowY = 12.0f;  // its height key, when read from the file
};

TEST(StageLightsTest, LightFilesBuildTheirNodesAndTheStageAlwaysHasAShadowMap) {
    const float near = ShadowmapNode::kDefaultParameters[0];
    std::vector<uint8_t> truncated = Join({AmbientRecord(), ShadowRecord(30.0f)});
    // Dropping the last 40 bytes cuts into the shadow record. The case expects the ambient to
    // survive and the shadow map to fall back to the keyed default.
    truncated.resize(truncated.size() - 40);
    std::vector<uint8_t> hugeCount = AmbientRecord();
    // The first colour track's key count.
    const std::vector<uint8_t> all = Word(0xFFFFFFFFu);
    // Overwrites bytes 16 to 19 of the ambient record. The case expects no ambient node and the
    // keyed default shadow map.
    std::copy(all.begin(), all.end(), hugeCount.begin() + 4 + 12);
    // With no file, the stage gets its default lights and a keyless shadow map. With any file
    // present, even an empty or broken one, only the file's readable records appear, plus a keyed
    // default shadow map when the file yields none.
    const LightCase cases[] = {
        {"missing", std::nullopt, 1, 2, 1, 1, 1, kKeyless, near},
        {"empty", std::vector<uint8_t>{}, 0, 0, 0, 0, 1, kKeyedDefault, near},
        {"only a shadow map", ShadowRecord(30.0f), 0, 0, 0, 0, 1, kFromFile, 30.0f},
        {"two shadow maps", Join({ShadowRecord(30.0f), ShadowRecord(33.0f)}), 0, 0, 0, 0, 2, kFromFile,
         33.0f},
        {"truncated in the shadow map", truncated, 1, 0, 0, 0, 1, kKeyedDefault, near},
        {"word 7, then an ambient", Join({Word(7), AmbientRecord()}), 1, 0, 0, 0, 1, kKeyedDefault, near},
        {"two ambients", Join({AmbientRecord(), AmbientRecord()}), 2, 0, 0, 0, 1, kKeyedDefault, near},
        {"key count 0xFFFFFFFF", hugeCount, 0, 0, 0, 0, 1, kKeyedDefault, near},
        {"a lone partial word", std::vector<uint8_t>{4, 0}, 0, 0, 0, 0, 1, kKeyedDefault, near},
        {"the placeholder stages' file", PlaceholderStageLightFile(), 1, 1, 0, 1, 1, kFromFile, 12.0f, 20.0f},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so no file or node carries over between cases.
        StageFixture f;
        f.plainWorld = true;
        if (c.file)
            f.PutFile(StageFixture::kLightFile, *c.file);
        ASSERT_TRUE(f.StartWorld());
        TaskObject& world = *f.screen->GetWorldRoot();
        EXPECT_EQ(ChildrenOf<AmbientLight>(world).size(), size_t(c.ambient));
        EXPECT_EQ(ChildrenOf<DirectionalLight>(world).size(), size_t(c.directional));
        EXPECT_EQ(ChildrenOf<DirectionalSpecularLight>(world).size(), size_t(c.specular));
        EXPECT_EQ(ChildrenOf<SimpleFog>(world).size(), size_t(c.fog));
        const std::vector<ShadowmapNode*> maps = ChildrenOf<ShadowmapNode>(f.SceneRoot());
        ASSERT_EQ(maps.size(), size_t(c.shadowMaps));
        ShadowmapNode* kept = f.screen->GetShadowMapNode();
        // The screen keeps the last shadow map under the scene root, so with two records the
        // second (33) wins.
        ASSERT_EQ(kept, maps.back());
        EXPECT_FLOAT_EQ(kept->parameters[0].defaultValue, c.shadowNear);
        switch (c.shadow) {
            case kKeyless:
                EXPECT_EQ(kept->rotationTrack.keyCount, 0);
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_EQ(kept->tracks[axis].keyCount, 0);
                break;
            case kKeyedDefault: {
                ASSERT_EQ(kept->rotationTrack.keyCount, 1);
                EXPECT_EQ(kept->rotationTrack.keys[0].time, 0.0f);
                // Only the x and w parts of the default rotation key are compared.
                const Quaternion q = EulerToQuaternion(-1.6580629f, 0.0f, 0.0f);
                EXPECT_FLOAT_EQ(kept->rotationTrack.keys[0].rotation.x, q.x);
                EXPECT_FLOAT_EQ(kept->rotationTrack.keys[0].rotation.w, q.w);
                // The default shadow map sits at height 20 above the origin, one key per axis at
                // time 0.
                const float position[3] = {0.0f, 20.0f, 0.0f};
                for (int axis = 0; axis < 3; ++axis) {
                    ASSERT_EQ(kept->tracks[axis].keyCount, 1);
                    EXPECT_EQ(kept->tracks[axis].keys[0].time, 0.0f);
                    EXPECT_EQ(kept->tracks[axis].keys[0].value, position[axis]);
                }
                break;
            }
            case kFromFile:
                ASSERT_EQ(kept->tracks[1].keyCount, 1);
                // 12 comes from ShadowRecord; the placeholder stages' file carries 20.
                EXPECT_EQ(kept->tracks[1].keys[0].value, c.shadowY);
                break;
        }
    }
}

// Checks the values of the default lights used when the stage has no light file: the two
// directional colours, the fog range 1 to 150, and the ambient's third colour channel.
TEST(StageLightsTest, TheDefaultLightsWithoutAFile) {
    StageFixture f;
    f.plainWorld = true;
    ASSERT_TRUE(f.StartWorld());
    TaskObject& world = *f.screen->GetWorldRoot();
    const std::vector<DirectionalLight*> directional = ChildrenOf<DirectionalLight>(world);
    ASSERT_EQ(directional.size(), 2u);
    const float warm[3] = {0.7f, 0.5f, 0.4f};
    const float violet[3] = {0.6f, 0.4f, 0.6f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(directional[0]->colour[i].defaultValue, warm[i]);
        EXPECT_FLOAT_EQ(directional[1]->colour[i].defaultValue, violet[i]);
    }
    const std::vector<SimpleFog*> fog = ChildrenOf<SimpleFog>(world);
    ASSERT_EQ(fog.size(), 1u);
    EXPECT_FLOAT_EQ(fog[0]->nearTrack.defaultValue, 1.0f);
    EXPECT_FLOAT_EQ(fog[0]->farTrack.defaultValue, 150.0f);
    EXPECT_FLOAT_EQ(ChildrenOf<AmbientLight>(world)[0]->colour[2].defaultValue, 0.1f);
}

// The generator numbers that draw a shading group through one camera, view by view.
std::vector<int> DrawnBy(GameWorldScreen& screen, CameraNode& camera, const char* group) {
    // For each view, the layer named after the group supplies the generator, and a view without
    // that layer falls back to its default generator. Views with neither are skipped, so an empty
    // result means no view of the camera draws the group.
    std::vector<int> numbers;
    for (int32_t v = 0; v < camera.views.Count(); ++v) {
        RenderView& view = *camera.views[v];
        RenderLayer* layer = view.FindLayer(String(group));
        ShaderGenBase* generator = layer != nullptr ? layer->generator.Get() : view.defaultGenerator.Get();
        if (generator == nullptr)
            continue;
        int number = 0;
        // A generator outside numbers 1 to kGeneratorCount is recorded as 0. If several numbers
        // share one generator, the highest number is recorded.
        for (int n = 1; n <= GameWorldScreen::kGeneratorCount; ++n) {
            if (screen.GetGenerator(n).Get() == generator)
                number = n;
        }
        numbers.push_back(number);
    }
    return numbers;
}

TEST(StageViewsTest, EachCameraDrawsEachGroupWithItsGenerators) {
    StageFixture f;
    f.plainWorld = true;
    ASSERT_TRUE(f.StartWorld());
    GameWorldScreen& s = *f.screen;
    using C = GameWorldScreen::CameraId;
    struct Row {
        C camera;
        const char* group;
        std::vector<int> generators;
    };
    // 1 default, 2 add, 3 alpha, 4 unlit, 5 unlit add, 6 water, 7 scroll, 9 line,
    // 10 light-weight alpha, 11 light-weight add, 12 second light-weight alpha, 13 and
    // 14 light-weight unlit and unlit add.
    const Row rows[] = {
        {C::kScene, "unseen", {}},          {C::kBomb, "unseen", {}},
        {C::kShip, "unseen", {1}},          {C::kWater, "unseen", {}},
        {C::kEffect, "unseen", {}},         {C::kScene, "Layer1", {1}},
        {C::kBomb, "Layer1", {1}},          {C::kShip, "Layer1", {1}},
        {C::kWater, "Layer1", {1}},         {C::kEffect, "Layer1", {10}},
        {C::kScene, "waterface", {6, 3}},   {C::kBomb, "waterface", {6, 3}},
        {C::kWater, "waterface", {}},       {C::kScene, "nonshade", {4}},
        {C::kShip, "nonshade", {13}},       {C::kEffect, "nonshade", {13}},
        {C::kBomb, "nonshadeaddsat2", {5}}, {C::kBomb, "nonshade2", {5}},
        {C::kScene, "3dlines", {1, 9}},     {C::kShip, "alphaface", {12}},
        {C::kShip, "addsat", {11}},         {C::kEffect, "uvscroll8x4", {7}},
        {C::kEffect, "bullet1", {10, 11}},  {C::kEffect, "UScroll8", {13}},
        {C::kWater, "nonshadeaddsat", {5}}, {C::kScene, "zangai2x2", {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(int(row.camera)) + " " + row.group);
        ASSERT_NE(s.GetCamera(row.camera), nullptr);
        EXPECT_EQ(DrawnBy(s, *s.GetCamera(row.camera), row.group), row.generators);
    }
    // Indexed by CameraId values 0 to 4; only the camera with value 1 has five views.
    const int viewCounts[5] = {4, 5, 4, 4, 4};
    for (int c = 0; c < 5; ++c) {
        CameraNode& camera = *s.GetCamera(C(c));
        ASSERT_EQ(camera.views.Count(), viewCounts[c]);
        EXPECT_EQ(camera.parent, static_cast<TreeNode*>(s.GetCameraRig()));
        for (int32_t v = 0; v < camera.views.Count(); ++v) {
            const RenderView& view = *camera.views[v];
            // No view clears on its own. Water views draw into their own 256 by 256 target; every
            // other view draws into the screen target at its full size.
            EXPECT_EQ(view.clear.flags, 0u);
            const bool water = C(c) == C::kWater;
            EXPECT_EQ(view.viewport.width, water ? 256 : s.screenTarget->Width());
            EXPECT_EQ(view.viewport.height, water ? 256 : s.screenTarget->Height());
            EXPECT_EQ(view.target.Get() == static_cast<TextureBase*>(s.screenTarget.Get()), !water);
        }
    }
    EXPECT_EQ(s.GetCameraRig()->ControllerCount(), 1);
    EXPECT_NE(s.GetTextureProjection(), nullptr);
    // The spawn parents come after the model's nodes and the shadow map.
    const std::vector<TreeNode*> children = Children(f.SceneRoot());
    // A node that is not found gets an index one past the last child.
    const auto at = [&](TreeNode* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    for (TreeNode* parent :
         {static_cast<TreeNode*>(s.GetPlayerShotParent()), static_cast<TreeNode*>(s.GetItemParent()),
          static_cast<TreeNode*>(s.GetEffectParent()), static_cast<TreeNode*>(s.GetUnderlayParent()),
          static_cast<TreeNode*>(s.GetBomberParent())})
        EXPECT_LT(at(s.GetShadowMapNode()), at(parent));
}

// One frame's passes: "Render camera subtree" and "Clear target flags".
std::vector<std::string> DrawFrame(StageFixture& f) {
    // Clears the log first, so the result holds only this frame's Render and Clear events, each
    // written as "operation arguments".
    f.log.Clear();
    f.screen->DrawWorld();
    std::vector<std::string> passes;
    for (const WorldEvent& event : f.log.Events()) {
        if (event.operation == "Render" || event.operation == "Clear")
            passes.push_back(event.operation + " " + event.arguments);
    }
    return passes;
}

TEST(WorldDrawTest, PassesInOrderInLiveAndDemoPlayWithAndWithoutABomb) {
    for (const bool live : {true, false}) {
        SCOPED_TRACE(live ? "live" : "demo");
        StageFixture f;
        f.plainWorld = true;
        f.livePlay = live ? 1 : 0;
        f.Enter(1);
        ASSERT_TRUE(f.StartWorld());
        // Outside live play no ship comes by itself.
        if (!live)
            f.screen->SpawnPlayers(1);
        ASSERT_GE(f.StepUntil([&] { return f.screen->GetShips()[0] != nullptr; }, 20), 0);
        // Live play adds the "Clear screen 3" pass after the shadow pass and a ship pass before
        // the items.
        std::vector<std::string> expected = {"Render shadow all"};
        if (live)
            expected.push_back("Clear screen 3");
        expected.insert(expected.end(), {"Render scene all", "Render effect underlay", "Render scene scene",
                                         "Render effect effects", "Render drawset", "Render effect shots"});
        if (live)
            expected.push_back("Render ship ship1");
        expected.push_back("Render effect items");
        EXPECT_EQ(DrawFrame(f), expected);

        f.screen->SetBombActive(true);
        std::vector<std::string> bombed = expected;
        auto scene = std::find(bombed.begin(), bombed.end(), "Render scene all");
        // An active bomb puts the bomber pass and a second screen clear straight after the first
        // scene pass, leaving every other pass where it was.
        bombed.insert(scene + 1, {"Render bomb bomber", "Clear screen 2"});
        EXPECT_EQ(DrawFrame(f), bombed);
    }
}

TEST(WorldDrawTest, AfterAFrameTheTreeIsWholeAndTheSpawnParentsEndTheScene) {
    StageFixture f;
    f.plainWorld = true;
    f.Enter(3);
    ASSERT_TRUE(f.StartWorld());
    ASSERT_GE(
        f.StepUntil([&] { return f.screen->GetShips()[0] != nullptr && f.screen->GetShips()[1] != nullptr; },
                    20),
        0);
    GameWorldScreen& s = *f.screen;
    // The scene root's parent is read before drawing, because a frame must leave the root under
    // that same parent.
    TreeNode* sceneParent = s.GetStageScene()->sceneRoot->parent;
    DrawFrame(f);
    EXPECT_EQ(s.GetStageScene()->sceneRoot->parent, sceneParent);
    std::vector<TreeNode*> children = Children(f.SceneRoot());
    ASSERT_GE(children.size(), 7u);
    // The last seven children must be the four spawn parents and both ships in this order, with
    // the item parent at the very end.
    const std::vector<TreeNode*> tail(children.end() - 7, children.end());
    const std::vector<TreeNode*> expected = {
        s.GetUnderlayParent(), s.GetEffectParent(), s.GetBomberParent(), s.GetPlayerShotParent(),
        s.GetShips()[0],       s.GetShips()[1],     s.GetItemParent()};
    EXPECT_EQ(tail, expected);
    // The next frame leaves the order as it is.
    DrawFrame(f);
    children = Children(f.SceneRoot());
    EXPECT_EQ(std::vector<TreeNode*>(children.end() - 7, children.end()), expected);
}

TEST(WorldDrawTest, TheWaterTextureIsDrawnEveryOtherFrame) {
    StageModelParts parts;
    parts.underWater = true;
    StageFixture f(parts);
    f.plainWorld = true;
    f.livePlay = 0;
    ASSERT_TRUE(f.StartWorld());
    ASSERT_NE(f.screen->GetStageScene()->underWaterNode, nullptr);
    // The water parity is static, so it is reset here to make frame 1 an odd frame, which draws
    // the water texture.
    GameWorldScreen::ResetWaterParity();
    const std::vector<std::string> head = {"Render shadow all", "Clear water 2"};
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(frame);
        std::vector<std::string> passes = DrawFrame(f);
        std::vector<std::string> expected = head;
        if (frame % 2 == 1)
            expected.insert(expected.end(), {"Render water all", "Render water underwater"});
        expected.push_back("Render scene all");
        ASSERT_GE(passes.size(), expected.size());
        // Only the leading passes are compared; the passes after the scene pass are not checked
        // here.
        EXPECT_EQ(std::vector<std::string>(passes.begin(), passes.begin() + long(expected.size())), expected);
    }
    // Put back where it was, as the last child.
    Object3D* underWater = f.screen->GetStageScene()->underWaterNode;
    ASSERT_NE(underWater->parent, nullptr);
    // The first child's prev is the last child, so this checks that the underwater node ended up
    // at the end of the sibling list.
    EXPECT_EQ(underWater->parent->firstChild->prev, static_cast<TreeNode*>(underWater));
}

TEST(WorldDrawTest, ABoundaryWaterStageUsesTheWaterPassForItsFirstTwentySeconds) {
    StageModelParts parts;
    parts.boundaryWater = true;
    StageFixture f(parts);
    f.plainWorld = true;
    f.livePlay = 0;
    ASSERT_TRUE(f.StartWorld());
    GameWorldScreen::ResetWaterParity();
    const std::vector<std::string> early = DrawFrame(f);
    ASSERT_GE(early.size(), 4u);
    // Index 0 is the shadow pass; the boundary water pass follows the water clear.
    EXPECT_EQ(early[1], "Clear water 2");
    EXPECT_EQ(early[2], "Render water boundary");
    EXPECT_EQ(early[3], "Render scene all");
    // At motion time 20 the water passes are gone, so the scene pass follows the shadow pass
    // directly.
    f.screen->GetWorldRoot()->SetMotionTime(20.0f);
    const std::vector<std::string> late = DrawFrame(f);
    ASSERT_GE(late.size(), 2u);
    EXPECT_EQ(late[1], "Render scene all");
}

}  // namespace
}  // namespace mareldon
