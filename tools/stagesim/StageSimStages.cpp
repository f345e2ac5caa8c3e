#include "game/stage/PlayerShip.h"
#include "tools/stagesim/StageSim.h"

namespace mareldon {

namespace {

// Both ships sweep the lower field from side to side out of step. They fire in short
// bursts, so that most enemies live out their windows and their guns get to fire.
uint32_t StageButtons(int32_t player, int32_t step) {
    using S = PlayerShip;
    const int32_t phase = ((step / 70) + 2 * player) % 4;
    const uint32_t move = phase == 0 ? S::kLeft : phase == 2 ? S::kRight : 0u;
    const bool firing = (step + 120 * player) % 480 < 45 && step % 3 == 0;
    return move | (firing ? S::kShot : 0u) | (step % 300 < 12 ? S::kUp : 0u) |
           (step % 300 >= 150 && step % 300 < 160 ? S::kDown : 0u);
}

void PopulateNothing(GameWorldScreen&) {}

}  // namespace

const std::vector<StageSimCase>& StageReplayCases() {
    static const std::vector<StageSimCase> cases = {
        {"stage1", 1, 3800, StageButtons, PopulateNothing, {0, 1}, 99},
        {"stage2", 2, 7700, StageButtons, PopulateNothing, {1, 2}, 99},
        {"stage3", 3, 900, StageButtons, PopulateNothing, {2, 3}, 99},
        {"stage4", 4, 900, StageButtons, PopulateNothing, {3, 0}, 99},
        {"stage5", 5, 900, StageButtons, PopulateNothing, {0, 2}, 99},
        {"stage6", 6, 3500, StageButtons, PopulateNothing, {1, 3}, 99},
        {"stage8", 8, 7900, StageButtons, PopulateNothing, {2, 0}, 99},
    };
    return cases;
}

}  // namespace mareldon
