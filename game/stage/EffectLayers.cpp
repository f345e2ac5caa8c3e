/*
 * Supports the scene's model effects. BindEffectModel binds a named model and warns once about
 * each missing name. SheetCellOffset and SetSheetScroll turn a progress value into a sprite-sheet
 * cell and write it as a batch's "UVScroll" record. UvSheetLayer feeds them the progress of its
 * owner's clock before drawing. BombHiddenLayer skips submission while the stage's bomb runs.
 * UvScrollObject drifts, builds its layers as BombHiddenLayers and cycles their "zangai2x2" parts
 * through a 2x2 sheet.
 */
#include "game/stage/EffectLayers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/archive/MeshData.h"
#include "engine/render/draw/RenderBatch.h"
#include "engine/render/draw/Renderer.h"
#include "game/stage/StaticModelRoot.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

bool BindEffectModel(ClockNode& node, const String& name) {
    if (!node.renderer)
        return false;
    if (!node.renderer->HasModel(name)) {
        // Names by hash: a missing muzzle flash is asked for with every bullet.
        static std::unordered_set<uint64_t> warned;
        // This is a 64-bit FNV-1a hash of the name's bytes. The set is a function-local static, so
        // it is shared by every node for the life of the program.
        uint64_t hash = 14695981039346656037ull;
        for (const char* c = name.Text(); *c != '\0'; ++c)
            hash = (hash ^ uint8_t(*c)) * 1099511628211ull;
        // insert reports true only for a hash it has not seen, so each missing name warns once.
        if (warned.insert(hash).second)
            LOG_WARN("effect", "effect model \"%s\" is missing; it shows nothing", name.Text());
        return false;
    }
    node.BindMotion(node.renderer->FindModel(name));
    return true;
}

namespace {

struct Sheet {
    const char* material;
    // For example, 7.99 for a 4x2 sheet of 8 cells.
    float cells;  // the frame count, a hair under it so p just below 1 stays in the last cell
    int32_t columns;
    float cellWidth, cellHeight;
};

constexpr Sheet kSheets[] = {
    {"uvscroll4x2", 7.99f, 4, 0.25f, 0.5f},
    {"uvscroll8x4", 31.99f, 8, 0.125f, 0.25f},
    {"uvscroll8x8", 63.99f, 8, 0.125f, 0.125f},
};

// The largest float below 1. It caps p so that p * cells never reaches the cell count.
constexpr float kBelowOne = 0.99999994f;

void PutScroll(RenderBatch& batch, float u, float v) {
    const float values[4] = {u, v, 0.0f, 0.0f};
    // Clearing first leaves the batch with this one record, replacing any earlier scroll.
    batch.records.Clear();
    batch.records.Add(LightRecord("UVScroll", 4, values));
}

}  // namespace

bool SheetCellOffset(const char* material, float p, float& u, float& v) {
    if (material == nullptr)
        return false;
    for (const Sheet& sheet : kSheets) {
        if (std::strcmp(material, sheet.material) != 0)
            continue;
        if (!(p > 0.0f))  // also NaN
            p = 0.0f;
        if (p > kBelowOne)
            p = kBelowOne;
        // Frames run row by row. On "uvscroll4x2" with p = 0.5, the frame is int(3.995) = 3,
        // giving u = 0.75 and v = 0. With p capped just below 1, the frame is 7, giving u = 0.75
        // and v = 0.5.
        const int32_t frame = int32_t(p * sheet.cells);
        u = float(frame % sheet.columns) * sheet.cellWidth;
        v = float(frame / sheet.columns) * sheet.cellHeight;
        return true;
    }
    return false;
}

float MotionProgress(const MotionClock& clock) {
    // A zero, negative or NaN length gives 0. Otherwise the result is not clamped; SheetCellOffset
    // does the clamping.
    if (!(clock.end > clock.start))
        return 0.0f;
    return (clock.time - clock.start) / (clock.end - clock.start);
}

// Sets the batch's "UVScroll" record for the first of its parts whose material the
// test accepts; false when none does (the records are left alone).
template <typename Offset>
bool SetSheetScroll(RenderBatch& batch, Offset&& offset) {
    if (batch.meshData == nullptr)
        return false;
    // A part's name is what is tested as the material. Parts without a name are skipped.
    for (const RefPtr<MeshPartData>& part : batch.meshData->parts) {
        if (!part || !part->name)
            continue;
        float u = 0.0f, v = 0.0f;
        if (offset(part->name->Text(), u, v)) {
            PutScroll(batch, u, v);
            return true;
        }
    }
    return false;
}

UvSheetLayer::UvSheetLayer(TaskObject* parentTask, const RefPtr<ModelNodeData>& record,
                           const RefPtr<RenderBatch>& drawSet, const std::vector<ParamTrack>* params,
                           ClockNode* owner)
    : MeshObject(parentTask, record, drawSet, params), clockOwner(owner) {}

void UvSheetLayer::DrawSelf() {
    // Without a draw set or a clock owner, the layer draws with whatever scroll it already had.
    if (DrawSet() && clockOwner != nullptr) {
        const float p = MotionProgress(clockOwner->clock);
        SetSheetScroll(*DrawSet(), [p](const char* material, float& u, float& v) {
            return SheetCellOffset(material, p, u, v);
        });
    }
    MeshObject::DrawSelf();
}

BombHiddenLayer::BombHiddenLayer(TaskObject* parentTask, const RefPtr<ModelNodeData>& record,
                                 const RefPtr<RenderBatch>& drawSet, const std::vector<ParamTrack>* params,
                                 WorldServices* ownerScreen, uint8_t hide)
    : MeshObject(parentTask, record, drawSet, params), screen(ownerScreen), hideDuringBomb(hide) {}

void BombHiddenLayer::Submit(const RefPtr<RenderView>& view) {
    // Returning skips submission altogether, and this happens only when the flag is set, a screen
    // is known and its stage's bomb is active.
    if (hideDuringBomb != 0 && screen != nullptr && screen->Stage().IsBombActive())
        return;
    MeshObject::Submit(view);
}

UvScrollObject::UvScrollObject(TaskObject* parentTask, WorldServices* ownerScreen, const Vec3& position,
                               const Vec3& moveBy, const String& name, const Vec3& scale, uint8_t hide)
    : StaticModelPart(parentTask), velocity(moveBy), hideDuringBomb(hide) {
    screen = ownerScreen;
    SetPosition(position);
    // The model yaws to face its drift in the x-z plane. A zero velocity gives atan2(0, 0) = 0.
    SetRotation(Vec3{0.0f, std::atan2(velocity.x, velocity.z), 0.0f});
    SetScale(scale);
    // Bound here so that the binding reaches this class's layer hook.
    BindEffectModel(*this, name);
}

void UvScrollObject::OnUpdatePre() {
    const Vec3& p = GetPosition();
    // Moves by the full velocity once per step, not scaled by time.
    SetPosition(Vec3{p.x + velocity.x, p.y + velocity.y, p.z + velocity.z});
}

Object3D* UvScrollObject::CreateLayerObject(Object3D* parentNode, const RefPtr<ModelNodeData>& record,
                                            const String&, const RefPtr<RenderBatch>& drawSet,
                                            const std::vector<ParamTrack>* params) {
    // Every layer gets this object's screen and hide flag. Only the first kKeptLayers (8) are kept
    // for the scroll animation; any later layer is still returned but never scrolled.
    auto* layer = new BombHiddenLayer(parentNode, record, drawSet, params, screen, hideDuringBomb);
    if (layerCount < kKeptLayers)
        layers[layerCount++] = layer;
    return layer;
}

void UvScrollObject::DrawSelf() {
    // The cell changes every 4 steps and wraps after 4 cells. Step 5 gives frame 1 (u = 0.5, v =
    // 0), and step 13 gives frame 3 (u = 0.5, v = 0.5).
    const int32_t frame = (GetStepCount() / 4) % 4;
    const float cellU = float(frame % 2) * 0.5f, cellV = float(frame / 2) * 0.5f;
    for (int32_t i = 0; i < layerCount; ++i) {
        if (!layers[i]->DrawSet())
            continue;
        // Only parts named "zangai2x2" are scrolled; a layer without one keeps its records.
        SetSheetScroll(*layers[i]->DrawSet(), [&](const char* material, float& u, float& v) {
            if (std::strcmp(material, "zangai2x2") != 0)
                return false;
            u = cellU;
            v = cellV;
            return true;
        });
    }
}

}  // namespace mareldon
