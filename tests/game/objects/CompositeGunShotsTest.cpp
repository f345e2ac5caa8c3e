// The shots of the guns composite enemies make for themselves: what one call of each
// gun's shot pattern fires (kinds, sizes, directions, speeds, where from), and the aim
// and speed each gun is built with. The volley timing lives in GunRowTablesTest.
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

using Build = Object3D* (*)(Object3D*, NodeSpawnInfo&, const LayerArgs&);
template <typename T>
constexpr Build B = BuildLayerClass<T>;

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
constexpr float kDeg = 0.017453292f;
// The stored aim and speed a shot is fired with, and the muzzle's world position.
constexpr float kA = 0.3f;
constexpr float kS = 0.1f;
const Vec3 kAt{1.0f, 2.0f, 3.0f};

// One bullet of a call: its kind (a range for a random kind), size, direction and speed
// (ranges where drawn at random), and how far from the muzzle it leaves. Directions are
// turns from the aim, or absolute angles in the x-z plane.
struct Bullet {
    int32_t kind, kindMax;
    float size, sizeMax;
    float turn, turnMax;
    float speed, speedMax;
    Vec3 moved;
};
enum class Reference : uint8_t { kAim, kAbsolute, kPlayer };

Bullet One(int32_t kind, float size, float turn, float speed, Vec3 moved = {}) {
    return {kind, kind, size, size, turn, turn, speed, speed, moved};
}

struct GunShots {
    const char* owner;
    Build build;
    int32_t kind;   // the layer's kind number (the lens turret's gun kind)
    int32_t stage;  // the stage played
    int32_t gun;    // which of its guns, in building order
    // As built: the stored angle and speed.
    float startAngle, startSpeed;
    Reference reference;
    std::vector<Bullet> bullets;
    // What the call adds to the stored angle (NaN: not checked).
    float angleAfter = kNone;
    // Sets a gun's own fields before the call (the spread a volley start drew, say).
    void (*prepare)(TableGun&) = nullptr;
    // The call fires between `bullets.size()` and this many bullets, each like bullets[0].
    int32_t maxBullets = 0;
};

void Spread005(TableGun& g) {
    g.second = 0.05f;
}

std::vector<GunShots> Cases() {
    const float d = GunPart::kDefaultSpeed;
    const Vec3 here{0.0f, 0.0f, 0.0f};
    const float down = -kPi / 2.0f;  // a gun's -forward unturned: -z
    return {
        // owner, class, kind, stage, gun, start angle and speed, reference, bullets
        {"small craft kind 1", B<SmallCraftEnemy>, 1, 1, 0, 0, d, Reference::kAim, {One(10, 1, 0, kS)}},
        {"small craft kind 1", B<SmallCraftEnemy>, 1, 2, 0, 0, d, Reference::kAim, {One(10, 1, 0, kS)}},
        {"small craft kind 2",
         B<SmallCraftEnemy>,
         2,
         1,
         0,
         0,
         d,
         Reference::kAim,
         {{0, 9, 1, 1, -5 * kDeg, -5 * kDeg, kS, kS, {}},
          {0, 9, 1, 1, 0, 0, kS, kS, {}},
          {0, 9, 1, 1, 5 * kDeg, 5 * kDeg, kS, kS, {}}}},
        {"small craft kind 2",
         B<SmallCraftEnemy>,
         2,
         2,
         0,
         0,
         d,
         Reference::kAim,
         {{0, 9, 1, 1, -5 * kDeg, -5 * kDeg, kS, kS, {}},
          {0, 9, 1, 1, 0, 0, kS, kS, {}},
          {0, 9, 1, 1, 5 * kDeg, 5 * kDeg, kS, kS, {}}}},
        {"turret", B<HoudaiKariEnemy>, 0, 2, 0, 0, d, Reference::kAim, {One(11, 1, 0, kS)}},
        {"blue boat", B<HikouteiAoEnemy>, 0, 1, 0, 0, d, Reference::kAim, {One(10, 1, 0, kS, {0, 0, -0.5f})}},
        {"blue boat", B<HikouteiAoEnemy>, 0, 2, 0, 0, d, Reference::kAim, {One(10, 1, 0, kS, {0, 0, -0.5f})}},
        {"blue boat",
         B<HikouteiAoEnemy>,
         0,
         3,
         0,
         0,
         d,
         Reference::kAim,
         {One(10, 1, 0, kS, {0, 0, -0.5f}), One(11, 1, 0, 2 * kS, {0, 0, 0.5f}),
          One(11, 1, 0, 3 * kS, {0, 0, 0.5f})}},
        {"item carrier", B<ItemCEnemy>, 0, 2, 0, 0, 0.05f, Reference::kAim, {One(10, 1, 0, kS)}},
        {"item carrier", B<ItemCEnemy>, 0, 2, 1, 0, d, Reference::kAim, {One(11, 1, 0, kS)}},
        {"escort", B<FukuyouEnemy>, 0, 2, 0, 0, d, Reference::kAim, {One(0, 1, 0, kS)}},
        {"vacuum craft", B<SinkuukanEnemy>, 0, 2, 0, 0, d, Reference::kAim, {One(0, 1, 0, kS)}},
        {"sesame", B<GomaEnemy>, 0, 2, 0, 0, d, Reference::kAim, {One(0, 1, 0, kS)}},
        {"whale",
         B<KuziraYusoukiEnemy>,
         0,
         2,
         0,
         -40 * kDeg,
         d,
         Reference::kAim,
         {One(11, 1, -0.5235988f, kS, {0, 0, -0.8f}), One(11, 1, 0, kS, {0, 0, -0.8f}),
          One(11, 1, 0.5235988f, kS, {0, 0, -0.8f}), One(10, 1, -0.2617994f, kS, {0, 0, -0.8f}),
          One(10, 1, 0.2617994f, kS, {0, 0, -0.8f})}},
        {"whale",
         B<KuziraYusoukiEnemy>,
         0,
         2,
         1,
         40 * kDeg,
         d,
         Reference::kAim,
         {One(11, 1, -0.5235988f, kS, {0, 0, -0.8f}), One(11, 1, 0, kS, {0, 0, -0.8f}),
          One(11, 1, 0.5235988f, kS, {0, 0, -0.8f}), One(10, 1, -0.2617994f, kS, {0, 0, -0.8f}),
          One(10, 1, 0.2617994f, kS, {0, 0, -0.8f})}},
        // The stream: toward the ship at falling speeds and sizes.
        {"whale",
         B<KuziraYusoukiEnemy>,
         0,
         2,
         2,
         0,
         d,
         Reference::kPlayer,
         {One(11, 1.0f, 0, kS, {0, 0, -0.8f}), One(11, 0.8f, 0, kS * 0.95f, {0, 0, -0.8f}),
          One(11, 0.85f, 0, kS * 0.9f, {0, 0, -0.8f}), One(11, 0.8f, 0, kS * 0.85f, {0, 0, -0.8f}),
          One(11, 0.7f, 0, kS * 0.8f, {0, 0, -0.8f})}},
        {"large wing",
         B<LargeWingEnemy>,
         0,
         2,
         0,
         0,
         d,
         Reference::kAim,
         {One(10, 1, 0, kS, {0, 0, -0.8f}), One(11, 1, -0.04f, kS, {0, 0, -0.8f}),
          One(11, 1, 0.04f, kS, {0, 0, -0.8f})}},
        {"saucer", B<EnbanEnemy>, 0, 1, 0, 0, d, Reference::kAim, {One(26, 1, 0, kS)}},
        {"saucer", B<EnbanEnemy>, 0, 2, 0, 0, d, Reference::kAim, {One(26, 1, 0, kS)}},
        {"tower 6",
         B<Bs4tLayer6Enemy>,
         0,
         2,
         0,
         0,
         d,
         Reference::kAim,
         {One(10, 1, -0.03f, kS), One(10, 1, 0.03f, kS), One(10, 1, 0, 0.15f)}},
        {"tower 14", B<Bs4tLayer14Enemy>, 0, 2, 0, 0, d, Reference::kAim, {One(11, 1.5f, 0, kS)}},
        {"tower 5", B<Bs4tLayer5Enemy>, 0, 2, 0, 0, d, Reference::kAim, {One(10, 1, 0, kS)}},
        {"ruin tank E",
         B<TankIsekiEEnemy>,
         0,
         2,
         0,
         0,
         d,
         Reference::kAim,
         {One(11, 1.1f, 0, kS)},
         0.05f,
         Spread005},
        {"ruin tank C",
         B<TankIsekiCEnemy>,
         0,
         2,
         0,
         0,
         d,
         Reference::kAim,
         {One(10, 1.1f, 0, kS), One(10, 1.1f, 0, kS * 0.9f), One(10, 1.1f, 0, kS * 0.8f)},
         0.05f,
         Spread005},
        {"twin",
         B<NirenEnemy>,
         0,
         1,
         0,
         0,
         d,
         Reference::kAim,
         {One(11, 1, -0.34906587f, kS, {0, 0, -1.6f}), One(11, 1, 0, kS, {0, 0, -1.6f}),
          One(11, 1, 0.34906587f, kS, {0, 0, -1.6f})}},
        {"twin",
         B<NirenEnemy>,
         0,
         2,
         1,
         0,
         d,
         Reference::kAim,
         {{10, 10, 1, 1, -7.5f * kDeg, 7.5f * kDeg, kS, kS, {0, 0, -1.6f}},
          {10, 10, 1, 1, -7.5f * kDeg, 7.5f * kDeg, kS, kS, {0, 0, -1.6f}},
          {10, 10, 1, 1, -7.5f * kDeg, 7.5f * kDeg, kS, kS, {0, 0, -1.6f}}}},
        // On stage 1 the tank fires backwards; elsewhere three aimed bullets.
        {"tank", B<TankABEnemy>, 0, 1, 0, 0, d, Reference::kAbsolute, {One(11, 1, down, kS)}},
        {"tank",
         B<TankABEnemy>,
         0,
         2,
         0,
         0,
         d,
         Reference::kAim,
         {One(10, 1, 0, kS), One(10, 1, -0.05f, kS), One(10, 1, 0.05f, kS)}},
        {"heavy tank", B<PorvikTankEnemy>, 0, 2, 0, 0, 0.07f, Reference::kAim, {One(10, 1, 0, kS)}},
        {"heavy tank", B<PorvikTankEnemy>, 0, 2, 1, 0, 0.07f, Reference::kAim, {One(10, 1, 0, kS)}},
        // The spray starts at its widest: a turn within 4 degrees, half the speed.
        {"heavy tank",
         B<PorvikTankEnemy>,
         0,
         2,
         2,
         0,
         d,
         Reference::kAim,
         {{0, 11, 0.8f, 1.2f, -0.06981318f, 0.06981318f, kS * 0.5f, kS * 0.5f, {}}}},
        // Two half-steps of the stored angle a call, a bullet on each.
        {"golden jet",
         B<OugonJetEnemy>,
         0,
         2,
         0,
         90 * kDeg,
         0.08f,
         Reference::kAim,
         {One(10, 1, 0.03490659f, kS), One(10, 1, 2 * 0.03490659f, kS)},
         2 * 0.03490659f},
        {"golden jet",
         B<OugonJetEnemy>,
         0,
         2,
         1,
         90 * kDeg,
         0.06f,
         Reference::kAim,
         {One(10, 1, -0.03490659f, kS), One(10, 1, -2 * 0.03490659f, kS)},
         -2 * 0.03490659f},
        {"golden jet", B<OugonJetEnemy>, 0, 2, 2, 0, 0.14f, Reference::kAim, {One(20, 1, 0, kS)}},
        // The counter starts at 0: no sway on the first shot; the speed gains up to 0.015.
        {"stage ten 17",
         B<StageTenLayer17Enemy>,
         0,
         2,
         0,
         0,
         0.02f,
         Reference::kAim,
         {{10, 10, 1, 1, 0, 0, kS, kS + 0.015f, {}}}},
        // Spin 0: two triads on the aim, 8 units up.
        {"stage ten 4",
         B<StageTenLayer4Enemy>,
         0,
         2,
         0,
         0,
         d,
         Reference::kAim,
         {{0, 0, 0.8f, 1.2f, -2.0943952f, -2.0943952f, kS, kS, {0, 8, 0}},
          {0, 0, 0.8f, 1.2f, 0, 0, kS, kS, {0, 8, 0}},
          {0, 0, 0.8f, 1.2f, 2.0943952f, 2.0943952f, kS, kS, {0, 8, 0}},
          {0, 0, 0.8f, 1.2f, -2.0943952f, -2.0943952f, kS, kS, {0, 8, 0}},
          {0, 0, 0.8f, 1.2f, 0, 0, kS, kS, {0, 8, 0}},
          {0, 0, 0.8f, 1.2f, 2.0943952f, 2.0943952f, kS, kS, {0, 8, 0}}}},
        {"lens turret 0", B<LensHoudaiEnemy>, 0, 2, 0, 0, d, Reference::kAbsolute, {One(1, 1, down, kS)}},
        {"lens turret 2",
         B<LensHoudaiEnemy>,
         2,
         2,
         0,
         0,
         d,
         Reference::kAim,
         {{6, 6, 1, 1, -30 * kDeg, 30 * kDeg, kS, kS, here},
          {6, 6, 1, 1, -30 * kDeg, 30 * kDeg, kS, kS, here},
          {6, 6, 1, 1, -30 * kDeg, 30 * kDeg, kS, kS, here},
          {6, 6, 1, 1, -30 * kDeg, 30 * kDeg, kS, kS, here},
          {6, 6, 1, 1, -30 * kDeg, 30 * kDeg, kS, kS, here}},
         kNone,
         nullptr,
         9},
        {"lens turret 3", B<LensHoudaiEnemy>, 3, 2, 0, 0, d, Reference::kAbsolute, {One(0, 1, down, kS)}},
    };
}

// The lens turret's ring of twenty, 18 degrees apart from the aim.
GunShots LensRing() {
    GunShots ring{"lens turret 1",        B<LensHoudaiEnemy>, 1, 2, 0, 0,
                  GunPart::kDefaultSpeed, Reference::kAim,    {}};
    for (int k = 0; k < 20; ++k) {
        float turn = float(k) * 18.0f * kDeg;
        if (turn > kPi)
            turn -= 2.0f * kPi;
        ring.bullets.push_back(One(5, 1, turn, kS));
    }
    return ring;
}

BuiltInGun* GunOf(Object3D* built, int32_t index) {
    if (auto* ship = dynamic_cast<GunshipEnemy*>(built))
        return index >= 0 && index < GunshipEnemy::kMaxGuns ? ship->guns[index].Get() : nullptr;
    if (auto* turret = dynamic_cast<LensHoudaiEnemy*>(built))
        return index == 0 ? turret->gun.Get() : nullptr;
    return nullptr;
}

float Wrapped(float angle) {
    while (angle > kPi)
        angle -= 2.0f * kPi;
    while (angle < -kPi)
        angle += 2.0f * kPi;
    return angle;
}

struct Fired {
    Vec3 position, velocity;
    int32_t kind;
    float size;
};

void CheckShots(GunStageFixture& f, std::vector<Fired>& fired, const GunShots& c) {
    SCOPED_TRACE(std::string(c.owner) + " gun " + std::to_string(c.gun) + " on stage " +
                 std::to_string(c.stage));
    NodeSpawnInfo info;
    info.InitLayer(f.screen, String("composite:Layer0"), RefPtr<ModelNodeData>(), RefPtr<RenderBatch>(),
                   nullptr, 0);
    LayerArgs args;
    args.durability = 10.0f;
    args.kind = c.kind;
    std::unique_ptr<Object3D> built(c.build(f.screen->GetWorldRoot(), info, args));
    info.ReleaseLayer();
    BuiltInGun* gun = GunOf(built.get(), c.gun);
    ASSERT_NE(gun, nullptr);
    EXPECT_NEAR(gun->storedAngle, c.startAngle, 1e-6f) << "built with this aim";
    EXPECT_NEAR(gun->storedSpeed, c.startSpeed, 1e-6f) << "built with this speed";

    // One call as the volley machine makes it, with the stored aim and speed.
    gun->storedAngle = kA;
    gun->storedSpeed = kS;
    if (c.prepare != nullptr)
        c.prepare(*gun);
    fired.clear();
    gun->FireBullet(kAt, gun->AngleToPlayer(), gun->BulletSpeed());
    if (!std::isnan(c.angleAfter)) {
        EXPECT_NEAR(gun->storedAngle - kA, c.angleAfter, 1e-5f) << "the call turns the aim";
    }
    const size_t most = c.maxBullets > 0 ? size_t(c.maxBullets) : c.bullets.size();
    ASSERT_GE(fired.size(), c.bullets.size());
    ASSERT_LE(fired.size(), most);
    for (size_t i = 0; i < fired.size(); ++i) {
        const Bullet& e = c.bullets[std::min(i, c.bullets.size() - 1)];
        const Fired& b = fired[i];
        SCOPED_TRACE("bullet " + std::to_string(i));
        EXPECT_GE(b.kind, e.kind);
        EXPECT_LE(b.kind, e.kindMax);
        if (e.kind == 0 && e.kindMax == 11) {
            EXPECT_TRUE(b.kind == 0 || b.kind == 11) << b.kind;
        }
        EXPECT_GE(b.size, e.size - 1e-6f);
        EXPECT_LE(b.size, e.sizeMax + 1e-6f);
        const Vec3 from{kAt.x + e.moved.x, kAt.y + e.moved.y, kAt.z + e.moved.z};
        EXPECT_NEAR(b.position.x, from.x, 1e-5f);
        EXPECT_NEAR(b.position.y, from.y, 1e-5f);
        EXPECT_NEAR(b.position.z, from.z, 1e-5f);
        EXPECT_NEAR(b.velocity.y, 0.0f, 1e-6f) << "flat";
        float reference = 0.0f;
        if (c.reference == Reference::kAim) {
            reference = kA;
        } else if (c.reference == Reference::kPlayer) {
            const Vec3 ship = f.screen->GetPlayer(1)->GetWorldPosition();
            reference = std::atan2(ship.z - from.z, ship.x - from.x);
        }
        // Within [turn, turnMax], measured round the circle.
        const float mid = (e.turn + e.turnMax) * 0.5f;
        const float off = Wrapped(std::atan2(b.velocity.z, b.velocity.x) - reference - mid);
        EXPECT_LE(std::fabs(off), (e.turnMax - e.turn) * 0.5f + 1e-4f)
            << "turn " << Wrapped(std::atan2(b.velocity.z, b.velocity.x) - reference);
        const float speed = std::hypot(b.velocity.x, b.velocity.z);
        EXPECT_GE(speed, e.speed - 1e-5f);
        EXPECT_LE(speed, e.speedMax + 1e-5f);
    }
}

TEST(CompositeGunShotsTest, EachGunFiresItsColumnsAndIsBuiltWithItsAim) {
    std::vector<GunShots> cases = Cases();
    cases.push_back(LensRing());
    size_t checked = 0;
    for (int32_t stage : {1, 2, 3}) {
        GunStageFixture f(std::vector<std::string>{});
        ASSERT_TRUE(f.StartAtStage(stage));
        ASSERT_EQ(f.screen->GetDifficultyLevel(), 3);
        ASSERT_GE(f.StepUntil([&] { return f.screen->GetPlayer(1) != nullptr; }, 30), 0);
        std::vector<Fired> fired;
        f.screen->SetEnemyShotProbe(
            [](void* context, const Vec3& p, const Vec3& v, int32_t kind, float size) {
                static_cast<std::vector<Fired>*>(context)->push_back({p, v, kind, size});
            },
            &fired);
        for (const GunShots& c : cases) {
            if (c.stage == stage) {
                CheckShots(f, fired, c);
                ++checked;
            }
        }
        f.screen->SetEnemyShotProbe(nullptr, nullptr);
    }
    EXPECT_EQ(checked, cases.size());
}

}  // namespace
}  // namespace mareldon
