/*
 * Tests the player ship by driving it through the world-screen fixture. Each test readies ship 1,
 * and ship 2 if asked, feeds button words through scripted input and steps the world. It then
 * checks position, roll, fire timers, guns, bombs and death against the ship's fields and the
 * logged world events. Ready must come first in every test, since it starts the world and waits
 * for the ships. Fly pairs one input Update with one world Step, so the ship reads exactly one
 * word per step.
 */
#include "game/stage/PlayerShip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/draw/RenderBatch.h"
#include "engine/render/scene/MeshObject.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/PlayerGun.h"
#include "game/stage/ReflectForce.h"
#include "game/stage/StaticModelRoot.h"
#include "tests/game/stage/ScriptedInput.h"
#include "tests/game/stage/WorldScreenFixture.h"

namespace mareldon {
namespace {

// Short names for the ship's button bits, joined with | into the per-step words that ScriptedInput
// replays.
constexpr uint32_t kUp = PlayerShip::kUp, kDown = PlayerShip::kDown, kLeft = PlayerShip::kLeft,
                   kRight = PlayerShip::kRight, kShot = PlayerShip::kShot, kBomb = PlayerShip::kBomb;

// Mixes gtest with WorldScreenFixture, which supplies the screen, system, log, Enter, StartWorld,
// Step, StepUntil and StepOf used below.
class PlayerShipTest : public testing::Test, public WorldScreenFixture {
  protected:
    // Player 1's ship (and player 2's with `both`), out of its entry flight and
    // unprotected, at `at`.
    PlayerShip* Ready(const Vec3& at, bool both = false) {
        Enter(1);
        if (both)
            Enter(2);
        EXPECT_TRUE(StartWorld());
        // Waits up to 10 steps for slot 0, and also slot 1 when both is set, to hold a ship.
        EXPECT_GE(StepUntil([&] { return screen->GetShips()[0] && (!both || screen->GetShips()[1]); }, 10),
                  0);
        for (PlayerShip* ship : screen->GetShips()) {
            if (ship == nullptr)
                continue;
            // For every ship present: full entrySteps ends the entry flight, zero protection
            // leaves it open to hits, and an empty script holds no buttons.
            ship->entrySteps = PlayerShip::kEntrySteps;
            ship->SetProtection(0, 0);
            ship->SetInput(ScriptedInput({}));
        }
        PlayerShip* ship = screen->GetShips()[0];
        ship->SetPosition(at);
        return ship;
    }
    // Steps once per word with the ship reading that word.
    void Fly(PlayerShip* ship, const std::vector<uint32_t>& words) {
        ship->SetInput(ScriptedInput(words));
        for (size_t i = 0; i < words.size(); ++i) {
            ship->GetInput()->Update();
            Step();
        }
    }
    // Radians to degrees (180/pi) of the model's z rotation, the roll.
    static float RollDegrees(PlayerShip* ship) { return ship->model->GetRotation().z * 57.295776f; }
};

TEST_F(PlayerShipTest, MovesByTheButtonsWithinTheField) {
    struct Case {
        const char* name;
        int32_t type;
        Vec3 start;
        uint32_t held;
        float dx, dz;
    };
    // 1/sqrt(2): a diagonal moves speed/sqrt(2) on each axis, so type 1 at 0.12 goes about 0.0849
    // on x and on z.
    const float d = 0.70710677f;
    // Per the cases, types 0 to 3 move 0.1, 0.12, 0.08 and 0.09 a step, and the field is x in [-5,
    // 5] and z in [-4.8, 4.4]. Opposite buttons cancel and the rest moves at full speed. A ship
    // past a bound cannot move further out, but one exactly on it still can.
    const Case cases[] = {
        {"left and right cancel", 0, {0, 0, 0}, kLeft | kRight, 0.0f, 0.0f},
        {"up and down cancel", 0, {0, 0, 0}, kUp | kDown | kRight, 0.1f, 0.0f},
        {"diagonal at the type's speed", 1, {0, 0, 0}, kUp | kRight, 0.12f * d, 0.12f * d},
        {"down-left", 2, {0, 0, 0}, kDown | kLeft, -0.08f * d, -0.08f * d},
        {"beyond the left bound: not left", 0, {-5.2f, 0, 0}, kLeft, 0.0f, 0.0f},
        {"beyond the left bound: right", 3, {-5.2f, 0, 0}, kRight, 0.09f, 0.0f},
        {"at the left bound: one more step", 0, {-5.0f, 0, 0}, kLeft, -0.1f, 0.0f},
        {"beyond the top", 0, {0, 0, 4.45f}, kUp | kRight, 0.1f, 0.0f},
        {"beyond the bottom", 0, {0, 0, -4.85f}, kDown, 0.0f, 0.0f},
        {"beyond the right", 0, {5.05f, 0, 0}, kRight | kDown, 0.0f, -0.1f},
        // Exactly on a bound the ship still moves out by a step.
        {"on the right bound", 0, {5.0f, 0, 0}, kRight, 0.1f, 0.0f},
        {"on the top bound", 0, {0, 0, 4.4f}, kUp, 0.0f, 0.1f},
        {"on the bottom bound", 0, {0, 0, -4.8f}, kDown, 0.0f, -0.1f},
        {"on the top and right bounds", 1, {5.0f, 0, 4.4f}, kUp | kRight, 0.12f * d, 0.12f * d},
    };
    // One ship serves every case; each case resets its type, speed and position, then flies a
    // single step.
    PlayerShip* ship = Ready({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->shipType = c.type;
        // Type and speed are set together so each case moves at its own type's speed.
        ship->moveSpeed = PlayerShip::MoveSpeedOf(c.type);
        ship->SetPosition(c.start);
        Fly(ship, {c.held});
        EXPECT_NEAR(ship->GetPosition().x - c.start.x, c.dx, 1e-5f);
        EXPECT_NEAR(ship->GetPosition().z - c.start.z, c.dz, 1e-5f);
    }
}

// The player steers through their own bomb and through the clear; only the guns and
// the reflect charge wait.
TEST_F(PlayerShipTest, SteersDuringItsOwnBombAndTheClearButNeitherFiresNorCharges) {
    PlayerShip* ship = Ready({0, 0, 0});
    // With bombs in stock the bomb press launches one, and while it runs player 1 cannot act.
    system->GetPlayer(1).bombStock = 2;
    Fly(ship, {kBomb});
    ASSERT_TRUE(screen->IsBombActive());
    ASSERT_FALSE(screen->CanPlayerAct(1));
    struct Phase {
        const char* name;
        std::function<void()> begin;
    };
    // The first phase reuses the bomb already running; the second also begins the stage clear.
    const Phase phases[] = {
        {"own bomb", [] {}},
        {"stage clear", [&] { screen->BeginStageClear(); }},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        phase.begin();
        ASSERT_FALSE(screen->CanPlayerAct(1));
        ship->SetPosition({0, 0, 0});
        // Held: the first step is a press of shot as well.
        Fly(ship, {kLeft | kUp | kShot, kLeft | kUp | kShot, kLeft | kUp | kShot});
        ASSERT_FALSE(screen->CanPlayerAct(1)) << "still running";
        // Three up-left steps at type 0's 0.1: 3 × 0.1 × 0.7071 ≈ 0.2121 on each axis.
        const float d = 3 * 0.1f * 0.70710677f;
        EXPECT_NEAR(ship->GetPosition().x, -d, 1e-5f);
        EXPECT_NEAR(ship->GetPosition().z, d, 1e-5f);
        // The shot press takes no effect: no fire hold, no gun firing, the reflect button unheld
        // and its charge still full.
        EXPECT_EQ(ship->fireHoldTimer, 0.0f);
        for (PlayerGunBase* gun : ship->guns)
            EXPECT_FALSE(gun->IsFiring());
        EXPECT_EQ(ship->reflectForce->buttonHeld, 0);
        EXPECT_EQ(ship->reflectForce->chargeLeft, ship->reflectForce->chargeTime);
    }
}

TEST_F(PlayerShipTest, APartnerFarToTheRightBlocksMovingLeft) {
    // With the partner at x 7.3, a step left would widen the gap to 7.4 and is refused; a step
    // right narrows it and goes through.
    PlayerShip* ship = Ready({0, 0, 0}, true);
    screen->GetShips()[1]->SetPosition({7.3f, 0, 0});
    Fly(ship, {kLeft});
    EXPECT_EQ(ship->GetPosition().x, 0.0f);
    Fly(ship, {kRight});
    EXPECT_FLOAT_EQ(ship->GetPosition().x, 0.1f);
}

TEST_F(PlayerShipTest, TheEntryFlightIgnoresTheButtons) {
    PlayerShip* ship = Ready({0, 0, 0});
    // Restarts the entry flight from the respawn depth with its step count back at 0.
    ship->SetPosition({0.0f, 0.0f, GameWorldScreen::kRespawnZ});
    ship->entrySteps = 0;
    ship->StartEntryFlight();
    // Pressed anew every other step so the presses count too.
    std::vector<uint32_t> words;
    // One word for each flight step but the last, so the flight is still running when these end.
    for (int i = 0; i < PlayerShip::kEntrySteps - 1; ++i)
        words.push_back(i % 2 == 0 ? kLeft | kUp | kShot | kBomb : kLeft);
    Fly(ship, words);
    EXPECT_EQ(ship->entrySteps, PlayerShip::kEntrySteps - 1);
    // Inside the flight nothing reacts: no sideways move, no roll, no fire hold, no gun firing and
    // no bomb.
    EXPECT_EQ(ship->GetPosition().x, 0.0f);
    EXPECT_EQ(ship->model->GetRotation().z, 0.0f);
    EXPECT_EQ(ship->fireHoldTimer, 0.0f);
    EXPECT_FALSE(ship->guns[0]->IsFiring());
    EXPECT_EQ(log.Count("LaunchBomb"), 0);
    // The last flight step moves the ship up, then already banks, fires and bombs.
    Fly(ship, {kLeft | kUp | kShot | kBomb});
    EXPECT_EQ(ship->entrySteps, PlayerShip::kEntrySteps);
    EXPECT_NEAR(ship->GetPosition().z, -3.52f, 1e-4f);
    EXPECT_EQ(ship->GetPosition().x, 0.0f);
    EXPECT_NEAR(RollDegrees(ship), 4.0f, 1e-3f);
    // The press in the last flight step already sets the full fire hold and banks 4 degrees left.
    EXPECT_EQ(ship->fireHoldTimer, PlayerShip::kFireHoldTime);
    EXPECT_EQ(log.Count("LaunchBomb", "1"), 1);
    // Then the ship is the player's.
    Fly(ship, {kLeft | kBomb});
    EXPECT_FLOAT_EQ(ship->GetPosition().x, -0.1f);
    EXPECT_EQ(log.Count("LaunchBomb", "1"), 2);
}

TEST_F(PlayerShipTest, AShotPressHoldsFireForThreeTenthsAndAutoFireEveryStep) {
    PlayerShip* ship = Ready({0, 0, 0});
    // The steps the hold lasts in single precision, counted as the ship counts them.
    int expected = 0;
    // Counts the 1/60 decrements that leave the timer above 0, done in float so the rounding
    // matches the ship's own countdown.
    for (float timer = PlayerShip::kFireHoldTime; (timer -= 1.0f / 60.0f) > 0.0f;)
        ++expected;
    // The press step fires too.
    ++expected;
    // 40 steps outlast the hold, so the count shows that holding the button does not renew it.
    std::vector<uint32_t> words(40, kShot);  // held: only the first step is a press
    ship->SetInput(ScriptedInput(words));
    int firing = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        ship->GetInput()->Update();
        Step();
        // Counts the steps that end with the hold still running.
        if (ship->fireHoldTimer > 0.0f)
            ++firing;
    }
    EXPECT_EQ(firing, expected);
    EXPECT_TRUE(ship->guns[0]->IsFiring());

    // With auto-fire on, the hold reads its full time after steps with no button at all.
    ship->SetAutoFire(1);
    Fly(ship, std::vector<uint32_t>(3, 0));
    EXPECT_EQ(ship->fireHoldTimer, PlayerShip::kFireHoldTime);
}

TEST_F(PlayerShipTest, BanksByFourDegreesAStepAndLevelsOut) {
    PlayerShip* ship = Ready({0, 0, 0});
    // Opposite buttons cancel, so the ship does not roll.
    Fly(ship, {kLeft | kRight});
    EXPECT_NEAR(RollDegrees(ship), 0.0f, 1e-3f);
    // Right banks negative and left positive, 4 degrees a step.
    Fly(ship, {kRight});
    EXPECT_NEAR(RollDegrees(ship), -4.0f, 1e-3f);
    // The limit is tested before the step: the roll ends one step past 30.
    Fly(ship, std::vector<uint32_t>(12, kRight));
    EXPECT_NEAR(RollDegrees(ship), -32.0f, 1e-3f);
    // Levelling takes 4 degrees a step: eight steps bring -32 back to 0.
    Fly(ship, std::vector<uint32_t>(8, 0));
    EXPECT_NEAR(RollDegrees(ship), 0.0f, 1e-3f);
    // Twenty left steps from level stop at 32 the same way.
    Fly(ship, std::vector<uint32_t>(20, kLeft));
    EXPECT_NEAR(RollDegrees(ship), 32.0f, 1e-3f);
}

TEST_F(PlayerShipTest, TwoBulletsOnAnUnprotectedShipAreSpentAndItDiesSeventyStepsLater) {
    PlayerShip* ship = Ready({0, 0, 0});
    // The protection timer starts at 4 and reads 1 after the three steps below.
    ship->SetProtection(4, 1);
    // A protected ship is never hit, though a bullet sits on it.
    const Vec3 at = ship->GetWorldPosition();
    screen->FireEnemyBullet(at, {0.0f, 0.0f, 0.001f}, 3, 1.0f);
    Fly(ship, {0, 0, 0});
    EXPECT_EQ(ship->dying, 0);
    EXPECT_EQ(ship->protectionTimer, 1);
    // Fired while the timer is at 1; within three steps the ship starts dying.
    screen->FireEnemyBullet(at, {0.001f, 0.0f, 0.0f}, 3, 1.0f);
    const int hitStep = StepUntil([&] { return ship->dying != 0; }, 3);
    ASSERT_GE(hitStep, 0);
    EXPECT_EQ(log.Count("PlaySe", "43"), 2) << "every bullet over the ship is spent";
    // The step of the last event logged, taken as the step of the hit.
    const int hitAt = log.Events().back().step;
    // The slot empties in the step the ship goes; its address may be handed on at once.
    const int steps = StepUntil([&] { return log.Count("KillPlayers", "1") > 0; }, 80);
    // StepUntil counts the steps from the hit to the removal, which must equal kDeathSteps.
    EXPECT_EQ(steps, PlayerShip::kDeathSteps);
    const int goneAt = StepOf("KillPlayers", "1");
    EXPECT_EQ(goneAt - hitAt, PlayerShip::kDeathSteps);
    // Sound 41 plays in the same step the ship is removed.
    EXPECT_EQ(StepOf("PlaySe", "41"), goneAt);
    EXPECT_GE(log.Count("SpawnEffect"), 1);
    bool explosion = false;
    // Looks for an effect whose arguments start with EXPLOSION_PLAYER, spawned in the removal
    // step; rfind at 0 tests the prefix.
    for (const WorldEvent& event : log.Events())
        explosion |= event.operation == "SpawnEffect" && event.arguments.rfind("EXPLOSION_PLAYER", 0) == 0 &&
                     event.step == goneAt;
    EXPECT_TRUE(explosion);
}

TEST_F(PlayerShipTest, AProtectedShipGlowsOnOddFramesOnly) {
    PlayerShip* ship = Ready({0, 0, 0});
    ship->SetProtection(100, 1);
    // The model keeps kKeptMeshes meshes, and each one's draw records are checked.
    ASSERT_EQ(ship->model->meshCount, ShipModel::kKeptMeshes);
    int odd = 0;
    for (int i = 0; i < 4; ++i) {
        Fly(ship, {0});
        ASSERT_EQ(ship->model->blink, 1);
        ship->model->DrawSelf();
        // While blinking, DrawSelf records one draw per mesh only when the model's step count is
        // odd.
        const int expected = (ship->model->GetStepCount() & 1) != 0 ? 1 : 0;
        odd += expected;
        for (MeshObject* mesh : ship->model->meshes)
            EXPECT_EQ(mesh->DrawSet()->records.Count(), expected) << "step " << i;
    }
    EXPECT_EQ(odd, 2) << "the model's frame runs one a step";
    // Protection of 1 is gone after one step, which clears blink, so no mesh draws at all.
    ship->SetProtection(1, 1);
    Fly(ship, {0});
    EXPECT_EQ(ship->model->blink, 0);
    ship->model->DrawSelf();
    for (MeshObject* mesh : ship->model->meshes)
        EXPECT_EQ(mesh->DrawSet()->records.Count(), 0);
}

TEST_F(PlayerShipTest, PowerLevelReachesEveryGunAndPartsFollowTheType) {
    PlayerShip* ship = Ready({0, 0, 0});
    // Setting the ship's power level passes the same level to each gun.
    ship->SetPowerLevel(2);
    EXPECT_EQ(ship->GetPowerLevel(), 2);
    for (PlayerGunBase* gun : ship->guns)
        EXPECT_EQ(gun->GetPowerLevel(), 2);

    // Guns built for types 0 to 3, counted over the non-null slots.
    const int32_t gunCounts[] = {5, 3, 3, 3};
    for (int32_t type = 0; type < 4; ++type) {
        // Built under the world root with no screen as player 2, checked and deleted at once.
        PlayerShip* other =
            new PlayerShip(screen->GetWorldRoot(), nullptr, 2, type, ScriptedInput({}), 0, 0, 0);
        int count = 0;
        for (PlayerGunBase* gun : other->guns)
            count += gun != nullptr ? 1 : 0;
        EXPECT_EQ(count, gunCounts[type]);
        EXPECT_NE(other->model, nullptr);
        delete other;
    }
    // Type 4 has no entry: no model, no guns and power level 0.
    PlayerShip* unknown = new PlayerShip(screen->GetWorldRoot(), nullptr, 2, 4, ScriptedInput({}), 0, 0, 0);
    EXPECT_EQ(unknown->model, nullptr);
    EXPECT_EQ(unknown->guns[0], nullptr);
    EXPECT_EQ(unknown->GetPowerLevel(), 0);
    delete unknown;
}

TEST_F(PlayerShipTest, TheDummyShipDoesNothing) {
    Ready({0, 0, 0});
    PlayerShip* dummy = screen->GetDummyShip();
    ASSERT_NE(dummy, nullptr);
    // Even with buttons pressed, the dummy neither moves, fires nor bombs, and no pickup lookup
    // finds it as a player at its position.
    dummy->SetInput(ScriptedInput({kUp | kShot | kBomb}));
    dummy->GetInput()->Update();
    const Vec3 at = dummy->GetPosition();
    Step();
    EXPECT_EQ(dummy->GetPosition().z, at.z);
    EXPECT_EQ(dummy->fireHoldTimer, 0.0f);
    EXPECT_EQ(log.Count("LaunchBomb"), 0);
    EXPECT_EQ(screen->HitLists().FindPickupPlayer(at), nullptr);
}

}  // namespace
}  // namespace mareldon
