/*
 * Binds a stage model and decides what each of its nodes becomes while the model is built. Nodes
 * named Scene, UnderWater and BoundaryWater, and the last type-5 node, are kept as plain nodes.
 * GP* group nodes go to the registry's group hook, and frame, layer and bone nodes go to builders
 * that the active StageNodeRegistry finds by name. After Bind, sceneRoot and keptTypeFiveNode fall
 * back to the scene itself, so they are never null. ForgetNodesUnder clears the kept pointers into
 * a subtree.
 */
#include "game/stage/StageScene.h"

#include "engine/core/Log.h"
#include "engine/render/archive/ModelEntry.h"
#include "engine/render/draw/Renderer.h"
#include "game/stage/NodeSpawnInfo.h"
#include "game/stage/StageNodeRegistry.h"

namespace mareldon {

namespace {

// A node counts as within itself, and the walk follows ParentNode up to the root.
bool IsWithin(Object3D* node, Object3D* top) {
    for (Object3D* at = node; at != nullptr; at = at->ParentNode()) {
        if (at == top)
            return true;
    }
    return false;
}

}  // namespace

StageScene::StageScene(TaskObject* parentTask, WorldServices* ownerScreen, uint32_t entryIndex,
                       const StageEntryHandle& entry, const String& modelName)
    : StaticModelPart(parentTask),
      stageEntryIndex(entryIndex),
      stageEntry(entry),
      registry(StageNodeRegistry::Active()) {
    // The Create methods hand screen to NodeSpawnInfo, so it is stored before Bind runs.
    screen = ownerScreen;
    // Without a renderer an empty model handle is bound under the given name.
    Bind(renderer ? renderer->FindModel(modelName) : RefPtr<ModelEntry>(), modelName.Text());
}

StageScene::StageScene(TaskObject* parentTask, WorldServices* ownerScreen, uint32_t entryIndex,
                       const StageEntryHandle& entry, const RefPtr<ModelEntry>& model)
    : StaticModelPart(parentTask),
      stageEntryIndex(entryIndex),
      stageEntry(entry),
      registry(StageNodeRegistry::Active()) {
    screen = ownerScreen;
    Bind(model, "given");
}

void StageScene::Bind(const RefPtr<ModelEntry>& model, const char* modelName) {
    BindMotion(model);
    if (sceneRoot == nullptr) {
        LOG_WARN("stage", "stage model %s has no \"Scene\" node; the stage scene stands in", modelName);
        sceneRoot = this;
    }
    if (keptTypeFiveNode == nullptr) {
        LOG_WARN("stage", "stage model %s has no camera mount; the stage scene stands in", modelName);
        keptTypeFiveNode = this;
    }
}

StageScene::~StageScene() = default;

bool StageScene::ParseGroupName(const String& name, uint8_t& letter, uint8_t& number) {
    const char* text = name.Text();
    // The length is checked before any character is read, and anything after the sixth character
    // is ignored. Example: "GP*B07" gives letter 2 and number 7.
    if (name.Length() < 6 || text[0] != 'G' || text[1] != 'P' || text[2] != '*')
        return false;
    const char code = text[3];
    const char tens = text[4];
    const char ones = text[5];
    if (code < 'A' || code > 'Z' || tens < '0' || tens > '9' || ones < '0' || ones > '9')
        return false;
    letter = uint8_t(code - 'A' + 1);
    number = uint8_t((tens - '0') * 10 + (ones - '0'));
    return true;
}

Object3D* StageScene::CreateFrameObject(Object3D* parentNode, const RefPtr<ModelNodeData>& record,
                                        const String& name) {
    Object3D** kept = nullptr;
    if (name.Equals("Scene"))
        kept = &sceneRoot;
    else if (name.Equals("UnderWater"))
        kept = &underWaterNode;
    else if (name.Equals("BoundaryWater"))
        kept = &boundaryWaterNode;
    if (kept != nullptr) {
        *kept = new Object3D(parentNode, record, 0);
        // A later node with the same name takes over the pointer.
        return *kept;
    }
    if (name.Length() >= 3 && name[0] == 'G' && name[1] == 'P' && name[2] == '*') {
        // The node itself stays a plain node whatever the rule makes of it.
        uint8_t letter = 0;
        uint8_t number = 0;
        if (!ParseGroupName(name, letter, number))
            LOG_WARN("stage", "group node \"%s\" is not \"GP*\", a letter A-Z and two digits", name.Text());
        else if (registry.groupHook == nullptr || !registry.groupHook(parentNode, letter, number))
            LOG_WARN("stage", "group node \"%s\" is not under an enemy", name.Text());
        // No group node is built here, whether or not the hook accepts it.
        return nullptr;
    }
    // Frame names that have no builder are left unbuilt.
    StageNodeRegistry::Builder builder = registry.Find(StageNodeRegistry::Kind::kFrame, name.Text());
    if (builder == nullptr)
        return nullptr;
    NodeSpawnInfo info;
    info.InitFrame(screen, name, record);
    info.scene = this;
    Object3D* built = builder(parentNode, info);
    info.Release();
    return built;
}

Object3D* StageScene::CreateLayerObject(Object3D* parentNode, const RefPtr<ModelNodeData>& record,
                                        const String& name, const RefPtr<RenderBatch>& drawSet,
                                        const std::vector<ParamTrack>* params) {
    StageNodeRegistry::Builder builder = registry.Find(StageNodeRegistry::Kind::kLayer, name.Text());
    // Unknown layer names fall back to the registry's default builder, if it has one.
    if (builder == nullptr)
        builder = registry.defaultLayer;
    if (builder == nullptr)
        return nullptr;
    NodeSpawnInfo info;
    info.InitLayer(screen, name, record, drawSet, params, 0);
    info.scene = this;
    Object3D* built = builder(parentNode, info);
    info.ReleaseLayer();
    return built;
}

Object3D* StageScene::CreateBoneObject(Object3D* parentNode, const RefPtr<ModelNodeData>& record,
                                       const String& name, MeshObject* mesh, int32_t paletteIndex,
                                       const Matrix4& offset) {
    // Bones have no default builder.
    StageNodeRegistry::Builder builder = registry.Find(StageNodeRegistry::Kind::kBone, name.Text());
    if (builder == nullptr)
        return nullptr;
    NodeSpawnInfo info;
    info.InitBone(screen, name, record, mesh, paletteIndex, offset);
    info.scene = this;
    Object3D* built = builder(parentNode, info);
    info.Release();
    return built;
}

void StageScene::ForgetNodesUnder(Object3D* doomed) {
    // keptTypeFiveNode is not among these pointers, because CreateType5Object replaces it itself.
    for (Object3D** kept : {&sceneRoot, &underWaterNode, &boundaryWaterNode}) {
        if (*kept != nullptr && IsWithin(*kept, doomed))
            *kept = nullptr;
    }
}

Object3D* StageScene::CreateType5Object(Object3D* parentNode, const RefPtr<ModelNodeData>& record,
                                        const String& name) {
    // Only the last camera mount of a model is kept. One that holds the node being
    // built is still being bound and stays in the tree.
    Object3D* previous = keptTypeFiveNode;
    if (previous != nullptr) {
        if (IsWithin(parentNode, previous)) {
            LOG_WARN("stage", "type-5 node \"%s\" lies under another; both stay", name.Text());
        } else {
            LOG_WARN("stage", "second type-5 node \"%s\" replaces the first", name.Text());
            // The kept pointers inside the old mount are cleared first, so none is left pointing
            // into it.
            ForgetNodesUnder(previous);
            delete previous;
        }
    }
    // Whichever branch ran above, the newest mount is the one kept and returned.
    keptTypeFiveNode = new Object3D(parentNode, record, 0);
    return keptTypeFiveNode;
}

}  // namespace mareldon
