/*
 * Builds the stage-2 boss's sections. Each section takes its hit spheres and its destruction
 * timelines from its layer number, finds the body a fixed number of levels up, registers there,
 * and passes every hit on to it. The body later starts the timelines through StartDestruction or
 * StartTimeline. Once StartTurning is called, OnUpdatePre eases the part toward 180 degrees before
 * the base section update runs. In every schedule step the last field equals the number of actions
 * in its list, so adding or removing an action means changing that count too.
 */
#include "game/bosses/Boss2LayerParts.h"

#include "game/bosses/Boss2Body.h"

namespace mareldon {

namespace {

constexpr const char* kSmall = "EXPLOSION_ita_SA01";
constexpr const char* kMedium = "EXPLOSION_ita_MA01";

using Op = SectionOp;

// Packs the emission parameters into a SectionEmit whose offset moves only along z; the default
// atZ of 0 leaves the effect unshifted.
constexpr SectionAction Emit(float radius, int32_t spawns, int32_t interval, int32_t volleys,
                             const char* effect, float direction, float spread, float speed, float speedRange,
                             float atZ = 0.0f) {
    return SectionEmit({radius, spawns, interval, volleys, effect, direction, spread, speed, speedRange},
                       {0.0f, 0.0f, atZ});
}
constexpr SectionAction Do(Op op) {
    return SectionDo(op);
}

// Shared by the first step of kBreak and of kBurn. It matches kLayer1's first emission except that
// kLayer1 shifts that emission by -2 in z.
constexpr SectionAction kBlast = Emit(1.0f, 4, 2, 10, kMedium, 90.0f, 16.0f, 0.1f, 0.05f);
constexpr SectionAction kBigBlast = SectionBlast(2.5f);

// Each frame's actions are written in the order they run (see AddSectionSchedule).
const SectionStep kLayer1[] = {
    {0, {Do(Op::kSeRandom), Emit(1.0f, 4, 2, 10, kMedium, 90.0f, 16.0f, 0.1f, 0.05f, -2.0f)}, 2},
    {30, {Do(Op::kSe4), Emit(0.5f, 1, 2, 360, kSmall, 90.0f, 1.0f, 0.15f, 0.04f, -2.0f), Do(Op::kSwap)}, 3},
    {180, {Do(Op::kSe5), kBigBlast}, 2},
    {360, {Do(Op::kKill)}, 1},
};
// At frame 30, kDurability runs before the sound and the emission, and this emission points at 270
// where kLayer1's point at 90.
const SectionStep kLayer3[] = {
    {0, {Do(Op::kSeRandom), Emit(1.5f, 2, 4, 30, kSmall, 0.0f, 0.0f, 0.0f, 0.0f)}, 2},
    {30, {Do(Op::kDurability), Do(Op::kSe4), Emit(1.0f, 4, 2, 10, kMedium, 270.0f, 16.0f, 0.1f, 0.05f)}, 3},
};
const SectionStep kLayer2[] = {
    {0, {Do(Op::kSeRandom)}, 1},
    {30, {Do(Op::kSe4), Do(Op::kSwap)}, 2},
};
// Layers 4 and 7.
const SectionStep kSwapOnly[] = {
    {30, {Do(Op::kSe4), Do(Op::kSwap)}, 2},
};
// Used by layers 11 to 14 as their `break` line. The pod stops being hittable at frame 0 and stops
// at frame 30. kBurn differs only by the long small emission before the swap, which is why its
// second count is 4.
const SectionStep kBreak[] = {
    {0, {Do(Op::kSeRandom), kBlast, Do(Op::kNotHittable)}, 3},
    {30, {Do(Op::kStop), Do(Op::kSe4), Do(Op::kSwap)}, 3},
};
const SectionStep kBurn[] = {
    {0, {Do(Op::kSeRandom), kBlast, Do(Op::kNotHittable)}, 3},
    {30,
     {Do(Op::kStop), Do(Op::kSe4), Emit(0.5f, 1, 2, 360, kSmall, 90.0f, 1.0f, 0.1f, 0.03f), Do(Op::kSwap)},
     4},
};

// Each entry is a centre offset and a radius. SphereCountOf must agree with the length of each
// table.
const HitSphereSpec kLayer2Spheres[] = {{{0.0f, 0.0f, 0.0f}, 1.5f}};
const HitSphereSpec kLayer3Spheres[] = {{{0.0f, 0.0f, 1.0f}, 1.5f}};
const HitSphereSpec kLayer4Spheres[] = {
    {{0.0f, 0.0f, 0.8f}, 1.0f}, {{1.6f, 0.0f, 0.2f}, 1.0f}, {{-1.6f, 0.0f, 0.2f}, 1.0f}};
const HitSphereSpec kPodSpheres[] = {{{0.0f, 0.0f, -0.5f}, 1.3f}};

// Layers 1 and 7 and any unlisted layer get null here, which SphereCountOf turns into zero
// spheres.
const HitSphereSpec* SpheresOf(int32_t layer) {
    switch (layer) {
        case 2:
            return kLayer2Spheres;
        case 3:
            return kLayer3Spheres;
        case 4:
            return kLayer4Spheres;
        case 11:
        case 12:
        case 13:
        case 14:
            return kPodSpheres;
        default:
            return nullptr;
    }
}

// Layer 4 is special-cased because its table holds three spheres; any other table is taken to hold
// one, so a new table of another size needs its own case here.
int32_t SphereCountOf(int32_t layer) {
    if (layer == 4)
        return 3;
    return SpheresOf(layer) != nullptr ? 1 : 0;
}

}  // namespace

// Gives how many levels FindAncestor climbs to reach the body; layer 3, for example, is searched
// three levels up.
int32_t Boss2SectionDepth(int32_t layer) {
    switch (layer) {
        case 1:
            return 1;
        case 2:
        case 4:
            return 2;
        case 3:
        case 7:
            return 3;
        case 11:
        case 12:
        case 13:
        case 14:
            return 4;
        default:
            return 0;
    }
}

Boss2LayerPart::Boss2LayerPart(TaskObject* parentTask, NodeSpawnInfo& info, int32_t layerNumber)
    : BossSection(parentTask, info, AttachKind::kPlain, layerNumber, SpheresOf(layerNumber),
                  SphereCountOf(layerNumber)),
      layer(layerNumber) {
    // When no body is found, `holder` stays unset and damage is dropped, but the timelines below
    // are still built.
    body = FindAncestor<Boss2Body>(this, Boss2SectionDepth(layer), info.name);
    if (body != nullptr) {
        holder = body->Holder();
        body->RegisterPart(layer, this);
    }
    // The default case covers layers 11 to 14 and any other layer. For these `destruction` stays
    // null, so StartDestruction only starts nothing.
    switch (layer) {
        case 1:
            destruction = AddSequence(kLayer1);
            break;
        case 2:
            destruction = AddSequence(kLayer2);
            break;
        case 3:
            destruction = AddSequence(kLayer3);
            break;
        case 4:
        case 7:
            destruction = AddSequence(kSwapOnly);
            break;
        default:
            breakLine = AddSequence(kBreak);
            burnLine = AddSequence(kBurn);
            break;
    }
    // The right gear starts a hair short of a full turn.
    if (layer == 4)
        angle = 359.99f;
}

void Boss2LayerPart::OnUpdatePre() {
    if (turning != 0) {
        // The tracker steps the angle toward 180 degrees from its current value; the result is
        // kept in degrees and converted to radians only for the z rotation.
        angle = tracker.Update(180.0f, angle);
        SetRotation(Vec3{0.0f, 0.0f, angle * kBossRadiansPerDegree});
    }
    // The sequences and the hit spheres.
    BossSection::OnUpdatePre();
}

// The player mask is ignored, so every hit counts the same toward the body's totals.
void Boss2LayerPart::OnDamaged(float damage, uint32_t playerMask) {
    (void)playerMask;
    if (body != nullptr)
        body->AddDamage(layer, damage);
}

void Boss2LayerPart::StartTimeline(int32_t k) {
    // Any k other than 0 or 1, or a layer without that timeline, does nothing.
    EventTimeline* timeline = k == 0 ? breakLine : k == 1 ? burnLine : nullptr;
    if (timeline != nullptr)
        timeline->Start();
}

void Boss2LayerPart::StartDestruction() {
    if (destruction != nullptr)
        destruction->Start();
    // Only layer 3 turns its hit spheres off here; the other layers' schedules do that themselves
    // through kNotHittable or not at all.
    if (layer == 3)
        SetHittable(false);
}

}  // namespace mareldon
