/*
 * Defines the part's constructors. Each starts the clock node at 0, and the model-binding ones
 * look the model up through the renderer and bind it as the motion, skipping the bind when there
 * is no renderer.
 */
#include "game/stage/StaticModelPart.h"

#include "engine/render/draw/Renderer.h"

namespace mareldon {

StaticModelPart::StaticModelPart(TaskObject* parentTask) : ClockNode(parentTask, 0) {}

StaticModelPart::StaticModelPart(TaskObject* parentTask, const String& modelName) : ClockNode(parentTask, 0) {
    if (renderer)
        BindMotion(renderer->FindModel(modelName));
}

StaticModelPart::StaticModelPart(TaskObject* parentTask, WorldServices* ownerScreen, const Vec3& position,
                                 const String& modelName)
    : ClockNode(parentTask, 0), screen(ownerScreen) {
    // The position is set before the model is bound.
    SetPosition(position);
    if (renderer)
        BindMotion(renderer->FindModel(modelName));
}

// The tag goes on to the clock node, which makes this the root variant.
StaticModelPart::StaticModelPart(TaskObject* parentTask, RootNodeTag tag) : ClockNode(parentTask, 0, tag) {}

}  // namespace mareldon
