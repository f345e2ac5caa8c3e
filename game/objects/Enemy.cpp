/*
 * Implements the shootable enemy base: construction from a stage node, the per-step life test,
 * hit-sphere registration, damage with kill payment, and draw filtering during a bomb. IsAlive
 * checks the activity window, joins the score group on first activation and counts linger frames
 * after death. Update clears the targetable mark, RegisterHitSphere sets it again, and the draw
 * paths read it. ApplyAttack weighs damage; at zero it pays a score based on screen distance to
 * the player, calls OnDestroyed and counts the kill. Attached enemies hand their window and mark
 * to the ActivityOwner above them.
 */
#include "game/objects/Enemy.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/draw/LightList.h"
#include "engine/render/draw/RenderBatch.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldHitLists.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldScoring.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

constexpr float kFlashColour[4] = {0.25f, 0.3f, 0.25f, 1.0f};

const LightRecord& FlashRecord() {
    // The record is built once on first use and shared by every enemy's hit flash.
    static const LightRecord record("EmissiveLight", 4, kFlashColour);
    return record;
}

}  // namespace

ActivityOwner* FindActivityOwner(TaskObject* parent) {
    // dynamic_cast answers null for a null parent or for one that is not an ActivityOwner.
    return dynamic_cast<ActivityOwner*>(parent);
}

Enemy::Enemy(TaskObject* parentTask, NodeSpawnInfo& info, float durability, AttachKind kind)
    : MeshObject(parentTask, info.node, info.mesh, info.materials),
      world(info.owner),
      durability(durability) {
    // With all weights at 1, damage is the plain sum of the attack values until a subclass changes
    // them.
    attackWeights.values.fill(1.0f);
    SetUpAttach(kind, info.attached, info.name);
}

Enemy::Enemy(TaskObject* parentTask, float durability)
    : MeshObject(parentTask, RefPtr<RenderBatch>()), durability(durability) {
    attackWeights.values.fill(1.0f);
}

Enemy::~Enemy() {
    // Leaves only a group that JoinGroup accepted, balancing the join made in IsAlive.
    if (joined != 0 && world != nullptr)
        world->Scoring().LeaveGroup(groupLetter);
}

void Enemy::SetUpAttach(AttachKind kind, uint8_t recordAttached, const String& nodeName) {
    // The frame-node flag is set even for a free or unattached enemy.
    if (kind == AttachKind::kUnderFrameNode)
        parentIsFrameNode = 1;
    if (kind == AttachKind::kFree || recordAttached == 0)
        return;
    // attached becomes 1 only with an owner in hand, so attachOwner is non-null exactly when
    // attached is set here.
    attachOwner = FindActivityOwner(static_cast<TaskObject*>(parent));
    if (attachOwner == nullptr) {
        // Following a node that has no window would read a class it is not.
        LOG_WARN("stage", "\"%s\" is attached to a node without an activity window; it keeps its own",
                 nodeName.Text());
        return;
    }
    attached = 1;
}

bool Enemy::IsInActiveWindow() {
    if (attachOwner != nullptr)
        return attachOwner->IsInActiveWindow();
    // Equal ends mean no keys, so the enemy is always active. With ends 10 and 20, t = 20 is
    // active and t = 20.01 is not.
    if (keySpanStart == keySpanEnd)
        return true;
    const float t = GetMotionTime();
    return keySpanStart <= t && t <= keySpanEnd;
}

bool Enemy::IsPastActiveWindow() {
    // A node without keys is active for the whole stage: it has no end to pass.
    if (attached || keySpanStart == keySpanEnd)
        return false;
    return GetMotionTime() > keySpanEnd;
}

bool Enemy::IsAlive() {
    if (IsPastActiveWindow())
        pastWindow = 1;
    const bool inWindow = IsInActiveWindow();
    // The first step in the window joins the group once. A refusal returns false, so the enemy is
    // swept before it is ever shown.
    if (inWindow && activated == 0) {
        activated = 1;
        if (world != nullptr) {
            joined = world->Scoring().JoinGroup(groupLetter, groupNumber) ? 1 : 0;
            // Another wave of the letter still lives: this one never shows.
            if (joined == 0) {
                if (WorldEventLog* log = world->GetEventLog())
                    log->RecordFormat("EnemyRefused", "%s %d %d", name.Text(), groupLetter, groupNumber);
                return false;
            }
        }
    }
    // An externally controlled enemy keeps whatever value active already holds.
    if (externallyControlled == 0)
        active = inWindow ? 1 : 0;
    const bool shown = inWindow && heldHidden == 0;
    nodeDrawSelf = (shown && visible != 0) ? 1 : 0;
    nodeChildren = shown ? 1 : 0;
    SetUpdateSelf(shown);
    SetDrawSelf(shown);
    if (durability > 0.0f)
        return true;
    // After death lingerFrames counts down. From 5 it answers true four more times (4, 3, 2, 1)
    // and false at 0.
    return --lingerFrames > 0;
}

void Enemy::Update() {
    // Attached objects keep no mark of their own. An unattached one is targetable only if a
    // positive-radius registration marks it again this step.
    if (!attached)
        targetableThisStep = 0;
    MeshObject::Update();
}

void Enemy::MarkTargetable() {
    if (attachOwner != nullptr)
        attachOwner->MarkTargetable();
    else
        targetableThisStep = 1;
}

bool Enemy::IsTargetableThisStep() {
    if (attachOwner != nullptr)
        return attachOwner->IsTargetableThisStep();
    return targetableThisStep != 0;
}

bool Enemy::RegisterHitSphere(const Vec3& centre, float radius) {
    if (hittable == 0)
        return false;
    const int32_t frame = GetStepCount();
    // Appearance counts once, after step 2, with a positive radius, and never for a sub part.
    if (appeared == 0 && radius > 0.0f && frame > 2) {
        appeared = 1;
        if (subPart == 0 && world != nullptr)
            world->Scoring().CountAppearedEnemy();
    }
    if (radius > 0.0f) {
        everRegistered = 1;
        MarkTargetable();
    }
    // registrationFrames counts distinct steps, not calls.
    if (frame != lastRegistrationFrame) {
        ++registrationFrames;
        lastRegistrationFrame = frame;
    }
    if (world == nullptr)
        return radius <= 0.0f;
    return world->HitLists().RegisterTarget(this, centre, radius);
}

void Enemy::ApplyAttack(uint32_t playerMask, const AttackVector& attack) {
    if (durability <= 0.0f)
        return;
    float damage = 0.0f;
    for (int i = 0; i < AttackVector::kSize; ++i)
        damage += attack.values[i] * attackWeights.values[i];
    durability -= damage;
    // The next DrawSelf shows the flash.
    hitFlashPending = 1;
    if (durability <= 0.0f)
        durability = 0.0f;
    // OnDamaged gets the full damage. For example, durability 3 hit for 5 ends at 0 and reports 5.
    OnDamaged(damage, playerMask);
    // Once durability is 0, the guard at the top stops further hits, so PayKill, OnDestroyed and
    // CountKill run once.
    if (durability != 0.0f)
        return;
    if (world != nullptr && world->GetEventLog() != nullptr)
        world->GetEventLog()->RecordFormat("EnemyKilled", "%s %u", name.Text(), playerMask);
    PayKill(playerMask);
    OnDestroyed();
    if (subPart == 0 && world != nullptr)
        world->Scoring().CountKill(playerMask);
}

int32_t Enemy::KillScore(float screenDistance, float* value) {
    const float d = screenDistance * kScoreDistanceScale;
    // d cubed is taken off the million. At 140 pixels, d is 40 and v is 936000. At 350 pixels, d
    // is 100 and v is 0, which scores 1.
    const float v = 1000000.0f - d * d * d;
    if (value != nullptr)
        *value = v;
    // Clamped before the conversion: a far or broken projection is still a number.
    float clamped = v;
    // The negated test also sends NaN and negative values to 1.
    if (!(clamped >= 1.0f))
        clamped = 1.0f;
    else if (clamped > float(kMaxKillScore))
        clamped = float(kMaxKillScore);
    int32_t score = int32_t(clamped);
    // Anything above 990000 is raised to the full million. At 35 pixels, v is 999000 and scores
    // 1000000.
    if (score > 990000)
        score = kMaxKillScore;
    else if (score < 1)
        score = 1;
    return score;
}

int32_t Enemy::KillSparks(float value) {
    if (!(value > 0.0f))
        return 0;
    // Truncated, so v 936000 gives 18 sparks and the full million gives 20.
    return int32_t(value * 0.00002f);
}

void Enemy::PayKill(uint32_t playerMask) {
    if (world == nullptr)
        return;
    PlayerShip* player = world->Players().GetPlayer(int32_t(playerMask));
    if (player == nullptr)
        return;
    const Vec3 playerScreen = world->ProjectToScreen(player->GetWorldPosition());
    const Vec3 position = GetWorldPosition();
    const Vec3 screenPoint = world->ProjectToScreen(position);
    // Distance is measured on screen, between the projected enemy and the projected player.
    const float dx = screenPoint.x - playerScreen.x;
    const float dy = screenPoint.y - playerScreen.y;
    float v = 0.0f;
    const int32_t score = KillScore(std::sqrt(dy * dy + dx * dx), &v);
    // The gravity sprite shows ten times the score that is added.
    world->Effects().CreateGravitySprite(position, screenPoint, score * 10, int32_t(playerMask));
    world->Scoring().AddScore(playerMask, score);
    const int32_t sparks = KillSparks(v);
    // The world's shared Random is drawn three times per spark, so kills advance its sequence.
    Random& random = world->GetRandom();
    for (int32_t i = 0; i < sparks; ++i) {
        const float angle = random.Range(0.0f, 6.2831855f);
        const float spread = random.Range(0.08f, 0.18f);
        // Size grows with v. At 936000, about 62.4 is added to the base of 1 to 2.
        const float size = random.Range(1.0f, 2.0f) + v * 0.00006666667f;
        world->Effects().SpawnSpark(position, Vec3{std::cos(angle) * spread, 0.0f, std::sin(angle) * spread},
                                    size);
    }
}

void Enemy::DrawSelf() {
    const RefPtr<RenderBatch>& batch = DrawSet();
    if (batch) {
        // The records are rebuilt on each draw, so the flash record lasts one draw only.
        batch->records.Clear();
        if (hitFlashPending != 0)
            batch->records.Add(FlashRecord());
    }
    hitFlashPending = 0;
    MeshObject::DrawSelf();
}

// This is reached only with world set, because both traversals test for null first.
bool Enemy::ShowDuringBomb(bool targetable) {
    if (targetable)
        return true;
    // A boss section stays in sight once its fight has begun.
    if (subPart == 0 || !world->Stage().GetStageEntry())
        return false;
    return GetMotionTime() >= world->Stage().GetStageEntry()->bossMusicTime;
}

void Enemy::DrawTraversal() {
    // When attached, with no world or outside a bomb, everything draws. During a bomb, an
    // unattached enemy draws only if it is targetable this step or ShowDuringBomb lets it.
    if (attached || world == nullptr || !world->Stage().IsBombActive() ||
        ShowDuringBomb(IsTargetableThisStep()))
        MeshObject::DrawTraversal();
}

void Enemy::SubmitTraversal(const RefPtr<RenderView>& view) {
    // Same filter as DrawTraversal. Only unattached enemies reach the test, and for them the own
    // flag equals IsTargetableThisStep.
    if (attached || world == nullptr || !world->Stage().IsBombActive() ||
        ShowDuringBomb(targetableThisStep != 0))
        MeshObject::SubmitTraversal(view);
}

EnemySubPart::EnemySubPart(TaskObject* parentTask, NodeSpawnInfo& info, float durability, AttachKind kind)
    : Enemy(parentTask, info, durability, kind) {
    // The base constructor counts nothing, so setting subPart afterwards still keeps the part out
    // of the appeared and kill tallies.
    subPart = 1;
}

}  // namespace mareldon
