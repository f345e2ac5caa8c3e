/*
 * Checks boss 1's fire patterns and weapons one at a time on a FirePatternBench. Each test builds
 * a pattern or weapon on the bench's mount and screen, runs or steps it, and reads back the shots
 * that the bench's fixture recorded. It then compares the counts per shot step, total bullets,
 * sprites, sizes, speeds and bearings with the expected values. Other tests drive weapons by
 * SwitchPattern case numbers to see firings start, restart or stop. A last check confirms the
 * kirai cover slides to its open offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "tests/game/bosses/FirePatternBench.h"

namespace mareldon {
namespace {

// Returns the heading in degrees in [0, 360), measured from +z toward +x. atan2 gives (-180, 180],
// so negative results are shifted up by 360. For example, velocity x = -1, z = 0 gives -90, which
// becomes 270.
float Bearing(const BossShot& s) {
    float b = std::atan2(s.velocity.x, s.velocity.z) * 57.29578f;
    return b < 0.0f ? b + 360.0f : b;
}

// One row of expected output for a single firing. The sprite and size sets are compared whole, so
// every value that appears must be listed and no other. Speeds must fall within
// minSpeed..maxSpeed, give or take 1e-4.
struct PatternCase {
    const char* name;
    std::function<BossPattern*(Object3D*, GameWorldScreen*)> make;
    int32_t shots;    // shot steps of one firing
    int32_t bullets;  // bullets of the whole firing
    std::set<int32_t> sprites;
    std::set<float> sizes;
    float minSpeed, maxSpeed;
};

// Totals written as products are plain arithmetic on the expected rows. For example, 4 * 9 + 5 * 9
// = 81 bullets over 18 shot steps, and 9 * 61 = 549 over 121.
TEST(Boss1Patterns, EachPatternFiresItsTable) {
    const std::vector<PatternCase> cases = {
        {"wing 0",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1WingRows[0][0], "t"); },
         13,
         39,
         {12},
         {1.0f},
         0.025f,
         0.085f},
        {"wing 1",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1WingRows[1][1], "t"); },
         4,
         48,
         {32},
         {1.0f},
         0.13f,
         0.163f},
        {"wing 2",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1WingRows[0][2], "t"); },
         18,
         4 * 9 + 5 * 9,
         {2},
         {1.5f},
         0.2f,
         0.2f},
        {"wing 4",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1WingRows[0][4], "t"); },
         3,
         96,
         {12},
         {1.0f, 1.5f},
         0.035f,
         0.055f},
        {"wing 5",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1WingRows[0][5], "t"); },
         2,
         64,
         {12},
         {1.0f, 1.5f},
         0.035f,
         0.055f},
        {"wing 6",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1WingRows[1][6], "t"); },
         9,
         36,
         {12},
         {1.0f, 1.3f},
         0.08f,
         0.16f},
        {"kirai 0",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1KiraiRows[0], "t"); },
         61,
         183,
         {12},
         {1.0f},
         0.045f,
         0.045f},
        {"houdai_B 2",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1HoudaiBRows[2], "t"); },
         24,
         144,
         {8},
         {1.0f},
         0.05f,
         0.05f},
        {"houdai_B 3",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1HoudaiBRows[3], "t"); },
         24,
         216,
         {8},
         {1.0f},
         0.14f,
         0.16f},
        {"houdai_B 4",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1HoudaiBRows[4], "t"); },
         121,
         9 * 61,
         {52, 54},
         {0.6f, 0.8f},
         0.05f,
         0.11f},
        {"houdai_S 0",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1HoudaiSRows[0][0], "t"); },
         9,
         2 * (5 * 2 + 4 * 12),
         {0},
         {1.0f},
         0.1f,
         0.3f},
        {"houdai_S 1",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1HoudaiSRows[0][1], "t"); },
         21,
         63,
         {0},
         {1.0f},
         0.23f,
         0.31f},
        {"houdai_S2 1",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1HoudaiSRows[1][1], "t"); },
         7,
         21,
         {0},
         {1.0f},
         0.23f,
         0.25f},
        {"houdai_S 2",
         [](Object3D* m, GameWorldScreen* s) { return new BossPattern(m, s, kBoss1HoudaiSRows[0][2], "t"); },
         121,
         6 * 61,
         {10, 11},
         {1.0f},
         0.06f,
         0.076f},
    };
    // Each case gets its own bench, so shots from one case never count toward the next.
    for (const PatternCase& c : cases) {
        FirePatternBench bench;
        BossPattern* pattern = c.make(bench.mount, bench.f.screen);
        // Run yields one entry per shot step, holding that step's bullet count. The size of the
        // result is therefore the number of shot steps.
        const std::vector<int32_t> perShot = bench.Run(pattern);
        EXPECT_EQ(int32_t(perShot.size()), c.shots) << c.name;
        EXPECT_EQ(int32_t(bench.f.shots.size()), c.bullets) << c.name;
        std::set<int32_t> sprites;
        std::set<float> sizes;
        for (const BossShot& s : bench.f.shots) {
            sprites.insert(s.sprite);
            sizes.insert(s.size);
            EXPECT_GE(ShotSpeed(s), c.minSpeed - 1e-4f) << c.name;
            EXPECT_LE(ShotSpeed(s), c.maxSpeed + 1e-4f) << c.name;
        }
        EXPECT_EQ(sprites, c.sprites) << c.name;
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
}

// Both wings fire row 0. Wing A's bearings must lie in 60..200 degrees and wing B's in 160..300,
// so the two arcs overlap between 160 and 200.
TEST(Boss1Patterns, WingSprayBearingsStayInTheirWingsArc) {
    for (Boss1Wing wing : {Boss1Wing::kA, Boss1Wing::kB}) {
        FirePatternBench bench;
        bench.Run(new BossPattern(bench.mount, bench.f.screen, kBoss1WingRows[int(wing)][0], "t"));
        for (const BossShot& s : bench.f.shots) {
            const float b = Bearing(s);
            if (wing == Boss1Wing::kA) {
                EXPECT_GE(b, 60.0f - 1e-3f);
                EXPECT_LT(b, 200.0f + 1e-3f);
            } else {
                EXPECT_GT(b, 160.0f - 1e-3f);
                EXPECT_LE(b, 300.0f + 1e-3f);
            }
        }
    }
}

TEST(Boss1Patterns, TwinCannonVolleysHeadWithin265To275) {
    FirePatternBench bench;
    auto* cannon = new Boss1TwinCannon(bench.mount, bench.f.screen, Boss1Wing::kA);
    BossPattern* pattern = cannon->Pattern(0);
    const std::vector<int32_t> perShot = bench.Run(pattern);
    // One firing is 17 shot steps of 10 bullets each. Every bullet uses sprite 52, and its bearing
    // is checked from 264 to 275 degrees.
    EXPECT_EQ(perShot, std::vector<int32_t>(17, 10));
    for (const BossShot& s : bench.f.shots) {
        EXPECT_EQ(s.sprite, 52);
        EXPECT_GE(Bearing(s), 264.0f - 1e-3f);
        EXPECT_LE(Bearing(s), 275.0f + 1e-3f);
    }

    // Case 1 while a firing runs changes nothing; while idle it starts one.
    cannon->SwitchPattern(0);
    bench.f.Steps(30);
    const int32_t left = pattern->GetShotsLeft();
    cannon->SwitchPattern(1);
    EXPECT_EQ(pattern->GetShotsLeft(), left);
    EXPECT_EQ(pattern->GetBurstsLeft(), 1);
    // After 200 more steps the running firing has used its burst. The next case 1 then finds the
    // cannon idle and arms one burst again.
    bench.f.Steps(200);
    ASSERT_EQ(pattern->GetBurstsLeft(), 0);
    cannon->SwitchPattern(1);
    EXPECT_EQ(pattern->GetBurstsLeft(), 1);
}

TEST(Boss1Patterns, SpiralIsSilentOnMultiplesOfItsRedrawnDivisor) {
    // The divisor's draws from the patterns' seed.
    Random random(ShotPatternBase::kSeed);
    // Scales each raw draw into the fraction that decides the divisor, just as the pattern does
    // from the same seed. The first divisor is 5 plus up to 6 times that fraction; each redraw
    // after a silent step is 5 plus up to 4 times it. For example, a fraction of 0.5 first gives k
    // = 8.
    auto unit = [&] { return float(random.Next()) * 2.3283064e-10f; };
    int32_t k = 5 + int32_t(6.0f * unit());
    int32_t silent = 0;
    // Walks the shots-left count from 50 down to 0, which is 51 shot steps. Any step whose count
    // is a multiple of the current divisor is silent and draws a new divisor. For example, with k
    // = 8, left = 48 is silent.
    for (int32_t left = 50; left >= 0; --left) {
        if (left % k == 0) {
            ++silent;
            k = 5 + int32_t(4.0f * unit());
        }
    }
    ASSERT_GT(silent, 0);
    FirePatternBench bench;
    const std::vector<int32_t> perShot =
        bench.Run(new BossPattern(bench.mount, bench.f.screen, kBoss1WingRows[0][3], "t"));
    int32_t zero = 0;
    for (int32_t n : perShot) {
        EXPECT_TRUE(n == 0 || n == 9);
        zero += n == 0 ? 1 : 0;
    }
    EXPECT_EQ(zero, silent);
    // Each of the 51 steps that is not silent fires 9 bullets.
    EXPECT_EQ(int32_t(bench.f.shots.size()), (51 - silent) * 9);
}

TEST(Boss1Patterns, EndlessTurretPatternsFireUntilSwitchedOff) {
    // For turret pattern i, case 2 * i starts it and case 2 * i + 1 stops it. After 1500 steps it
    // must still be firing and add shots in the next 200. Once stopped, it must add none.
    for (int32_t i : {0, 1}) {
        FirePatternBench bench;
        auto* turret = new Boss1HoudaiB(bench.mount, bench.f.screen);
        turret->SwitchPattern(2 * i);
        bench.f.Steps(1500);
        const size_t fired = bench.f.shots.size();
        bench.f.Steps(200);
        EXPECT_GT(bench.f.shots.size(), fired) << i;
        EXPECT_TRUE(turret->Pattern(i)->IsFiring());
        turret->SwitchPattern(2 * i + 1);
        const size_t stopped = bench.f.shots.size();
        bench.f.Steps(200);
        EXPECT_EQ(bench.f.shots.size(), stopped) << i;
    }
}

TEST(Boss1Patterns, KiraiCoverSlidesOpenToMinusThree) {
    FirePatternBench bench;
    auto* cover = new Boss1KiraiCover(bench.mount, bench.f.screen);
    bench.f.BossStep();
    // One step after it is built, the cover sits at offset -2.
    EXPECT_EQ(cover->GetOffsetZ(), -2.0f);
    cover->Open();
    float previous = cover->GetOffsetZ();
    int32_t steps = 0;
    // The 200-step cap makes a cover that never arrives fail the test rather than loop forever.
    while (cover->IsOpening() && steps < 200) {
        bench.f.BossStep();
        const float step = previous - cover->GetOffsetZ();
        // Only the arriving step may be shorter: it never passes the target.
        if (cover->IsOpening()) {
            EXPECT_GE(step, 0.01f - 1e-6f);
        }
        EXPECT_LE(step, 0.1f + 1e-6f);
        previous = cover->GetOffsetZ();
        ++steps;
    }
    EXPECT_FALSE(cover->IsOpening());
    // The cover must land on -3 exactly, and its position's z must follow the offset.
    EXPECT_EQ(cover->GetOffsetZ(), -3.0f);
    EXPECT_EQ(cover->GetPosition().z, -3.0f);
}

TEST(Boss1Patterns, SwitchRestartsStopsAndIgnoresUnknownCases) {
    FirePatternBench bench;
    auto* cover = new Boss1KiraiCover(bench.mount, bench.f.screen);
    // Case 2 starts the second pattern, which has 60 shots.
    cover->SwitchPattern(2);
    bench.f.Steps(20);
    BossPattern* second = cover->Pattern(1);
    const int32_t left = second->GetShotsLeft();
    ASSERT_LT(left, 60);
    // Case 2 again while the pattern is firing clears its shots left to 0. The following step
    // reloads all 60, so the firing restarts from the top.
    cover->SwitchPattern(2);
    EXPECT_EQ(second->GetShotsLeft(), 0);
    bench.f.BossStep();
    EXPECT_EQ(second->GetShotsLeft(), 60);
    // Case numbers outside the weapon's cases, such as 99 and -1, leave the running firing alone.
    // Case 3 stops it.
    cover->SwitchPattern(99);
    cover->SwitchPattern(-1);
    EXPECT_TRUE(second->IsFiring());
    cover->SwitchPattern(3);
    EXPECT_FALSE(second->IsFiring());
}

}  // namespace
}  // namespace mareldon
