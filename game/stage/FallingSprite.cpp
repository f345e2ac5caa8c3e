/*
 * Moves and ages the two number pop-ups one step per update; a pop-up that goes away removes
 * itself from the screen's effects record.
 */
#include "game/stage/FallingSprite.h"

#include "game/stage/WorldEffects.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

NumberPopup::NumberPopup(TaskObject* parentTask, WorldServices* ownerScreen, const Vec3& screenPosition,
                         int32_t shown, int32_t player)
    : TaskObject(parentTask, 0),
      screen(ownerScreen),
      position(screenPosition),
      value(shown),
      playerNumber(player) {}

NumberPopup::~NumberPopup() {
    if (screen != nullptr)
        screen->Effects().ForgetPopup(this);
}

void FallingSprite::OnUpdatePre() {
    ++age;
    position.y -= 1.0f;
}

void GravitySprite::OnUpdatePre() {
    position.x += velocity.x;
    position.y += velocity.y;
    position.z += velocity.z;
    // Gravity builds up: velocity.y starts at -0.5 and gains -0.02 each step, so after 10 steps it
    // is -0.7.
    velocity.y -= 0.02f;
    ++age;
}

}  // namespace mareldon
