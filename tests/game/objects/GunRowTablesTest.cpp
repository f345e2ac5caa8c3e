/*
 * Checks, at difficulty level 3, that the guns of composite enemy classes and of "BS_" nodes carry
 * the numbers two tables give them. A composite row builds its class directly with a `LayerArgs`
 * of the row's kind. `GunOf` then picks the gun by index, and `CheckCompositeRow` compares its
 * volley numbers before driving the three hooks on seeded stored values. Node rows go through
 * `GunStageFixture`, which places one carrier per node name; each stage checks how many guns a
 * node got, then matches every row to a distinct built gun with equal numbers before testing its
 * hooks. A NaN cell in either table means that value is not checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/objects/GunshipEnemies.h"
#include "game/objects/LensTurret.h"
#include "tests/game/objects/GunStageFixture.h"

namespace mareldon {
namespace {

// Marks a table cell as unchecked; every use is tested with std::isnan, since NaN compares unequal
// even to itself.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
// Sentinel for the delay column: instead of an exact match, the composite check accepts any
// initial delay from 0 to 255.
constexpr int32_t kRandomDelay = -100;
// L and N are the suppression bits of a row's `suppress` column, combined as `L | N`; each is
// checked on its own against SuppressWhenLow and SuppressWhenNear.
constexpr uint8_t L = GunRow::kLow;
constexpr uint8_t N = GunRow::kNear;

using Build = Object3D* (*)(Object3D*, NodeSpawnInfo&, const LayerArgs&);

// One gun a composite enemy makes for itself, as the gun table gives it.
struct Volley {
    // In row order: shots per volley, frames between shots, pause between volleys, volley count
    // (-1 in most rows) and initial delay (or kRandomDelay).
    int32_t shots, gap, pause, volleys, delay;
    // Zero, L, N or `L | N`; a set bit expects the matching suppression flag to be true.
    uint8_t suppress;
};
// What a volley start adds to the stored speed; what each shot adds to the stored speed
// and angle; what each active step adds to the speed. X: not checked here.
struct Hooks {
    // Each field is a difference from the seeded value (0.05 speed, 0.5 angle); a NaN field skips
    // that comparison.
    float startAdd, shotSpeed, shotTurn, stepSpeed;
};
// One row of kComposite: which class to build, with which kind and on which stage, and which of
// its guns to compare.
struct CompositeGun {
    // Used only to label failures in the trace.
    const char* owner;
    // Called with the world root, the spawn info and the row's args; the caller owns the returned
    // object.
    Build build;
    int32_t kind;   // the layer's kind number (the lens turret's gun kind)
    int32_t stage;  // the stage played
    int32_t gun;    // which of its guns, in building order
    Volley volley;
    // The speed a volley start sets: {kFixed, s} is s, {a, b} is (difficulty scale + a) x b.
    float startSpeed[2];
    Hooks hooks;
};

// As startSpeed[0], kFixed makes the expected speed startSpeed[1] itself, so {kFixed, 0.04f}
// expects exactly 0.04 whatever the difficulty scale.
constexpr float kFixed = -1.0f;
// Shorthand so each row names its class as `B<Class>`.
template <typename T>
constexpr Build B = BuildLayerClass<T>;
// Short name for an unchecked cell, keeping the rows narrow.
constexpr float X = kNone;

// Difficulty level 3 throughout (the world fixture's).
const CompositeGun kComposite[] = {
    // owner, class, kind, stage, gun, {shots, gap, pause, volleys, delay, suppression},
    // start speed, {start adds, shot speed, shot turn, step speed}
    {"small craft kind 1", B<SmallCraftEnemy>, 1, 2, 0, {2, 3, 10, -1, 0, L | N}, {X, 0}, {X, 0, 0, 0}},
    {"small craft kind 1", B<SmallCraftEnemy>, 1, 1, 0, {1, 6, 20, -1, 0, L | N}, {X, 0}, {X, 0, 0, 0}},
    {"small craft kind 2", B<SmallCraftEnemy>, 2, 1, 0, {10, 8, 40, -1, 0, 0}, {X, 0}, {X, 0, 0, 0}},
    {"small craft kind 2", B<SmallCraftEnemy>, 2, 2, 0, {10, 8, 40, -1, 0, 0}, {X, 0}, {X, 0, 0, 0}},
    {"turret", B<HoudaiKariEnemy>, 0, 2, 0, {2, 5, 30, -1, 0, L | N}, {X, 0}, {X, 0, 0, 0}},
    {"blue boat", B<HikouteiAoEnemy>, 0, 1, 0, {1, 3, 50, -1, 0, L}, {X, 0}, {X, 0, 0, X}},
    {"blue boat", B<HikouteiAoEnemy>, 0, 2, 0, {6, 3, 50, -1, 0, L}, {X, 0}, {X, 0, 0, X}},
    {"item carrier", B<ItemCEnemy>, 0, 2, 0, {10, 2, 40, -1, 10, 0}, {X, 0}, {0.01f, 0, 0, X}},
    {"item carrier", B<ItemCEnemy>, 0, 2, 1, {20, 2, 20, -1, 0, 0}, {kFixed, 0.04f}, {X, 0, 0, X}},
    {"escort", B<FukuyouEnemy>, 0, 2, 0, {2, 1, 60, 2, kRandomDelay, L | N}, {X, 0}, {X, 0.012f, 0, 0}},
    {"vacuum craft", B<SinkuukanEnemy>, 0, 2, 0, {2, 1, 60, 2, kRandomDelay, 0}, {X, 0}, {X, 0.012f, 0, 0}},
    {"sesame", B<GomaEnemy>, 0, 2, 0, {2, 1, 60, 2, kRandomDelay, 0}, {X, 0}, {X, 0.012f, 0, 0}},
    {"whale",
     B<KuziraYusoukiEnemy>,
     0,
     2,
     0,
     {10, 20, 10, 20, 40, 0},
     {0.01f, 0.06f},
     {X, 0.002f, 1.308997f, 0}},
    {"whale",
     B<KuziraYusoukiEnemy>,
     0,
     2,
     1,
     {10, 20, 10, 20, 40, 0},
     {0.01f, 0.06f},
     {X, 0.002f, -1.308997f, 0}},
    {"whale", B<KuziraYusoukiEnemy>, 0, 2, 2, {16, 20, 40, 10, 80, 0}, {0.01f, 0.16f}, {X, 0.01f, 0, 0}},
    {"large wing", B<LargeWingEnemy>, 0, 2, 0, {20, 4, 60, -1, 0, 0}, {X, 0}, {X, 0, 0, 0.0008f}},
    {"saucer", B<EnbanEnemy>, 0, 1, 0, {1, 3, 10, -1, 0, L}, {X, 0}, {X, 0, 0, 0}},
    {"saucer", B<EnbanEnemy>, 0, 2, 0, {3, 3, 10, -1, 0, L}, {X, 0}, {X, 0, 0, 0}},
    {"tower 6", B<Bs4tLayer6Enemy>, 0, 2, 0, {5, 1, 10, 10, 10, 0}, {X, 0}, {X, 0.012f, 0, 0}},
    {"tower 14", B<Bs4tLayer14Enemy>, 0, 2, 0, {20, 1, 20, 5, 20, 0}, {X, 0}, {X, 0, 1.3962635f, 0}},
    {"tower 5", B<Bs4tLayer5Enemy>, 0, 2, 0, {20, 1, 20, 5, 20, 0}, {X, 0}, {X, 0, 1.3962635f, 0}},
    {"ruin tank E", B<TankIsekiEEnemy>, 0, 2, 0, {2, 3, 10, -1, 20, L | N}, {X, 0}, {X, 0, 0, 0}},
    {"ruin tank C", B<TankIsekiCEnemy>, 0, 2, 0, {4, 3, 50, -1, 20, L}, {X, 0}, {X, 0, 0, 0}},
    {"twin", B<NirenEnemy>, 0, 1, 0, {8, 8, 20, 10, 160, 0}, {X, 0}, {X, 0.005f, 0, 0}},
    {"twin", B<NirenEnemy>, 0, 2, 0, {16, 8, 20, 10, 160, 0}, {X, 0}, {X, 0.005f, 0, 0}},
    {"twin", B<NirenEnemy>, 0, 1, 1, {8, 2, 20, -1, 160, 0}, {X, 0}, {X, 0.005f, 0, 0}},
    {"twin", B<NirenEnemy>, 0, 2, 1, {16, 2, 20, -1, 160, 0}, {X, 0}, {X, 0.005f, 0, 0}},
    {"heavy tank", B<PorvikTankEnemy>, 0, 2, 0, {10, 3, 60, -1, 100, L | N}, {X, 0}, {X, 0, -0.64577186f, 0}},
    {"heavy tank", B<PorvikTankEnemy>, 0, 2, 1, {10, 3, 60, -1, 100, L | N}, {X, 0}, {X, 0, 0.64577186f, 0}},
    {"heavy tank", B<PorvikTankEnemy>, 0, 2, 2, {2000, 1, 30, -1, 30, L | N}, {X, 0}, {X, 0, 0, 0}},
    {"golden jet", B<OugonJetEnemy>, 0, 2, 0, {1000, 0, 20, -1, 0, 0}, {X, 0}, {X, 0, 0, 0}},
    {"golden jet", B<OugonJetEnemy>, 0, 2, 1, {1000, 0, 20, -1, 0, 0}, {X, 0}, {X, 0, 0, 0}},
    {"golden jet", B<OugonJetEnemy>, 0, 2, 2, {3, 2, 2, -1, 20, 0}, {X, 0}, {X, 0, 0, 0}},
    {"stage ten 17", B<StageTenLayer17Enemy>, 0, 2, 0, {100, 1, 100, -1, 50, L}, {X, 0}, {X, 0, 0, 0}},
    {"stage ten 4", B<StageTenLayer4Enemy>, 0, 2, 0, {30, 3, 20, -1, 120, L}, {X, 0}, {X, 0, 0, 0}},
    {"lens turret 0", B<LensHoudaiEnemy>, 0, 2, 0, {2, 5, 100, -1, 0, L}, {X, 0}, {X, 0, 0, 0}},
    {"lens turret 1", B<LensHoudaiEnemy>, 1, 2, 0, {3, 10, 100, -1, 0, L}, {kFixed, 0.04f}, {X, 0, 0, X}},
    {"lens turret 3", B<LensHoudaiEnemy>, 3, 2, 0, {10, 2, 5, -1, 0, L}, {X, 0}, {X, 0, 0, 0.0001f}},
};

// Finds gun `index` of a built enemy. A GunshipEnemy gives its slot when the index lies in [0,
// kMaxGuns), and a LensHoudaiEnemy gives its single gun only for index 0. Anything else yields
// null, which the caller's ASSERT_NE turns into a failed row.
BuiltInGun* GunOf(Object3D* built, int32_t index) {
    if (auto* ship = dynamic_cast<GunshipEnemy*>(built))
        return index >= 0 && index < GunshipEnemy::kMaxGuns ? ship->guns[index].Get() : nullptr;
    if (auto* turret = dynamic_cast<LensHoudaiEnemy*>(built))
        return index == 0 ? turret->gun.Get() : nullptr;
    return nullptr;
}

// Builds one enemy outside any stage model, then checks the chosen gun's volley numbers,
// suppression flags and hooks against the row. A fatal assertion here ends only this row; the
// test's loop goes on with the next one.
void CheckCompositeRow(GameWorldScreen* screen, const CompositeGun& c) {
    // Every failure of this row carries owner, gun index and stage, since several rows share an
    // owner.
    SCOPED_TRACE(std::string(c.owner) + " gun " + std::to_string(c.gun) + " on stage " +
                 std::to_string(c.stage));
    // The layer name, empty model data and empty batch are enough for the constructor; InitLayer
    // comes before the build and ReleaseLayer after it.
    NodeSpawnInfo info;
    info.InitLayer(screen, String("composite:Layer0"), RefPtr<ModelNodeData>(), RefPtr<RenderBatch>(),
                   nullptr, 0);
    LayerArgs args;
    // A fixed durability; only the kind comes from the row, and it selects which lens turret or
    // small craft variant gets built.
    args.durability = 10.0f;
    args.kind = c.kind;
    // The unique_ptr deletes the enemy when the row ends, including when an ASSERT returns early.
    std::unique_ptr<Object3D> built(c.build(screen->GetWorldRoot(), info, args));
    info.ReleaseLayer();
    BuiltInGun* gun = GunOf(built.get(), c.gun);
    // Without a gun no later check can run, so this assertion returns from the row.
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->ShotsPerVolley(), c.volley.shots);
    EXPECT_EQ(gun->FramesBetweenShots(), c.volley.gap);
    EXPECT_EQ(gun->PauseBetweenVolleys(), c.volley.pause);
    EXPECT_EQ(gun->VolleyCount(), c.volley.volleys);
    // For escort, vacuum craft and sesame the delay is drawn at build time, so only its range 0 to
    // 255 is checked.
    if (c.volley.delay == kRandomDelay) {
        EXPECT_GE(gun->InitialDelay(), 0);
        EXPECT_LE(gun->InitialDelay(), 255);
    } else {
        EXPECT_EQ(gun->InitialDelay(), c.volley.delay);
    }
    // A row of `L | N` expects both flags true, and a row of `0` expects both false.
    EXPECT_EQ(gun->SuppressWhenLow(), (c.volley.suppress & L) != 0);
    EXPECT_EQ(gun->SuppressWhenNear(), (c.volley.suppress & N) != 0);

    // No ship in this world: the volley start only sets the speed.
    const float before = 0.05f;
    // Seeding a known speed lets the check work out both the absolute start speed and what the
    // start added.
    gun->storedSpeed = before;
    gun->OnVolleyStart();
    // With {a, b} and a scale s, the expectation is (s + a) x b. For the whale's {0.01, 0.06} and
    // an assumed s of 1.0, that is 1.01 x 0.06 = 0.0606. With kFixed it is b alone.
    if (!std::isnan(c.startSpeed[0])) {
        const float expected = c.startSpeed[0] == kFixed
                                   ? c.startSpeed[1]
                                   : (screen->GetDifficultyScale() + c.startSpeed[0]) * c.startSpeed[1];
        EXPECT_NEAR(gun->storedSpeed, expected, 1e-6f) << "volley start speed";
    }
    // The item carrier's first gun expects 0.01 more than the 0.05 seeded, so 0.06 after the
    // start.
    if (!std::isnan(c.hooks.startAdd)) {
        EXPECT_NEAR(gun->storedSpeed - before, c.hooks.startAdd, 1e-6f) << "volley start adds";
    }
    // Reseeded because OnVolleyStart may have changed the speed; the shot deltas are taken from
    // 0.05 and 0.5.
    gun->storedSpeed = 0.05f;
    gun->storedAngle = 0.5f;
    // Called for every row, but only non-NaN columns are compared. For the whale's first gun, 0.05
    // becomes 0.052 and 0.5 becomes 1.808997.
    gun->OnShotFired();
    if (!std::isnan(c.hooks.shotSpeed)) {
        EXPECT_NEAR(gun->storedSpeed - 0.05f, c.hooks.shotSpeed, 1e-6f) << "speed after a shot";
    }
    if (!std::isnan(c.hooks.shotTurn)) {
        EXPECT_NEAR(gun->storedAngle - 0.5f, c.hooks.shotTurn, 1e-6f) << "turn after a shot";
    }
    // The step hook runs only when its column is checked, and it runs on a freshly seeded speed.
    if (!std::isnan(c.hooks.stepSpeed)) {
        gun->storedSpeed = 0.05f;
        gun->OnActiveStep();
        EXPECT_NEAR(gun->storedSpeed - 0.05f, c.hooks.stepSpeed, 1e-6f) << "speed after an active step";
    }
}

// Each composite enemy's guns against the gun table, on the first and the second stage.
TEST(GunRowTableTest, CompositeEnemyGunsFollowTheGunTable) {
    // A fresh fixture per stage. The empty name list places no carriers, because the composites
    // are built by hand against its screen.
    for (int32_t stage : {1, 2}) {
        GunStageFixture f(std::vector<std::string>{});
        // A stage that is not reached fails the whole test, as no row could be trusted.
        ASSERT_TRUE(f.StartAtStage(stage));
        // Every table value assumes level 3, so a different level stops the test before any row is
        // compared.
        ASSERT_EQ(f.screen->GetDifficultyLevel(), 3);
        for (const CompositeGun& c : kComposite) {
            // Each row applies to one stage only; rows of other stages are skipped.
            if (c.stage == stage)
                CheckCompositeRow(f.screen, c);
        }
    }
}

// One gun class of a "BS_" node as the gun table gives it, on the stages of `stages`
// (bit 0 stage 1, bit 1 stage 2, bit 2 stage 4). `cls` counts the classes one node gets,
// in building order. Speeds and turns as for the composite guns; `stepTurn` is what each
// active step adds to the stored angle. -1 shots: set by the gun's own count.
struct NodeGun {
    // Matched against the gun's own name through Guns(); it also names the carrier the fixture
    // places.
    const char* node;
    // Used only in the trace label; matching ignores it, because a node's classes may be built in
    // any order.
    int32_t cls;
    // A bit set over StageBit values; a row counts on a stage only when that stage's bit is set.
    uint8_t stages;
    // A negative `shots` accepts any shots per volley, as the BS_OINU rows need.
    int32_t shots, gap, pause, volleys, delay;
    uint8_t suppress;
    // NaN columns skip their hook check; the shot and step hooks run only if one of their columns
    // is set.
    float startSpeed, shotSpeed, shotTurn, stepSpeed, stepTurn;
};

// kAll is S1 | S2 | S4 = 7, covering every stage the node test plays.
constexpr uint8_t S1 = 1, S2 = 2, S4 = 4, kAll = 7;

// Difficulty level 3 throughout.
const NodeGun kNodeGuns[] = {
    // node, class, stages, shots, gap, pause, volleys, delay, supp, start speed, shot speed,
    // shot turn, step speed, step turn
    {"BS_t_battery", 0, kAll, 1, 50, 50, -1, 0, 0, 0.16f, X, X, X, X},
    {"BS_ONION_CENTER", 0, kAll, 10, 2, 10, -1, 0, 0, X, X, X, X, X},
    {"BS_ONION1", 0, kAll, 10, 4, 30, -1, 0, 0, 0.48f, X, X, X, X},
    {"BS_ONION_1", 0, kAll, 10, 4, 30, -1, 0, 0, 0.48f, X, X, X, X},
    {"BS_ONION2", 0, kAll, 5, 20, 20, -1, 0, 0, 0.16f, X, X, X, X},
    {"BS_ONION_2", 0, kAll, 5, 20, 20, -1, 0, 0, 0.16f, X, X, X, X},
    {"BS_EG_SENYOU", 0, kAll, 20, 1, 40, -1, 0, 0, 0.08f, X, X, X, X},
    {"BS_MG01TANK_L", 0, S1, 1, 60, 60, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_MG01TANK_R", 0, S1, 1, 60, 60, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_MG01TANK_L", 0, S2 | S4, 1, 30, 30, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_MG01TANK_R", 0, S2 | S4, 1, 30, 30, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_MG01TANKB", 0, kAll, 10, 1, 30, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_HENKEIHOU_DOWN_L", 0, S1, 5, 3, 50, -1, 0, L, 0.13f, X, X, X, X},
    {"BS_HENKEIHOU_DOWN_R", 0, S1, 5, 3, 50, -1, 0, L, 0.13f, X, X, X, X},
    {"BS_HENKEIHOU_DOWN_L", 0, S2 | S4, 20, 3, 50, -1, 0, L, 0.13f, X, X, X, X},
    {"BS_HENKEIHOU_DOWN_R", 0, S2 | S4, 20, 3, 50, -1, 0, L, 0.13f, X, X, X, X},
    {"BS_YOKONAGA", 0, kAll, 1, 50, 50, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_BIGTANK_R", 0, kAll, 1, 50, 50, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_BIGTANK_L", 0, kAll, 1, 50, 50, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_TANK_KAITEN_CENTER", 0, kAll, 1, 50, 50, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_LARGEWING_L", 0, kAll, 1, 50, 50, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_LARGEWING_R", 0, kAll, 1, 50, 50, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_LARGEWING_CENTER", 0, kAll, 1, 50, 50, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_TULIP", 0, kAll, 1, 50, 50, -1, 0, L | N, 0.08f, X, X, X, X},
    {"BS_LARGEBATTERY", 0, kAll, 2, 5, 100, -1, 0, L | N, X, X, X, X, X},
    {"BS_MG05TANK_A", 0, kAll, 1, 2, 80, -1, 0, L | N, X, X, X, X, X},
    {"BS_MG05TANK_B_R", 0, kAll, 1, 2, 80, -1, 0, L | N, X, X, X, X, X},
    {"BS_MG05TANK_B_L", 0, kAll, 1, 2, 80, -1, 0, L | N, X, X, X, X, X},
    {"BS_MIDWING_L2", 0, kAll, 1000, 0, 60, -1, 0, 0, X, X, X, X, X},
    {"BS_MIDWING_R2", 0, kAll, 1000, 0, 60, -1, 0, 0, X, X, X, X, X},
    {"BS_MIDWING_L3", 0, S2, 6, 2, 60, -1, 160, 0, X, X, X, X, X},
    {"BS_MIDWING_R3", 0, S2, 6, 2, 60, -1, 192, 0, X, X, X, X, X},
    {"BS_MIDWING_R", 0, S1 | S2, 16, 1, 60, -1, 0, 0, X, 0.005f, X, X, X},
    {"BS_MIDWING_L", 0, S1 | S2, 16, 1, 60, -1, 0, 0, X, 0.005f, X, X, X},
    {"BS_MIDWING_REAR", 0, kAll, 20, 1, 200, -1, 0, 0, X, X, X, X, X},
    {"BS_TORISAN", 0, kAll, 5, 1, 11, -1, 20, 0, X, X, X, X, X},
    {"BS_TORISANBEAM", 0, kAll, 7, 1, 3, 5, 20, 0, X, X, X, X, X},
    {"BS_TORISANBEAM", 1, kAll, 1, 1, 20, -1, 5, L | N, X, X, X, X, X},
    {"BS_TORILASER", 0, kAll, 10, 1, 10, -1, 20, 0, X, X, X, X, X},
    {"BS_KANKYO_LU", 0, kAll, 5, 2, 16, -1, 20, 0, X, X, X, X, X},
    {"BS_KANKYO_LU", 1, kAll, 1, 5, 10, -1, 40, 0, X, X, X, X, X},
    {"BS_KANKYO_LD", 0, kAll, 5, 2, 16, -1, 20, 0, X, X, X, X, X},
    {"BS_KANKYO_LD", 1, kAll, 1, 5, 10, -1, 40, 0, X, X, X, X, X},
    {"BS_KANKYO_RU", 0, kAll, 5, 2, 16, -1, 20, 0, X, X, X, X, X},
    {"BS_KANKYO_RU", 1, kAll, 1, 5, 10, -1, 40, 0, X, X, X, X, X},
    {"BS_KANKYO_RD", 0, kAll, 5, 2, 16, -1, 20, 0, X, X, X, X, X},
    {"BS_KANKYO_RD", 1, kAll, 1, 5, 10, -1, 40, 0, X, X, X, X, X},
    {"BS_HEAVYTANK_CENTER", 0, kAll, 10, 1, 100, -1, 0, 0, X, X, X, 0.001f, X},
    {"BS_HEAVYTANK_R", 0, kAll, 5, 2, 50, -1, 0, 0, X, X, X, 0.001f, X},
    {"BS_HEAVYTANK_L", 0, kAll, 5, 2, 50, -1, 0, 0, X, X, X, 0.001f, X},
    {"BS_HEAVYTANK_CIRCLE", 0, kAll, 3, 5, 30, -1, 0, 0, X, X, X, X, X},
    {"BS_MAINBASE_EYE", 0, S1, 6, 3, 5, -1, 30, L, 0.15f, X, X, 0.0008f, 0.005235988f},
    {"BS_MAINBASE_EYE", 1, S1, 6, 3, 5, -1, 30, L, 0.15f, X, X, 0.0008f, -0.005235988f},
    {"BS_MAINBASE_EYE", 0, S2 | S4, 6, 3, 5, -1, 30, L, 0.15f, X, X, 0.0008f, 0.008726647f},
    {"BS_MAINBASE_EYE", 1, S2 | S4, 6, 3, 5, -1, 30, L, 0.15f, X, X, 0.0008f, -0.008726647f},
    {"BS_HOVER_R", 0, kAll, 6, 2, 60, 3, 160, 0, X, X, X, X, X},
    {"BS_HOVER_L", 0, kAll, 6, 2, 60, 3, 160, 0, X, X, X, X, X},
    {"BS_HOVER_FRONT", 0, kAll, 6, 2, 60, -1, 160, 0, X, X, X, X, X},
    {"BS_HOVER_R2", 0, kAll, 20, 0, 60, -1, 5, 0, X, X, X, X, X},
    {"BS_HOVER_L2", 0, kAll, 20, 0, 60, -1, 5, 0, X, X, X, X, X},
    {"BS_HOVER_FRONT2", 0, kAll, 100, 0, 0, -1, 20, 0, X, 0.14f, X, X, X},
    {"BS_HOVER_R3", 0, kAll, 20, 3, 40, -1, 30, L, 0.15f, X, X, X, X},
    {"BS_HOVER_L3", 0, kAll, 20, 3, 40, -1, 30, L, 0.15f, X, X, X, X},
    {"BS_HOVER_FRONT3", 0, kAll, 30, 3, 20, -1, 30, L, 0.15f, X, X, X, X},
    {"BS_HIKOUSEN_CENTER", 0, kAll, 10, 2, 50, -1, 0, 0, X, X, X, X, X},
    {"BS_HIKOUSEN_R", 0, kAll, 15, 1, 50, -1, 0, 0, X, X, X, X, 0.03490659f},
    {"BS_HIKOUSEN_L", 0, kAll, 15, 1, 50, -1, 0, 0, X, X, X, X, 0.03490659f},
    {"BS_COVER_R", 0, kAll, 2, 4, 40, -1, 0, L, X, X, X, X, X},
    {"BS_COVER_R", 1, kAll, 10, 4, 40, -1, 0, L, X, X, X, X, X},
    {"BS_COVER_L", 0, kAll, 2, 4, 40, -1, 0, L, X, X, X, X, X},
    {"BS_COVER_L", 1, kAll, 10, 4, 40, -1, 0, L, X, X, X, X, X},
    {"BS_KUUCYUUHOU", 0, kAll, 3, 70, 70, -1, 0, 0, X, X, X, 0.0002f, X},
    {"BS_KUUCYUUHOU", 1, kAll, 12, 4, 60, -1, 0, 0, X, X, X, 0.0008f, X},
    {"BS_TUTU_R", 0, kAll, 2, 5, 50, -1, 0, 0, 0.08f, X, X, X, X},
    {"BS_TUTU_L", 0, kAll, 2, 5, 50, -1, 0, 0, 0.08f, X, X, X, X},
    {"BS_MAC_C", 0, kAll, 30, 0, 50, -1, 0, 0, X, X, X, X, X},
    {"BS_MAC_RO", 0, kAll, 5, 12, 20, -1, 0, 0, X, X, X, X, X},
    {"BS_MAC_LO", 0, kAll, 5, 12, 20, -1, 0, 0, X, X, X, X, X},
    {"BS_MAC_RI", 0, kAll, 15, 1, 50, -1, 80, 0, X, X, X, X, X},
    {"BS_MAC_LI", 0, kAll, 15, 1, 50, -1, 80, 0, X, X, X, X, X},
    {"BS_ISLAND_C", 0, kAll, 5, 3, 70, -1, 0, L, 0.08f, X, X, X, X},
    {"BS_LENSHOUDAI_NORMAL", 0, kAll, 20, 1, 70, -1, 0, L, 0.08f, X, X, X, X},
    {"BS_UKISHIMA_C", 0, kAll, 30, 2, 50, -1, 0, L, X, X, X, X, X},
    {"BS_FUYUUHOU_0", 0, kAll, 16, 0, 30, -1, 50, L | N, X, X, X, X, X},
    {"BS_FUYUUHOU_1", 0, kAll, 16, 0, 30, -1, 50, L | N, X, X, X, X, X},
    {"BS_FUYUUHOU_2", 0, kAll, 16, 0, 30, -1, 50, L | N, X, X, X, X, X},
    {"BS_FUYUUHOU_3", 0, kAll, 16, 0, 30, -1, 50, L | N, X, X, X, X, X},
    {"BS_FUYUUHOU_CENTER", 0, kAll, 1, 0, 10, -1, 200, L | N, X, X, X, X, X},
    {"BS_NAMAZU", 0, kAll, 20, 0, 60, -1, 100, L, X, X, -0.64577186f, X, X},
    {"BS_NAMAZU", 1, kAll, 20, 0, 60, -1, 100, L, X, X, 0.64577186f, X, X},
    {"BS_NAMAZU", 2, kAll, 30, 2, 50, -1, 0, L, 0.1f, X, X, X, X},
    {"BS_OINU_R0", 0, kAll, -1, 1, 20, -1, 0, 0, X, X, 0.012f, X, X},
    {"BS_OINU_L3", 0, kAll, -1, 1, 20, -1, 0, 0, X, X, 0.012f, X, X},
    {"BS_NOZULE", 0, kAll, 30, 3, 20, -1, 30, L, 0.15f, X, X, X, X},
    {"BS_NEKO_C", 0, kAll, 40, 0, 50, -1, 0, 0, X, X, X, X, X},
    {"BS_NEKO_RO", 0, kAll, 5, 10, 20, -1, 0, 0, X, X, X, X, X},
    {"BS_NEKO_LO", 0, kAll, 5, 10, 20, -1, 0, 0, X, X, X, X, X},
    {"BS_NEKO_RI", 0, kAll, 20, 1, 50, -1, 80, 0, X, X, X, X, X},
    {"BS_NEKO_LI", 0, kAll, 20, 1, 50, -1, 80, 0, X, X, X, X, X},
    {"BS_MIDBOSS03_R", 0, kAll, 10, 2, 50, -1, 0, 0, X, X, X, X, X},
    {"BS_MIDBOSS03_L", 0, kAll, 10, 2, 50, -1, 0, 0, X, X, X, X, X},
    {"BS_MIDBOSS03_CENTER", 0, kAll, 20, 1, 30, -1, 30, L | N, X, X, X, X, X},
    {"BS_MIDBOSS03_CENTER", 1, kAll, 40, 1, 80, -1, 0, 0, X, X, X, X, X},
    {"BS_MIDBOSS03_CENTER", 2, kAll, 2, 20, 100, -1, 0, 0, X, X, X, X, X},
};

// Maps 1 to S1, 2 to S2 and any other stage to S4; the test calls it only with 1, 2 and 4.
uint8_t StageBit(int32_t stage) {
    return stage == 1 ? S1 : stage == 2 ? S2 : S4;
}

// Each "BS_" node's guns against the gun table, on stages 1, 2 and 4.
TEST(GunRowTableTest, NodeGunsFollowTheGunTable) {
    // One carrier per distinct node, in order of first appearance; BS_KANKYO_LU's two rows still
    // place only one carrier.
    std::vector<std::string> names;
    for (const NodeGun& g : kNodeGuns) {
        if (std::find(names.begin(), names.end(), g.node) == names.end())
            names.push_back(g.node);
    }
    for (int32_t stage : {1, 2, 4}) {
        // Rebuilt per stage because the guns built depend on the stage played.
        GunStageFixture f(names);
        ASSERT_TRUE(f.StartAtStage(stage));
        ASSERT_EQ(f.screen->GetDifficultyLevel(), 3);
        for (const std::string& name : names) {
            // The expected gun count is the number of this node's rows whose bit includes the
            // stage. BS_MAINBASE_EYE expects 2 on each stage, while BS_MIDWING_L3 expects 0 on
            // stages 1 and 4.
            int32_t classes = 0;
            for (const NodeGun& g : kNodeGuns)
                classes += g.node == name && (g.stages & StageBit(stage)) != 0 ? 1 : 0;
            EXPECT_EQ(int32_t(f.Guns(name).size()), classes) << name << " on stage " << stage;
        }
        // A node's classes may stand in any order: each row takes the first gun not yet
        // taken whose numbers are all the row's.
        std::vector<GunPart*> taken;
        for (const NodeGun& g : kNodeGuns) {
            // Rows of other stages have no gun here; they were already left out of the count
            // above.
            if ((g.stages & StageBit(stage)) == 0)
                continue;
            SCOPED_TRACE(std::string(g.node) + " class " + std::to_string(g.cls) + " on stage " +
                         std::to_string(stage));
            GunPart* gun = nullptr;
            // Candidates are tried in building order; the first untaken gun whose numbers all
            // match wins.
            for (GunPart* candidate : f.Guns(g.node)) {
                if (std::find(taken.begin(), taken.end(), candidate) != taken.end())
                    continue;
                // Every volley number and both suppression flags must agree; `shots` is skipped
                // only when the row gives -1.
                if ((g.shots < 0 || candidate->ShotsPerVolley() == g.shots) &&
                    candidate->FramesBetweenShots() == g.gap && candidate->PauseBetweenVolleys() == g.pause &&
                    candidate->VolleyCount() == g.volleys && candidate->InitialDelay() == g.delay &&
                    candidate->SuppressWhenLow() == ((g.suppress & L) != 0) &&
                    candidate->SuppressWhenNear() == ((g.suppress & N) != 0)) {
                    gun = candidate;
                    break;
                }
            }
            // On no match, the failure lists each built gun as "[shots gap pause volleys delay
            // LN]", the last two digits being the suppression flags as 0 or 1, for example "[1 60
            // 60 -1 0 11]".
            if (gun == nullptr) {
                std::string built;
                for (GunPart* other : f.Guns(g.node)) {
                    built += " [" + std::to_string(other->ShotsPerVolley()) + " " +
                             std::to_string(other->FramesBetweenShots()) + " " +
                             std::to_string(other->PauseBetweenVolleys()) + " " +
                             std::to_string(other->VolleyCount()) + " " +
                             std::to_string(other->InitialDelay()) + " " +
                             std::to_string(int(other->SuppressWhenLow())) +
                             std::to_string(int(other->SuppressWhenNear())) + "]";
                }
                ADD_FAILURE() << "no gun of the node has the row's numbers; built:" << built;
                // The row is marked failed without stopping the loop, so later rows are still
                // checked.
                continue;
            }
            // Claimed only after a match, so a row that fails never blocks a gun another row could
            // take.
            taken.push_back(gun);
            // Unlike the composite check, the start speed here is compared as an absolute value
            // and not as a difference.
            if (!std::isnan(g.startSpeed)) {
                gun->storedSpeed = 0.05f;
                gun->OnVolleyStart();
                EXPECT_NEAR(gun->storedSpeed, g.startSpeed, 1e-6f) << "volley start speed";
            }
            // The shot hook runs only when a shot column is checked, on freshly seeded values.
            if (!std::isnan(g.shotSpeed) || !std::isnan(g.shotTurn)) {
                gun->storedSpeed = 0.05f;
                gun->storedAngle = 0.5f;
                gun->OnShotFired();
                if (!std::isnan(g.shotSpeed)) {
                    EXPECT_NEAR(gun->storedSpeed - 0.05f, g.shotSpeed, 1e-6f) << "speed after a shot";
                }
                if (!std::isnan(g.shotTurn)) {
                    EXPECT_NEAR(gun->storedAngle - 0.5f, g.shotTurn, 1e-6f) << "turn after a shot";
                }
            }
            // BS_MAINBASE_EYE on stage 1 expects the speed 0.05 to become 0.0508 and the angle 0.5
            // to become 0.505235988 for class 0, or 0.494764012 for class 1.
            if (!std::isnan(g.stepSpeed) || !std::isnan(g.stepTurn)) {
                gun->storedSpeed = 0.05f;
                gun->storedAngle = 0.5f;
                gun->OnActiveStep();
                if (!std::isnan(g.stepSpeed)) {
                    EXPECT_NEAR(gun->storedSpeed - 0.05f, g.stepSpeed, 1e-6f) << "speed after an active step";
                }
                if (!std::isnan(g.stepTurn)) {
                    EXPECT_NEAR(gun->storedAngle - 0.5f, g.stepTurn, 1e-6f) << "turn after an active step";
                }
            }
        }
    }
}

}  // namespace
}  // namespace mareldon
