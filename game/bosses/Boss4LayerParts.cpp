/*
 * Builds the stage-4 face parts' destruction timelines and carries out the part-specific actions
 * they call. Each part's constructor finds its owner a fixed number of levels up, registers in it
 * and appends steps to its initially empty destruction sequence. A step gives a frame, its actions
 * and the count of actions listed. Actions made with SectionOwn come back to RunOwnAction, and
 * NoteAction logs each action. Damage goes to the head for layer 25 and to the body for every
 * other layer.
 */
#include "game/bosses/Boss4LayerParts.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/draw/Renderer.h"
#include "game/bosses/Boss4Body.h"
#include "game/bosses/Boss4Head.h"
#include "game/stage/EffectModel.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

using Op = SectionOp;

constexpr const char* kSmall = "EXPLOSION_ita_SA01";
constexpr const char* kMedium = "EXPLOSION_ita_MA01";
constexpr const char* kLarge = "EXPLOSION_ita_LA01";

constexpr SectionAction Do(Op op) {
    return SectionDo(op);
}
// An emitter without a direction or speed of its own.
constexpr SectionAction Emitter(float radius, int32_t spawns, int32_t interval, int32_t volleys,
                                const char* effect, const Vec3& offset) {
    return SectionEmit({radius, spawns, interval, volleys, effect, 0.0f, 0.0f, 0.0f, 0.0f}, offset);
}
constexpr SectionAction Emitter(float radius, int32_t spawns, int32_t interval, int32_t volleys,
                                const char* effect, float yaw, float yawSpread, float speed,
                                float speedSpread, const Vec3& offset) {
    return SectionEmit({radius, spawns, interval, volleys, effect, yaw, yawSpread, speed, speedSpread},
                       offset);
}

const HitSphereSpec kWeakPointSpheres[] = {{{0.0f, 0.0f, 0.0f}, 2.5f}, {{0.0f, 0.0f, 3.5f}, 2.0f}};
const HitSphereSpec kPlateSpheres[] = {{{0.0f, 0.0f, 0.0f}, 1.0f}};
const HitSphereSpec kHeadWeakPointSpheres[] = {{{0.0f, 0.0f, 0.0f}, 1.5f},
                                               {{-2.5f, 0.0f, 2.0f}, 1.8f},
                                               {{2.5f, 0.0f, 2.0f}, 1.8f},
                                               {{0.0f, 0.0f, 1.5f}, 1.0f}};

// Each frame's actions are written in the order they run (see AddSectionSchedule).
const SectionStep kWeakPointDestruction[] = {
    {10, {Do(Op::kSeRandom), Do(Op::kSwap)}, 2},
    {60, {Do(Op::kSe4), Emitter(2.5f, 2, 1, 2, kLarge, {0.0f, 0.0f, -4.0f})}, 2},
    {70, {Do(Op::kKill)}, 1},
};

// Frame 0 starts small explosions with interval 2 for 90 volleys, 150 adds two medium bursts on
// either side, 180 swaps, 270 fires a directed medium spray, and Kill at 300 ends the jaw.
const SectionStep kJawDestruction[] = {
    {0, {Do(Op::kSeRandom), Emitter(4.0f, 1, 2, 90, kSmall, {0.0f, 0.0f, 4.0f})}, 2},
    {150,
     {Do(Op::kSeRandom), Emitter(3.0f, 2, 1, 2, kMedium, {-5.0f, 0.0f, 1.0f}),
      Emitter(3.0f, 2, 1, 2, kMedium, {5.0f, 0.0f, 1.0f})},
     3},
    {180, {Do(Op::kSeRandom), Do(Op::kSwap)}, 2},
    {270, {Do(Op::kSe4), Emitter(2.0f, 8, 1, 4, kMedium, 90.0f, 15.0f, 0.08f, 0.05f, {0.0f, 0.0f, 3.0f})}, 2},
    {300, {Do(Op::kKill)}, 1},
};

// The plates' blast direction and where it starts, layers 3 to 8.
struct PlateBlast {
    float angle;
    Vec3 offset;
};
// Indexed by layer - 3, so only layers 3 to 8 have an entry; e.g. layer 5 takes index 2, a blast
// at 320 starting from (-1.5, 0, 0.4).
const PlateBlast kPlateBlasts[6] = {
    {40.0f, {-1.5f, 0.0f, -0.5f}}, {350.0f, {-1.5f, 0.0f, 0.2f}}, {320.0f, {-1.5f, 0.0f, 0.4f}},
    {140.0f, {1.5f, 0.0f, -0.5f}}, {190.0f, {1.5f, 0.0f, 0.2f}},  {220.0f, {1.5f, 0.0f, 0.4f}},
};

}  // namespace

// ---- actions -------------------------------------------------------------------------------

void Boss4LayerPart::NoteAction(const SectionAction& action, int32_t frame) {
    WorldEventLog* log = BossLog(world);
    if (log == nullptr)
        return;
    // In Boss4OwnAction order and indexed by the action's own value; an op not listed in the
    // switch logs as "?".
    static const char* const kOwnNames[] = {"ring", "blast", "hide", "clear"};
    const char* name = "?";
    switch (action.op) {
        case Op::kEmit:
            name = "emit";
            break;
        case Op::kSeRandom:
            name = "se";
            break;
        case Op::kSe4:
            name = "se4";
            break;
        case Op::kSe5:
            name = "se5";
            break;
        case Op::kSwap:
            name = "swap";
            break;
        case Op::kKill:
            name = "kill";
            break;
        case Op::kStop:
            name = "stop";
            break;
        case Op::kOwn:
            name = kOwnNames[action.own];
            break;
        default:
            break;
    }
    // E.g. layer 25's ring burst at frame 400 logs "L25.ring 400".
    log->RecordFormat("BossEvent", "L%d.%s %d", int(layer), name, int(frame));
}

void Boss4LayerPart::RunOwnAction(int32_t own, EventTimeline& timeline) {
    switch (own) {
        case kBoss4RingBurst:
            RingBurst();
            break;
        case kBoss4BigBlasts:
            HeadEffect("EXPLOSION_BS01", Vec3{0.0f, 0.0f, 3.5f});
            HeadEffect("EXPLOSION_BS01", Vec3{0.0f, 0.0f, 3.5f});
            if (world != nullptr)
                world->Sound().PlayExplosionSe5();
            break;
        case kBoss4Hide:
            Hide();
            HeadEffect("EXPLOSION_S4BOSS", Vec3{0.0f, 0.0f, 3.5f});
            if (world != nullptr)
                world->Sound().PlayExplosionSe4();
            break;
        case kBoss4StageClear:
            // Durability drops to 0 before the stage clear; stopping the timeline means no step
            // after this frame runs.
            durability = 0.0f;
            if (world != nullptr)
                world->Stage().BeginStageClear();
            timeline.Stop();
            break;
        default:
            break;
    }
}

// ---- the part base -------------------------------------------------------------------------

Boss4LayerPart::Boss4LayerPart(TaskObject* parentTask, NodeSpawnInfo& info, AttachKind kind,
                               int32_t layerNumber, const HitSphereSpec* spheres, int32_t sphereCount)
    // Layers 1 and 2 share the broken model's child 1.
    : BossSection(parentTask, info, kind, layerNumber == 2 ? 1 : layerNumber, spheres, sphereCount),
      layer(layerNumber) {
    // Starts empty; each part's constructor appends its own steps.
    destruction = AddSequence(nullptr, 0);
}

void Boss4LayerPart::OnDamaged(float damage, uint32_t playerMask) {
    (void)playerMask;
    // Layer 25 is the head's weak point, so its damage goes to the head, which drops it while
    // guarded or timed out. Every other layer reports to the body by layer number. A part whose
    // owner was not found loses the damage.
    if (layer == 25) {
        if (head != nullptr)
            head->AddDamage(damage);
    } else if (body != nullptr) {
        body->AddPartDamage(layer, damage);
    }
}

void Boss4LayerPart::StartDestruction() {
    destruction->Start();
}

void Boss4LayerPart::RingBurst() {
    if (world == nullptr)
        return;
    // All twelve effects start 2 above the part in z and move in the x–z plane. Angle and speed
    // each grow by one drawn step per effect. E.g. angle 100 with step -10 and speed 0.05 with
    // step 0.01 puts the last effect at angle -10 and speed 0.16.
    Random& random = world->GetRandom();
    float angle = random.Range(0.0f, 360.0f);
    const float angleStep = random.Range(-12.0f, 12.0f);
    float speed = random.Range(0.03f, 0.15f);
    const float speedStep = random.Range(0.003f, 0.02f);
    const Vec3 at = GetWorldPosition();
    const Vec3 from{at.x, at.y, at.z + 2.0f};
    for (int32_t i = 0; i < 12; ++i) {
        const float a = angle * kBossRadiansPerDegree;
        world->Effects().SpawnEffect(from, Vec3{std::cos(a) * speed, 0.0f, std::sin(a) * speed}, kMedium,
                                     Vec3{1.0f, 1.0f, 1.0f});
        angle += angleStep;
        speed += speedStep;
    }
}

void Boss4LayerPart::Hide() {
    SetDrawSelf(false);
    // The sweep sets draw-self from the window each step; the mesh flag keeps the mesh
    // off while the part runs its destruction to the end.
    visible = 0;
}

void Boss4LayerPart::HeadEffect(const char* effect, const Vec3& at) {
    // An effect object binds the archive's first model for a missing name.
    if (!renderer || !renderer->HasModel(String(effect))) {
        static bool warned = false;
        if (!warned)
            LOG_WARN("boss", "effect model \"%s\" is missing; the head's blast is left out", effect);
        warned = true;
        return;
    }
    // The effect hangs under the head when the part has one and under the part's parent otherwise,
    // so at is local to that object.
    TaskObject* parentTask =
        head != nullptr ? static_cast<TaskObject*>(head) : static_cast<TaskObject*>(parent);
    new EffectObject(parentTask, world, at, Vec3{0.0f, 0.0f, 0.0f}, 0.0f, Vec3{1.0f, 1.0f, 1.0f}, 0,
                     String(effect));
}

// ---- the parts -----------------------------------------------------------------------------

Boss4LayerPart1::Boss4LayerPart1(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss4LayerPart(parentTask, info, AttachKind::kPlain, 1, nullptr, 0) {
    // The jaw's body is one level up, the weak point's two, and a plate's three, under its frame
    // node; holder is taken from the body only when it is found.
    body = FindAncestor<Boss4Body>(this, 1, info.name);
    if (body != nullptr) {
        holder = body->Holder();
        body->RegisterPart(1, this);
    }
    AddSteps(*destruction, kJawDestruction);
}

Boss4LayerPart2::Boss4LayerPart2(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss4LayerPart(parentTask, info, AttachKind::kPlain, 2, kWeakPointSpheres, 2) {
    body = FindAncestor<Boss4Body>(this, 2, info.name);
    if (body != nullptr) {
        holder = body->Holder();
        body->RegisterPart(2, this);
    }
    AddSteps(*destruction, kWeakPointDestruction);
}

Boss4Plate::Boss4Plate(TaskObject* parentTask, NodeSpawnInfo& info, int32_t layerNumber)
    : Boss4LayerPart(parentTask, info, AttachKind::kUnderFrameNode, layerNumber, kPlateSpheres, 1) {
    body = FindAncestor<Boss4Body>(this, 3, info.name);
    if (body != nullptr) {
        holder = body->Holder();
        body->RegisterPart(layer, this);
    }
    // The base constructor has already set layer, so layer - 3 picks this plate's blast.
    const PlateBlast& blast = kPlateBlasts[layer - 3];
    // Frame 0 starts two small emitters on the plate, 120 fires a directed burst along the plate's
    // blast angle and offset, and 130 stops, swaps and runs Se4.
    const SectionStep steps[] = {
        {0,
         {Do(Op::kSeRandom), Emitter(2.0f, 1, 2, 30, kSmall, {0.0f, 0.0f, 0.0f}),
          Emitter(1.5f, 1, 1, 16, kSmall, {0.0f, 0.0f, 0.0f})},
         3},
        {120,
         {Do(Op::kSeRandom), Emitter(1.0f, 4, 1, 8, kSmall, blast.angle, 15.0f, 0.12f, 0.06f, blast.offset)},
         2},
        {130, {Do(Op::kStop), Do(Op::kSwap), Do(Op::kSe4)}, 3},
    };
    AddSteps(*destruction, steps);
}

Boss4LayerPart25::Boss4LayerPart25(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss4LayerPart(parentTask, info, AttachKind::kPlain, 25, kHeadWeakPointSpheres, 4) {
    // The head is one level up; holder is the root's koware link, or null when the head has no
    // root.
    head = FindAncestor<Boss4LayerPart23>(this, 1, info.name);
    if (head != nullptr) {
        holder = head->Root() != nullptr ? head->Root()->koware.Get() : nullptr;
        head->RegisterWeakPoint(this);
    }
    // The three fixed steps emit at 270 yaw with growing speeds, all before the first ring burst,
    // which falls after 360.
    const SectionStep fixed[] = {
        {180,
         {Do(Op::kSeRandom),
          Emitter(2.5f, 5, 2, 8, kMedium, 270.0f, 40.0f, 0.11f, 0.04f, {0.0f, 0.0f, 2.5f})},
         2},
        {210,
         {Do(Op::kSeRandom),
          Emitter(2.0f, 6, 2, 16, kMedium, 270.0f, 15.0f, 0.15f, 0.07f, {0.0f, 0.0f, 3.5f})},
         2},
        {270,
         {Do(Op::kSeRandom),
          Emitter(1.0f, 3, 1, 180, kSmall, 270.0f, 10.0f, 0.15f, 0.1f, {0.0f, 0.0f, 2.5f})},
         2},
    };
    AddSteps(*destruction, fixed);
    // Drawn once, now, from the world's generator.
    int32_t t = 360;
    for (int32_t i = 0; i < kRingBursts; ++i) {
        const float step = world != nullptr ? world->GetRandom().Range(10.0f, 20.0f) : 10.0f;
        t += int32_t(step);
        ringFrames[i] = t;
        const SectionStep ring[] = {{t, {SectionOwn(kBoss4RingBurst)}, 1}};
        AddSteps(*destruction, ring);
    }
    // Kept so ClearFrame can report the frame at which the destruction clears the stage.
    clearFrame = t + 270;
    const SectionStep tail[] = {
        {t + 30, {SectionOwn(kBoss4BigBlasts)}, 1},
        {t + 180,
         {Do(Op::kSeRandom),
          Emitter(2.0f, 8, 2, 4, kMedium, 0.0f, 360.0f, 0.07f, 0.015f, {0.0f, 0.0f, 2.0f})},
         2},
        {t + 195, {SectionOwn(kBoss4Hide)}, 1},
        {clearFrame, {SectionOwn(kBoss4StageClear)}, 1},
    };
    AddSteps(*destruction, tail);
}

}  // namespace mareldon
