/*
 * Picks a homing target by drawing indexes from the screen's generator into this step's target
 * list, with at most as many draws as there are entries. Draws can repeat, so a live target can
 * still be missed.
 */
#include "game/stage/TargetPicker.h"

#include "engine/core/Random.h"
#include "game/stage/WorldHitLists.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

AttackTarget* TargetPicker::PickRandomTarget() {
    if (screen == nullptr)
        return nullptr;
    const HitList<AttackTarget>& targets = screen->HitLists().targets;
    for (int32_t tries = 0; tries < targets.Count(); ++tries) {
        // The loop does not run on an empty list, so the modulo never divides by zero.
        const uint32_t count = uint32_t(targets.Count());
        AttackTarget* target = targets.Entries()[screen->GetRandom().Next() % count].object;
        if (target != nullptr && target->IsLiveTarget())
            return target;
    }
    return nullptr;
}

}  // namespace mareldon
