/*
 * Runs a player shot from spawn to hit or exit. OnUpdatePre moves it each step, and IsAlive
 * doubles as the hit test, applying attack, score, sound and spark on a hit. The constructor and
 * destructor keep the owner's per-slot count and the screen's live-bullet count in step, so the
 * gun limits see every shot still in flight.
 */
#include "game/stage/PlayerBullet.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/draw/Renderer.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldHitLists.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldScoring.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/system/SoundIds.h"

namespace mareldon {

namespace {

constexpr float kTwoPi = 6.2831855f;

}  // namespace

PlayerBullet::PlayerBullet(TaskObject* parentTask, const Vec3& position, const Vec3& startVelocity,
                           WorldServices* ownerScreen, int32_t mask, int32_t slot, int32_t level,
                           const AttackVector& attackVector)
    : StaticModelPart(parentTask),
      velocity(startVelocity),
      ownerMask(mask),
      gunSlot(slot),
      shotLevel(level),
      attack(attackVector) {
    screen = ownerScreen;
    SetPosition(position);
    // Yaw comes from the velocity's x and z, so the model faces along its flight.
    SetRotation(Vec3{0.0f, std::atan2(velocity.x, velocity.z), 0.0f});
    if (screen == nullptr)
        return;
    // The destructor tests the same range, so each count taken here is given back.
    if (gunSlot >= 0 && gunSlot < kUncountedSlot)
        ++screen->Players().GetPlayerSlot(ownerMask)[gunSlot];
    screen->Players().AddLivePlayerBullet(1);
}

PlayerBullet::~PlayerBullet() {
    if (screen == nullptr)
        return;
    if (gunSlot >= 0 && gunSlot < kUncountedSlot)
        --screen->Players().GetPlayerSlot(ownerMask)[gunSlot];
    screen->Players().AddLivePlayerBullet(-1);
}

void PlayerBullet::Move() {
    const Vec3& at = GetPosition();
    SetPosition(Vec3{at.x + velocity.x, at.y + velocity.y, at.z + velocity.z});
}

bool PlayerBullet::HitTarget() {
    const Vec3 at = GetWorldPosition();
    AttackTarget* target = screen->HitLists().FindEnemyTarget(at);
    if (target == nullptr)
        return false;
    target->ApplyAttack(uint32_t(ownerMask), attack);
    screen->Sound().PlaySe(kSeBulletHit);
    // The score is k^4 with k = 10 − step count, at least 1. A step-0 hit gives 10000, step 7
    // gives 81, and step 9 onward gives 1; steps 0–4 (k > 5) also play the early-hit sound.
    int32_t k = 10 - GetStepCount();
    if (k < 1)
        k = 1;
    screen->Scoring().AddScore(uint32_t(ownerMask), k * k * k * k);
    if (k > 5)
        screen->Sound().PlaySe(kSeEarlyBulletHit);
    if (noSpark == 0) {
        Random& random = screen->GetRandom();
        const float a = random.Range(0.0f, kTwoPi);
        const float r = random.Range(0.08f, 0.18f);
        // Spark size grows with the score: a step-0 hit adds 10 to the random 1–4.
        const float v = random.Range(1.0f, 4.0f) + float(k * k * k * k) * 0.001f;
        screen->Effects().SpawnSpark(at, Vec3{r * std::cos(a), 0.0f, r * std::sin(a)}, v);
    }
    return true;
}

bool PlayerBullet::IsAlive() {
    // HitTarget uses screen without a check, so this test must come first.
    if (screen == nullptr)
        return false;
    if (!HitTarget())
        return screen->IsOnScreen(GetWorldPosition(), 0.0f);
    OnHit();
    return false;
}

void PlayerBullet::Submit(const RefPtr<RenderView>& view) {
    if (screen == nullptr || !screen->Effects().IsShotSpriteView(view.Get()))
        return;
    const int32_t cell = SpriteCell();
    if (cell >= 0)
        screen->Effects().DrawPlayerBulletSprite(GetWorldPosition(), GetWorldForward(), cell);
}

void PlayerBullet::SetModel(const String& name) {
    if (renderer)
        BindMotion(renderer->FindModel(name));
    SetPriority(NamePriority(name.Text()));
}

int32_t PlayerBullet::NamePriority(const char* name) {
    int32_t h = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        // Each sign-extended byte is XORed with (h >> 21) OR (h << 11). For "AB", h is 65 after
        // the first byte, then 66 ^ (65 << 11) = 133186; an empty name gives 0.
        const int32_t b = static_cast<signed char>(*p);
        h = b ^ ((h >> 21) | int32_t(uint32_t(h) << 11));
    }
    return h;
}

}  // namespace mareldon
