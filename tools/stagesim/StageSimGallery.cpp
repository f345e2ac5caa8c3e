// Cases that fire what a fight or a stage does not reach in a few minutes: each boss
// pattern in turn on its own boss, and each stage gun in turn on a host enemy.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/String.h"
#include "game/bosses/BossPattern.h"
#include "game/objects/Enemy.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/NodeSpawnInfo.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/StageNodeRegistry.h"
#include "tools/archive/PlaceholderStages.h"
#include "tools/stagesim/StageSim.h"
#include "tools/stagesim/StageSimBoss1.h"
#include "tools/stagesim/StageSimBoss2.h"
#include "tools/stagesim/StageSimBoss4.h"
#include "tools/stagesim/StageSimBoss5.h"

namespace mareldon {

namespace {

// A new pattern starts every kPatternGap steps and stops kPatternLife steps later.
constexpr int32_t kPatternGap = 10;
constexpr int32_t kPatternLife = 40;
// A new gun every kGunGap steps, on a host that lives kGunLife steps: longer than the
// longest first delay of a gun and a volley after it.
constexpr int32_t kGunGap = 80;
constexpr int32_t kGunLife = 300;
constexpr int32_t kGalleryStart = 30;

void CollectPatterns(TaskObject& task, std::vector<BossPattern*>& out) {
    if (auto* pattern = dynamic_cast<BossPattern*>(&task))
        out.push_back(pattern);
    TreeNode* child = task.firstChild;
    for (int32_t i = 0; i < task.childCount && child != nullptr; ++i, child = child->next)
        CollectPatterns(*static_cast<TaskObject*>(child), out);
}

// Starts the boss's patterns one after another in the order of the tree, each by its
// label, so that no pointer is kept across steps (a part may go with its patterns).
class PatternConductor : public TaskObject {
  public:
    PatternConductor(TaskObject* parent, GameWorldScreen& screen) : TaskObject(parent, 0), screen(screen) {}

    void OnUpdatePre() override {
        const int32_t at = step++;
        if (at < kGalleryStart || (at - kGalleryStart) % kPatternGap != 0)
            return;
        std::vector<BossPattern*> patterns;
        CollectPatterns(screen, patterns);
        // The one started kPatternLife ago stops.
        const size_t stopping = size_t((at - kGalleryStart - kPatternLife) / kPatternGap);
        if (at - kGalleryStart >= kPatternLife && stopping < started.size()) {
            if (BossPattern* pattern = Find(patterns, started[stopping]))
                pattern->Stop();
        }
        for (BossPattern* pattern : patterns) {
            const std::string label = pattern->label != nullptr ? pattern->label : "";
            if (std::find(started.begin(), started.end(), label) == started.end()) {
                started.push_back(label);
                pattern->Restart();
                return;
            }
        }
    }

  private:
    static BossPattern* Find(const std::vector<BossPattern*>& patterns, const std::string& label) {
        for (BossPattern* pattern : patterns) {
            if (pattern->label != nullptr && label == pattern->label)
                return pattern;
        }
        return nullptr;
    }

    GameWorldScreen& screen;
    std::vector<std::string> started;
    int32_t step = 0;
};

// An enemy that never dies of shots, active from its first step for `life` steps, high
// in the field: what a stage gun hangs under.
class GunHost : public Enemy {
  public:
    GunHost(TaskObject* parent, int32_t life) : Enemy(parent, 1.0e9f), life(life) {}
    bool IsAlive() override { return Enemy::IsAlive() && age++ < life; }

  private:
    int32_t life;
    int32_t age = 0;
};

// Builds every stage gun node, one a host, one host after another, on the second stage
// (the only one some guns are built on) while its own enemies come and go.
class GunConductor : public TaskObject {
  public:
    GunConductor(TaskObject* parent, GameWorldScreen& screen) : TaskObject(parent, 0), screen(screen) {}

    void OnUpdatePre() override {
        const int32_t at = step++;
        if (at < kGalleryStart || (at - kGalleryStart) % kGunGap != 0)
            return;
        const std::vector<const char*>& names = PlaceholderGunNodeNames();
        const size_t index = size_t((at - kGalleryStart) / kGunGap);
        if (index >= names.size())
            return;
        StageNodeRegistry::Builder build =
            StageNodeRegistry::Active().Find(StageNodeRegistry::Kind::kFrame, names[index]);
        if (build == nullptr)
            return;
        auto* host = new GunHost(screen.GetSceneRoot(), kGunLife);
        host->SetPosition(Vec3{-2.0f + float(index % 5), 0.0f, 3.0f});
        NodeSpawnInfo info;
        info.InitFrame(&screen, String(names[index]), RefPtr<ModelNodeData>());
        // Off the host's centre, as a gun node of a model is: some guns aim away from it.
        if (Object3D* gun = build(host, info))
            gun->SetPosition(Vec3{0.25f, 0.0f, -0.25f});
    }

  private:
    GameWorldScreen& screen;
    int32_t step = 0;
};

// The ships keep low and apart, and hold their fire: the boss and the hosts live on.
uint32_t GalleryButtons(int32_t player, int32_t step) {
    using S = PlayerShip;
    const uint32_t side = player == 1 ? S::kLeft : S::kRight;
    const uint32_t sway = (step / 60) % 2 == 0 ? side : (side == S::kLeft ? S::kRight : S::kLeft);
    return (step < 60 ? S::kDown | side : 0u) | (step % 240 < 20 ? sway : 0u);
}

template <void (*Fight)(GameWorldScreen&)>
void PopulatePatterns(GameWorldScreen& screen) {
    Fight(screen);
    new PatternConductor(screen.GetSceneRoot(), screen);
}

void PopulateGuns(GameWorldScreen& screen) {
    new GunConductor(screen.GetSceneRoot(), screen);
}

}  // namespace

const std::vector<StageSimCase>& StageGalleryCases() {
    static const std::vector<StageSimCase> cases = {
        {"patterns1", 1, 400, GalleryButtons, PopulatePatterns<PopulateBoss1Fight>, {0, 1}, 99},
        {"patterns2", 2, 600, GalleryButtons, PopulatePatterns<PopulateBoss2Fight>, {1, 2}, 99},
        {"patterns3", 3, 1100, GalleryButtons, PopulatePatterns<PopulateBoss3Fight>, {2, 3}, 99},
        {"patterns4", 4, 500, GalleryButtons, PopulatePatterns<PopulateBoss4Fight>, {3, 0}, 99},
        {"patterns5", 5, 550, GalleryButtons, PopulatePatterns<PopulateBoss5Fight>, {0, 2}, 99},
        {"guns", 2, 7500, GalleryButtons, PopulateGuns, {1, 3}, 99},
    };
    return cases;
}

}  // namespace mareldon
