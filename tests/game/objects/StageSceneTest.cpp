/*
 * Tests how stage model nodes turn into game objects. StageNodeRegistry maps a node kind and a
 * whole name to a builder function. EnemyStageFixture builds a model through a StageModelBuilder
 * callback, and after StartWorld the tests look objects up by name and check their exact type,
 * group fields, flags and the scene's kept pointers. Registry entries must be added before
 * StartWorld, since only entries present when the world starts are used. The placeholder-stage
 * test puts a registry in scope, runs STAGE_HI for about two minutes, and counts each enemy's
 * active steps and gun shots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Link.h"
#include "game/objects/StageNodes.h"
#include "game/objects/StageWatchers.h"
#include "tests/game/objects/EnemyStageFixture.h"

namespace mareldon {
namespace {

using Node = MbdWriter::Node;
using Kind = StageNodeRegistry::Kind;

// Gives each index its own layer name, so each case's host can be registered and found on its own,
// e.g. 3 gives "e3:Layer0".
std::string Layer(int i) {
    return "e" + std::to_string(i) + ":Layer0";
}

TEST(StageNodeRegistryTest, TheStageObjectsRegisterEachNameOnceAndBossesReplaceTheirStandIns) {
    StageNodeRegistry registry;
    RegisterStageObjects(registry);
    EXPECT_EQ(registry.RefusedCount(), 0);
    EXPECT_GT(registry.Count(Kind::kFrame), 100u);
    EXPECT_EQ(registry.Count(Kind::kBone), 2u);
    EXPECT_NE(registry.defaultLayer, nullptr);
    EXPECT_NE(registry.groupHook, nullptr);
    const size_t frames = registry.Count(Kind::kFrame);
    const size_t layers = registry.Count(Kind::kLayer);
    EXPECT_GT(layers, 100u);
    // A second full registration re-adds each frame name, both bones and each layer, and every one
    // is refused. So the refused count is their sum, e.g. 120 frames and 110 layers would give
    // 232.
    RegisterStageObjects(registry);
    EXPECT_EQ(size_t(registry.RefusedCount()), frames + 2u + layers)
        << "every second registration is refused";

    // Only the lambda's identity matters: Find below compares the stored builder against it.
    auto boss = [](Object3D*, NodeSpawnInfo&) -> Object3D* { return nullptr; };
    EXPECT_FALSE(registry.Add(Kind::kFrame, "Null_JYUUKOU_meR", boss));
    registry.Replace(Kind::kFrame, "Null_JYUUKOU_meR", boss);
    EXPECT_EQ(registry.Find(Kind::kFrame, "Null_JYUUKOU_meR"), boss);
    // A prefix of a registered name is not a match.
    EXPECT_EQ(registry.Find(Kind::kFrame, "Null_JYUUKOU_me"), nullptr) << "whole names only";
}

TEST(StageSceneTest, FrameNodesBecomeTheObjectsTheirWholeNamesGive) {
    EnemyStageFixture f([](StageModelBuilder& b) {
        using B = StageModelBuilder;
        // "GP*B07" under the host sets its group: B is the second letter, so 2, and "07" gives 7.
        Node host = b.Box("host:Layer0", 0.5f, 0xE05030,
                          {B::Frame("GP*B07"), B::Frame("bs_Null", {B::Frame("Null_shiroi_hikari_all")}),
                           B::Frame("Null_JYUUKOU_meR"), B::Frame("Null_JYUUKOU_kasaL12"),
                           B::Frame("bs_Null2"), B::Bone("BNba_01_medamaL"), B::Bone("BNother")});
        b.At(host, 0.0f, 0.0f, 0.0f);
        return std::vector<Node>{host, B::Frame("UnderWater"), B::Frame("BoundaryWater"),
                                 B::Frame("Splasher2"), b.Box("scenery:Layer0")};
    });
    // Without this entry the host layer would be built as scenery, as "scenery:Layer0" shows
    // below.
    f.registry.Add(Kind::kLayer, "host:Layer0", BuildTestLayerEnemy);
    ASSERT_TRUE(f.StartWorld());
    StageScene& scene = f.Scene();
    LayerEnemy* host = f.FindNamed<LayerEnemy>("host:Layer0");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->groupLetter, 2);
    EXPECT_EQ(host->groupNumber, 7);
    EXPECT_TRUE(scene.sceneRoot->name.Equals("Scene"));
    EXPECT_TRUE(scene.keptTypeFiveNode->name.Equals("CameraMount"));
    ASSERT_NE(scene.underWaterNode, nullptr);
    EXPECT_TRUE(scene.underWaterNode->name.Equals("UnderWater"));
    ASSERT_NE(scene.boundaryWaterNode, nullptr);
    EXPECT_TRUE(scene.boundaryWaterNode->name.Equals("BoundaryWater"));

    struct Expect {
        const char* name;
        bool frameNode;
        uint8_t underFrameNode;
    };
    // "Null_shiroi_hikari_all" sits under the frame node "bs_Null", so its parent flag is 1.
    // "bs_Null2" only extends a registered name and so stays a plain node.
    const Expect expects[] = {
        {"bs_Null", true, 0},
        {"Null_shiroi_hikari_all", true, 1},
        {"Null_JYUUKOU_meR", true, 0},  // a boss node's stand-in
        {"Null_JYUUKOU_kasaL12", true, 0},
        {"bs_Null2", false, 0},
        {"GP*B07", false, 0},
    };
    for (const Expect& e : expects) {
        Object3D* node = f.FindNamed<Object3D>(e.name);
        ASSERT_NE(node, nullptr) << e.name;
        auto* frameNode = dynamic_cast<NullNodeObject*>(node);
        EXPECT_EQ(frameNode != nullptr, e.frameNode) << e.name;
        if (frameNode != nullptr) {
            EXPECT_EQ(frameNode->attached, 1) << e.name;
            EXPECT_EQ(frameNode->parentIsFrameNode, e.underFrameNode) << e.name;
        } else {
            // typeid is compared exactly, so a subclass of Object3D would fail here.
            EXPECT_EQ(typeid(*node), typeid(Object3D)) << e.name;
        }
    }
    EXPECT_NE(f.FindNamed<Splasher2>("Splasher2"), nullptr);
    EXPECT_NE(f.FindNamed<EyeBonePart>("BNba_01_medamaL"), nullptr);
    Object3D* otherBone = f.FindNamed<Object3D>("BNother");
    ASSERT_NE(otherBone, nullptr);
    // A bone name with no entry becomes a plain Bone.
    EXPECT_EQ(typeid(*otherBone), typeid(Bone));
    EXPECT_NE(f.FindNamed<StageMeshObject>("scenery:Layer0"), nullptr)
        << "a layer without an entry is scenery";
}

TEST(StageSceneTest, MalformedGroupNodesArePlainNodesAndSetNoGroup) {
    struct Case {
        const char* name;
        uint8_t letter;
        uint8_t number;
    };
    // A valid name is an uppercase A–Z letter then two digits, and trailing text is allowed.
    // "GP*Z99" gives 26 and 99, "GP*C05tail" gives 3 and 5, while lowercase, a short number, "["
    // or "@" set nothing.
    const Case cases[] = {
        {"GP*A01", 1, 1}, {"GP*Z99", 26, 99}, {"GP*C05tail", 3, 5}, {"GP*", 0, 0},    {"GP*A", 0, 0},
        {"GP*A0", 0, 0},  {"GP*a01", 0, 0},   {"GP*[01", 0, 0},     {"GP*@01", 0, 0}, {"GP*A0x", 0, 0},
        {"GP*AB1", 0, 0}, {"GP A01", 0, 0},   {"gp*A01", 0, 0},
    };
    const int count = int(std::size(cases));
    EnemyStageFixture f([&](StageModelBuilder& b) {
        std::vector<Node> nodes;
        for (int i = 0; i < count; ++i) {
            Node host = b.Box(Layer(i), 0.5f, 0xE05030, {StageModelBuilder::Frame(cases[i].name)});
            // Places the hosts on a five-wide grid: i % 5 - 2 gives x from -2 to 2, and i / 5
            // gives the row.
            b.At(host, float(i % 5) - 2.0f, 0.0f, float(i / 5));
            nodes.push_back(host);
        }
        // Under a node that is no enemy the rule has nothing to set.
        nodes.push_back(StageModelBuilder::Frame("holder", {StageModelBuilder::Frame("GP*D04")}));
        return nodes;
    });
    for (int i = 0; i < count; ++i)
        f.registry.Add(Kind::kLayer, Layer(i), BuildTestLayerEnemy);
    ASSERT_TRUE(f.StartWorld());
    f.Step();
    for (int i = 0; i < count; ++i) {
        LayerEnemy* host = f.FindNamed<LayerEnemy>(Layer(i).c_str());
        ASSERT_NE(host, nullptr) << cases[i].name;
        EXPECT_EQ(host->groupLetter, cases[i].letter) << cases[i].name;
        EXPECT_EQ(host->groupNumber, cases[i].number) << cases[i].name;
        Object3D* node = f.FindNamed<Object3D>(cases[i].name);
        ASSERT_NE(node, nullptr) << cases[i].name;
        // Well-formed or not, every group node stays a plain Object3D; only its host's fields
        // differ.
        EXPECT_EQ(typeid(*node), typeid(Object3D)) << cases[i].name;
    }
    // The node under "holder" is still built, even with no enemy to receive its group.
    EXPECT_NE(f.FindNamed<Object3D>("GP*D04"), nullptr);
}

TEST(StageSceneTest, AControlNodeDrivesItsEnemysFlagsWhateverTheEnemysOwnWindow) {
    EnemyStageFixture f([](StageModelBuilder& b) {
        Node control = StageModelBuilder::Frame("EC_GENERAL");
        // Channel 0 drives hittable, 1 drives active, and 2 drives thirdControlFlag. The
        // expectations match each flag taking the value of the last key passed: channel 1 at 0.75
        // s still reads its 0 from 0 s, and at 1.25 s reads its 1 from 1 s.
        b.ScaleKeys(control, 0, {{0.0f, 1.0f}, {1.5f, 0.0f}});
        b.ScaleKeys(control, 1, {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
        b.ScaleKeys(control, 2, {{0.0f, 0.0f}, {0.5f, 1.0f}});
        Node host = b.Box("host:Layer0", 0.5f, 0xE05030, {control});
        // The enemy's own window spans 0–3 s, covering every sample time, so only the control node
        // changes the flags.
        b.Window(host, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f);
        Node loose = StageModelBuilder::Frame("holder", {StageModelBuilder::Frame("EC_GENERAL")});
        return std::vector<Node>{host, loose};
    });
    f.registry.Add(Kind::kLayer, "host:Layer0", BuildTestLayerEnemy);
    ASSERT_TRUE(f.StartWorld());
    LayerEnemy* host = f.FindNamed<LayerEnemy>("host:Layer0");
    ASSERT_NE(host, nullptr);
    // Set on the host because a control node is its child.
    EXPECT_EQ(host->externallyControlled, 1);
    EXPECT_EQ(f.Find<EnemyControlNode>().size(), 1u) << "the one under a plain node stays plain";

    struct Expect {
        float time;
        uint8_t hittable, active, third;
    };
    const Expect expects[] = {
        {0.25f, 1, 0, 0}, {0.75f, 1, 0, 1}, {1.25f, 1, 1, 1}, {1.75f, 0, 1, 1}, {2.5f, 0, 0, 1}};
    for (const Expect& e : expects) {
        f.StepTo(e.time);
        EXPECT_TRUE(host->IsInActiveWindow()) << e.time;
        EXPECT_EQ(host->hittable, e.hittable) << e.time;
        EXPECT_EQ(host->active, e.active) << e.time;
        EXPECT_EQ(host->thirdControlFlag, e.third) << e.time;
    }
    // Not hittable: no sphere goes into the list.
    EXPECT_FALSE(host->RegisterHitSphere(host->GetWorldPosition(), 1.0f));
}

TEST(StageSceneTest, OnlyTheLastTypeFiveNodeIsKeptAndNoKeptPointerOutlivesItsNode) {
    EnemyStageFixture f(WholeModel{[](StageModelBuilder&) {
        using B = StageModelBuilder;
        // The first mount holds "Scene" and the water; the second replaces it, the
        // third lies inside the second and cannot delete it.
        Node first = B::TypeFive("First", {B::Frame("Scene"), B::Frame("UnderWater")});
        // "Nested" comes last in the model's order, so it is the one kept.
        Node second = B::TypeFive("Second", {B::TypeFive("Nested")});
        Node root;
        // A whole model is built by hand here: the root has the fixture's stage name, type 0, and
        // a 300 s end time.
        root.name = kFixtureStage;
        root.type = 0;
        root.endTime = 300.0f;
        root.children = {first, B::Frame("BoundaryWater"), second};
        return root;
    }});
    ASSERT_TRUE(f.StartWorld());
    f.Step();
    StageScene& scene = f.Scene();
    // "First" was deleted when "Second" took its place, and its children went with it.
    EXPECT_EQ(f.FindNamed<Object3D>("First"), nullptr);
    EXPECT_NE(f.FindNamed<Object3D>("Second"), nullptr);
    ASSERT_NE(scene.keptTypeFiveNode, nullptr);
    EXPECT_TRUE(scene.keptTypeFiveNode->name.Equals("Nested"));
    EXPECT_EQ(scene.sceneRoot, &scene) << "its \"Scene\" went with the first mount";
    // The under-water pointer is cleared with its deleted node. Boundary water was a sibling of
    // the mounts and survives.
    EXPECT_EQ(scene.underWaterNode, nullptr);
    ASSERT_NE(scene.boundaryWaterNode, nullptr);
    EXPECT_TRUE(scene.boundaryWaterNode->name.Equals("BoundaryWater"));
}

TEST(StageSceneTest, AModelWithoutSceneOrMountGetsTheSceneInTheirPlace) {
    EnemyStageFixture f(WholeModel{[](StageModelBuilder& b) {
        Node root;
        root.name = kFixtureStage;
        root.type = 0;
        root.endTime = 10.0f;
        root.children = {b.Box("scenery:Layer0")};
        return root;
    }});
    ASSERT_TRUE(f.StartWorld());
    f.Step();
    // With neither node in the model, both pointers fall back to the scene itself.
    EXPECT_EQ(f.Scene().sceneRoot, &f.Scene());
    EXPECT_EQ(f.Scene().keptTypeFiveNode, &f.Scene());
}

TEST(StageSceneTest, TheStageClockRunsOnPastTheModelsEnd) {
    EnemyStageFixture f(
        [](StageModelBuilder& b) {
            Node late = b.Box("late:Layer0");
            // The window opens at 1.5 s and closes at 2 s, both after the model's 1 s end, which
            // is passed as the fixture's second argument.
            b.Window(late, 0.0f, 0.0f, 0.0f, 1.5f, 2.0f);
            return std::vector<Node>{late};
        },
        1.0f);
    f.registry.Add(Kind::kLayer, "late:Layer0", BuildTestLayerEnemy);
    ASSERT_TRUE(f.StartWorld());
    f.StepTo(1.75f);
    EXPECT_GT(f.StageTime(), 1.0f);
    LayerEnemy* late = f.FindNamed<LayerEnemy>("late:Layer0");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->active, 1) << "a window after the model's end still opens";
    f.StepTo(2.5f);
    // Set once the stage clock passes the window's 2 s end.
    EXPECT_EQ(late->pastWindow, 1);
}

}  // namespace
}  // namespace mareldon

namespace mareldon {
namespace {

// A layer enemy that leaves once its window is over, as the stages' own classes do.
class WindowedEnemy : public LayerEnemy {
  public:
    WindowedEnemy(TaskObject* parent, NodeSpawnInfo& info)
        : LayerEnemy(parent, info, 3.0f, 1.0f, String("BONUS_S")) {}
    // Once its window is over the enemy reports itself dead and is swept, which empties the test's
    // links to it.
    bool IsAlive() override { return LayerEnemy::IsAlive() && pastWindow == 0; }
    void OnUpdatePre() override {
        LayerEnemy::OnUpdatePre();
        ++activeSteps;
    }
    int activeSteps = 0;
};

Object3D* BuildWindowed(Object3D* parent, NodeSpawnInfo& info) {
    return new WindowedEnemy(parent, info);
}

// Builds the placeholder archive: the stage data plus sounds, split into the system effect group
// and the system music group.
std::vector<uint8_t> PlaceholderArchive() {
    MbdWriter writer;
    AddPlaceholderStageData(writer);
    const PlaceholderSoundSlots sounds = AddPlaceholderSounds(writer);
    writer.AddGroup({"SYSTEMSE", sounds.effects, {}, {}});
    writer.AddGroup({"SYSTEMBGM", sounds.tunes, {}, {}});
    return writer.Build();
}

TEST(PlaceholderStageTest, StageHiBindsItsEnemiesAndEachIsActiveInItsWindow) {
    WorldScreenFixture f(PlaceholderArchive());
    f.entry = 2;
    f.plainWorld = true;
    f.musicOn = 0;
    f.Enter(1);
    StageNodeRegistry registry;
    RegisterStageObjects(registry);
    for (const PlaceholderEnemy& enemy : PlaceholderStageHiEnemies())
        registry.Replace(StageNodeRegistry::Kind::kLayer, enemy.layer, BuildWindowed);
    // Makes this registry the one the world start uses; it must stay in scope for the whole run.
    ScopedStageNodeRegistry scope(registry);
    ASSERT_TRUE(f.StartWorld());
    ASSERT_TRUE(f.screen->GetStageEntry()->stageId.Equals("STAGE_HI"));
    TaskObject& world = *f.screen->GetWorldRoot();

    const std::vector<PlaceholderEnemy>& enemies = PlaceholderStageHiEnemies();
    // Links, which the sweep empties: an enemy made later at a gone one's address is
    // never taken for it.
    const std::vector<WindowedEnemy*> found = FindNodes<WindowedEnemy>(world);
    // The loops below pair found[i] with enemies[i], so FindNodes must return the enemies in the
    // list's order.
    ASSERT_EQ(found.size(), enemies.size());
    std::vector<Link<WindowedEnemy>> built(found.size());
    for (size_t i = 0; i < found.size(); ++i)
        built[i] = found[i];
    // Besides those of the list: the transforming ship's control node, the train's
    // holder and its ten cars' frame-node objects.
    EXPECT_EQ(FindNodes<EnemyControlNode>(world).size(), 2u);
    EXPECT_EQ(FindNodes<EyeBonePart>(world).size(), 1u);
    // Twelve, and the stage-2 boss's twelve guns (stand-ins here, without the boss classes).
    ASSERT_EQ(FindNodes<NullNodeObject>(world).size(), 12u + 12u);
    // The field's six parts (ground, two blocks, "unseen", "alphaface", "addsat"), the
    // layer under "bs_Null" and the boss's fifteen layers are scenery.
    EXPECT_EQ(FindNodes<StageMeshObject>(world).size(), 7u + 15u);
    // The listed enemies' guns, summed, must cover the placeholder gun node names exactly.
    size_t gunNodes = 0;
    for (const PlaceholderEnemy& enemy : enemies)
        gunNodes += enemy.guns.size();
    EXPECT_EQ(gunNodes, PlaceholderGunNodeNames().size());

    // Two minutes and a bit: each enemy runs through its whole window, then goes.
    std::vector<int> activeSteps(enemies.size(), 0);
    std::vector<int> shots(enemies.size(), 0);
    size_t seen = f.log.Events().size();
    // 7500 steps at 60 a second is 125 s.
    for (int step = 0; step < 7500; ++step) {
        for (size_t i = 0; i < built.size(); ++i) {
            // Checked before the step, so each step in which the enemy starts active counts once.
            if (built[i] != nullptr && built[i]->active)
                ++activeSteps[i];
        }
        // The stage's guns fire at the ship: it stays protected, so the stage runs on.
        if (PlayerShip* ship = f.screen->GetPlayer(1))
            ship->SetProtection(1 << 30, 1);
        f.Step();
        // Each shot names its gun node: it counts for the enemy that holds that gun.
        const std::vector<WorldEvent>& events = f.log.Events();
        // `seen` carries over between steps, so each logged event is read exactly once.
        for (; seen < events.size(); ++seen) {
            if (events[seen].operation != "GunShot")
                continue;
            // The gun name is the text before the first space; with no space, find gives npos and
            // substr keeps the whole text.
            const std::string gun = events[seen].arguments.substr(0, events[seen].arguments.find(' '));
            for (size_t i = 0; i < enemies.size(); ++i) {
                const std::vector<std::string>& guns = enemies[i].guns;
                // Shots logged after an enemy has gone are not counted for it.
                if (built[i] != nullptr && std::find(guns.begin(), guns.end(), gun) != guns.end())
                    ++shots[i];
            }
        }
    }
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(enemies[i].layer);
        EXPECT_EQ(built[i].Get(), nullptr) << "gone after its window";
        // At 60 steps a second, 150 active steps give 2.5 s.
        const float seconds = float(activeSteps[i]) / 60.0f;
        // The control node keeps one enemy inactive for the first half of its window.
        const float expected = i == 4 ? 2.5f : enemies[i].end - enemies[i].start;
        EXPECT_NEAR(seconds, expected, 0.1f);
        EXPECT_GT(shots[i], 0) << "its guns fire in its window";
    }
    EXPECT_EQ(f.log.Count("EnemyRefused"), 0) << "the first wave has gone when the second comes";
}

}  // namespace
}  // namespace mareldon
