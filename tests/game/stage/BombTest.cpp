/*
 * Tests the world screen's bomb through the shared world-screen fixture: whose stock pays for a
 * launch, what a running bomb does to bullets, registered targets and the owner's ship, and how
 * the bomber model ends it. CountingTarget records each strike handed to it. SteppedTarget
 * registers itself with the screen's hit lists in every pre-update, so strikes can be counted over
 * whole steps. Each test calls StartWithShip first, so player 1's ship exists and stage time has
 * begun before any bomb.
 */
#include <gtest/gtest.h>

#include "game/stage/BomberModel.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/StaticModelRoot.h"
#include "game/system/GameSystem.h"
#include "tests/game/stage/WorldScreenFixture.h"
#include "tools/archive/PlaceholderItems.h"

namespace mareldon {
namespace {

// Counts the strikes it takes and keeps the last attack.
class CountingTarget : public AttackTarget {
  public:
    // The screen's bomb damage calls this once per strike; the mask and attack are kept so the
    // test can check who struck and with which values.
    void ApplyAttack(uint32_t mask, const AttackVector& attack) override {
        ++strikes;
        lastMask = mask;
        last = attack;
    }
    int strikes = 0;
    uint32_t lastMask = 0;
    AttackVector last{};
};

// A target that registers itself at a point every step, as an enemy does.
class SteppedTarget : public TaskObject, public CountingTarget {
  public:
    SteppedTarget(TaskObject* parent, GameWorldScreen& screen, const Vec3& point)
        : TaskObject(parent, 0), screen(screen), point(point) {}
    // Registering anew in each pre-update makes the target a candidate in every step; the test
    // expects an on-screen one to take about one strike per step while the bomb runs.
    void OnUpdatePre() override { screen.HitLists().RegisterTarget(this, point, 10.0f); }

  private:
    GameWorldScreen& screen;
    Vec3 point;
};

class BombTest : public testing::Test, public WorldScreenFixture {
  protected:
    // Waits up to 10 steps for player 1's ship to exist and for stage time to pass zero.
    void StartWithShip() {
        Enter(1);
        ASSERT_TRUE(StartWorld());
        ASSERT_GE(
            StepUntil([&] { return screen->GetShips()[0] != nullptr && screen->GetStageTime() > 0.0f; }, 10),
            0);
    }
    PlayerRecord& Player(int player) { return system->GetPlayer(player); }
    // Walks childCount nodes along the next links of the bomber parent and counts only those that
    // are BomberModel; the children are taken to be TaskObjects for the cast.
    int Bombers() const {
        int count = 0;
        TreeNode* node = screen->GetBomberParent()->firstChild;
        for (int32_t i = 0; i < screen->GetBomberParent()->childCount; ++i, node = node->next)
            count += dynamic_cast<BomberModel*>(static_cast<TaskObject*>(node)) != nullptr ? 1 : 0;
        return count;
    }
};

// Traced case: mask 3 with stocks 0/2 means both players ask, player 1 has none, so player 2 pays
// one and owns the bomb (mask 2, stocks 0/1); mask 1 with stocks 0/5 launches nothing because only
// player 1 asked.
TEST_F(BombTest, OneBombAtATimeForTheFirstPlayerWhoHasOne) {
    StartWithShip();
    struct Case {
        uint32_t mask;
        int32_t stock1, stock2;
        bool free;
        int32_t owner;  // 0: no bomb
        int32_t after1, after2;
    } const cases[] = {
        {1, 2, 2, false, 1, 1, 2},
        {3, 0, 2, false, 2, 0, 1},
        {3, 2, 2, false, 1, 1, 2},
        {1, 10, 0, false, 1, 10, 0},
        {1, 0, 5, false, 0, 0, 5},
        {2, 3, 1, false, 2, 3, 0},
        // Last: free bombs stay on once enabled.
        {1, 0, 0, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " stocks " << c.stock1 << "/" << c.stock2);
        // Each case starts without a running bomb: the flag is cleared and the previous case's
        // bomber deleted.
        screen->SetBombActive(false);
        delete screen->GetBomber();
        Player(1).bombStock = c.stock1;
        Player(2).bombStock = c.stock2;
        // The ship types pick the bomber sound the test expects: "38" when player 1 owns the bomb,
        // "40" when player 2 does.
        Player(1).shipType = 1;
        Player(2).shipType = 3;
        if (c.free)
            screen->EnableFreeBombs();
        const int sounds = log.Count("PlaySe");
        const char* bomberSe = c.owner == 1 ? "38" : "40";
        const int bomberSes = log.Count("PlaySe", bomberSe);
        screen->LaunchBomb(c.mask);
        // A second request in the same step finds the bomb running.
        if (c.owner != 0)
            screen->LaunchBomb(c.mask == 1 ? 2 : 1);
        EXPECT_EQ(Player(1).bombStock, c.after1);
        EXPECT_EQ(Player(2).bombStock, c.after2);
        // Without a bomb there must be no bomber and no sound at all.
        if (c.owner == 0) {
            EXPECT_FALSE(screen->IsBombActive());
            EXPECT_EQ(Bombers(), 0);
            EXPECT_EQ(log.Count("PlaySe"), sounds);
            continue;
        }
        EXPECT_TRUE(screen->IsBombActive());
        EXPECT_EQ(screen->GetBombOwnerMask(), c.owner);
        EXPECT_EQ(Bombers(), 1);
        EXPECT_EQ(log.Count("PlaySe"), sounds + 1);
        EXPECT_EQ(log.Count("PlaySe", bomberSe), bomberSes + 1);
    }
}

// The bomb turns the bullets into chips, strikes every registered target once a step
// while it runs, stops the owner's ship acting, and lasts the bomber's animation.
TEST_F(BombTest, TheBombStrikesRegisteredTargetsUntilTheBomberEnds) {
    StartWithShip();
    Player(1).bombStock = 1;
    Player(1).shipType = 0;
    const Vec3 middle = screen->GetSceneRoot()->GetWorldPosition();
    // A bullet at the scene root's position gives the launch something to turn into a score chip.
    ASSERT_NE(screen->FireEnemyBullet(middle, {0.0f, 0.0f, -0.05f}, 0, 1.0f), nullptr);

    CountingTarget inside;
    CountingTarget outside;
    screen->HitLists().RegisterTarget(&inside, middle, 10.0f);
    // A radius-1 target 500 units across is refused, so it can never be struck.
    EXPECT_FALSE(screen->HitLists().RegisterTarget(&outside, {middle.x + 500.0f, middle.y, middle.z}, 1.0f));
    // Before any launch, bomb damage must strike nothing.
    screen->ApplyBombDamage();
    EXPECT_EQ(inside.strikes, 0) << "no bomb, no damage";

    screen->LaunchBomb(1);
    ASSERT_TRUE(screen->IsBombActive());
    EXPECT_EQ(screen->GetEnemyBullets().GetEnemyBulletCount(), 0);
    EXPECT_EQ(screen->GetScoreChipCount(), 1) << "the bullet became a chip";
    // The owner's ship cannot act while its bomb runs.
    EXPECT_FALSE(screen->CanPlayerAct(1));
    EXPECT_EQ(log.Events().back().arguments, "37");

    screen->ApplyBombDamage();
    EXPECT_EQ(inside.strikes, 1);
    EXPECT_EQ(outside.strikes, 0);
    EXPECT_EQ(inside.lastMask, 1u);
    // The strike carries the bomb attack table, in which only value 2 is non-zero.
    const AttackVector& table = GameWorldScreen::BombAttackTable();
    EXPECT_EQ(table.values[2], 1.0f);
    for (int i = 0; i < AttackVector::kSize; ++i)
        EXPECT_EQ(inside.last.values[size_t(i)], i == 2 ? 1.0f : 0.0f);

    // Through whole steps: an on-screen enemy takes one strike a step, an off-screen one none.
    auto* onScreen = new SteppedTarget(screen, *screen, middle);
    auto* offScreen = new SteppedTarget(screen, *screen, {middle.x + 500.0f, middle.y, middle.z});
    // StepUntil returns the number of steps the bomb ran.
    const int steps = StepUntil([&] { return !screen->IsBombActive(); }, 400);
    // The step in which the bomb ends may or may not strike, so one strike either way is allowed.
    EXPECT_NEAR(onScreen->strikes, steps, 1);
    EXPECT_GT(onScreen->strikes, 0);
    EXPECT_EQ(offScreen->strikes, 0);
    // The bomb lasts the placeholder bomber's animation at 60 steps a second, within 3 steps.
    EXPECT_NEAR(steps, int(kPlaceholderBomberSeconds * 60.0f), 3);
    EXPECT_EQ(screen->GetBombOwnerMask(), 0);
    EXPECT_TRUE(screen->CanPlayerAct(1));
    // One more step lets the ended bomber be removed, and the bomb flag must have been cleared
    // exactly once.
    Step();
    EXPECT_EQ(screen->GetBomber(), nullptr) << "the ended bomber is gone";
    EXPECT_EQ(log.Count("SetBombActive", "0"), 1);
}

TEST_F(BombTest, TheBomberEndsTheBombOnce) {
    StartWithShip();
    // Creating a bomber directly turns the bomb on.
    auto* bomber = new BomberModel(screen->GetBomberParent(), screen, "pl02_bomber");
    EXPECT_TRUE(screen->IsBombActive());
    EXPECT_GT(bomber->clock.end, 0.0f);
    // A second motion end must not clear the bomb again: the log shows one clear only.
    bomber->OnMotionEnd();
    bomber->OnMotionEnd();
    EXPECT_FALSE(screen->IsBombActive());
    EXPECT_FALSE(bomber->IsAlive());
    EXPECT_EQ(log.Count("SetBombActive", "0"), 1);
    // The test deletes the killed bomber itself rather than stepping.
    delete bomber;
}

}  // namespace
}  // namespace mareldon
