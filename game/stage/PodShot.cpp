/*
 * Runs the fourth ship type's pod shot and the blast it leaves. Ship3PodBullet moves itself along
 * its direction, scaled by a shrinking speed factor, and counts its life down. In IsAlive it
 * strikes an enemy target or, once its life runs out, calls OnHit, which places a Ship3PodBlast
 * under the player shot parent in stage camera space. The blast grows to its level's size, drifts,
 * and stays until its life count reaches zero.
 */
#include "game/stage/PodShot.h"

#include "game/stage/StaticModelRoot.h"
#include "game/stage/WorldHitLists.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldScoring.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

// The base gets zero velocity because this shot moves itself in OnUpdatePre.
Ship3PodBullet::Ship3PodBullet(TaskObject* parentTask, const Vec3& position, const Vec3& flight, float factor,
                               WorldServices* ownerScreen, int32_t mask, int32_t slot, int32_t level,
                               const AttackVector& attackVector)
    : PlayerBullet(parentTask, position, Vec3{0.0f, 0.0f, 0.0f}, ownerScreen, mask, slot, level,
                   attackVector),
      direction(flight),
      speedFactor(factor) {}

void Ship3PodBullet::OnUpdatePre() {
    // A factor of 0.1 falls to the 0.05 floor after 10 steps and stays there.
    speedFactor -= kSlowing;
    if (speedFactor < kMinSpeedFactor)
        speedFactor = kMinSpeedFactor;
    --life;
    const Vec3& at = GetPosition();
    SetPosition(Vec3{at.x + direction.x * speedFactor, at.y + direction.y * speedFactor,
                     at.z + direction.z * speedFactor});
}

bool Ship3PodBullet::IsAlive() {
    if (screen == nullptr)
        return false;
    const Vec3 at = GetWorldPosition();
    if (AttackTarget* target = screen->HitLists().FindEnemyTarget(at)) {
        target->ApplyAttack(uint32_t(GetOwnerMask()), GetAttack());
        // A hit on step 30 gives k = 70 and 4900 points; from step 99 on, a hit gives 1.
        int32_t k = 100 - GetStepCount();
        if (k < 1)
            k = 1;
        screen->Scoring().AddScore(uint32_t(GetOwnerMask()), k * k);
        OnHit();
        return false;
    }
    // Life starts at 60 and goes negative on the 61st decrement; until then, a shot that leaves
    // the screen just ends.
    if (life >= 0)
        return screen->IsOnScreen(at, 0.0f);
    OnHit();
    return false;
}

void Ship3PodBullet::OnHit() {
    StaticModelRoot* shots = screen != nullptr ? screen->Players().GetPlayerShotParent() : nullptr;
    if (shots == nullptr)
        return;
    const Vec3 at = screen->Players().ToStageCameraSpace(GetWorldPosition());
    // The blast keeps creeping the shot's way at 0.0125 of its direction per step.
    const Vec3 drift{direction.x * kBlastDrift, direction.y * kBlastDrift, direction.z * kBlastDrift};
    new Ship3PodBlast(shots, at, drift, screen, GetOwnerMask(), GetGunSlot(), GetShotLevel(), GetAttack());
}

int32_t Ship3PodBullet::SpriteCell() {
    const int32_t level = GetShotLevel();
    if (level < 0 || level > 3)
        return -1;
    // Sixteen cells, 40 to 55, cycled by step count; a level outside 0 to 3 gets -1.
    return 40 + (GetStepCount() & 15);
}

Ship3PodBlast::Ship3PodBlast(TaskObject* parentTask, const Vec3& position, const Vec3& drift,
                             WorldServices* ownerScreen, int32_t mask, int32_t slot, int32_t level,
                             const AttackVector& attackVector)
    : PlayerBullet(parentTask, position, drift, ownerScreen, mask, slot, level, attackVector),
      maxSize(MaxSizeOf(level)) {
    noSpark = 1;
    SetModel("STE_pl03_k_chakudan");
    // Starts at a tenth of its largest size, for example 0.06 for level 2, until OnUpdatePre
    // rescales it.
    ScaleTo(maxSize * 0.1f);
}

float Ship3PodBlast::MaxSizeOf(int32_t shotLevel) {
    static constexpr float kSizes[4] = {0.4f, 0.5f, 0.6f, 0.7f};
    // Levels come from the guns (0 to 3); anything else takes the smallest.
    return shotLevel >= 0 && shotLevel < 4 ? kSizes[shotLevel] : kSizes[0];
}

void Ship3PodBlast::ScaleTo(float size) {
    // Keeps the scale's proportions and sets only its length.
    const Vec3 unit = Vec3Normalize(GetScale());
    SetScale(Vec3{unit.x * size, unit.y * size, unit.z * size});
}

void Ship3PodBlast::OnUpdatePre() {
    if (--life < 0)
        life = 0;
    // Growing 0.1 a step, a level 0 blast reaches its 0.4 cap on the fourth step.
    if (life < 1) {
        sizeFactor -= kShrink;
        // The floor keeps the scale non-zero, so the proportions that ScaleTo recovers by
        // normalizing survive.
        if (sizeFactor < kMinSize)
            sizeFactor = kMinSize;
    } else {
        sizeFactor += kGrow;
        if (sizeFactor > maxSize)
            sizeFactor = maxSize;
    }
    Move();
    ScaleTo(sizeFactor);
}

bool Ship3PodBlast::IsAlive() {
    // The base pass runs for its strikes; whether the blast stays depends only on its life.
    PlayerBullet::IsAlive();
    return life != 0;
}

}  // namespace mareldon
