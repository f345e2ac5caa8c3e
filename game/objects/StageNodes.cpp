/*
 * Gives stage frame nodes, enemy bones, enemy control nodes and scenery layers their per-step
 * activity and visibility rules. NullNodeObject and EyeBonePart pass window and targetable queries
 * up to the ActivityOwner found above them, and use their own state only when none was found.
 * InOwnWindow is the shared rule for nodes that follow no owner. EnemyControlNode writes an
 * enemy's flags from its own keyed tracks each step, and StageMeshObject hides a scenery layer
 * outside its key span and while a bomb is active.
 */
#include "game/objects/StageNodes.h"

#include "engine/core/Log.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

// The window rule of a stage object that follows no other.
bool InOwnWindow(Object3D& node) {
    // An empty span, where start equals end, sets no limit, so the node is always active.
    if (node.keySpanStart == node.keySpanEnd)
        return true;
    const float t = node.GetMotionTime();
    // Both ends count: with a span of 10 to 20, time 20 is inside and 20.5 is not.
    return node.keySpanStart <= t && t <= node.keySpanEnd;
}

}  // namespace

NullNodeObject::NullNodeObject(TaskObject* parentTask, NodeSpawnInfo& info, AttachKind kind)
    : Object3D(parentTask, info.node, 0), world(info.owner) {
    // A free node skips the owner search and keeps its own window and mark.
    if (kind == AttachKind::kFree)
        return;
    if (kind == AttachKind::kUnderFrameNode)
        parentIsFrameNode = 1;
    attachOwner = FindActivityOwner(parentTask);
    if (attachOwner == nullptr) {
        LOG_WARN("stage", "\"%s\" is not under an enemy; it keeps its own window", info.name.Text());
        return;
    }
    // This is set only when an owner was found, so attached and a non-null attachOwner always go
    // together.
    attached = 1;
}

bool NullNodeObject::IsInActiveWindow() {
    return attachOwner != nullptr ? attachOwner->IsInActiveWindow() : InOwnWindow(*this);
}

bool NullNodeObject::IsAlive() {
    const bool inWindow = IsInActiveWindow();
    // Returning true every step keeps the node alive; only its drawing, its children and its
    // updates follow the window.
    nodeDrawSelf = inWindow ? 1 : 0;
    nodeChildren = inWindow ? 1 : 0;
    SetUpdateSelf(inWindow);
    SetDrawSelf(inWindow);
    return true;
}

void NullNodeObject::Update() {
    // An unattached node clears its own mark on each Update, so a mark from MarkTargetable lasts
    // only until the next Update.
    if (!attached)
        targetableThisStep = 0;
    Object3D::Update();
}

void NullNodeObject::MarkTargetable() {
    if (attachOwner != nullptr)
        attachOwner->MarkTargetable();
    else
        targetableThisStep = 1;
}

bool NullNodeObject::IsTargetableThisStep() {
    return attachOwner != nullptr ? attachOwner->IsTargetableThisStep() : targetableThisStep != 0;
}

bool NullNodeObject::Shown(bool targetable) {
    // The node is hidden only while a bomb is active, and then only when it is unattached and not
    // targetable. With no world it always shows.
    return attached || world == nullptr || !world->Stage().IsBombActive() || targetable;
}

void NullNodeObject::DrawTraversal() {
    if (Shown(IsTargetableThisStep()))
        Object3D::DrawTraversal();
}

void NullNodeObject::SubmitTraversal(const RefPtr<RenderView>& view) {
    if (Shown(targetableThisStep != 0))
        Object3D::SubmitTraversal(view);
}

EyeBonePart::EyeBonePart(TaskObject* parentTask, NodeSpawnInfo& info)
    : Bone(parentTask, info.node, info.referenceMesh, info.paletteIndex, info.offset),
      world(info.owner),
      owner(FindActivityOwner(parentTask)) {}

bool EyeBonePart::IsInActiveWindow() {
    // Without an owner, the bone is always in its window and keeps its mark in ownMark.
    return owner != nullptr ? owner->IsInActiveWindow() : true;
}

void EyeBonePart::MarkTargetable() {
    if (owner != nullptr)
        owner->MarkTargetable();
    else
        ownMark = 1;
}

bool EyeBonePart::IsTargetableThisStep() {
    return owner != nullptr ? owner->IsTargetableThisStep() : ownMark != 0;
}

EnemyControlNode::EnemyControlNode(Enemy& controlled, NodeSpawnInfo& info)
    : Object3D(&controlled, info.node, 0), enemy(controlled) {
    // This marks the enemy as driven from outside; IsAlive below then sets its flags every step.
    enemy.externallyControlled = 1;
}

bool EnemyControlNode::IsAlive() {
    const float t = GetMotionTime();
    // Each of the three consecutive tracks from kTrackScale sets one flag. A key of exactly 0.5
    // counts as off.
    enemy.hittable = tracks[kTrackScale].Evaluate(t) > 0.5f ? 1 : 0;
    enemy.active = tracks[kTrackScale + 1].Evaluate(t) > 0.5f ? 1 : 0;
    enemy.thirdControlFlag = tracks[kTrackScale + 2].Evaluate(t) > 0.5f ? 1 : 0;
    return true;
}

StageMeshObject::StageMeshObject(TaskObject* parentTask, WorldServices* worldScreen,
                                 const RefPtr<ModelNodeData>& node, const RefPtr<RenderBatch>& mesh,
                                 const std::vector<ParamTrack>* materials)
    : MeshObject(parentTask, node, mesh, materials), world(worldScreen) {}

bool StageMeshObject::IsInActiveWindow() {
    return InOwnWindow(*this);
}

bool StageMeshObject::IsAlive() {
    // Only the draw flag follows the window; the object itself is never removed.
    nodeDrawSelf = IsInActiveWindow() ? 1 : 0;
    return true;
}

void StageMeshObject::Submit(const RefPtr<RenderView>& view) {
    // Nothing of the layer is submitted while a bomb is active.
    if (world != nullptr && world->Stage().IsBombActive())
        return;
    MeshObject::Submit(view);
}

}  // namespace mareldon
