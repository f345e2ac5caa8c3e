/*
 * Turns a row of the gun table into shooter settings and fires the matching player shot. Configure
 * reads the row for the gun's kind at the ship's power level and sets limit, speed, angle, attack
 * and timing. FireShot then checks the shared per-slot live count against that limit, places the
 * shot at the muzzle and picks the pod, homing or straight shot by kind. Attack vectors are built
 * once from the table on first use.
 */
#include "game/stage/PlayerGun.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/stage/EffectModel.h"
#include "game/stage/HomingShot.h"
#include "game/stage/PodShot.h"
#include "game/stage/StaticModelRoot.h"
#include "game/stage/StraightShot.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"

namespace mareldon {

namespace {

constexpr float kRadiansPerDegree = 0.017453294f;
constexpr float kPodScatter = 20.0f;
constexpr float kShip2SubLead = 0.1f;
constexpr int32_t kLevels = 4;
constexpr int32_t kKinds = 14;

// Damage per shot falls as the level raises the rate and the limit.
constexpr GunSpec kGuns[kKinds] = {
    {0,
     {4, 5, 6, 7},
     {0.34f, 0.36f, 0.38f, 0.40f},
     90.0f,
     {5, 4, 3, 2},
     {4, 5, 6, 7},
     0,
     {2.0f, 1.666f, 1.333f, 1.0f},
     "PSHOT_MUZZLE00"},
    {1,
     {3, 4, 5, 6},
     {0.28f, 0.30f, 0.32f, 0.34f},
     63.0f,
     {5, 4, 3, 2},
     {3, 4, 5, 6},
     1,
     {2.0f, 1.666f, 1.333f, 1.0f},
     "PSHOT_MUZZLE00"},
    {2,
     {3, 4, 5, 6},
     {0.28f, 0.30f, 0.32f, 0.34f},
     79.0f,
     {5, 4, 3, 2},
     {3, 4, 5, 6},
     1,
     {2.0f, 1.666f, 1.333f, 1.0f},
     "PSHOT_MUZZLE00"},
    {3,
     {3, 4, 5, 6},
     {0.28f, 0.30f, 0.32f, 0.34f},
     101.0f,
     {5, 4, 3, 2},
     {3, 4, 5, 6},
     1,
     {2.0f, 1.666f, 1.333f, 1.0f},
     "PSHOT_MUZZLE00"},
    {4,
     {3, 4, 5, 6},
     {0.28f, 0.30f, 0.32f, 0.34f},
     117.0f,
     {5, 4, 3, 2},
     {3, 4, 5, 6},
     1,
     {2.0f, 1.666f, 1.333f, 1.0f},
     "PSHOT_MUZZLE00"},
    {0,
     {4, 5, 6, 7},
     {0.34f, 0.36f, 0.38f, 0.40f},
     90.0f,
     {5, 4, 3, 2},
     {4, 5, 6, 7},
     0,
     {3.0f, 2.5f, 2.0f, 1.5f},
     "PSHOT_MUZZLE01"},
    {1,
     {6, 8, 10, 12},
     {0.36f, 0.38f, 0.40f, 0.42f},
     90.0f,
     {5, 4, 3, 2},
     {6, 8, 10, 12},
     7,
     {3.0f, 2.5f, 2.0f, 1.5f},
     "PSHOT_MUZZLE01"},
    {2,
     {6, 8, 10, 12},
     {0.36f, 0.38f, 0.40f, 0.42f},
     90.0f,
     {5, 4, 3, 2},
     {6, 8, 10, 12},
     7,
     {3.0f, 2.5f, 2.0f, 1.5f},
     "PSHOT_MUZZLE01"},
    {0,
     {3, 4, 5, 6},
     {0.4f, 0.4f, 0.4f, 0.4f},
     90.0f,
     {3, 4, 3, 2},
     {1, 4, 5, 6},
     0,
     {1.0f, 1.0f, 1.0f, 1.0f},
     "PSHOT_MUZZLE02"},
    {1,
     {5, 6, 7, 8},
     {0.4f, 0.4f, 0.4f, 0.4f},
     90.0f,
     {2, 2, 2, 2},
     {1, 1, 1, 1},
     13,
     {2.0f, 2.0f, 2.0f, 2.0f},
     "PSHOT_MUZZLE02_2"},
    {2,
     {5, 6, 7, 8},
     {0.4f, 0.4f, 0.4f, 0.4f},
     90.0f,
     {2, 2, 2, 2},
     {1, 1, 1, 1},
     13,
     {2.0f, 2.0f, 2.0f, 2.0f},
     "PSHOT_MUZZLE02_2"},
    {0,
     {3, 4, 5, 6},
     {0.4f, 0.4f, 0.4f, 0.4f},
     90.0f,
     {3, 4, 3, 2},
     {1, 4, 5, 6},
     0,
     {1.0f, 1.0f, 1.0f, 1.0f},
     "PSHOT_MUZZLE03"},
    {1,
     {6, 9, 12, 15},
     {0.15f, 0.15f, 0.15f, 0.15f},
     -1.0f,
     {1, 1, 1, 1},
     {1, 1, 1, 1},
     19,
     {0.2f, 0.1555f, 0.1222f, 0.1f},
     nullptr},
    {2,
     {6, 9, 12, 15},
     {0.15f, 0.15f, 0.15f, 0.15f},
     -1.0f,
     {1, 1, 1, 1},
     {1, 1, 1, 1},
     19,
     {0.2f, 0.1555f, 0.1222f, 0.1f},
     nullptr},
};

// Rows are indexed by GunKind value, and each vector gets only its row's attackComponent. For
// example, Ship1Sub1 at level 2 sets component 7 to 2.0.
struct AttackTable {
    AttackVector vectors[kKinds][kLevels];
    AttackTable() {
        for (int32_t kind = 0; kind < kKinds; ++kind) {
            for (int32_t level = 0; level < kLevels; ++level)
                vectors[kind][level].values[size_t(kGuns[kind].attackComponent)] =
                    kGuns[kind].attackValue[level];
        }
    }
};

const AttackTable& Attacks() {
    // Built on the first call and shared afterwards; C++ runs this first initialisation only once,
    // even across threads.
    static const AttackTable table;
    return table;
}

// The straight shot each gun fires (the homing and pod guns fire their own kinds).
StraightShotKind ShotOf(GunKind kind) {
    // Ship3Main is reached through the default case; FireShot branches off the pod and homing
    // kinds before calling this.
    switch (kind) {
        case GunKind::Ship0Main:
            return StraightShotKind::Ship0Main;
        case GunKind::Ship0Sub1:
        case GunKind::Ship0Sub2:
        case GunKind::Ship0Sub3:
        case GunKind::Ship0Sub4:
            return StraightShotKind::Ship0Sub;
        case GunKind::Ship1Main:
            return StraightShotKind::Ship1Main;
        case GunKind::Ship1Sub1:
        case GunKind::Ship1Sub2:
            return StraightShotKind::Ship1Sub;
        case GunKind::Ship2Main:
            return StraightShotKind::Ship2Main;
        default:
            return StraightShotKind::Ship3Main;
    }
}

bool IsPodGun(GunKind kind) {
    return kind == GunKind::Ship3Pod1 || kind == GunKind::Ship3Pod2;
}

bool IsHomingGun(GunKind kind) {
    return kind == GunKind::Ship2Sub1 || kind == GunKind::Ship2Sub2;
}

}  // namespace

PlayerGunBase::PlayerGunBase(TaskObject* parentTask, WorldServices* ownerScreen, int32_t number)
    : ShooterObject(parentTask, ownerScreen), playerNumber(number) {}

TaskObject* PlayerGunBase::GetBulletParent() const {
    return OwnerScreen() != nullptr ? OwnerScreen()->Players().GetPlayerShotParent() : nullptr;
}

Vec3 PlayerGunBase::GetMuzzlePosition() {
    // OwnerScreen is not checked here, because FireShot calls this only after GetBulletParent has
    // shown that a screen exists.
    return OwnerScreen()->Players().ToStageCameraSpace(GetWorldPosition());
}

bool PlayerGunBase::BelowLimit() const {
    WorldServices* screen = OwnerScreen();
    // With no screen, or a slot outside the slot words, the gun counts as full and nothing fires.
    if (screen == nullptr || slotIndex < 0 || slotIndex >= WorldPlayers::kPlayerSlotWords)
        return false;
    // The bullets raise and lower this count themselves. Ship0Main at level 0 has limit 4, so a
    // fifth shot waits until one of the four in flight dies.
    return screen->Players().GetPlayerSlot(playerNumber)[slotIndex] < bulletLimit;
}

PlayerGun::PlayerGun(TaskObject* parentTask, WorldServices* ownerScreen, int32_t number, GunKind gunKind)
    : PlayerGunBase(parentTask, ownerScreen, number), kind(gunKind) {
    // The table slot is fixed per kind and is the index the bullets count under.
    SetSlotIndex(SpecOf(kind).slot);
}

const GunSpec& PlayerGun::SpecOf(GunKind kind) {
    return kGuns[int32_t(kind)];
}

const AttackVector& PlayerGun::AttackOf(GunKind kind, int32_t level) {
    // There is no range check: level must be 0–3, which Configure ensures.
    return Attacks().vectors[int32_t(kind)][level];
}

int32_t PlayerGun::KindsOfShip(int32_t shipType, GunKind out[5]) {
    // Start and length of each ship type's run in GunKind. Type 2 yields Ship2Main, Ship2Sub1 and
    // Ship2Sub2 and returns 3; for type 0, out must hold five entries.
    static constexpr int32_t kFirst[4] = {0, 5, 8, 11};
    static constexpr int32_t kCount[4] = {5, 3, 3, 3};
    if (shipType < 0 || shipType > 3)
        return 0;
    for (int32_t i = 0; i < kCount[shipType]; ++i)
        out[i] = GunKind(kFirst[shipType] + i);
    return kCount[shipType];
}

void PlayerGun::Configure() {
    const int32_t level = GetPowerLevel();
    // An out-of-range level leaves the previous settings in place.
    if (level < 0 || level >= kLevels)
        return;
    const GunSpec& spec = SpecOf(kind);
    SetShotLevel(level);
    SetBulletLimit(spec.limit[level]);
    SetShotSpeed(spec.speed[level]);
    // Pod guns keep their earlier angle, and their table angle of −1 is never read. RestartFlash
    // does not use that angle either, because pods have no flash.
    if (!IsPodGun(kind))
        SetShotAngle(spec.angle);
    // Ship0Main at level 3, for example, gets limit 7, speed 0.40, angle 90, interval 2, 7 burst
    // shots and 1.0 on attack component 0.
    SetAttack(AttackOf(kind, level));
    SetBurstInterval(0);
    SetShotInterval(spec.shotInterval[level]);
    SetBurstShots(spec.burstShots[level]);
    SetBurstCount(1);
}

void PlayerGun::FireShot() {
    TaskObject* parentNode = GetBulletParent();
    // A missing parent or a full slot skips the shot entirely: no bullet, no flash and no sound.
    if (parentNode == nullptr || !BelowLimit())
        return;
    WorldServices* screen = OwnerScreen();
    Vec3 at = GetMuzzlePosition();
    if (IsPodGun(kind)) {
        // Backward along the pod's axis, scattered by up to 20 degrees either way.
        const Vec3 f = GetWorldForward();
        const float r = screen->GetRandom().Range(-kPodScatter, kPodScatter);
        // atan2 of the negated forward gives the backward angle; forward +z gives −π/2, pointing
        // along −z. The scatter then adds a random −20° to 20°.
        const float a = std::atan2(-f.z, -f.x) + r * kRadiansPerDegree;
        // The pod bullet takes a unit direction and the speed separately. Pods return before
        // RestartFlash.
        new Ship3PodBullet(parentNode, at, Vec3{std::cos(a), 0.0f, std::sin(a)}, GetShotSpeed(), screen,
                           GetPlayerNumber(), GetSlotIndex(), GetShotLevel(), GetAttack());
        screen->Sound().PlayShotSe();
        return;
    }
    Vec3 velocity;
    AngleToDirection(velocity, GetShotAngle(), GetShotSpeed());
    if (IsHomingGun(kind)) {
        // The homing shot starts 0.1 further along z than the muzzle.
        at.z += kShip2SubLead;
        new Ship2SubBullet(parentNode, at, velocity, screen, GetPlayerNumber(), GetSlotIndex(),
                           GetShotLevel(), GetAttack(), GetShotSpeed());
    } else {
        new StraightShot(ShotOf(kind), parentNode, at, velocity, screen, GetPlayerNumber(), GetSlotIndex(),
                         GetShotLevel(), GetAttack());
    }
    RestartFlash();
    screen->Sound().PlayShotSe();
}

void PlayerGun::RestartFlash() {
    const char* flash = SpecOf(kind).flash;
    if (flash == nullptr)
        return;
    // An existing flash is rewound instead of recreated, so the gun creates its flash object only
    // once.
    if (muzzleFlash != nullptr) {
        muzzleFlash->SetMotionTime(0.0f);
        return;
    }
    // The flash sits at the gun's origin and points along the shot angle in the x–z plane: 90°
    // gives about (0, 0, 1).
    const float a = GetShotAngle() * kRadiansPerDegree;
    muzzleFlash =
        new EffectObject(this, OwnerScreen(), Vec3{0.0f, 0.0f, 0.0f}, Vec3{std::cos(a), 0.0f, std::sin(a)},
                         0.0f, Vec3{1.0f, 1.0f, 1.0f}, 1, flash);
}

}  // namespace mareldon
