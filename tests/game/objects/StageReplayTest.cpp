/*
 * Runs a placeholder STAGE_HI stage twice: first recording player 1's scripted pad, then replaying
 * it. It checks that both runs reach the same state at every step and log the same events in the
 * same order. StageHiRun wires a file system and an input manager into the world fixture, resets
 * the program-wide counts a run starts from, and registers the placeholder enemies as StageEnemy.
 * StateHash folds enemy, gun and generator state into one number per step. The record run stores
 * these numbers and its events, and the replay must match each one while its live pad holds a
 * different input.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/objects/DebrisShooter.h"
#include "game/objects/Destroyer.h"
#include "game/objects/GunVariants.h"
#include "game/objects/GunshipEnemies.h"
#include "game/objects/LensTurret.h"
#include "game/objects/MidBoss03Guns.h"
#include "game/objects/RailTrain.h"
#include "game/objects/TowerEnemies.h"
#include "game/objects/TransformingShip.h"
#include "game/stage/StraightShot.h"
#include "game/system/InputManager.h"
#include "tests/engine/render/archive/ArchiveTestServices.h"
#include "tests/game/objects/EnemyStageFixture.h"

namespace mareldon {
namespace {

// A layer enemy that leaves after its window, as the stages' own classes do.
class StageEnemy : public LayerEnemy {
  public:
    // The base is given 4.0f and 1.0f with a small bonus, the same for each placeholder layer.
    StageEnemy(TaskObject* parent, NodeSpawnInfo& info)
        : LayerEnemy(parent, info, 4.0f, 1.0f, String("BONUS_S")) {}
    // Once pastWindow is set the enemy reports itself dead, so it leaves the stage instead of
    // staying on.
    bool IsAlive() override { return LayerEnemy::IsAlive() && pastWindow == 0; }
};

Object3D* BuildStageEnemy(Object3D* parent, NodeSpawnInfo& info) {
    return new StageEnemy(parent, info);
}

// Holds the placeholder stage data plus two sound groups: effects under SYSTEMSE and tunes under
// SYSTEMBGM.
std::vector<uint8_t> PlaceholderArchive() {
    MbdWriter writer;
    AddPlaceholderStageData(writer);
    const PlaceholderSoundSlots sounds = AddPlaceholderSounds(writer);
    writer.AddGroup({"SYSTEMSE", sounds.effects, {}, {}});
    writer.AddGroup({"SYSTEMBGM", sounds.tunes, {}, {}});
    return writer.Build();
}

// "STAGE_HI" with player 1's pad scripted through an input manager without a board,
// in record or replay play.
class StageHiRun : public WorldScreenFixture {
  public:
    // The link factory returns an empty pointer, so the manager runs without a board and input
    // comes only from HoldPad.
    StageHiRun(const RefPtr<FileSystem>& files, int32_t mode)
        : manager(nullptr, 2, 0, 1, nullptr, [](const char*) { return std::unique_ptr<SerialLink>(); }) {
        root.fileSystem = files;
        root.inputManager = &manager;
        playMode = mode;
        entry = 2;
        // The program-wide counts a run starts from.
        StraightShot::ResetMadeCounts();
        // Both counts are reset before Enter, so the record run and the replay run start from the
        // same program-wide state.
        GameWorldScreen::ResetWaterParity();
        Enter(1);
        RegisterStageObjects(registry);
        // Each placeholder layer name is bound to BuildStageEnemy, so those layers become
        // StageEnemy objects.
        for (const PlaceholderEnemy& enemy : PlaceholderStageHiEnemies())
            registry.Add(StageNodeRegistry::Kind::kLayer, enemy.layer, BuildStageEnemy);
    }
    ~StageHiRun() {
        // World objects are deleted first; only then are the system and the input manager pointer
        // cleared. The manager is a member destroyed after this body, so clearing the pointer
        // keeps root from holding a dangling one.
        root.DeleteChildren();
        system = nullptr;
        root.inputManager = nullptr;
    }

    // The stage's guns fire at the ship: it stays protected, so the run outlives them.
    void ProtectShip() {
        if (PlayerShip* ship = screen->GetPlayer(1))
            ship->SetProtection(1 << 30, 1);
    }

    void StepWithPad(uint32_t logical) {
        // The pad is held before UpdateNodes reads it, so the step sees this step's input.
        manager.HoldPad(0, logical);
        ProtectShip();
        manager.UpdateNodes();
        Step();
    }

    // The enemies' and their guns' state and the world's generator, folded into one number.
    uint64_t StateHash() {
        // FNV-1a over 64 bits: the standard offset basis and prime, folding one byte at a time.
        uint64_t hash = 1469598103934665603ull;
        auto fold = [&hash](const void* data, size_t size) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            for (size_t i = 0; i < size; ++i)
                hash = (hash ^ bytes[i]) * 1099511628211ull;
        };
        // Enemies are folded in the order FindNodes returns them, so both runs must build the same
        // tree for the hashes to agree.
        for (Enemy* enemy : FindNodes<Enemy>(*static_cast<TaskObject*>(screen->GetWorldRoot()))) {
            fold(enemy->name.Text(), enemy->name.Length());
            fold(&enemy->durability, sizeof enemy->durability);
            // Each flag is narrowed to one byte, so only its value counts and not its in-memory
            // size.
            const uint8_t flags[] = {enemy->active,         enemy->activated,  enemy->joined,
                                     enemy->hittable,       enemy->pastWindow, enemy->appeared,
                                     enemy->hitFlashPending};
            fold(flags, sizeof flags);
            fold(&enemy->registrationFrames, sizeof enemy->registrationFrames);
            const Vec3 position = enemy->GetWorldPosition();
            // Positions are compared bit for bit, so any float drift between runs changes the
            // hash.
            fold(&position, sizeof position);
        }
        for (GunPart* gun : FindNodes<GunPart>(*static_cast<TaskObject*>(screen->GetWorldRoot()))) {
            fold(gun->name.Text(), gun->name.Length());
            const int32_t machine[] = {gun->wait, gun->shotTimer, gun->shotsLeft, gun->volleysLeft};
            fold(machine, sizeof machine);
            const uint8_t flags[] = {gun->enabled, gun->volleySuppressed};
            fold(flags, sizeof flags);
            const float stored[] = {gun->storedSpeed, gun->storedAngle};
            fold(stored, sizeof stored);
            // The table guns' volley state: counts, counters, the patterns' angles and their own generator.
            if (auto* table = dynamic_cast<TableGun*>(gun)) {
                const int32_t counts[] = {table->shots, table->gap,     table->pause, table->volleys,
                                          table->delay, table->counter, table->index};
                fold(counts, sizeof counts);
                const float pattern[] = {table->second, table->spin, table->vector.x, table->vector.y,
                                         table->vector.z};
                fold(pattern, sizeof pattern);
                fold(&table->random.state, sizeof table->random.state);
            } else if (auto* side = dynamic_cast<MidBoss03SideGun*>(gun)) {
                fold(&side->random.state, sizeof side->random.state);
                fold(&side->counter, sizeof side->counter);
            } else if (auto* centre = dynamic_cast<MidBoss03CenterGunA*>(gun)) {
                fold(&centre->random.state, sizeof centre->random.state);
                fold(&centre->secondSpeed, sizeof centre->secondSpeed);
            } else if (auto* spray = dynamic_cast<MidBoss03CenterGunC*>(gun)) {
                fold(&spray->random.state, sizeof spray->random.state);
            }
        }
        // Drawing advances the world generator. Both runs call StateHash once per step, so the
        // draw stays in step between them.
        const float draw = screen->GetRandom().Range(0.0f, 1.0f);
        fold(&draw, sizeof draw);
        return hash;
    }

    InputManager manager;
    StageNodeRegistry registry;
    ScopedStageNodeRegistry scope{registry};
};

// Sweeps left and right under the enemies' row, firing in bursts.
uint32_t Script(int step) {
    // Moves left for 90 steps, then right for 90. Shot is held except when (step / 5) % 3 is 0,
    // which leaves 5 of every 15 steps without it. Up is held for the first 45 of every 180 steps.
    // For example, step 100 gives right, shot and no up.
    const uint32_t move = (step / 90) % 2 == 0 ? PlayerShip::kLeft : PlayerShip::kRight;
    return move | ((step / 5) % 3 != 0 ? PlayerShip::kShot : 0u) |
           ((step / 45) % 4 == 0 ? PlayerShip::kUp : 0u);
}

TEST(StageReplayTest, TwoMinutesOfStageHiReplayToTheSameEnemiesAndEvents) {
    constexpr int kSteps = 7200;
    // The RefPtr takes the raw pointer, while memory stays usable for reading the written files.
    auto* memory = new WritableFileSystem();
    memory->files["MARELDON.mbd"] = PlaceholderArchive();
    RefPtr<FileSystem> files(memory);

    std::vector<uint64_t> recorded;
    std::vector<WorldEvent> recordedEvents;
    {
        // The record run lives in its own block, so it is destroyed and its trace written before
        // the check below.
        StageHiRun run(files, GameWorldScreen::kPlayRecord);
        ASSERT_TRUE(run.StartWorld());
        // One of each of the stage's own classes is built with the stage.
        TaskObject& world = *run.screen->GetWorldRoot();
        EXPECT_EQ(FindNodes<RailTrainCar>(world).size(), 1u);
        EXPECT_EQ(FindNodes<RailTrain>(world).size(), 10u);
        EXPECT_EQ(FindNodes<RailGun>(world).size(), 15u);
        EXPECT_EQ(FindNodes<TowerEnemy>(world).size(), 2u);
        EXPECT_EQ(FindNodes<BatteryEnemy>(world).size(), 1u);
        EXPECT_EQ(FindNodes<BigBatteryEnemy>(world).size(), 1u);
        EXPECT_EQ(FindNodes<SmoothTurret>(world).size(), 1u);
        EXPECT_EQ(FindNodes<WreckFormEnemy>(world).size(), 4u) << "two towers and two wreck-leaving enemies";
        EXPECT_EQ(FindNodes<DebrisFighterEnemy>(world).size(), 1u);
        EXPECT_EQ(FindNodes<TransformingShipEnemy>(world).size(), 1u);
        std::set<std::string> built;
        for (int step = 0; step < kSteps; ++step) {
            run.StepWithPad(Script(step));
            recorded.push_back(run.StateHash());
            // Enemy types are sampled right after the first step, when the stage's objects have
            // been built.
            if (step == 0) {
                for (Enemy* enemy : FindNodes<Enemy>(*static_cast<TaskObject*>(run.screen->GetWorldRoot())))
                    built.insert(typeid(*enemy).name());
            }
        }
        recordedEvents = run.log.Events();
        // Deaths of many kinds: the train (all ten cars), towers and the wreck-leaving
        // enemies (their wrecks), the big battery, the debris fighter after its throw, the
        // transforming ship after it opened, the carrier tank.
        // The stage's own classes, one of each.
        for (const char* type : {typeid(SmallCraftEnemy).name(),     typeid(HoudaiKariEnemy).name(),
                                 typeid(ItemCEnemy).name(),          typeid(FukuyouEnemy).name(),
                                 typeid(KuziraYusoukiEnemy).name(),  typeid(EnbanEnemy).name(),
                                 typeid(Bs4tLayer6Enemy).name(),     typeid(Bs4tLayer14Enemy).name(),
                                 typeid(Bs4tLayer5Enemy).name(),     typeid(TankIsekiEEnemy).name(),
                                 typeid(TankIsekiCEnemy).name(),     typeid(NirenEnemy).name(),
                                 typeid(TankABEnemy).name(),         typeid(SinkuukanEnemy).name(),
                                 typeid(PorvikTankEnemy).name(),     typeid(OugonJetEnemy).name(),
                                 typeid(GomaEnemy).name(),           typeid(StageTenLayer17Enemy).name(),
                                 typeid(StageTenLayer4Enemy).name(), typeid(BigFighterEnemy).name(),
                                 typeid(KuchikuEnemy).name(),        typeid(LensBaseEnemy).name(),
                                 typeid(LensCoreEnemy).name(),       typeid(LensHoudaiEnemy).name()})
            EXPECT_EQ(built.count(type), 1u) << type;
        std::set<std::string> killed;
        // Keeps the first word of each EnemyKilled argument, the enemy's name.
        for (const WorldEvent& event : recordedEvents) {
            if (event.operation == "EnemyKilled")
                killed.insert(event.arguments.substr(0, event.arguments.find(' ')));
        }
        for (const char* name :
             {"mg_04rail_locomotive:Layer0", "tou_001:Layer0", "tou_002:Layer0", "eg_04houdai_big:Layer0",
              "sa_12isekifighterB:Layer0", "mg_09tankisekiD:Layer0", "bs4_t:Layer2",
              "ma13_henkeihou_kan:Layer0", "la_01tank_yusoukan:Layer0"})
            EXPECT_EQ(killed.count(name), 1u) << name;
        // Ten car-destroyed events match the ten RailTrain objects counted above.
        EXPECT_EQ(run.log.Count("TrainCarDestroyed"), 10);
        EXPECT_EQ(run.log.Count("Wreck"), 4);
        EXPECT_EQ(run.log.Count("DebrisShooter"), 1);
        EXPECT_EQ(run.log.Count("ShipGuns"), 1);
        EXPECT_GE(killed.size(), 6u) << "deaths of many kinds";
        EXPECT_GT(run.log.Count("EnemyKilled"), 0) << "the script should shoot some down";
        EXPECT_GT(run.log.Count("SpawnSpark"), 10);
        EXPECT_GT(run.log.Count("GunShot"), 0) << "the guns in the hash should fire";
    }
    // The trace file exists only after the record run has been torn down.
    ASSERT_EQ(memory->files.count("STAGE_HI_1.trace"), 1u);

    StageHiRun replay(files, GameWorldScreen::kPlayReplay);
    ASSERT_TRUE(replay.StartWorld());
    for (int step = 0; step < kSteps; ++step) {
        // The live pad holds a different input from the script. If the replay read the pad instead
        // of the trace, the hashes would part at once.
        replay.StepWithPad(PlayerShip::kBomb | PlayerShip::kDown);
        // Stops at the first step that differs, so the failure names it.
        ASSERT_EQ(replay.StateHash(), recorded[size_t(step)]) << "step " << step;
    }
    const std::vector<WorldEvent>& replayed = replay.log.Events();
    // The event lists must match in size and then pair by pair, operation and arguments alike.
    ASSERT_EQ(replayed.size(), recordedEvents.size());
    for (size_t i = 0; i < replayed.size(); ++i) {
        EXPECT_EQ(replayed[i].operation, recordedEvents[i].operation) << i;
        EXPECT_EQ(replayed[i].arguments, recordedEvents[i].arguments) << i;
    }
}

}  // namespace
}  // namespace mareldon
