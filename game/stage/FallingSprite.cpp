#include "game/stage/FallingSprite.h"

namespace mareldon {

NumberPopup::NumberPopup(TaskObject* parentTask, const Vec3& screenPosition, int32_t shown, int32_t player)
    : TaskObject(parentTask, 0), position(screenPosition), value(shown), playerNumber(player) {}

void FallingSprite::OnUpdatePre() {
    ++age;
    position.y -= 1.0f;
}

void GravitySprite::OnUpdatePre() {
    position.x += velocity.x;
    position.y += velocity.y;
    position.z += velocity.z;
    velocity.y -= 0.02f;
    ++age;
}

}  // namespace mareldon
