/*
 * Ties the bomb's active flag to a bomber model. Construction sets the screen's bomb active, the
 * first end of the motion clears it, and destruction tells the screen to forget the model.
 */
#include "game/stage/BomberModel.h"

#include "engine/core/Log.h"
#include "engine/render/draw/Renderer.h"
#include "game/stage/GameWorldScreen.h"

namespace mareldon {

BomberModel::BomberModel(TaskObject* parentTask, GameWorldScreen* ownerScreen, const String& modelName)
    : ClockNode(parentTask, 0), screen(ownerScreen) {
    // Without a renderer no motion is bound.
    if (renderer)
        BindMotion(renderer->FindModel(modelName));
    if (screen != nullptr)
        screen->SetBombActive(true);
}

BomberModel::~BomberModel() {
    if (screen != nullptr)
        screen->ForgetBomber(this);
}

void BomberModel::OnMotionEnd() {
    // Later motion ends do nothing, so SetBombActive(false) is sent only once.
    if (!alive)
        return;
    alive = 0;
    if (screen != nullptr)
        screen->SetBombActive(false);
    LOG_DEBUG("stage", "bomb: over after %.3f s", double(clock.time));
}

}  // namespace mareldon
