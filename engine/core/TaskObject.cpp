/*
 * Runs a tree of tasks. Update and Draw each run a task's own pre hook, then its children in list
 * order, then its own post hook. CollectDead removes the tasks whose IsAlive answers false in two
 * passes: it marks first, then deletes. Each task takes its parent's service handles, rate and
 * period when it is built. Byte flags gate each pass at three levels: the whole subtree, the
 * task's own hooks, and the walk into its children.
 */
#include "engine/core/TaskObject.h"

namespace mareldon {

namespace {
inline TaskObject* AsTask(TreeNode* node) {
    return static_cast<TaskObject*>(node);
}
}  // namespace

TaskObject::TaskObject(TaskObject* parent, int32_t priority) {
    Attach(parent, priority);
    if (parent != nullptr)
        InheritServices(*parent);
}

TaskObject::~TaskObject() {
    // DropLinks runs in this body, so the links go before the TreeNode and Linkable base
    // destructors run.
    DropLinks();
}

void TaskObject::InheritServices(const TaskObject& parent) {
    fileSystem = parent.fileSystem;
    screenTarget = parent.screenTarget;
    graphicsDevice = parent.graphicsDevice;
    soundBox = parent.soundBox;
    renderer = parent.renderer;
    windowSystem = parent.windowSystem;
    mainWindow = parent.mainWindow;
    inputManager = parent.inputManager;
    frameRate = parent.frameRate;
    framePeriod = parent.framePeriod;
}

void TaskObject::CollectDead() {
    // Marking covers the whole subtree before anything is deleted, so the sweep finds every mark
    // already set.
    MarkDeadChildren();
    SweepDeadChildren();
}

bool TaskObject::IsAlive() {
    return true;
}

void TaskObject::MarkDeadChildren() {
    int32_t count = childCount;
    TreeNode* node = firstChild;
    for (int32_t i = 0; i < count; ++i) {
        TaskObject* child = AsTask(node);
        // Descendants are marked before the child's own IsAlive is asked. The base IsAlive always
        // answers true, so only a task whose class overrides it can ever be marked.
        child->MarkDeadChildren();
        if (!child->IsAlive())
            child->state = kDeadMark;
        node = node->next;
    }
}

void TaskObject::SweepDeadChildren() {
    int32_t count = childCount;
    TreeNode* node = firstChild;
    // Takes at most the count read at the start, and stops as soon as the parent has no children
    // left.
    for (int32_t i = 0; i < count && childCount > 0; ++i) {
        TaskObject* child = AsTask(node);
        // The child's own dead descendants go first, even when the child itself is deleted next.
        child->SweepDeadChildren();
        if ((child->state & kDeadMark) != 0) {
            // Step back first, so the sibling after the deleted one is not skipped.
            node = child->prev;
            delete node->next;
            if (childCount == 0)
                break;
        }
        node = node->next;
    }
}

void TaskObject::Draw() {
    // drawEnabled cuts the whole subtree, while drawSelf and drawChildren each gate only one part
    // of it.
    if (!drawEnabled)
        return;
    DrawPre();
    DrawChildren();
    DrawPost();
}

void TaskObject::DrawPost() {
    if (drawSelf)
        OnDrawPost();
}

void TaskObject::DrawPre() {
    if (drawSelf)
        OnDrawPre();
}

void TaskObject::DrawChildren() {
    if (!drawChildren)
        return;
    TreeNode* node = firstChild;
    // Compares with the live childCount on every iteration, not with a count read beforehand.
    for (int32_t i = 0; i < childCount; ++i) {
        AsTask(node)->Draw();
        node = node->next;
    }
}

// Returns the flag it was given, not the earlier setting; the other setters do the same.
bool TaskObject::SetDrawChildren(bool flag) {
    drawChildren = flag;
    return flag;
}

bool TaskObject::GetDrawChildren() {
    return drawChildren != 0;
}

void TaskObject::Update() {
    if (!updateEnabled)
        return;
    UpdatePre();
    UpdateChildren();
    UpdatePost();
    // Counted only when updateEnabled let the pass run. The increment reads through the virtual
    // GetStepCount, so an override feeds it. Example: a stepCount of 4 becomes 5 after this pass.
    stepCount = GetStepCount() + 1;
}

void TaskObject::UpdatePost() {
    if (updateSelf)
        OnUpdatePost();
}

void TaskObject::UpdatePre() {
    if (updateSelf)
        OnUpdatePre();
}

void TaskObject::UpdateChildren() {
    if (!updateChildren)
        return;
    TreeNode* node = firstChild;
    for (int32_t i = 0; i < childCount; ++i) {
        AsTask(node)->Update();
        node = node->next;
    }
}

bool TaskObject::SetUpdateChildren(bool flag) {
    updateChildren = flag;
    return flag;
}

bool TaskObject::GetUpdateChildren() {
    return updateChildren != 0;
}

bool TaskObject::SetDrawSelf(bool flag) {
    drawSelf = flag;
    return flag;
}

bool TaskObject::GetDrawSelf() {
    return drawSelf != 0;
}

bool TaskObject::SetUpdateSelf(bool flag) {
    updateSelf = flag;
    return flag;
}

bool TaskObject::GetUpdateSelf() {
    return updateSelf != 0;
}

// Visibility is drawSelf alone: a hidden task's children still draw unless drawChildren or
// drawEnabled is cleared.
bool TaskObject::SetVisible(bool flag) {
    return SetDrawSelf(flag);
}

bool TaskObject::IsVisible() {
    return GetDrawSelf();
}

// Activity is updateSelf alone: an inactive task still updates its children and still counts its
// steps.
bool TaskObject::SetActive(bool flag) {
    return SetUpdateSelf(flag);
}

bool TaskObject::IsActive() {
    return GetUpdateSelf();
}

int32_t TaskObject::GetStepCount() {
    return stepCount;
}

}  // namespace mareldon
