/*
 * Runs a ship's reflect force as a cycle of charge, open field and recovery. The ship sets the
 * button every step. OnUpdatePre feeds both timelines the elapsed frames, then UpdatePhase
 * advances the cycle, restarting timelineA when a field opens and timelineB when it closes; their
 * events protect the ship, show the field effect and play the release and recovery effects. A
 * chargeLeft of 0 marks an open field; cooldownLeft is set when the field opens and runs down only
 * after it closes. The size curve drives the effect scale, the IsAlive sweep radius and the light.
 */
#include "game/stage/ReflectForce.h"

#include "engine/render/draw/LightList.h"
#include "engine/render/draw/Renderer.h"
#include "game/stage/EffectModel.h"
#include "game/stage/EnemyBulletRecord.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldHitLists.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldScoring.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"

namespace mareldon {

namespace {

constexpr float kStepPeriod = 1.0f / 60.0f;

struct CurveKey {
    float fraction;
    float value;
};

// Fractions of the active time: with 2.0 s, the 0.15 key puts 1.7 at 0.3 s and the last key puts
// 4.0 at 2.0 s.
constexpr CurveKey kSizeKeys[ReflectSizeCurve::kKeyCount] = {
    {0.0f, 0.2f},  {0.05f, 0.5f}, {0.1f, 1.0f},  {0.15f, 1.7f}, {0.35f, 1.5f}, {0.4f, 1.7f},  {0.45f, 1.7f},
    {0.5f, 1.7f},  {0.55f, 1.7f}, {0.6f, 1.7f},  {0.65f, 1.5f}, {0.7f, 1.7f},  {0.8f, 0.9f},  {0.81f, 0.4f},
    {0.82f, 0.9f}, {0.83f, 0.4f}, {0.84f, 0.9f}, {0.85f, 0.4f}, {0.86f, 0.9f}, {0.87f, 0.4f}, {0.88f, 0.9f},
    {0.89f, 0.4f}, {0.9f, 0.9f},  {0.91f, 0.4f}, {0.92f, 0.9f}, {0.93f, 0.4f}, {0.94f, 0.9f}, {0.95f, 0.4f},
    {0.96f, 0.9f}, {0.97f, 0.4f}, {1.0f, 4.0f},
};

const char* const kFieldModels[4] = {"refrect_force_00", "refrect_force_01", "refrect_force_02",
                                     "refrect_force_03"};

// Makes a one-off effect at the parent's origin with unit scale, logged when an event log exists.
EffectObject* StillEffect(TaskObject* parent, WorldServices* screen, const char* name, uint8_t looping) {
    if (screen != nullptr && screen->GetEventLog() != nullptr)
        screen->GetEventLog()->Record("AttachEffect", name);
    const Vec3 zero{0.0f, 0.0f, 0.0f};
    return new EffectObject(parent, screen, zero, zero, 0.0f, Vec3{1.0f, 1.0f, 1.0f}, looping, String(name));
}

}  // namespace

ReflectSizeCurve::ReflectSizeCurve(float activeTime) {
    for (const CurveKey& key : kSizeKeys)
        SetKey(key.fraction * activeTime, key.value, 0);
}

ReflectForce::ReflectForce(PlayerShip* parentShip, WorldServices* ownerScreen, int32_t mask, int32_t type)
    : StaticModelPart(parentShip), ship(parentShip), playerMask(mask), shipType(type) {
    screen = ownerScreen;
    timelineA = new ReflectTimeline(this);
    timelineA->AddEvent(0, this, &ReflectForce::OnActivate);
    // int(2.0 × 60 × 0.8) = 96 frames, so the release comes 1.6 s into the 2.0 s field; OnActivate
    // fires at frame 0.
    timelineA->AddEvent(int32_t(activeTime * 60.0f * 0.8f), this, &ReflectForce::OnRelease);
    timelineB = new ReflectTimeline(this);
    // 3.5 × 60 = 210 frames after the field closes.
    timelineB->AddEvent(int32_t(cooldownTime * 60.0f), this, &ReflectForce::OnRecovered);
}

float ReflectForce::CurrentSize() {
    // Evaluates at the elapsed active time: with 0.5 s of 2.0 left, at 1.5 s.
    return sizeCurve.Evaluate(activeTime - activeLeft);
}

void ReflectForce::OnUpdatePre() {
    // The own clock's frame, as every timeline owner reads it: a single-precision clock
    // summed in sixtieths repeats a frame now and then, and the schedule waits for it.
    const int32_t frame = GetStepCount();
    const float d = float(frame - lastFrame);
    timelineA->AddTime(d);
    timelineB->AddTime(d);
    lastFrame = frame;
    UpdatePhase();
    UpdateEffectScale();
    ReportGauge();
}

void ReflectForce::UpdatePhase() {
    if (IsFieldActive()) {
        activeLeft -= kStepPeriod;
        // Closing removes the effect, restarts the recovery timeline and restores chargeLeft,
        // which ends IsFieldActive; cooldownLeft, set at opening, now runs down.
        if (activeLeft <= 0.0f) {
            if (effect != nullptr)
                effect->Kill();
            effect = nullptr;
            timelineB->Restart();
            chargeLeft = chargeTime;
            activeLeft = activeTime;
        }
        return;
    }
    if (cooldownLeft == 0.0f) {
        // Letting go resets the charge and rearms the ready sound.
        if (buttonHeld != 1) {
            chargeLeft = chargeTime;
            readySoundPlayed = 0;
            return;
        }
        chargeLeft -= kStepPeriod;
        if (chargeLeft <= 0.0f) {
            // Opening: chargeLeft 0 makes IsFieldActive true, and timelineA's frame-0 event runs
            // OnActivate.
            timelineA->Restart();
            chargeLeft = 0.0f;
            cooldownLeft = cooldownTime;
        }
        // Plays once per hold, 0.25 s before the field opens (0.25 of the 0.45 s left).
        if (readySoundPlayed == 0 && chargeLeft <= 0.25f) {
            readySoundPlayed = 1;
            if (screen != nullptr)
                screen->Sound().PlaySe(kSeCharged);
        }
        return;
    }
    cooldownLeft -= kStepPeriod;
    if (cooldownLeft <= 0.0f)
        cooldownLeft = 0.0f;
}

void ReflectForce::UpdateEffectScale() {
    if (effect == nullptr)
        return;
    // Keeps the force's scale proportions at the curve's size.
    const Vec3 unit = Vec3Normalize(GetScale());
    const float s = CurrentSize();
    effect->SetScale(Vec3{unit.x * s, unit.y * s, unit.z * s});
}

void ReflectForce::ReportGauge() {
    ReflectGauge gauge;
    if (IsFieldActive()) {
        gauge.state = 2;
        gauge.value = 1.0f;
    } else if (cooldownLeft == 0.0f) {
        gauge.state = 1;
        // With 0.225 s of 0.45 left, charging reads 0.5; the states are 2 for open, 1 for charging
        // and 3 for recovering.
        gauge.value = 1.0f - chargeLeft / chargeTime;
    } else {
        gauge.state = 3;
        gauge.value = 1.0f - cooldownLeft / cooldownTime;
    }
    if (screen != nullptr)
        screen->Players().SetReflectGauge(uint32_t(playerMask), &gauge);
}

bool ReflectForce::IsAlive() {
    if (!IsFieldActive() || screen == nullptr)
        return true;
    const float r = CurrentSize();
    const Vec3 p = GetWorldPosition();
    while (EnemyBulletRecord* bullet = screen->HitLists().FindEnemyBulletHit(p, r)) {
        // A bullet of age 40 scores 60² = 3600; from age 99 on, a bullet scores 1.
        int32_t k = 100 - bullet->age;
        if (k < 1)
            k = 1;
        screen->Scoring().AddScore(uint32_t(playerMask), k * k);
        const Vec3 unit = Vec3Normalize(bullet->velocity);
        // Sent back along the opposite of its heading at speed 0.3, owned by the player, while the
        // original is stopped.
        const Vec3 v{-kReflectSpeed * unit.x, -kReflectSpeed * unit.y, -kReflectSpeed * unit.z};
        screen->Bullets().FireReflectedBullet(bullet->GetWorldPosition(), v, uint32_t(playerMask));
        bullet->velocity = Vec3{0.0f, 0.0f, 0.0f};
    }
    return true;
}

void ReflectForce::DrawSelf() {
    if (!IsFieldActive() || !renderer)
        return;
    const float g = 4.0f * CurrentSize();
    // At the 1.7 plateau, g is 6.8 and h is 1.8, giving 0.225, 0.12 and 0.9 as the last three
    // values.
    const float h = 12.0f - 1.5f * g;
    Vec3 w;
    LocalToWorld(w, Vec3{0.0f, 0.0f, 0.0f});
    const float values[7] = {w.x, w.y, w.z, g, h * 0.125f, h * 0.06666667f, h * 0.5f};
    renderer->Lights().Add(LightRecord("Sonic", 7, values));
}

void ReflectForce::OnActivate(EventTimeline&) {
    if (ship != nullptr)
        ship->SetProtection(kProtectionSteps, 1);
    const char* name = shipType >= 0 && shipType < 4 ? kFieldModels[shipType] : kFieldModels[0];
    effect = StillEffect(this, screen, name, 1);
    // Starts at zero scale; UpdateEffectScale grows it along the curve each step.
    effect->SetScale(Vec3{0.0f, 0.0f, 0.0f});
    if (screen != nullptr)
        screen->Sound().StartReflectLoopSe();
}

void ReflectForce::OnRelease(EventTimeline& timeline) {
    if (screen != nullptr)
        screen->Sound().StopReflectLoopSe();
    StillEffect(this, screen, "REFLECT_HATSUDOU", 0);
    // Stopped after its last event; UpdatePhase restarts it when the next field opens.
    timeline.Stop();
}

void ReflectForce::OnRecovered(EventTimeline& timeline) {
    StillEffect(this, screen, "REFLECT_KAIFUKU", 0);
    if (screen != nullptr)
        screen->Sound().PlaySe16();
    timeline.Stop();
}

}  // namespace mareldon
