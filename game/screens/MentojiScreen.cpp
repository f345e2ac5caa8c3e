/*
 * Shows one picture at priority 10 that drops in, holds at the centre, then slides down while
 * fading. It plays a sound effect at steps 18 and 25 and requests the successor at kRequestStep.
 * PlacementAt gives the vertical position and alpha for each step.
 */
#include "game/screens/MentojiScreen.h"

#include "game/system/GameSystem.h"

namespace mareldon {

MentojiScreen::MentojiScreen(GameSystem* owner, const String& breakInName, const String& successorName)
    : SceneTask(owner, breakInName, successorName, 10) {}

// Trace: step 0 is at cy-585 with alpha 0, and step 19 at cy-214.5 with alpha 0.95. Steps 20 to 24
// sit at cy, opaque. From step 25 the picture moves 40 down per step while alpha falls by 1/15 per
// step, reaching 0 at kSteps.
MentojiScreen::Placement MentojiScreen::PlacementAt(int step, float cy) {
    if (step < 20) {
        return {cy - float(30 - step) * 19.5f, 0.05f * float(step)};
    }
    if (step >= 25) {
        return {cy + float(step - 25) * 40.0f, float(kSteps - step) / 15.0f};
    }
    return {cy, 1.0f};
}

void MentojiScreen::OnUpdatePre() {
    const int s = GetStepCount();
    if (s == 18 || s == 25) {
        owner->PlaySe(kSe);
    }
    if (s == kRequestStep) {
        RequestSuccessor("");
    }
}

void MentojiScreen::OnDrawPost() {
    if (shutter_ == nullptr) {
        return;
    }
    const float cx = kit_.Width() * 0.5f;
    const Placement at = PlacementAt(GetStepCount(), kit_.Height() * 0.5f);
    shutter_->DrawSprite(*picture_, Vec3{cx, at.y, 0.0f}, ScreenColor{1.0f, 1.0f, 1.0f, at.alpha});
    kit_.Draw();
}

}  // namespace mareldon
