/*
 * Runs the stage-6 boss and its guns. On each step the boss does one of three things: it plays its
 * death explosions, registers a hit sphere while the stage clock is inside its window, or ends
 * itself once the clock reaches the time limit. Unless the step ended it, the boss then builds any
 * guns whose scheduled step the clock has just passed. Each gun is a GunPart. Its volley numbers
 * come from a per-class table, where -1 falls back to the base value. Its hooks (volley start,
 * shot fired, active step, fire bullet) share a few fields whose meaning depends on the class.
 * Registration puts the boss on layer 0 of its model and plain layer enemies on layers 1 to 5.
 */
#include "game/bosses/MultiPartEnemy.h"

#include <cmath>
#include <string>

#include "game/bosses/BossParts.h"
#include "game/objects/LayerEnemy.h"
#include "game/stage/Emitters.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/StageNodeRegistry.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

// An entry is due at step value minus kHitFrom; for example, {660, 1} is due at step 386. Entries
// are not in step order, and BuildGuns scans the whole table each call, so order only decides
// which gun is built first among entries due in the same call. A class that appears several times
// gives several guns of that class.
const MultiPartEnemy::ScheduleEntry MultiPartEnemy::kSchedule[] = {
    {0, 1},    {74, 1},    {660, 1},   {174, 2},   {860, 2},   {1472, 3},  {1472, 4},  {1472, 5},
    {2072, 3}, {2072, 4},  {2072, 5},  {2800, 6},  {3174, 7},  {2900, 8},  {2900, 9},  {3000, 8},
    {3000, 9}, {3900, 10}, {3900, 11}, {4400, 11}, {4500, 11}, {4600, 12}, {4900, 13}, {4900, 14},
};
// The count is taken from the array size, so it follows any edit to the table.
const int32_t MultiPartEnemy::kScheduleCount = int32_t(sizeof(kSchedule) / sizeof(kSchedule[0]));

MultiPartEnemy::MultiPartEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue)
    : Enemy(parentTask, info, durabilityValue) {}

MultiPartEnemy::MultiPartEnemy(TaskObject* parentTask) : Enemy(parentTask, kDurability) {}

// Turns false once OnUpdatePre sets gone, at the end of the death rounds.
bool MultiPartEnemy::IsAlive() {
    // The base test first: it keeps the window switches and the linger count.
    const bool alive = Enemy::IsAlive();
    return alive && gone == 0;
}

// The death branch returns early, so after destruction the boss neither registers hits nor builds
// guns.
void MultiPartEnemy::OnUpdatePre() {
    const int32_t f = GetStepCount();
    if (deathRound != 0) {
        // The check runs before the increment. Rounds count only on steps with bit 4 of the step
        // count set (four steps in every eight), and each round adds two emitters. Once the count
        // passes five, gone is set, and that same step can still add one more pair.
        if (deathRound > 5)
            gone = 1;
        if ((f & 4) != 0) {
            ++deathRound;
            new ExplosionEmitter(this, world, 13.0f, 10, 2, 10, "EXPLOSION_ita_LA01", 360.0f, 360.0f, 0.1f,
                                 0.01f);
            new ExplosionEmitter(this, world, 13.0f, 10, 2, 2, "EXPLOSION_LG01", 360.0f, 360.0f, 0.1f, 0.01f);
        }
        return;
    }
    // The bounds are strict, so the sphere is registered on steps 275 to 5419 only; steps at or
    // before 274 register none.
    if (f > kHitFrom && f < kTimeUp) {
        RegisterHitSphere(GetWorldPosition(), kHitRadius);
    } else if (f >= kTimeUp && timeUp == 0) {
        timeUp = 1;
        OnDestroyed();
        // Returning here skips BuildGuns on the time-up step.
        return;
    }
    // Guns are also built on steps before the hit window opens, because only time-up returns
    // early.
    BuildGuns(f);
}

// Builds every entry whose due step lies in (from, f]. On the first call, from is f - 1, so only
// step f itself is checked. Example: calls at steps 380 and then 390 give the range (380, 390],
// which still catches {660, 1} at 386 although step 386 was never seen.
void MultiPartEnemy::BuildGuns(int32_t f) {
    const int32_t from = scheduleStarted != 0 ? scheduledUpTo : f - 1;
    scheduleStarted = 1;
    scheduledUpTo = f;
    // A clock that stands still builds nothing. If the clock goes back, scheduledUpTo follows it
    // down, so the next range starts from the lower step.
    if (f <= from)
        return;
    for (const ScheduleEntry& entry : kSchedule) {
        const int32_t at = entry.value - kHitFrom;
        if (at > from && at <= f) {
            if (WorldEventLog* log = BossLog(world))
                log->RecordFormat("BossGun", "%d %d", entry.gun, f);
            // One gun is built per due entry. Entries sharing a value, such as classes 3, 4 and 5
            // at 1472 (step 1198), are all built in table order.
            new MultiPartGun(this, world, entry.gun);
        }
    }
}

// Stage clear begins whatever led here. Setting deathRound switches OnUpdatePre to the explosion
// branch from the next step on.
void MultiPartEnemy::OnDestroyed() {
    deathRound = 1;
    if (WorldEventLog* log = BossLog(world))
        log->RecordFormat("BossEvent", "stage6.destroyed %d", GetStepCount());
    // Without a world, only deathRound changes and the log entry is skipped too.
    if (world != nullptr) {
        world->Sound().PlayExplosionSe5();
        world->Stage().BeginStageClear();
    }
}

// ---- the guns --------------------------------------------------------------------------

namespace {

constexpr float kRightAngleDown = 4.712389f;
constexpr float kDegree = 0.017453294f;
constexpr float kTenDegrees = 0.17453294f;
constexpr float kTwoDegrees = 0.03490659f;

// Volley numbers per class: shots, between shots, pause, volleys, delay; -1 keeps the
// gun default.
struct GunNumbers {
    int32_t shots, between, pause, volleys, delay;
};

// Indexed by gun class. Row 0 pads the table so that class n reads row n, and the constructor's
// clamp keeps the index within 1 to 14. For example, class 10 takes the default shot count with 0
// frames between shots, a 100-frame pause and 5 volleys.
constexpr GunNumbers kNumbers[MultiPartGun::kClassCount + 1] = {
    {-1, -1, -1, -1, -1},                                                                  // unused
    {6, -1, 10, 10, -1},  {20, -1, 20, 5, -1}, {12, 1, 5, 14, -1},  {12, 1, 5, 14, -1},    // 1-4
    {6, -1, 10, 14, -1},  {8, 3, 50, 10, -1},  {5, 100, 10, 1, 10}, {100, 0, 60, 10, -1},  // 5-8
    {100, 0, 60, 10, -1}, {-1, 0, 100, 5, -1}, {30, 1, -1, 10, -1}, {10, -1, 0, 20, -1},   // 9-12
    {5, -1, 10, 18, 10},  {5, -1, 10, 18, 10},                                             // 13-14
};

// Any non-negative value overrides, including 0.
int32_t Pick(int32_t value, int32_t fallback) {
    return value >= 0 ? value : fallback;
}

}  // namespace

// An out-of-range class becomes 1, so every table lookup and switch below sees a class from 1 to
// 14.
MultiPartGun::MultiPartGun(Enemy* boss, WorldServices* screen, int32_t cls)
    : GunPart(boss, screen), gunClass(cls < 1 || cls > kClassCount ? 1 : cls) {
    name = String(("MultiPartGun" + std::to_string(gunClass)).c_str());
    // Classes with no case here (1, 6, 11, 12) get their speed in OnVolleyStart and their angle
    // from their hooks.
    switch (gunClass) {
        case 2:
            storedAngle = 0.0f;
            counter = 0;
            // For class 2, second is the per-step turn rate that OnActiveStep flips.
            second = kTwoDegrees;
            break;
        case 3:
        case 4:
            storedSpeed = 0.15f;
            break;
        case 5:
            storedSpeed = 0.15f;
            storedAngle = 0.0f;
            break;
        case 7:
        case 13:
        case 14:
            storedAngle = kRightAngleDown;
            counter = 0;
            break;
        case 8:
        case 9:
            storedSpeed = 0.1f;
            storedAngle = kRightAngleDown;
            counter = 0;
            break;
        case 10:
            storedSpeed = 0.02f;
            storedAngle = kRightAngleDown;
            counter = 0;
            break;
        default:
            break;
    }
}

int32_t MultiPartGun::ShotsPerVolley() {
    return Pick(kNumbers[gunClass].shots, GunPart::ShotsPerVolley());
}
int32_t MultiPartGun::FramesBetweenShots() {
    return Pick(kNumbers[gunClass].between, GunPart::FramesBetweenShots());
}
int32_t MultiPartGun::PauseBetweenVolleys() {
    return Pick(kNumbers[gunClass].pause, GunPart::PauseBetweenVolleys());
}
int32_t MultiPartGun::VolleyCount() {
    return Pick(kNumbers[gunClass].volleys, GunPart::VolleyCount());
}
int32_t MultiPartGun::InitialDelay() {
    return Pick(kNumbers[gunClass].delay, GunPart::InitialDelay());
}

// Gives the angle in the x-z plane from the gun to player slot 3, as atan2 of dz and dx, so 0
// points along +x. With no world or no such player, the stored angle is returned, repeating the
// last aim.
float MultiPartGun::AimAtPlayer() {
    PlayerShip* ship = world != nullptr ? world->Players().GetPlayer(3) : nullptr;
    if (ship == nullptr)
        return storedAngle;
    const Vec3 p = ship->GetWorldPosition();
    const Vec3 own = GetWorldPosition();
    return std::atan2(p.z - own.z, p.x - own.x);
}

// Works like AimAtPlayer, but against whichever player is nearest the gun's world position.
float MultiPartGun::AimAtNearest() {
    const Vec3 own = GetWorldPosition();
    PlayerShip* ship = world != nullptr ? world->Players().GetNearestPlayer(own) : nullptr;
    if (ship == nullptr)
        return storedAngle;
    const Vec3 p = ship->GetWorldPosition();
    return std::atan2(p.z - own.z, p.x - own.x);
}

// Turns an angle and speed into a flat velocity with y at 0 and passes the cell through to Shoot.
void MultiPartGun::Bullet(const Vec3& position, float angle, float speed, int32_t cell) {
    Shoot(position, {std::cos(angle) * speed, 0.0f, std::sin(angle) * speed}, cell, 1.0f);
}

void MultiPartGun::OnVolleyStart() {
    switch (gunClass) {
        case 1:
            // Both values are reset each volley because OnShotFired grows them with every shot.
            // After six shots, the speed has reached 0.064 + 6 × 0.005 = 0.094.
            storedSpeed = 0.064f;
            storedAngle = AimAtPlayer();
            second = 0.08726647f;
            break;
        case 2: {
            // m is the step count modulo 64, so d runs from -31.5 to 31.5. The x position is then
            // -d²/2048: about -0.48 at m = 0 or 63, and about -0.0001 at m = 31 or 32. It is set
            // once per volley.
            const float m = float(GetStepCount() & 63);
            const float d = m - 31.5f;
            SetPosition(Vec3{-(d * d) * 0.00048828125f, 0.0f, 0.0f});
            storedSpeed = 0.09f;
            break;
        }
        case 3:
        case 4:
        case 5:
            // Builds a three-way spread around the aim at the nearest player. The counter restart
            // resets the gap pattern that FireBullet applies to classes 3 and 4.
            storedAngle = AimAtNearest();
            second = storedAngle + 1.0471976f;
            third = storedAngle - 1.0471976f;
            counter = 0;
            break;
        case 6:
            storedSpeed = 0.03f;
            storedAngle = AimAtPlayer();
            break;
        case 7:
            storedSpeed = 0.02f;
            break;
        case 11:
        case 13:
        case 14:
            storedSpeed = 0.08f;
            break;
        case 12:
            // The fan starts at zero width each volley. The aim is kept in third, which
            // AngleToPlayer reports for class 12.
            halfWidth = 0;
            storedSpeed = 0.1f;
            third = AimAtPlayer();
            break;
        default:
            break;
    }
}

void MultiPartGun::OnShotFired() {
    if (gunClass == 1) {
        storedSpeed += 0.005f;
        second += 0.008726647f;
    }
}

// Per-step changes while the gun is active, read later by FireBullet and BulletSpeed.
void MultiPartGun::OnActiveStep() {
    switch (gunClass) {
        case 2:
            // Steps with bit 8 of the step count set only flip the sign of the turn rate; the
            // other steps add the turn rate to the angle.
            if ((GetStepCount() & 8) != 0)
                second = second >= kTwoDegrees ? -kTwoDegrees : kTwoDegrees;
            else
                storedAngle += second;
            break;
        case 3:
        case 4: {
            ++counter;
            // counter is also advanced by FireBullet. Class 3 turns up while counter is below 50
            // and down after that; class 4 does the opposite. All three angles turn together, so
            // the spread keeps its shape.
            const bool rising = (counter < 50) == (gunClass == 3);
            const float turn = rising ? kDegree : -kDegree;
            storedAngle += turn;
            second += turn;
            third += turn;
            break;
        }
        case 6:
            // Starting from 0.03 at volley start, the speed stops growing after about 25 steps.
            if (storedSpeed < 0.08f)
                storedSpeed += 0.002f;
            break;
        case 7:
            storedAngle += kTenDegrees;
            break;
        case 10:
            ++counter;
            // Class 10 never resets counter after construction, so only its first 80 active steps
            // are slow.
            if (counter > 80)
                storedSpeed = 0.08f;
            break;
        case 11:
            if (PlayerShip* ship = world != nullptr ? world->Players().GetPlayer(3) : nullptr) {
                const Vec3 p = ship->GetWorldPosition();
                storedAngle = std::atan2(p.z, p.x);
            }
            // Keeps the last angle when player 3 is missing. counter grows every step and is never
            // reset, so the first bullet in FireBullet turns further with each step.
            ++counter;
            break;
        case 12:
            // The half-width climbs by 2 up to 30, then falls by 2 until it reaches -2, then
            // climbs again.
            if (swingDown == 0) {
                halfWidth += 2;
                if (halfWidth >= 30)
                    swingDown = 1;
            } else {
                halfWidth -= 2;
                if (halfWidth < 0)
                    swingDown = 0;
            }
            break;
        case 13:
        case 14:
            storedAngle += kDegree;
            break;
        default:
            break;
    }
}

// Only class 12 reads the angle parameter; the other classes aim with storedAngle and all take the
// given speed.
void MultiPartGun::FireBullet(const Vec3& position, float angle, float speed) {
    const float a = storedAngle;
    const float s = speed;
    switch (gunClass) {
        case 1:
            Bullet(position, a, s, 39);
            Bullet(position, a + second, s, 39);
            Bullet(position, a - second, s, 39);
            break;
        case 2:
            ++counter;
            for (int32_t k = 0; k < 12; ++k)
                Bullet(position, a + float(k * 30) * kDegree, s, 24);
            break;
        case 3:
        case 4:
            ++counter;
            // (counter & 12) == 8 holds for 8 to 11 of every 16 counter values. Classes 3 and 4
            // therefore skip 4 of each 16 calls, while class 5 never skips.
            if ((counter & 12) == 8)
                break;
            [[fallthrough]];
        case 5: {
            const int32_t cell = gunClass == 5 ? 54 : 16;
            Bullet(position, a, s, cell);
            Bullet(position, second, s, cell);
            Bullet(position, third, s, cell);
            break;
        }
        case 6:
            Bullet(position, a, s, 39);
            // Three bullets fly along one line at one, two and three times the speed.
            Bullet(position, a, s * 2.0f, 40);
            Bullet(position, a, s * 3.0f, 40);
            break;
        case 7:
            // k from 2 to 37 gives 36 directions ten degrees apart, a full ring. Each direction
            // gets a flat bullet and one that also rises in y.
            for (int32_t k = 2; k <= 37; ++k) {
                const float b = a + float(k) * kTenDegrees;
                Bullet(position, b, s, 10);
                Shoot(position, {std::cos(b) * s, s * 0.5235988f, std::sin(b) * s}, 11, 1.0f);
            }
            break;
        case 8:
        case 9: {
            // Each call makes two half-steps, each turning 2 degrees: class 8 one way, class 9 the
            // other. From counter 0, the first half-step sees odd values and the second even ones.
            // Bullets therefore come at counters 4, 6, 9 and 11 of each 16: four bullets per eight
            // calls, while the angle turns 4 degrees per call.
            const float turn = gunClass == 8 ? kTwoDegrees : -kTwoDegrees;
            ++counter;
            storedAngle += turn;
            if ((counter & 12) == 8)
                Bullet(position, storedAngle, s, 39);
            ++counter;
            storedAngle += turn;
            if ((counter & 12) == 4)
                Bullet(position, storedAngle, s, 39);
            break;
        }
        case 10:
            // The x and z of the second and third bullets come from different angles.
            for (int32_t k = 1; k <= 72; ++k) {
                // Ten-degree steps for k from 1 to 72 cover two full turns, from 20 up to 730
                // degrees past the aim. That is 216 bullets per call.
                const float d = kTenDegrees * float(k + 1);
                Bullet(position, a + d, s, 10);
                Shoot(position, {std::cos(a + d + 2.0f) * s, 0.0f, std::sin(a + d) * s}, 10, 1.0f);
                Shoot(position, {std::cos(a + d + 4.0f) * s, 0.0f, std::sin(a + d) * s}, 10, 1.0f);
            }
            break;
        case 11: {
            Bullet(position, a + float(counter) * 0.08726647f, s, 39);
            const float u = float(random.Next()) * 2.3283064e-10f;
            const float w = float(random.Next()) * 2.3283064e-10f;
            // Degree-sized values straight into sine and cosine: the spray's figure.
            Shoot(position, {std::cos(u * 90.0f - 45.0f) * s, 0.0f, std::sin(w * 90.0f - 45.0f) * s}, 40,
                  1.0f);
            break;
        }
        // Bullets go every 5 degrees from 270 - halfWidth up to, but not including, 270 +
        // halfWidth. With halfWidth 10 that is 260, 265, 270 and 275, four bullets; at 0 or -2
        // there are none.
        case 12:
            // The aim is radians read as degrees: the fan's figure.
            for (int32_t d = 270 - halfWidth; d < 270 + halfWidth; d += 5)
                Bullet(position, float(d) * kDegree + angle * kDegree, s, 13);
            break;
        case 13: {
            // e accumulates i degrees on each pass, so the ten bullets sit 10, 10, 47, 121, 232,
            // 380, 565, 787, 1046 and 1342 degrees past the aim.
            float e = kTenDegrees;
            for (int32_t i = 0; i <= 333; i += 37) {
                e += float(i) * kDegree;
                Bullet(position, a + e, s, 38);
            }
            break;
        }
        case 14: {
            float e = kTenDegrees;
            // e grows before each use, so the five bullets sit at 20, 30, 40, 50 and 60 degrees
            // past the aim.
            for (int32_t i = 0; i < 5; ++i) {
                e += kTenDegrees;
                const Vec3 from = position;
                Bullet(from, a + e, s, 38);
            }
            break;
        }
        default:
            break;
    }
}

// ---- registration ----------------------------------------------------------------------

namespace {

Object3D* BuildBoss6(Object3D* parent, NodeSpawnInfo& info) {
    // Uses the default durability of 7000.
    return new MultiPartEnemy(parent, info);
}

Object3D* BuildPassive(Object3D* parent, NodeSpawnInfo& info) {
    return new LayerEnemy(parent, info, 1.0f, 0.0f, String("NULL"));
}

}  // namespace

// Replace swaps whatever builder the registry holds for each of these node names. Layer 0 gets the
// boss and layers 1 to 5 the plain layer enemy.
void RegisterBoss6(StageNodeRegistry& registry) {
    using Kind = StageNodeRegistry::Kind;
    registry.Replace(Kind::kLayer, "ba_06medarion_gear:Layer0", BuildBoss6);
    for (int32_t n = 1; n <= 5; ++n)
        registry.Replace(Kind::kLayer, "ba_06medarion_gear:Layer" + std::to_string(n), BuildPassive);
}

}  // namespace mareldon
