// Cases that play a boss's defeat to its stage clear: the fight from its start, with the
// harness striking the boss's weak points at fixed steps in place of the ships' fire, so
// that the defeat comes at a known step and the run ends just after the clear.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/String.h"
#include "game/objects/Enemy.h"
#include "game/stage/AttackVector.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldEventLog.h"
#include "tools/stagesim/StageSim.h"
#include "tools/stagesim/StageSimBoss1.h"
#include "tools/stagesim/StageSimBoss4.h"

namespace mareldon {

namespace {

// One hit the harness deals: at `step` of the run, `damage` to the enemy named `target`.
struct StageStrike {
    int32_t step;
    const char* target;
    float damage;
};

Enemy* FindEnemy(TaskObject& task, const char* name) {
    if (auto* enemy = dynamic_cast<Enemy*>(&task)) {
        if (std::strcmp(enemy->name.Text(), name) == 0)
            return enemy;
    }
    TreeNode* child = task.firstChild;
    for (int32_t i = 0; i < task.childCount && child != nullptr; ++i, child = child->next) {
        if (Enemy* found = FindEnemy(*static_cast<TaskObject*>(child), name))
            return found;
    }
    return nullptr;
}

// Deals each strike at its step through the enemy's own damage entry, as one hit of
// player 1's shots; a target that is missing or not hittable at that step takes nothing,
// as a shot would pass it. Each strike is logged, so the record shows where it fell.
// Steps are the screen's updates since the case put the striker on it: the run's steps.
class Striker : public TaskObject {
  public:
    Striker(GameWorldScreen& screen, const StageStrike* strikes, int32_t count)
        : TaskObject(&screen, 0),
          screen(screen),
          strikes(strikes),
          count(count),
          firstStep(screen.GetStepCount()) {}

    void OnUpdatePre() override {
        const int32_t at = screen.GetStepCount() - firstStep;
        for (int32_t i = 0; i < count; ++i) {
            if (strikes[i].step == at)
                Strike(strikes[i]);
        }
    }

  private:
    void Strike(const StageStrike& strike) {
        Enemy* target = FindEnemy(screen, strike.target);
        const bool hits = target != nullptr && target->hittable != 0 && target->durability > 0.0f;
        if (WorldEventLog* log = screen.GetEventLog())
            log->RecordFormat("SimStrike", "%s %g %s", strike.target, double(strike.damage),
                              hits                ? "hit"
                              : target == nullptr ? "missing"
                                                  : "not-hittable");
        if (!hits)
            return;
        AttackVector attack{};
        // Every enemy weighs the first component 1.0: the hit is the damage.
        attack.values[0] = strike.damage;
        target->ApplyAttack(1, attack);
    }

    GameWorldScreen& screen;
    const StageStrike* strikes;
    int32_t count;
    int32_t firstStep;
};

// The ships keep low and apart and hold their fire: the strikes alone move the meters.
uint32_t DefeatButtons(int32_t player, int32_t step) {
    using S = PlayerShip;
    const uint32_t side = player == 1 ? S::kLeft : S::kRight;
    return step < 40 ? S::kDown | side : 0u;
}

// The first boss: the cover (its damage is the core's) breaks at 751 and opens the core
// phase; 300 frames later the core opens and cycle B runs; the core's strike then takes
// the core meter past 2500, and the defeat runs its 600 frames to the clear.
const StageStrike kDefeat1Strikes[] = {
    {25, "ba_01zenyoku:Layer2", 760.0f},
    {330, "ba_01zenyoku:Layer0", 1760.0f},
};

// The third boss: the four plates break on their own meters, the core's meter passes
// 2400 and the phase change runs 300 frames; once cycle B runs the core's meter passes
// 4000, and the death sequence runs its 900 frames to the clear (the plates break again).
const StageStrike kDefeat3Strikes[] = {
    {70, "bg_03big_spider:Layer5", 210.0f},  {70, "bg_03big_spider:Layer20", 210.0f},
    {70, "bg_03big_spider:Layer19", 210.0f}, {70, "bg_03big_spider:Layer21", 210.0f},
    {70, "bg_03big_spider:Layer0", 2410.0f}, {380, "bg_03big_spider:Layer0", 1600.0f},
};

// The fourth boss: the body's weak point takes 2500 and the body goes down; its defeat
// shows the head 300 frames later, which attacks 150 frames after that; the head's weak
// point then takes 3000, and its destruction runs to the clear.
const StageStrike kDefeat4Strikes[] = {
    {25, "ba_04kao:Layer2", 2510.0f},
    {340, "ba_04kao:Layer25", 3010.0f},
};

template <size_t N>
void AddStriker(GameWorldScreen& screen, const StageStrike (&strikes)[N]) {
    new Striker(screen, strikes, int32_t(N));
}

void PopulateDefeat1(GameWorldScreen& screen) {
    PopulateBoss1Fight(screen);
    AddStriker(screen, kDefeat1Strikes);
}

void PopulateDefeat3(GameWorldScreen& screen) {
    PopulateBoss3Fight(screen);
    AddStriker(screen, kDefeat3Strikes);
}

void PopulateDefeat4(GameWorldScreen& screen) {
    PopulateBoss4Fight(screen);
    AddStriker(screen, kDefeat4Strikes);
}

}  // namespace

const std::vector<StageSimCase>& StageDefeatCases() {
    static const std::vector<StageSimCase> cases = {
        // Each runs from just before the fight to a few steps past the stage clear.
        {"defeat1", 1, 940, DefeatButtons, PopulateDefeat1, {0, 1}, 99},
        {"defeat3", 3, 1290, DefeatButtons, PopulateDefeat3, {2, 3}, 99},
        // On past the clear to the last frame of the head's defeat, 39 steps later.
        {"defeat4", 4, 1250, DefeatButtons, PopulateDefeat4, {3, 0}, 99},
    };
    return cases;
}

}  // namespace mareldon
