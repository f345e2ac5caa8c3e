/*
 * Drives PlayerBullet through the shared world-screen fixture. CountingTarget registers in the
 * screen's hit lists from a chosen step on, so a test can make a hit land at an exact bullet age,
 * and it records the mask and attack it receives. Fire spawns a bullet for player 1 under the
 * player shot parent, with attack component 3 set to 2.5 so that targets can read it back. The
 * tests check score and sounds by age, one target per bullet, the live and per-slot bullet
 * counters, removal off screen, and the name hash.
 */
#include "game/stage/PlayerBullet.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Link.h"
#include "engine/render/scene/Object3D.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/StaticModelRoot.h"
#include "tests/game/stage/WorldScreenFixture.h"

namespace mareldon {
namespace {

// An enemy stand-in that registers itself at a world point every step from `from`
// steps on, and counts the attacks it takes.
class CountingTarget : public Object3D, public AttackTarget {
  public:
    // from is compared with a count of update calls that starts at zero, so from = 3 first
    // registers on the fourth update.
    CountingTarget(TaskObject* parent, GameWorldScreen* screen, const Vec3& at, int from = 0)
        : Object3D(parent, 0), screen(screen), at(at), from(from) {}
    bool IsAlive() override { return true; }
    void OnUpdatePre() override {
        // The target registers again on every update from then on, with radius 0.3, so it is
        // present for each later hit test.
        if (steps++ >= from)
            screen->HitLists().RegisterTarget(this, at, 0.3f);
    }
    void ApplyAttack(uint32_t mask, const AttackVector& attack) override {
        ++hits;
        lastMask = mask;
        lastAttack = attack.values[3];
    }

    GameWorldScreen* screen;
    Vec3 at;
    int from;
    int steps = 0;
    int hits = 0;
    uint32_t lastMask = 0;
    float lastAttack = 0.0f;
};

class PlayerBulletTest : public testing::Test, public WorldScreenFixture {
  protected:
    // Each test starts only after player 1's ship exists, which must happen within ten steps.
    void SetUp() override {
        Enter(1);
        ASSERT_TRUE(StartWorld());
        ASSERT_GE(StepUntil([&] { return screen->GetShips()[0] != nullptr; }, 10), 0);
    }
    PlayerBullet* Fire(const Vec3& at, const Vec3& velocity, int32_t slot = 0) {
        AttackVector attack;
        attack.values[3] = 2.5f;
        return new PlayerBullet(screen->GetPlayerShotParent(), at, velocity, screen, 1, slot, 0, attack);
    }
};

TEST_F(PlayerBulletTest, PointsFallOffWithTheAgeOfTheHit) {
    struct Case {
        int age;
        int score;
        bool closeSound;
    };
    // A bullet made between steps is one frame old at its first hit test.
    const Case cases[] = {{1, 6561, true}, {4, 1296, true}, {5, 625, false}, {9, 1, false}, {14, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        log.Clear();
        // With from = age - 1, the target first appears on its age-th update, so the hit can only
        // land when the bullet is that age. The expected scores equal (10 - age) to the fourth
        // power, 9^4 = 6561 at age 1, and they reach 1 at age 9 and stay there.
        auto* target = new CountingTarget(screen->GetWorldRoot(), screen, {0.0f, 0.0f, 0.0f}, c.age - 1);
        PlayerBullet* bullet = Fire({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        int age = -1;
        for (int i = 0; i < 30 && target->hits == 0; ++i) {
            // This is read before the step, so after the step that lands the hit, age holds the
            // bullet's age at that hit.
            age = bullet->GetStepCount() + 1;
            Step();
        }
        EXPECT_EQ(target->hits, 1);
        EXPECT_EQ(age, c.age);
        EXPECT_EQ(target->lastMask, 1u);
        EXPECT_EQ(target->lastAttack, 2.5f);
        EXPECT_EQ(log.Count("AddScore", "1 " + std::to_string(c.score)), 1);
        EXPECT_EQ(log.Count("PlaySe", "49"), 1);
        EXPECT_EQ(log.Count("PlaySe", "50"), c.closeSound ? 1 : 0);
        EXPECT_EQ(screen->GetLivePlayerBullets(), 0) << "a hit spends the bullet";
        delete target;
    }
}

TEST_F(PlayerBulletTest, OneTargetPerBulletAndBalancedCounters) {
    auto* first = new CountingTarget(screen->GetWorldRoot(), screen, {0.0f, 0.0f, 0.0f});
    auto* second = new CountingTarget(screen->GetWorldRoot(), screen, {0.05f, 0.0f, 0.0f});
    // The two targets overlap (0.05 apart, each with radius 0.3), yet the first one takes both
    // bullets: each bullet attacks only one target.
    Fire({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 2);
    Fire({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, PlayerBullet::kUncountedSlot);
    // Only the slot-2 bullet raises a slot word; the kUncountedSlot bullet adds to the live total
    // alone.
    EXPECT_EQ(screen->GetPlayerSlot(1)[2], 1);
    EXPECT_EQ(screen->GetLivePlayerBullets(), 2);
    Step();
    EXPECT_EQ(first->hits, 2);
    EXPECT_EQ(second->hits, 0);
    EXPECT_EQ(screen->GetPlayerSlot(1)[2], 0);
    EXPECT_EQ(screen->GetLivePlayerBullets(), 0);
    // Every slot word is back to zero, so the uncounted bullet took nothing from any slot when it
    // went.
    for (int slot = 0; slot < GameWorldScreen::kPlayerSlotWords; ++slot)
        EXPECT_EQ(screen->GetPlayerSlot(1)[slot], 0);
    delete first;
    delete second;
}

TEST_F(PlayerBulletTest, WithoutATargetItLivesWhileOnScreen) {
    // Empty once the bullet goes, whatever takes its address.
    Link<PlayerBullet> bullet;
    bullet = Fire({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f});
    int steps = 0;
    // Moving 0.5 along z per step, the bullet must be removed within 200 steps, but not after its
    // first step, and it must be on screen at every step it is alive.
    while (bullet.Get() != nullptr && steps < 200) {
        EXPECT_TRUE(screen->IsOnScreen(bullet->GetWorldPosition(), 0.0f)) << steps;
        Step();
        ++steps;
    }
    EXPECT_LT(steps, 200);
    EXPECT_GT(steps, 1);
    EXPECT_EQ(screen->GetLivePlayerBullets(), 0);
}

// The cases pin down the hash: an empty name gives 0, one byte gives its own value, and for two
// bytes the first is shifted left by 11 and XORed with the second.
TEST(PlayerBulletNameTest, PriorityHashOfTheName) {
    EXPECT_EQ(PlayerBullet::NamePriority(""), 0);
    EXPECT_EQ(PlayerBullet::NamePriority("A"), 65);
    EXPECT_EQ(PlayerBullet::NamePriority("AB"), 66 ^ (65 << 11));
    // Bytes are signed and the right shift copies the sign.
    EXPECT_EQ(PlayerBullet::NamePriority("\xff"), -1);
    EXPECT_EQ(PlayerBullet::NamePriority("\xff\x01"), 1 ^ -1);
}

}  // namespace
}  // namespace mareldon
