/*
 * Defines the stage-4 boss's fire routines, the rows that pair them with timers and settings, and
 * the muzzles that hold one pattern per row. A routine is a set of hooks (configure, burstStart,
 * fire) that read the pattern's row and read or update its angle, speed and turn. Each muzzle
 * constructor walks a fixed number of parents up to register in the body or the head by slot, then
 * adds its rows in order. A row's place in its table is therefore the pattern number Restart
 * takes, and the head's attack table restarts by those numbers.
 */
#include "game/bosses/Boss4Weapons.h"

#include <cmath>

#include "game/bosses/Boss4Body.h"
#include "game/bosses/Boss4Head.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kTwoPi = 6.2831855f;

const RosetteSpec kMedarionRosette{12, 0.66f, 6, 0.33f, 40, 1.0f};
const RosetteSpec kHebiRosette{10, 0.66f, 5, 0.33f, 12, 1.0f};

// ---- the routines ------------------------------------------------------------------------

void AimedRing32(BossPattern& p) {
    // Fires 32 shots from the player's bearing, each 11.25 past the last, so the final one is
    // 348.75 past the aim.
    const float aim = p.AimAtPlayer();
    const Vec3 from = p.Muzzle();
    for (int32_t k = 0; k < 32; ++k)
        p.FireBearing(from, aim + 11.25f * float(k), 0.06f, 16, 1.2f);
}

void AimedTriple(BossPattern& p) {
    const float aim = p.AimAtPlayer();
    const Vec3 from = p.Muzzle();
    // Fires three shots, one at the aim and one either side; the middle one passes 0.15 where the
    // sides pass 0.13.
    p.FireBearing(from, aim - 1.0f, 0.13f, 18, 1.0f);
    p.FireBearing(from, aim, 0.15f, 18, 1.0f);
    p.FireBearing(from, aim + 1.0f, 0.13f, 18, 1.0f);
}

void RosetteTowardShip(BossPattern& p) {
    const Vec3 from = p.Muzzle();
    Vec3 target = from;
    if (WorldServices* world = p.OwnerScreen()) {
        // The player nearest the muzzle sets the aim; with no world, no player, or a player on the
        // muzzle itself, the direction falls back to +x.
        if (PlayerShip* ship = world->Players().GetNearestPlayer(from))
            target = ship->GetWorldPosition();
    }
    const Vec3 d{target.x - from.x, target.y - from.y, target.z - from.z};
    const Vec3 unit = Vec3Length(d) > 0.0f ? Vec3Normalize(d) : Vec3{1.0f, 0.0f, 0.0f};
    // The x–z bearing in degrees gets a drawn jitter in [-30, 30). E.g. a ship straight along +z
    // gives 90, and a draw of 45 makes it 105, before conversion to radians.
    const float degrees = std::atan2(unit.z, unit.x) * kDegreesPerRadian + p.Draw(0.0f, 60.0f) - 30.0f;
    const float direction = degrees * kBossRadiansPerDegree;
    FireRosettePair(p, from, direction, p.Draw(0.14f, 0.25f), *p.row.rosette);
}

void RosetteForward(BossPattern& p) {
    const Vec3 from = p.Muzzle();
    const float direction = p.ForwardAngle() + p.Draw(-45.0f, 45.0f) * kBossRadiansPerDegree - p.row.angle;
    FireRosettePair(p, from, direction, p.Draw(0.08f, 0.15f), *p.row.rosette);
}

void RosetteCamera(BossPattern& p) {
    const Vec3 from = p.Muzzle();
    FireRosettePair(p, from, p.CameraAim(), 0.25f, *p.row.rosette);
}

void RosetteDownward(BossPattern& p) {
    const Vec3 from = p.Muzzle();
    // The direction is drawn between 260 and 280 in degrees, then converted.
    const float direction = p.Draw(260.0f, 280.0f) * kBossRadiansPerDegree;
    FireRosettePair(p, from, direction, p.Draw(0.14f, 0.25f), *p.row.rosette);
}

void TurningOctetStart(BossPattern& p) {
    // Reset at every burst start, so each burst begins on the forward angle.
    p.angle = 0.0f;
}
void TurningOctet(BossPattern& p) {
    // The sides turn opposite ways: angle falls by 0.2792527 per fire, so after three fires it is
    // -0.8377581. That gives forward + 0.8377581 for side > 0 and forward - 0.8377581 for side <
    // 0. The eight shots share one direction, with speeds from 0.08 to 0.115, so they leave as a
    // line.
    const float direction = p.row.side < 0.0f ? p.ForwardAngle() + p.angle : p.ForwardAngle() - p.angle;
    const Vec3 from = p.Muzzle();
    for (int32_t i = 0; i < 8; ++i)
        p.FireAlong(from, direction, 0.08f + 0.005f * float(i), 11, 1.0f);
    p.angle -= 0.2792527f;
}

void RandomStreamStart(BossPattern& p) {
    p.speed = p.Draw(0.07f, 0.10f);
    p.angle = p.Draw(0.0f, kTwoPi);
    // Speed, a start angle anywhere on the circle and a turn sign of +1 or -1 are drawn afresh at
    // each burst.
    p.turn = p.Draw(0.0f, 1.0f) * 2.0f - 1.0f > 0.0f ? 1.0f : -1.0f;
}
void RandomStream(BossPattern& p) {
    p.FireAlong(p.Muzzle(), p.angle, p.speed, 10, 1.2f);
    // Each shot is 0.005 faster and turned 0.02617994 further in the drawn direction.
    p.speed += 0.005f;
    p.angle += p.turn * 0.02617994f;
}

int32_t OddEvenSprite(const BossPattern& p) {
    // Sprites alternate with the parity of the shots left: odd uses sprite, even uses evenSprite.
    return (p.GetShotsLeft() & 1) != 0 ? p.row.sprite : p.row.evenSprite;
}

void AimedPairStart(BossPattern& p) {
    // The burst runs from its first shot on, so the count set here is the burst's own.
    static const int32_t kShots[6] = {70, 70, 220, 165, 85, 70};
    const int32_t left = p.GetBurstsLeft();
    // E.g. 2 bursts left gives 220 shots; a count outside [0, 6) gives 70.
    const int32_t shots = left >= 0 && left < 6 ? kShots[left] : 70;
    p.SetBurstShots(shots);
    p.SetShotsLeft(shots);
}
void AimedPair(BossPattern& p) {
    const float aim = p.CameraAim();
    const int32_t sprite = OddEvenSprite(p);
    const Vec3 from = p.Muzzle();
    p.FireAlong(from, aim + 0.41887903f, 0.13f, sprite, 1.0f);
    p.FireAlong(from, aim - 0.41887903f, 0.13f, sprite, 1.0f);
}

void AimedSingleConfigure(BossPattern& p) {
    p.speed = 0.12f;
}
void AimedSingleStart(BossPattern& p) {
    // Speed only grows: configure sets 0.12 and each burst start adds 0.01, so the shots speed up
    // burst by burst until configure runs again.
    p.speed += 0.01f;
}
void AimedSingle(BossPattern& p) {
    const int32_t sprite = OddEvenSprite(p);
    p.FireAlong(p.Muzzle(), p.CameraAim(), p.speed, sprite, 1.2f);
}

void SweepingFanConfigure(BossPattern& p) {
    // Angle and speed are set only here, so the fan keeps turning by row.turn and gaining 0.008
    // speed across bursts until configure runs again.
    p.angle = p.row.angle;
    p.speed = 0.03f;
}
void SweepingFan(BossPattern& p) {
    const Vec3 from = p.Muzzle();
    // Fires seven shots at -30 to +30 in steps of 10 about the fan's angle; odd indices use sprite
    // 33 and even ones 32.
    for (int32_t i = 0; i < 7; ++i)
        p.FireAlong(from, p.angle + float(i * 10 - 30) * kBossRadiansPerDegree, p.speed,
                    (i & 1) != 0 ? 33 : 32, 1.2f);
    p.angle += p.row.turn;
    p.speed += 0.008f;
}

void WaveRingsConfigure(BossPattern& p) {
    p.angle = 4.712389f;
    p.speed = 0.055f;
}
void WaveRings(BossPattern& p) {
    const Vec3 from = p.Muzzle();
    float a = p.angle;
    float ringSpeed = p.speed;
    // Each fire sends 8 rings of 11 shots, 88 in all. a carries on from ring to ring, and 11 steps
    // of 0.5711987 sum to about kTwoPi, so each ring closes a full turn. Each ring is 0.01 faster,
    // from 0.055 to 0.125. WaveRings never changes p.angle, so every fire repeats the same figure.
    for (int32_t ring = 0; ring < 8; ++ring) {
        for (int32_t i = 0; i < 11; ++i) {
            p.FireAlong(from, a, ringSpeed, 32, 1.5f);
            a += 0.5711987f;
        }
        ringSpeed += 0.01f;
    }
}

}  // namespace

// Hooks not named keep their defaults; only AimedSingle, SweepingFan and WaveRings set configure.
const BossFireRoutine kBoss4AimedRing32{.fire = AimedRing32};
const BossFireRoutine kBoss4AimedTriple{.fire = AimedTriple};
const BossFireRoutine kBoss4RosetteTowardShip{.fire = RosetteTowardShip};
const BossFireRoutine kBoss4RosetteForward{.fire = RosetteForward};
const BossFireRoutine kBoss4RosetteCamera{.fire = RosetteCamera};
const BossFireRoutine kBoss4RosetteDownward{.fire = RosetteDownward};
const BossFireRoutine kBoss4TurningOctet{.burstStart = TurningOctetStart, .fire = TurningOctet};
const BossFireRoutine kBoss4RandomStream{.burstStart = RandomStreamStart, .fire = RandomStream};
const BossFireRoutine kBoss4AimedPair{.burstStart = AimedPairStart, .fire = AimedPair};
const BossFireRoutine kBoss4AimedSingle{
    .configure = AimedSingleConfigure, .burstStart = AimedSingleStart, .fire = AimedSingle};
const BossFireRoutine kBoss4SweepingFan{.configure = SweepingFanConfigure, .fire = SweepingFan};
const BossFireRoutine kBoss4WaveRings{.configure = WaveRingsConfigure, .fire = WaveRings};

namespace {

// ---- the pattern rows --------------------------------------------------------------------

const BossPatternRow kMedarionRows[] = {
    {.name = "medarion.0", .routine = &kBoss4AimedRing32, .timer = {0, 15, 40, 1}},
    PulsingRingRow("medarion.1", {30, 30, 2, 6}),
    {.name = "medarion.2", .routine = &kBoss4AimedTriple, .timer = {90, 3, 8, 6}},
    Boss4RosetteRow("medarion.3", {30, 8, 2, 8}, 34752, RosetteAim::kTowardShip, kMedarionRosette),
};

constexpr BossPatternRow HebiRosette(const char* name, uint32_t seed, float offset) {
    return Boss4RosetteRow(name, {10, 0, 0, 6}, seed, RosetteAim::kForward, kHebiRosette, offset);
}
constexpr BossPatternRow HebiOctet(const char* name, float side) {
    return {.name = name, .routine = &kBoss4TurningOctet, .timer = {0, 2, 18, 1}, .side = side};
}
constexpr BossPatternRow HebiStream(const char* name, uint32_t seed) {
    return {.name = name, .routine = &kBoss4RandomStream, .timer = {0, 1, 4, 160}, .seed = seed};
}

// By place: the right side fires its octet as it is, the left side mirrored; the "ue"
// muzzles add a random stream.
struct HebiRow {
    int32_t slot;
    int32_t count;
    BossPatternRow rows[3];
};
// Indexed by the HebiPlace value, so the entries follow that enum's order. count says how many
// rows are added, which leaves the third row of each two-row entry unused.
const HebiRow kHebiRows[6] = {
    {kBoss4HebiRue,
     3,
     {HebiRosette("hebi_Rue.0", 4, 3.8397245f), HebiOctet("hebi_Rue.1", 1.0f),
      HebiStream("hebi_Rue.2", 98764576)}},
    {kBoss4HebiRnaka, 2, {HebiRosette("hebi_Rnaka.0", 980, 3.1415927f), HebiOctet("hebi_Rnaka.1", 1.0f)}},
    {kBoss4HebiRshita, 2, {HebiRosette("hebi_Rshita.0", 3476, 0.0f), HebiOctet("hebi_Rshita.1", 1.0f)}},
    {kBoss4HebiLue,
     3,
     {HebiRosette("hebi_Lue.0", 34752, 3.8397245f), HebiOctet("hebi_Lue.1", -1.0f),
      HebiStream("hebi_Lue.2", 127658234)}},
    {kBoss4HebiLnaka, 2, {HebiRosette("hebi_Lnaka.0", 22335, 3.1415927f), HebiOctet("hebi_Lnaka.1", -1.0f)}},
    {kBoss4HebiLshita, 2, {HebiRosette("hebi_Lshita.0", 235, 0.0f), HebiOctet("hebi_Lshita.1", -1.0f)}},
};

// In pattern order: the head restarts 1 at frame 840, and 2 then 0 at 1710.
const BossPatternRow kMedarion2Rows[] = {
    Boss4RosetteRow("medarion2.0", {20, 8, 3, 6}, 0, RosetteAim::kCamera, kMedarionRosette),
    Boss4RosetteRow("medarion2.1", {0, 8, 16, 1}, 34752, RosetteAim::kDownward, kMedarionRosette),
    RandomSprayRow("medarion2.2", {0, 1, 240, 1}, 34752, SprayKind::kFourSprites),
};

// The head's eyes, right then left: the left one differs in its first three patterns and
// its turning rings turn the other way. The left eye's pair names 1000 shots; every burst
// start sets its own count.
constexpr float kEyeTurn = 0.061086528f;
// k is the pattern number the head's schedule restarts. Any k past 5 gives the last turning ring,
// whose turn sign and fifth value (41 against 12) differ from pattern 4's.
constexpr BossPatternRow EyeRow(bool left, int32_t k, const char* name) {
    switch (k) {
        case 0:
            return {.name = name,
                    .routine = &kBoss4AimedPair,
                    .timer = {30, 1, left ? 1000 : 1, 5},
                    .sprite = left ? 11 : 10,
                    .evenSprite = left ? 0 : 1};
        case 1:
            return {.name = name,
                    .routine = &kBoss4AimedSingle,
                    .timer = {20, 1, 8, 28},
                    .sprite = left ? 10 : 11,
                    .evenSprite = left ? 1 : 0};
        case 2:
            return {.name = name,
                    .routine = &kBoss4SweepingFan,
                    .timer = {0, 2, 24, 1},
                    .angle = left ? -1.0471976f : 4.1887903f,
                    .turn = left ? 0.05235988f : 0.04363323f};
        case 3:
            return AimedColumnRow(name, {5, 0, 1, 12}, 45698, kAimedColumn);
        case 4:
            return TurningRingRow(name, {0, 4, 3, 1},
                                  {0.055f, 0.19634955f, left ? kEyeTurn : -kEyeTurn, 0.008f, 12, 1.2f});
        case 5:
            return {.name = name, .routine = &kBoss4WaveRings, .timer = {0, 0, 0, 1}};
        default:
            return TurningRingRow(name, {0, 4, 3, 1},
                                  {0.055f, 0.19634955f, left ? -kEyeTurn : kEyeTurn, 0.008f, 41, 1.2f});
    }
}
// Row 0 is the right eye and row 1 the left, matching how Boss4MuzzleUMe picks them.
const BossPatternRow kEyeRows[2][7] = {
    {EyeRow(false, 0, "U_meR2.0"), EyeRow(false, 1, "U_meR2.1"), EyeRow(false, 2, "U_meR2.2"),
     EyeRow(false, 3, "U_meR2.3"), EyeRow(false, 4, "U_meR2.4"), EyeRow(false, 5, "U_meR2.5"),
     EyeRow(false, 6, "U_meR2.6")},
    {EyeRow(true, 0, "U_meL2.0"), EyeRow(true, 1, "U_meL2.1"), EyeRow(true, 2, "U_meL2.2"),
     EyeRow(true, 3, "U_meL2.3"), EyeRow(true, 4, "U_meL2.4"), EyeRow(true, 5, "U_meL2.5"),
     EyeRow(true, 6, "U_meL2.6")},
};

const BossPatternRow kDoguuRows[2] = {
    PulsingRingRow("doguu_ue.0", {120, 30, 2, 2}),
    PulsingRingRow("doguu_shita.0", {120, 30, 2, 2}),
};

}  // namespace

// ---- muzzles -------------------------------------------------------------------------------

Boss4Muzzle::Boss4Muzzle(TaskObject* parentTask, NodeSpawnInfo& info) : NullNodeObject(parentTask, info) {}

void Boss4Muzzle::Add(const BossPatternRow* rows, int32_t rowCount) {
    // count carries across calls; rows beyond kMaxPatterns are dropped without a warning.
    for (int32_t i = 0; i < rowCount && count < kMaxPatterns; ++i)
        patterns[count++] = new BossPattern(this, world, rows[i]);
}

void Boss4Muzzle::RegisterIn(int32_t bodySlotIndex, int32_t headSlotIndex) {
    TaskObject* at = this;
    // The walk stops early at a null parent; at is then null and neither cast matches.
    for (int32_t i = 0; i < kOwnerLevels && at != nullptr; ++i)
        at = static_cast<TaskObject*>(at->parent);
    auto* body = bodySlotIndex >= 0 ? dynamic_cast<Boss4Body*>(at) : nullptr;
    auto* head = headSlotIndex >= 0 ? dynamic_cast<Boss4LayerPart23*>(at) : nullptr;
    // A negative index skips that kind of owner; when both kinds are allowed, the body is tried
    // first.
    if (body != nullptr) {
        body->RegisterMuzzle(bodySlotIndex, this);
    } else if (head != nullptr) {
        head->RegisterMuzzle(headSlotIndex, this);
    } else {
        LOG_WARN("boss", "\"%s\" has no owner %d levels up; nothing starts it", name.Text(), kOwnerLevels);
    }
}

void Boss4Muzzle::Restart(int32_t k) {
    if (BossPattern* pattern = Pattern(k))
        pattern->Restart();
}

void Boss4Muzzle::StopAll() {
    for (int32_t k = 0; k < count; ++k)
        patterns[k]->Stop();
}

Boss4MuzzleMedarion::Boss4MuzzleMedarion(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss4Muzzle(parentTask, info) {
    RegisterIn(kBoss4Medarion, -1);
    Add(kMedarionRows, 4);
}

Boss4MuzzleHebi::Boss4MuzzleHebi(TaskObject* parentTask, NodeSpawnInfo& info, HebiPlace where)
    : Boss4Muzzle(parentTask, info), place(where) {
    const HebiRow& row = kHebiRows[int32_t(where)];
    RegisterIn(row.slot, -1);
    Add(row.rows, row.count);
}

Boss4MuzzleMedarion2::Boss4MuzzleMedarion2(TaskObject* parentTask, NodeSpawnInfo& info)
    : Boss4Muzzle(parentTask, info) {
    RegisterIn(-1, kBoss4Medarion2);
    Add(kMedarion2Rows, 3);
}

Boss4MuzzleUMe::Boss4MuzzleUMe(TaskObject* parentTask, NodeSpawnInfo& info, bool left)
    : Boss4Muzzle(parentTask, info) {
    RegisterIn(-1, left ? kBoss4UMeL2 : kBoss4UMeR2);
    Add(kEyeRows[left ? 1 : 0], 7);
}

Boss4MuzzleDoguu::Boss4MuzzleDoguu(TaskObject* parentTask, NodeSpawnInfo& info, bool upper)
    : Boss4Muzzle(parentTask, info) {
    // Both indices are given, so a doguu registers in whichever owner sits kOwnerLevels up, in a
    // spare slot either way.
    RegisterIn(upper ? kBoss4BodySpareA : kBoss4BodySpareB, upper ? kBoss4HeadSpareA : kBoss4HeadSpareB);
    Add(&kDoguuRows[upper ? 0 : 1], 1);
}

Boss4Marker::Boss4Marker(TaskObject* parentTask, NodeSpawnInfo& info, bool leftSide)
    : NullNodeObject(parentTask, info), left(leftSide) {
    // The body is looked up two levels above; left picks the side the marker registers as.
    if (Boss4Body* body = FindAncestor<Boss4Body>(this, 2, info.name))
        body->RegisterMarker(left, this);
}

}  // namespace mareldon
