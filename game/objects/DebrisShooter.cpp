/*
 * Builds and runs a short-lived thrown object. The constructor seeds a Random and fills three key
 * tracks with a random offset path that widens over time. Each step, OnUpdatePre follows that path
 * in world space, emits a spark and, on a 32-step cycle, may fire one bullet toward player 3, away
 * from it or slowly toward it. IsAlive ends the object once its motion clock passes the last key
 * of the x track. DebrisFighterEnemy counts its active steps and, on one set step, constructs such
 * an object under its parent node.
 */
#include "game/objects/DebrisShooter.h"

#include <cmath>

#include "game/objects/DeathReactions.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

constexpr uint32_t kSpline = 0;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

}  // namespace

DebrisShooter::DebrisShooter(TaskObject* parentTask, WorldServices* world, const Vec3& position,
                             uint32_t seed)
    : StaticModelPart(parentTask), random(seed) {
    screen = world;
    SetPosition(position);
    // Every track starts at offset 0 at time 0, so the path begins at the given position.
    for (KeyTrack& track : path)
        track.SetKey(0.0f, 0.0f, kSpline);
    // Wider each quarter second, x before z, then one long throw forward.
    for (int32_t i = 1; i <= 10; ++i) {
        // Keys fall at 0.25 to 2.5 seconds. At i = 4, t = 1, so x lies in [-1, 1] and z in [-1.5,
        // 1.5]. A seed gives the same path only while this order of Range calls is kept.
        const float t = 0.25f * float(i);
        path[0].SetKey(t, random.Range(-t, t), kSpline);
        path[1].SetKey(t, 0.0f, kSpline);
        path[2].SetKey(t, random.Range(-1.5f * t, 1.5f * t), kSpline);
    }
    // The final key throws x up to ±16.5 and z only forward, from 0 to 16.5. Its time also decides
    // when IsAlive turns false.
    const float t = 2.75f;
    path[0].SetKey(t, random.Range(-6.0f * t, 6.0f * t), kSpline);
    path[1].SetKey(t, 0.0f, kSpline);
    path[2].SetKey(t, random.Range(0.0f, 6.0f * t), kSpline);
    // The path depends only on the seed, so logging the seed and start position records everything
    // the constructor draws from.
    if (world != nullptr) {
        if (WorldEventLog* log = world->GetEventLog())
            log->RecordFormat("DebrisShooter", "%u %g %g", seed, double(position.x), double(position.z));
    }
}

Vec3 DebrisShooter::PathAt(float time) {
    const float z = path[2].Evaluate(time);
    const float y = path[1].Evaluate(time);
    const float x = path[0].Evaluate(time);
    return {x, y, z};
}

void DebrisShooter::OnUpdatePre() {
    if (screen == nullptr)
        return;
    Vec3 at;
    // The path is an offset in local space. LocalToWorld turns it into the world point that sparks
    // and bullets come from.
    LocalToWorld(at, PathAt(GetMotionTime()));
    const float sparkAngle = random.Range(0.0f, kTwoPi);
    const float sparkSpeed = random.Range(0.08f, 0.12f);
    screen->Effects().SpawnSpark(
        at, {std::cos(sparkAngle) * sparkSpeed, 0.0f, std::sin(sparkAngle) * sparkSpeed}, 6.0f);
    PlayerShip* player = screen->Players().GetPlayer(3);
    if (player == nullptr)
        return;
    const Vec3 p = player->GetWorldPosition();
    const float toward = std::atan2(p.z - at.z, p.x - at.x);
    float angle = toward;
    float speed = kBulletSpeed;
    // Bits 3 and 4 of the step count pick a mode that lasts 8 steps. Step 20 gives 2 (slow aimed
    // shot), step 27 gives 3 (no bullet) and step 33 gives 0 (aimed at full speed). Modes 0 to 2
    // fire on every step.
    switch ((GetStepCount() >> 3) & 3) {
        case 0:
            break;
        case 1:
            angle = toward + kPi;
            break;
        case 2:
            speed = kBulletSpeed * 0.3f;
            break;
        default:
            return;
    }
    screen->Bullets().FireEnemyBullet(at, {std::cos(angle) * speed, 0.0f, std::sin(angle) * speed},
                                      kBulletSprite, 1.0f);
}

bool DebrisShooter::IsAlive() {
    const KeyTrack& first = path[0];
    // The object stays alive until the motion time passes the x track's final key, which is 2.75
    // as built.
    return first.keyCount == 0 || GetMotionTime() <= first.keys[first.keyCount - 1].time;
}

DebrisFighterEnemy::DebrisFighterEnemy(TaskObject* parentTask, NodeSpawnInfo& info, float durabilityValue,
                                       float hitRadius, const char* bonusName, const char* explosionName,
                                       int32_t linger)
    : EmitterFormEnemy(parentTask, info, durabilityValue, hitRadius, bonusName, explosionName, linger,
                       HitRule::kNoseAndBody, reactions::EmitterDrop) {}

void DebrisFighterEnemy::OnUpdatePre() {
    if (IsInActiveWindow()) {
        ++counter;
        Object3D* parentNode = ParentNode();
        const float time = GetMotionTime();
        // This test passes on one step only, so no throw follows if the clock is not past 30 by
        // then. The seed is the motion time truncated, so 31.7 gives 31.
        if (counter == kThrowStep && time > kThrowAfter && parentNode != nullptr)
            new DebrisShooter(parentNode, world, GetPosition(), uint32_t(int32_t(time)));
    }
    // The base update runs whether or not the enemy is in its window.
    LayerFormEnemy::OnUpdatePre();
}

}  // namespace mareldon
