/*
 * Runs Boss4's firing routines on a FirePatternBench and checks the shots the bench collects in
 * bench.f.shots: how many fire in each burst, the angle and speed steps within and between
 * volleys, the sprites, and whether a seeded run repeats exactly. Each test builds a BossPattern
 * over the bench's mount and screen from a BossPatternRow, either directly or through
 * Boss4RosetteRow, Octet or Fan, and most call Restart before stepping the bench. ShotsPerBurst
 * groups shooting steps by the pattern's bursts-left count. ShotAngle, ShotSpeed and AngleGap turn
 * shot velocities into the values compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/bosses/Boss4Weapons.h"
#include "tests/game/bosses/FirePatternBench.h"

namespace mareldon {
namespace {

// Converts ShotAngle's radians to degrees for the downward rosette's range check.
constexpr float kRadiansPerDegree = 0.017453294f;

// Shots of each burst of one firing.
std::vector<int32_t> ShotsPerBurst(FirePatternBench& bench, BossPattern* pattern) {
    // Restart makes the count begin with a fresh firing, so GetBurstsLeft is positive when the
    // loop starts.
    pattern->Restart();
    std::vector<int32_t> bursts;
    // -1 never equals a real bursts-left value, so the first step that shoots always opens a
    // burst.
    int32_t burstsLeft = -1;
    // The loop ends once bursts-left reaches 0; the 5000-step cap stops it if the pattern never
    // drains.
    for (int32_t i = 0; i < 5000 && pattern->GetBurstsLeft() > 0; ++i) {
        const size_t before = bench.f.shots.size();
        // Read before the step, so a shot fired on the step that lowers the count still belongs to
        // the burst it closes.
        const int32_t left = pattern->GetBurstsLeft();
        bench.f.BossStep();
        if (bench.f.shots.size() == before)
            continue;
        // A change in bursts-left opens a new entry. For example, 71 shooting steps at one value
        // give 71, and the next value starts a new count.
        if (left != burstsLeft || bursts.empty()) {
            bursts.push_back(0);
            burstsLeft = left;
        }
        // Counts steps that fired, not shots, so a step that adds a pair adds 1.
        ++bursts.back();
    }
    return bursts;
}

// Timer value 1 and 1000 must give the same five burst lengths.
TEST(Boss4Patterns, BothAimedPairsFireBurstsSetByTheBurstsLeft) {
    // The left eye's settings say 1000 shots: each burst start replaces it.
    for (int32_t configured : {1, 1000}) {
        // Each configured value gets a fresh bench, so shots from the previous run are not
        // counted.
        FirePatternBench bench;
        auto* pattern = new BossPattern(bench.mount, bench.f.screen,
                                        BossPatternRow{.name = "t",
                                                       .routine = &kBoss4AimedPair,
                                                       .timer = {30, 1, configured, 5},
                                                       .sprite = 10,
                                                       .evenSprite = 1});
        EXPECT_EQ(ShotsPerBurst(bench, pattern), (std::vector<int32_t>{71, 86, 166, 221, 71})) << configured;
        // Every firing step adds two shots, so the total is 2 × (71+86+166+221+71) = 2 × 615 =
        // 1230.
        EXPECT_EQ(bench.f.shots.size(), size_t(2 * (71 + 86 + 166 + 221 + 71)));
        // Pairs 48 degrees apart around the camera aim, odd shots-left on sprite 10.
        std::set<int32_t> sprites;
        // Walks the shots as pairs (0,1), (2,3) and so on; the i + 1 bound keeps a lone last shot
        // out.
        for (size_t i = 0; i + 1 < bench.f.shots.size(); i += 2) {
            EXPECT_NEAR(AngleGap(ShotAngle(bench.f.shots[i]), ShotAngle(bench.f.shots[i + 1])), 0.83775806f,
                        1e-4f);
            EXPECT_NEAR(ShotSpeed(bench.f.shots[i]), 0.13f, 1e-6f);
            // Only each pair's first sprite is collected, and the set must hold exactly 1 and 10.
            sprites.insert(bench.f.shots[i].sprite);
        }
        EXPECT_EQ(sprites, (std::set<int32_t>{1, 10}));
    }
}

TEST(Boss4Patterns, RosettesKeepTheirShapeWhateverTheirAim) {
    // The test reads only each spec's outerCount, innerCount and sprite. The two counts add up to
    // each volley's size.
    const RosetteSpec medarion{12, 0.66f, 6, 0.33f, 40, 1.0f};
    const RosetteSpec hebi{10, 0.66f, 5, 0.33f, 12, 1.0f};
    // minSpeed and maxSpeed bound the first bullet's speed; the camera case pins it at exactly
    // 0.25.
    struct Case {
        RosetteAim aim;
        const RosetteSpec* spec;
        float minSpeed, maxSpeed;
    };
    for (const Case& c :
         {Case{RosetteAim::kTowardShip, &medarion, 0.14f, 0.25f},
          Case{RosetteAim::kForward, &hebi, 0.08f, 0.15f}, Case{RosetteAim::kCamera, &medarion, 0.25f, 0.25f},
          Case{RosetteAim::kDownward, &medarion, 0.14f, 0.25f}}) {
        FirePatternBench bench;
        auto* pattern =
            new BossPattern(bench.mount, bench.f.screen,
                            Boss4RosetteRow("t", {0, 3, 7, 1}, 34752, c.aim, *c.spec, 3.8397245f));
        pattern->Restart();
        std::set<std::pair<float, float>> velocities;
        // Eight volleys, so an aim that changes every volley leaves eight distinct velocities in
        // the set.
        for (int32_t shot = 0; shot < 8; ++shot) {
            const std::vector<BossShot> rosette = bench.NextVolley();
            // ASSERT ends the case on a wrong size before rosette[0] is read.
            ASSERT_EQ(int32_t(rosette.size()), c.spec->outerCount + c.spec->innerCount);
            for (const BossShot& s : rosette) {
                // Every bullet in a rosette carries exactly the same velocity, compared without
                // tolerance.
                EXPECT_EQ(s.velocity.x, rosette[0].velocity.x);
                EXPECT_EQ(s.velocity.z, rosette[0].velocity.z);
                EXPECT_EQ(s.sprite, c.spec->sprite);
            }
            // The 1e-5 slack lets speeds that round just past a bound still pass.
            EXPECT_GE(ShotSpeed(rosette[0]), c.minSpeed - 1e-5f);
            EXPECT_LE(ShotSpeed(rosette[0]), c.maxSpeed + 1e-5f);
            velocities.insert({rosette[0].velocity.x, rosette[0].velocity.z});
            if (c.aim == RosetteAim::kDownward) {
                // ShotAngle can be negative, so it is wrapped into 0–360. For example, -90 becomes
                // 270, which lies inside [260, 280).
                float degrees = ShotAngle(rosette[0]) / kRadiansPerDegree;
                degrees = degrees < 0.0f ? degrees + 360.0f : degrees;
                EXPECT_GE(degrees, 260.0f - 1e-3f);
                EXPECT_LT(degrees, 280.0f + 1e-3f);
            }
        }
        // The drawn aims differ rosette by rosette; the camera aim holds still.
        EXPECT_EQ(velocities.size(), c.aim == RosetteAim::kCamera ? 1u : 8u);
    }
}

// Within a burst, each shot turns by 1.5 degrees in the direction of pattern->turn and speeds up
// by 0.005. Two runs with one seed must match, and the first shot must match the seed's first
// draws.
TEST(Boss4Patterns, RandomStreamTurnsItsSeededWayByOneAndAHalfDegrees) {
    std::vector<BossShot> runs[2];
    for (std::vector<BossShot>& run : runs) {
        FirePatternBench bench;
        auto* pattern = new BossPattern(
            bench.mount, bench.f.screen,
            BossPatternRow{
                .name = "t", .routine = &kBoss4RandomStream, .timer = {0, 1, 4, 160}, .seed = 98764576});
        pattern->Restart();
        for (int32_t burst = 0; burst < 6; ++burst) {
            const size_t first = bench.f.shots.size();
            // Steps until five new shots exist, so each group of five is treated as one burst.
            while (bench.f.shots.size() < first + 5)
                bench.f.BossStep();
            // Read after the burst's shots, and used as the sign of the expected angle step.
            const float sign = pattern->turn;
            // Starts at first + 1, so no shot is compared with the previous burst's last shot.
            for (size_t i = first + 1; i < first + 5; ++i) {
                EXPECT_NEAR(AngleGap(ShotAngle(bench.f.shots[i]), ShotAngle(bench.f.shots[i - 1])),
                            sign * 0.02617994f, 1e-5f);
                EXPECT_NEAR(ShotSpeed(bench.f.shots[i]) - ShotSpeed(bench.f.shots[i - 1]), 0.005f, 1e-6f);
            }
        }
        run = bench.f.shots;
    }
    // Two fresh benches with the same seed must give equal counts and equal velocities.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i)
        EXPECT_EQ(runs[0][i].velocity.x, runs[1][i].velocity.x);
    // The first burst's draws, in order, from the pattern's own seed.
    Random expected(98764576);
    // The draws go speed first, then angle, within the ranges given, mirroring the pattern's
    // order; swapping them would change the expected values.
    const float speed = expected.Range(0.07f, 0.10f);
    const float angle = expected.Range(0.0f, 6.2831855f);
    // A velocity is cos(angle)·speed on x and sin(angle)·speed on z.
    EXPECT_FLOAT_EQ(runs[0][0].velocity.x, std::cos(angle) * speed);
    EXPECT_FLOAT_EQ(runs[0][0].velocity.z, std::sin(angle) * speed);
}

TEST(Boss4Patterns, WaveRingsFireEightRingsOfElevenAndLeaveThePatternAsConfigured) {
    FirePatternBench bench;
    auto* pattern =
        new BossPattern(bench.mount, bench.f.screen,
                        BossPatternRow{.name = "t", .routine = &kBoss4WaveRings, .timer = {0, 0, 0, 1}});
    // A second firing on the same pattern checks that the first one left angle and speed back at
    // their start values.
    for (int32_t firing = 0; firing < 2; ++firing) {
        // Cleared so the second firing's shots are indexed from 0.
        bench.f.shots.clear();
        // One burst of 88 shots: 8 rings of 11.
        EXPECT_EQ(bench.Run(pattern), std::vector<int32_t>{88});
        // Exact equality: the fields are restored, not left where the rings ended.
        EXPECT_EQ(pattern->angle, 4.712389f);
        EXPECT_EQ(pattern->speed, 0.055f);
        ASSERT_EQ(bench.f.shots.size(), 88u);
        for (int32_t ring = 0; ring < 8; ++ring) {
            for (int32_t i = 0; i < 11; ++i) {
                // For example, ring 2, shot 3 is index 25, with speed 0.055 + 0.02 = 0.075 and
                // angle 4.712389 + 25 × 0.5711987.
                const BossShot& s = bench.f.shots[size_t(ring * 11 + i)];
                EXPECT_NEAR(ShotSpeed(s), 0.055f + 0.01f * float(ring), 1e-5f);
                // The angle steps with the shot's index across all 88, so it keeps advancing from
                // one ring to the next; 1e-3 absorbs float error.
                EXPECT_NEAR(AngleGap(ShotAngle(s), 4.712389f + 0.5711987f * float(ring * 11 + i)), 0.0f,
                            1e-3f);
            }
        }
    }
}

// The octet (mirrored: side -1) and the fan from its start angle and turn.
BossPatternRow Octet(float side) {
    // side flips the octet's turn: -1 gives the mirrored turn.
    return {.name = "t", .routine = &kBoss4TurningOctet, .timer = {0, 2, 18, 1}, .side = side};
}
BossPatternRow Fan(float start, float turn) {
    // start is the row's angle and turn is the step from volley to volley.
    return {.name = "t", .routine = &kBoss4SweepingFan, .timer = {0, 2, 24, 1}, .angle = start, .turn = turn};
}

TEST(Boss4Patterns, TurningAndSweepingPatternsStepTheirAnglesShotByShot) {
    struct Case {
        const char* name;
        // A factory, because each case needs a pattern built on its own fresh bench.
        std::function<BossPattern*(Object3D*, GameWorldScreen*)> make;
        int32_t perShot;
        float firstAngle;  // of the first bullet of the first shot
        float turn;        // of the first bullet from shot to shot
        float speedStep;   // of the first bullet from shot to shot
    };
    // Both octets put their first bullet straight forward and differ only in the turn's sign. The
    // fans' first bullet sits 0.5235988 below the row's angle and gains 0.008 in speed each
    // volley.
    const std::vector<Case> cases = {
        // The mount looks along +z: forward is 90 degrees.
        {"octet", [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, Octet(1.0f)); }, 8,
         1.5707964f, 0.2792527f, 0.0f},
        {"octet mirrored",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, Octet(-1.0f)); }, 8, 1.5707964f,
         -0.2792527f, 0.0f},
        {"fan R",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, Fan(4.1887903f, 0.04363323f)); },
         7, 4.1887903f - 0.5235988f, 0.04363323f, 0.008f},
        {"fan L",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, Fan(-1.0471976f, 0.05235988f)); },
         7, -1.0471976f - 0.5235988f, 0.05235988f, 0.008f},
    };
    // A fresh bench for each case keeps shots from earlier cases out.
    for (const Case& c : cases) {
        FirePatternBench bench;
        BossPattern* pattern = c.make(bench.mount, bench.f.screen);
        pattern->Restart();
        std::vector<BossShot> previous;
        for (int32_t shot = 0; shot < 5; ++shot) {
            const std::vector<BossShot> volley = bench.NextVolley();
            ASSERT_EQ(int32_t(volley.size()), c.perShot) << c.name;
            if (shot == 0) {
                // Only the first volley is checked against an absolute angle; later volleys are
                // checked only by their difference from the one before.
                EXPECT_NEAR(AngleGap(ShotAngle(volley[0]), c.firstAngle), 0.0f, 1e-4f) << c.name;
            } else {
                EXPECT_NEAR(AngleGap(ShotAngle(volley[0]), ShotAngle(previous[0])), c.turn, 1e-4f) << c.name;
                // A speedStep of 0 means the octet's speed stays constant.
                EXPECT_NEAR(ShotSpeed(volley[0]) - ShotSpeed(previous[0]), c.speedStep, 1e-5f) << c.name;
            }
            previous = volley;
        }
    }
}

}  // namespace
}  // namespace mareldon
