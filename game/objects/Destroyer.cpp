/*
 * Runs the destroyer's sections and the hidden model their wreck comes from. Each KuchikuEnemy
 * builds a sibling KuchikuModelScene, which binds the wreck model without drawing it and keeps
 * only the layer named for the section. When the hull (section 0) is destroyed, it takes that
 * layer's mesh, stops registering a hit sphere, and disarms and marks its children. Other sections
 * end through IsAlive. Every section drops bonuses.
 */
#include "game/objects/Destroyer.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/draw/Renderer.h"
#include "game/objects/DeathReactions.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldServices.h"

namespace mareldon {

namespace {

// Every enemy of the subtree out of play at once: no hits, no kill, no reaction.
void DisarmSubtree(TaskObject& task) {
    // Walks childCount siblings from firstChild and recurses, so grandchildren are disarmed too.
    // Zero durability makes ApplyAttack return at once, so no OnDestroyed runs. Hittable 0 makes
    // RegisterHitSphere refuse.
    TreeNode* node = task.firstChild;
    for (int32_t i = 0; i < task.childCount; ++i, node = node->next) {
        TaskObject* child = static_cast<TaskObject*>(node);
        if (auto* enemy = dynamic_cast<Enemy*>(child)) {
            enemy->durability = 0.0f;
            enemy->hittable = 0;
        }
        DisarmSubtree(*child);
    }
}

}  // namespace

KuchikuModelScene::KuchikuModelScene(TaskObject* parentTask, int32_t index)
    : StaticModelPart(parentTask), sectionIndex(index) {
    // For index 2 this builds the name "la_kuchiku_k:Layer2".
    layerName = String(kModel);
    layerName.Append(":Layer");
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", index);
    layerName.Append(digits);
    // All draw switches are off, so the scene is never shown and only holds the mesh.
    SetDrawSelf(false);
    SetDrawChildren(false);
    nodeDrawSelf = 0;
    nodeChildren = 0;
    const String model(kModel);
    if (!renderer || !renderer->HasModel(model)) {
        LOG_WARN("stage", "wreck model \"%s\" is missing; the destroyer keeps its own mesh", kModel);
        return;
    }
    // wreckLayer is set only in CreateLayerObject, so it can be checked only once the model is
    // bound.
    BindMotion(renderer->FindModel(model));
    if (wreckLayer == nullptr)
        LOG_WARN("stage", "wreck model \"%s\" has no layer \"%s\"", kModel, layerName.Text());
}

Object3D* KuchikuModelScene::CreateLayerObject(Object3D* parentNode, const RefPtr<ModelNodeData>& record,
                                               const String& name, const RefPtr<RenderBatch>& drawSet,
                                               const std::vector<ParamTrack>* params) {
    // Only the first layer with exactly this name is built. Every other layer, and any repeat,
    // gets null.
    if (wreckLayer != nullptr || !name.Equals(layerName.Text()))
        return nullptr;
    wreckLayer = new MeshObject(parentNode, record, drawSet, params);
    return wreckLayer;
}

KuchikuEnemy::KuchikuEnemy(TaskObject* parentTask, NodeSpawnInfo& info, const LayerArgs& args)
    : Enemy(parentTask, info, args.durability), sectionIndex(args.kind) {
    // Under the enemy's own parent, built while the loader is still making siblings.
    wreckScene = new KuchikuModelScene(parentTask, sectionIndex);
}

void KuchikuEnemy::OnUpdatePre() {
    // Once wrecked, the hull stops entering targets. Deck sections never set wrecked.
    if (wrecked == 0)
        RegisterHitSphere(GetWorldPosition(), kHullRadius);
}

void KuchikuEnemy::ShedChildren() {
    DisarmSubtree(*this);
    TreeNode* node = firstChild;
    for (int32_t i = 0; i < childCount; ++i, node = node->next)
        static_cast<TaskObject*>(node)->state |= kDeadMark;
}

void KuchikuEnemy::OnDestroyed() {
    if (world == nullptr)
        return;
    const Vec3 pivot = GetWorldPosition();
    if (sectionIndex == 0) {
        wrecked = 1;
        // wreckTime keeps the step count at which the hull was wrecked.
        wreckTime = GetStepCount();
        // Twenty explosions scatter ±3 in x and ±10 in z around the hull, at its height.
        for (int i = 0; i < 20; ++i) {
            const float dz = random.Range(-10.0f, 10.0f);
            const float dx = random.Range(-3.0f, 3.0f);
            world->Effects().SpawnEffect(Vec3{pivot.x + dx, pivot.y, pivot.z + dz}, Vec3{0.0f, 0.0f, 0.0f},
                                         "EXPLOSION_ita_LA01", Vec3{1.0f, 1.0f, 1.0f});
        }
        // Without its wreck layer the hull keeps the mesh it has.
        if (wreckScene != nullptr && wreckScene->wreckLayer != nullptr)
            TakeMeshOf(*wreckScene->wreckLayer);
        ShedChildren();
    } else {
        // Setting alive to 0 makes IsAlive false, so a deck section is removed.
        alive = 0;
        reaction::Scorch(*this, 1.0f);
        reaction::Effect(*this, "EXPLOSION_ita_MA01");
    }
    // Every section, hull or deck, drops three BONUS_M and one BONUS_L.
    for (int i = 0; i < 3; ++i)
        reaction::Drop(*this, "BONUS_M");
    reaction::Drop(*this, "BONUS_L");
    reaction::Sound4(*this);
    if (attached == 0)
        reaction::Cancel(*this);
}

}  // namespace mareldon
