#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/String.h"
#include "game/bosses/BossPattern.h"
#include "game/bosses/EventTimeline.h"
#include "game/objects/Enemy.h"
#include "game/stage/AngleTracker.h"
#include "game/stage/ShooterObject.h"
#include "game/stage/StaticModelPart.h"

namespace mareldon {

class WorldEventLog;
class WorldServices;

// The node `levels` parents up from `from` when it is a T, else null with a warning: a
// boss part finds its owner by how deep it lies in the model, and a model nested
// otherwise must leave the part without an owner, not with the wrong one.
template <typename T>
T* FindAncestor(TaskObject* from, int32_t levels, const String& who) {
    TaskObject* at = from;
    for (int32_t i = 0; i < levels && at != nullptr; ++i)
        at = static_cast<TaskObject*>(at->parent);
    T* found = dynamic_cast<T*>(at);
    if (found == nullptr)
        LOG_WARN("boss", "\"%s\" has no owner %d levels up; it acts alone", who.Text(), levels);
    return found;
}

// Binds a model by name, or nothing when the archive has no such model (the archive's
// first model would stand in otherwise). False when nothing bound, with a warning the
// first time for each name.
bool BindNamedModel(ClockNode& node, const String& modelName);

// The world's event log, or null.
WorldEventLog* BossLog(WorldServices* world);

// Holds the broken meshes of a boss: bound to "<boss>_koware", never drawn, it keeps the
// mesh object of layer "<boss>_koware:LayerN" in slot N for N below its slot count;
// other layers become plain nodes it ignores.
class BrokenModelHolder : public StaticModelPart {
  public:
    BrokenModelHolder(TaskObject* parent, const String& modelName, int32_t slotCount);

    Object3D* CreateLayerObject(Object3D* parent, const RefPtr<ModelNodeData>& record, const String& name,
                                const RefPtr<RenderBatch>& drawSet,
                                const std::vector<ParamTrack>* params) override;

    // Null for an empty slot or one beyond the count.
    MeshObject* Slot(int32_t index) const;
    int32_t SlotCount() const { return int32_t(slots.size()); }

  private:
    String prefix;
    std::vector<MeshObject*> slots;
};

// A weapon model of a section: bound to its model, standing at the parent's pivot plus
// an offset, owning its patterns, optionally turning its yaw toward the nearest ship.
class BossWeaponModel : public StaticModelPart {
  public:
    static constexpr int32_t kMaxPatterns = 5;

    BossWeaponModel(TaskObject* parent, WorldServices* screen, const char* modelName, const Vec3& offset,
                    bool turning);
    ~BossWeaponModel() override;

    void OnUpdatePre() override;
    virtual void SwitchPattern(int32_t k) { SwitchPatternIn(patterns, patternCount, k); }
    BossPattern* Pattern(int32_t i) const { return i >= 0 && i < patternCount ? patterns[i] : nullptr; }
    float GetAngle() const { return angle; }

  protected:
    // A pattern of each row, in order.
    void AddPatterns(const BossPatternRow* rows, int32_t count);

    Vec3 offset;
    BossPattern* patterns[kMaxPatterns] = {};
    int32_t patternCount = 0;
    AngleTracker* tracker = nullptr;
    float angle = 0.0f;
};

// The arguments of one explosion emitter of a section's action, as the emitter takes them.
struct EmitterSpec {
    float radius;
    int32_t spawnsPerVolley;
    int32_t interval;
    int32_t volleys;
    const char* effect;
    float yaw;
    float yawSpread;
    float speed;
    float speedSpread;
};

// What one action of a section's sequence does. Every boss's sections run these; what
// one boss alone does is its own action (kOwn), which its section class runs.
enum class SectionOp : uint8_t {
    kEmit,         // the action's emitter, moved by the action's offset
    kSeRandom,     // the random explosion sound
    kSe4,          // sound 4
    kSe5,          // sound 5
    kSwap,         // take the broken mesh of the section's slot
    kBigBlast,     // "EXPLOSION_BS01" at the world position, moved `drop` along -z
    kKill,         // durability 0, timeline stopped
    kDurability,   // durability 0 only
    kStop,         // timeline stopped
    kNotHittable,  // no longer hittable
    kOwn,          // the boss's own action number `own` (BossSection::RunOwnAction)
};

struct SectionAction {
    SectionOp op;
    EmitterSpec emitter;
    Vec3 offset;
    float drop;
    int32_t own;
};

constexpr SectionAction SectionDo(SectionOp op) {
    return SectionAction{op, {0.0f, 0, 0, 0, nullptr, 0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f, 0};
}
constexpr SectionAction SectionEmit(const EmitterSpec& emitter, const Vec3& offset = {0.0f, 0.0f, 0.0f}) {
    return SectionAction{SectionOp::kEmit, emitter, offset, 0.0f, 0};
}
constexpr SectionAction SectionBlast(float drop) {
    SectionAction action = SectionDo(SectionOp::kBigBlast);
    action.drop = drop;
    return action;
}
constexpr SectionAction SectionOwn(int32_t own) {
    SectionAction action = SectionDo(SectionOp::kOwn);
    action.own = own;
    return action;
}

// The actions of one frame of a sequence, in the order they run (see AddSectionSchedule).
struct SectionStep {
    int32_t frame;
    SectionAction actions[4];
    int32_t count;
};

// Every boss schedule reaches its timeline through AddSchedule or AddSectionSchedule, by
// one rule: a frame's entries run in the order the table lists them, and frames in frame
// order, wherever in the table they stand. A timeline fires a frame's actions last added
// first, so a table is added from its end. Tables added to the same timeline share no
// frame.

// A table of entries, each with a frame, one runner each: Runner(owner, entry).
template <typename Runner, typename Owner, typename Entry>
void AddSchedule(EventTimeline& timeline, Owner* owner, const Entry* table, int32_t count,
                 std::deque<Runner>& runners) {
    for (int32_t i = count - 1; i >= 0; --i) {
        runners.emplace_back(owner, table[i]);
        timeline.AddEvent(table[i].frame, &runners.back(), &Runner::Run);
    }
}

// A sequence written as steps, each a frame and its actions, one runner for each action:
// Runner(owner, frame, action).
template <typename Runner, typename Owner, typename Step>
void AddSectionSchedule(EventTimeline& timeline, Owner* owner, const Step* steps, int32_t count,
                        std::deque<Runner>& runners) {
    for (int32_t i = count - 1; i >= 0; --i) {
        for (int32_t j = steps[i].count - 1; j >= 0; --j) {
            runners.emplace_back(owner, steps[i].frame, steps[i].actions[j]);
            timeline.AddEvent(steps[i].frame, &runners.back(), &Runner::Run);
        }
    }
}

class BossSection;

// Runs one action of a section sequence; made, with its own copy of the action, when the
// section is built.
class SectionActionRunner {
  public:
    SectionActionRunner(BossSection* section, int32_t frame, const SectionAction& action)
        : section(section), frame(frame), action(action) {}
    void Run(EventTimeline& timeline);

  private:
    BossSection* section;
    int32_t frame;
    SectionAction action;
};

// A hit sphere of a section: offset from its world position, radius.
struct HitSphereSpec {
    Vec3 offset;
    float radius;
};

// A hittable section of a boss on a mesh layer: not hittable until the body says so,
// its sequences fed each step from its own frame number, its spheres entered while
// hittable, its broken mesh taken from the body's holder.
class BossSection : public EnemySubPart {
  public:
    static constexpr float kDurability = 500000.0f;

    BossSection(TaskObject* parent, NodeSpawnInfo& info, AttachKind kind, int32_t slot,
                const HitSphereSpec* spheres, int32_t sphereCount);
    ~BossSection() override;

    void OnUpdatePre() override;
    void SetHittable(bool on);
    // Takes the holder's mesh of the section's slot; an empty slot keeps the mesh.
    void TakeBrokenMesh();
    // One action of a sequence, listed at `frame`.
    void RunAction(const SectionAction& action, int32_t frame, EventTimeline& timeline);
    void Emit(const EmitterSpec& spec, const Vec3& offset);

    Link<BrokenModelHolder> holder;
    int32_t slot;

  protected:
    // A sequence timeline from a table, stopped until started.
    EventTimeline* AddSequence(const SectionStep* steps, int32_t count);
    template <size_t N>
    EventTimeline* AddSequence(const SectionStep (&steps)[N]) {
        return AddSequence(steps, int32_t(N));
    }
    // More steps of a sequence, at frames it does not have yet.
    void AddSteps(EventTimeline& timeline, const SectionStep* steps, int32_t count);
    template <size_t N>
    void AddSteps(EventTimeline& timeline, const SectionStep (&steps)[N]) {
        AddSteps(timeline, steps, int32_t(N));
    }
    // Each sequence gets the frames passed since the last feeding.
    void FeedSequences(int32_t frame);
    // The boss's own actions, by number.
    virtual void RunOwnAction(int32_t own, EventTimeline& timeline) {
        (void)own;
        (void)timeline;
    }
    // Told of each action just before it runs.
    virtual void NoteAction(const SectionAction& action, int32_t frame) {
        (void)action;
        (void)frame;
    }

  private:
    std::vector<EventTimeline*> timelines;
    std::deque<SectionActionRunner> runners;
    const HitSphereSpec* spheres;
    int32_t sphereCount;
    int32_t lastFrame = 0;
};

// One entry of a body's schedule (see AddSchedule): a frame and a member action, logged by
// name when it fires.
template <typename Body>
struct BodyEvent {
    int32_t frame;
    void (Body::*action)(EventTimeline&);
    const char* label;
};

// Fires a body action and logs it.
template <typename Body>
class BodyEventRunner {
  public:
    BodyEventRunner(Body* body, const BodyEvent<Body>& event) : body(body), event(&event) {}
    void Run(EventTimeline& timeline) {
        body->LogEvent(event->label, event->frame);
        (body->*(event->action))(timeline);
    }

  private:
    Body* body;
    const BodyEvent<Body>* event;
};

// Drops a node's key tracks and holds its current pose through the setters, so the
// animation pass no longer puts a keyed pose back.
void HoldPose(Object3D& node);

// Degrees to radians as the boss code has always converted.
inline constexpr float kBossRadiansPerDegree = 0.017453294f;

}  // namespace mareldon
