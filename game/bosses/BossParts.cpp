/*
 * Shared parts for bosses: binding a model by name, a hidden holder that sorts broken-mesh layers
 * into numbered slots, weapon models that follow their parent's pivot and can turn toward the
 * nearest ship, and hittable sections driven by event timelines. A section owns its timelines and
 * a deque of runners, and AddSequence fills both. Each update, OnUpdatePre feeds every timeline
 * the frames passed since the last update, and each runner that fires calls RunAction, which
 * dispatches on the action's op. A section takes its broken mesh by reading its own slot index
 * from the holder link. HoldPose freezes a node's current transform so keyed animation stops
 * driving it.
 */
#include "game/bosses/BossParts.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/render/draw/Renderer.h"
#include "engine/render/scene/MeshObject.h"
#include "game/stage/Emitters.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"

namespace mareldon {

bool BindNamedModel(ClockNode& node, const String& modelName) {
    if (!node.renderer)
        return false;
    if (!node.renderer->HasModel(modelName)) {
        // A single set shared by every node for the life of the process, so a name missing from
        // several models is warned about once.
        static std::unordered_set<std::string> warned;
        // insert reports true only the first time a name is added.
        if (warned.insert(modelName.Text()).second)
            LOG_WARN("boss", "model \"%s\" is missing; the parts stand without it", modelName.Text());
        return false;
    }
    // FindModel is only asked for a name that HasModel has just confirmed.
    node.BindMotion(node.renderer->FindModel(modelName));
    return true;
}

WorldEventLog* BossLog(WorldServices* world) {
    return world != nullptr ? world->GetEventLog() : nullptr;
}

// ---------------------------------------------------------------------------------------

BrokenModelHolder::BrokenModelHolder(TaskObject* parentTask, const String& modelName, int32_t slotCount)
    : StaticModelPart(parentTask), slots(size_t(slotCount > 0 ? slotCount : 0), nullptr) {
    // For model "X" the prefix is "X:Layer", and layer "X:Layer3" is then taken for slot 3.
    prefix = modelName;
    prefix.Append(":Layer");
    // The holder exists only to build the layer meshes, so neither it nor its children draw.
    SetDrawSelf(false);
    SetDrawChildren(false);
    nodeDrawSelf = 0;
    nodeChildren = 0;
    // Bound here, not in the base: the layer hook below must be this class's.
    BindNamedModel(*this, modelName);
}

Object3D* BrokenModelHolder::CreateLayerObject(Object3D* parentNode, const RefPtr<ModelNodeData>& record,
                                               const String& name, const RefPtr<RenderBatch>& drawSet,
                                               const std::vector<ParamTrack>* params) {
    const int32_t length = prefix.Length();
    // The name must be strictly longer than the prefix, so at least one character follows it, and
    // its first `length` characters must match the prefix exactly.
    if (int32_t(name.Length()) <= length || std::string(name.Text(), size_t(length)) != prefix.Text())
        return nullptr;
    const char* digits = name.Text() + length;
    // Decimal without leading zeros.
    if (digits[0] == '0' && digits[1] != '\0')
        return nullptr;
    int32_t index = 0;
    for (const char* c = digits; *c != '\0'; ++c) {
        // Any non-digit rejects the whole name. Stopping once the index passes 1000 keeps the
        // multiply below from overflowing, and it still reads every number that could fit a slot.
        if (*c < '0' || *c > '9' || index > 1000)
            return nullptr;
        // Digits accumulate left to right: "12" gives 1, then 12.
        index = index * 10 + (*c - '0');
    }
    // An out-of-range number or an already filled slot gets null, so the first layer with a given
    // number keeps the slot.
    if (index >= SlotCount() || slots[size_t(index)] != nullptr)
        return nullptr;
    MeshObject* mesh = new MeshObject(parentNode, record, drawSet, params);
    slots[size_t(index)] = mesh;
    return mesh;
}

MeshObject* BrokenModelHolder::Slot(int32_t index) const {
    return index >= 0 && index < SlotCount() ? slots[size_t(index)] : nullptr;
}

// ---------------------------------------------------------------------------------------

BossWeaponModel::BossWeaponModel(TaskObject* parentTask, WorldServices* ownerScreen, const char* modelName,
                                 const Vec3& placeOffset, bool turning)
    : StaticModelPart(parentTask), offset(placeOffset) {
    screen = ownerScreen;
    BindNamedModel(*this, String(modelName));
    if (turning)
        tracker = new AngleTracker(10.0f, 2.0f, 6.0f);
    // The first placement repeats the one in OnUpdatePre, so the weapon has a valid position
    // before its first update.
    Vec3 pivot{0.0f, 0.0f, 0.0f};
    if (Object3D* node = ParentNode())
        pivot = node->GetPivot();
    SetPosition(Vec3{pivot.x + offset.x, pivot.y + offset.y, pivot.z + offset.z});
}

BossWeaponModel::~BossWeaponModel() {
    DeleteChildren();
    delete tracker;
}

void BossWeaponModel::AddPatterns(const BossPatternRow* rows, int32_t count) {
    // Rows past kMaxPatterns (5) are dropped. A second call appends after the patterns already
    // held, so 3 rows and then 4 rows keep 5 patterns.
    for (int32_t i = 0; i < count && patternCount < kMaxPatterns; ++i)
        patterns[patternCount++] = new BossPattern(this, screen, rows[i]);
}

// The position is applied again every step, so the weapon follows a pivot that moves.
void BossWeaponModel::OnUpdatePre() {
    Vec3 pivot{0.0f, 0.0f, 0.0f};
    if (Object3D* node = ParentNode())
        pivot = node->GetPivot();
    SetPosition(Vec3{pivot.x + offset.x, pivot.y + offset.y, pivot.z + offset.z});
    // Without a tracker or a first pattern, only the position is updated. Aiming uses pattern 0's
    // angle helper whatever pattern is firing.
    if (tracker == nullptr || patternCount == 0 || patterns[0] == nullptr)
        return;
    const Vec3 at = GetWorldPosition();
    const float target = patterns[0]->AngleFromNearestPlayer(at.x, at.y, at.z);
    // The angle is kept in degrees and eased by the tracker toward the target, then turned into
    // radians only when the rotation is set.
    angle = tracker->Update(target, angle);
    SetRotation(Vec3{0.0f, angle * kBossRadiansPerDegree, 0.0f});
}

// ---------------------------------------------------------------------------------------

void SectionActionRunner::Run(EventTimeline& timeline) {
    // The runner hands over its own copy of the action and the frame it was listed at.
    section->RunAction(action, frame, timeline);
}

BossSection::BossSection(TaskObject* parentTask, NodeSpawnInfo& info, AttachKind kind, int32_t slotIndex,
                         const HitSphereSpec* sphereTable, int32_t count)
    : EnemySubPart(parentTask, info, kDurability, kind),
      slot(slotIndex),
      spheres(sphereTable),
      sphereCount(count) {
    // A section starts out unhittable.
    hittable = 0;
}

BossSection::~BossSection() {
    // The weapons and timelines below go while this part is whole.
    DeleteChildren();
}

EventTimeline* BossSection::AddSequence(const SectionStep* steps, int32_t count) {
    // The timeline is parented to this section, and its pointer is kept so FeedSequences can
    // advance it.
    EventTimeline* timeline = new EventTimeline(this);
    timelines.push_back(timeline);
    AddSteps(*timeline, steps, count);
    return timeline;
}

void BossSection::AddSteps(EventTimeline& timeline, const SectionStep* steps, int32_t count) {
    // The runners live in a deque because emplace_back on a deque leaves earlier elements where
    // they are, so the runner addresses given to the timelines stay valid.
    AddSectionSchedule(timeline, this, steps, count, runners);
}

void BossSection::FeedSequences(int32_t frame) {
    // The frames are counted from lastFrame: with lastFrame 0 and frame 3, each timeline gets 3.
    // The first feeding counts from 0.
    const float fed = float(frame - lastFrame);
    for (EventTimeline* timeline : timelines)
        timeline->AddTime(fed);
    lastFrame = frame;
}

void BossSection::OnUpdatePre() {
    FeedSequences(GetStepCount());
    if (hittable == 0)
        return;
    const Vec3 at = GetWorldPosition();
    // Spheres are registered again on every update while the section is hittable. Their offsets
    // are added on the world axes and are not rotated with the part.
    for (int32_t i = 0; i < sphereCount; ++i) {
        const HitSphereSpec& s = spheres[i];
        RegisterHitSphere(Vec3{at.x + s.offset.x, at.y + s.offset.y, at.z + s.offset.z}, s.radius);
    }
}

void BossSection::SetHittable(bool on) {
    const uint8_t value = on ? 1 : 0;
    // Setting the same value again returns early, so the log records only real changes.
    if (hittable == value)
        return;
    hittable = value;
    if (WorldEventLog* log = BossLog(world))
        log->RecordFormat("BossHittable", "%s %d", name.Text(), int(value));
}

void BossSection::TakeBrokenMesh() {
    MeshObject* broken = holder != nullptr ? holder->Slot(slot) : nullptr;
    // An empty or missing slot, or a section with no holder, leaves the current mesh in place.
    if (broken == nullptr)
        return;
    TakeMeshOf(*broken);
}

void BossSection::RunAction(const SectionAction& action, int32_t frame, EventTimeline& timeline) {
    // The hook sees each action before its effect, whatever the op is.
    NoteAction(action, frame);
    switch (action.op) {
        case SectionOp::kEmit:
            Emit(action.emitter, action.offset);
            break;
        case SectionOp::kSeRandom:
            if (world != nullptr)
                world->Sound().PlayExplosionSeRandom();
            break;
        case SectionOp::kSe4:
            if (world != nullptr)
                world->Sound().PlayExplosionSe4();
            break;
        case SectionOp::kSe5:
            if (world != nullptr)
                world->Sound().PlayExplosionSe5();
            break;
        case SectionOp::kSwap:
            TakeBrokenMesh();
            break;
        case SectionOp::kBigBlast:
            if (world != nullptr) {
                // The effect is spawned at the section's world position with zero rotation and
                // unit scale.
                TaskObject* effect = world->Effects().SpawnEffect(GetWorldPosition(), Vec3{0.0f, 0.0f, 0.0f},
                                                                  "EXPLOSION_BS01", Vec3{1.0f, 1.0f, 1.0f});
                Object3D* node = effect != nullptr ? effect->AsObject3D() : nullptr;
                // A drop of 0 leaves the effect where it spawned. With a drop of 5, an effect at z
                // 10 moves to z 5.
                if (node != nullptr && action.drop != 0.0f) {
                    const Vec3 p = node->GetPosition();
                    node->SetPosition(Vec3{p.x, p.y, p.z - action.drop});
                }
            }
            break;
        case SectionOp::kKill:
            TimelineKillCallback(*this, timeline);
            break;
        case SectionOp::kDurability:
            // Unlike kKill, the timeline keeps running after this action.
            durability = 0.0f;
            break;
        case SectionOp::kStop:
            timeline.Stop();
            break;
        case SectionOp::kNotHittable:
            SetHittable(false);
            break;
        case SectionOp::kOwn:
            RunOwnAction(action.own, timeline);
            break;
    }
}

void BossSection::Emit(const EmitterSpec& spec, const Vec3& offset) {
    auto* emitter =
        new ExplosionEmitter(this, world, spec.radius, spec.spawnsPerVolley, spec.interval, spec.volleys,
                             spec.effect, spec.yaw, spec.yawSpread, spec.speed, spec.speedSpread);
    // The emitter stands where its constructor put it and is shifted only by a nonzero offset.
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        const Vec3 p = emitter->GetPosition();
        emitter->SetPosition(Vec3{p.x + offset.x, p.y + offset.y, p.z + offset.z});
    }
}

void HoldPose(Object3D& node) {
    // All four values are read before the tracks are cleared, so the pose they describe survives
    // the clearing and is written back through the setters.
    const Vec3 position = node.GetPosition();
    const Vec3 rotation = node.GetRotation();
    const Vec3 scale = node.GetScale();
    const Vec3 pivot = node.GetPivot();
    node.ClearTracks();
    // The rotation track is replaced by a new, empty one.
    node.rotationTrack.CopyFrom(RotationTrack());
    node.SetPosition(position);
    node.SetRotation(rotation);
    node.SetScale(scale);
    node.SetPivot(pivot);
}

}  // namespace mareldon
