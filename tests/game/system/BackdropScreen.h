#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/archive/ResourceProxy.h"
#include "engine/render/draw/RenderView.h"
#include "engine/render/draw/ShaderGenBase.h"
#include "engine/render/scene/CameraNode.h"
#include "game/render/LightFile.h"
#include "game/render/LightWeightShaderGen.h"
#include "game/render/NormalShaderGen.h"
#include "game/render/ShadowmapNode.h"
#include "game/stage/StaticModelPart.h"
#include "game/stage/StaticModelRoot.h"
#include "tests/game/system/StandInScreens.h"

namespace mareldon {

// A stand-in screen over the placeholder data's backdrop, for the application's
// picture tests: the model "placeholder_cube" turning in front of a camera with
// "placeholder_skinned" bending below it over "placeholder_ground", and 16
// "placeholder_swarm" quads (one instanced draw, layer "lightweight") in two rows
// above them, lit by "placeholder.lights" (the default lights when that cannot be
// opened) and drawn with the "Normal" material over a clear colour, in one view on
// the screen target. The light file's shadow record gives a shadow map, rendered
// each frame before that view. Without a renderer or a screen target nothing is built.
class BackdropScreen : public standin::Screen {
  public:
    static constexpr uint32_t kClearColour = 0xFF203050;
    static constexpr const char* kModelName = "placeholder_cube";
    static constexpr const char* kSkinnedModelName = "placeholder_skinned";
    static constexpr const char* kLightFileName = "placeholder.lights";
    static constexpr const char* kGroundName = "placeholder_ground";
    static constexpr const char* kSwarmName = "placeholder_swarm";
    static constexpr int kSwarmCount = 16;

    BackdropScreen(GameSystem* owner, const SceneSetup& at) : Screen(owner, at, "BackdropScreen", false) {
        if (!renderer || !screenTarget)
            return;
        root = new StaticModelRoot(this);
        new StaticModelPart(root, kModelName);
        auto* skinned = new StaticModelPart(root, kSkinnedModelName);
        skinned->SetPosition(kSkinnedPosition);
        auto* ground = new StaticModelPart(root, kGroundName);
        ground->SetPosition(Vec3{0.0f, kGroundHeight, 0.0f});
        for (int k = 0; k < kSwarmCount; ++k) {
            auto* quad = new StaticModelPart(root, kSwarmName);
            quad->SetPosition(
                Vec3{kSwarmLeft + kSwarmSpacing * float(k % 8), kSwarmRows[k / 8], kSwarmDepth});
        }
        std::vector<std::unique_ptr<LightTracks>> shadowMaps;
        LoadLightFile(root, fileSystem, kLightFileName, &shadowMaps);
        if (!shadowMaps.empty()) {
            const float* p = ShadowmapNode::kDefaultParameters;
            shadow = new ShadowmapNode(root, p[0], p[1], p[2], p[3], p[4], p[5], nullptr);
            shadow->ReadTracks(*shadowMaps.front());
        }
        camera = new CameraNode(root, kNear, kFar, kFieldOfView, kXFactor, kYFactor);
        // The camera looks along its +z axis, at the model from in front of it.
        camera->SetPosition(Vec3{0.0f, 0.0f, -kCameraDistance});
        ClearRecord clear;
        clear.flags = 0x3;  // colour and depth
        clear.color = kClearColour;
        clear.z = 1.0f;
        // An all-zero viewport covers the whole target.
        const TextureViewport whole{0, 0, 0, 0, 0.0f, 0.0f};
        RefPtr<ShaderGenBase> normal(new NormalShaderGen(renderer));
        RefPtr<RenderView> view(
            new RenderView(renderer, RefPtr<TextureBase>(screenTarget), clear, normal, whole));
        view->AddLayer("lightweight", RefPtr<ShaderGenBase>(new LightWeightShaderGen(renderer)));
        camera->AddView(view);
    }

    void OnUpdatePre() override {
        if (root != nullptr)
            root->StepAnimation();
        Screen::OnUpdatePre();
    }
    void OnDrawPre() override {
        if (root == nullptr)
            return;
        root->DrawHierarchy();
        // The shadow map first: the scene's materials sample it.
        if (shadow != nullptr)
            shadow->Camera().Render(root);
        camera->Render(root);
    }

  private:
    static constexpr float kNear = 1.0f;
    static constexpr float kFar = 100.0f;
    static constexpr float kFieldOfView = 0.8f;
    // The screen is portrait: 640 / 480 across, 1 up.
    static constexpr float kXFactor = 4.0f / 3.0f;
    static constexpr float kYFactor = 1.0f;
    static constexpr float kCameraDistance = 6.0f;
    // The bar runs 2 units along x from its origin: centred, under the cube.
    static constexpr Vec3 kSkinnedPosition{-1.0f, -2.1f, 0.0f};
    static constexpr float kGroundHeight = -2.6f;
    // The swarm hovers behind and above the cube in two rows of eight, where nothing
    // else is drawn, so every quad shows whatever pose the cube turns to.
    static constexpr float kSwarmDepth = 3.0f;
    static constexpr float kSwarmRows[2] = {2.85f, 3.4f};
    static constexpr float kSwarmLeft = -2.1f;
    static constexpr float kSwarmSpacing = 0.6f;

    StaticModelRoot* root = nullptr;
    // Null when the light file has no shadow record.
    ShadowmapNode* shadow = nullptr;
    CameraNode* camera = nullptr;
};

}  // namespace mareldon
