#pragma once

#include <cstdint>

#include "game/bosses/BossParts.h"
#include "game/objects/StageNodes.h"

namespace mareldon {

class Boss2Body;

// The twelve guns of the stage-2 boss, in the body's slot order.
enum Boss2Gun : int32_t {
    kBoss2Runit1,
    kBoss2Lunit1,
    kBoss2Runit2,
    kBoss2Lunit2,
    kBoss2Center0,
    kBoss2Center1,
    kBoss2Revolver0,
    kBoss2Revolver1,
    kBoss2Revolver2,
    kBoss2Revolver3,
    kBoss2Revolver4,
    kBoss2Revolver5,
    kBoss2GunCount
};

// Every pattern of every gun, by name: "center0_5" is pattern 5 of center0
// (Boss2ShotPatternCenter0_5). Angles are bearings (0 = +z, 90 = +x) unless the routine
// says radians.
const BossPatternRow* FindBoss2PatternRow(const char* name);

// A gun of the stage-2 boss on its "Null_JYUUKOU_" node: owns its patterns and sits in
// its body slot until it goes.
class Boss2Muzzle : public NullNodeObject {
  public:
    static constexpr int32_t kMaxPatterns = 8;

    Boss2Muzzle(TaskObject* parent, NodeSpawnInfo& info, Boss2Gun gun);

    // 2k restarts pattern k, 2k + 1 stops it; other codes do nothing.
    void SwitchPattern(int32_t code) { SwitchPatternIn(patterns, patternCount, code); }
    BossPattern* Pattern(int32_t k) const { return k >= 0 && k < patternCount ? patterns[k] : nullptr; }
    int32_t PatternCount() const { return patternCount; }

    Boss2Body* body = nullptr;
    Boss2Gun gun;

  private:
    BossPattern* patterns[kMaxPatterns] = {};
    int32_t patternCount = 0;
};

// The gun's node name after "Null_JYUUKOU_", its owner depth and pattern count.
struct Boss2GunRow {
    const char* node;
    int32_t depth;
    int32_t patterns;
};
const Boss2GunRow& Boss2GunInfo(Boss2Gun gun);

#define MARELDON_BOSS2_MUZZLE(Name, Gun)                                                               \
    class Boss2Muzzle##Name : public Boss2Muzzle {                                                     \
      public:                                                                                          \
        Boss2Muzzle##Name(TaskObject* parent, NodeSpawnInfo& info) : Boss2Muzzle(parent, info, Gun) {} \
    };
MARELDON_BOSS2_MUZZLE(Runit1, kBoss2Runit1)
MARELDON_BOSS2_MUZZLE(Lunit1, kBoss2Lunit1)
MARELDON_BOSS2_MUZZLE(Runit2, kBoss2Runit2)
MARELDON_BOSS2_MUZZLE(Lunit2, kBoss2Lunit2)
MARELDON_BOSS2_MUZZLE(Center0, kBoss2Center0)
MARELDON_BOSS2_MUZZLE(Center1, kBoss2Center1)
MARELDON_BOSS2_MUZZLE(Revolver0, kBoss2Revolver0)
MARELDON_BOSS2_MUZZLE(Revolver1, kBoss2Revolver1)
MARELDON_BOSS2_MUZZLE(Revolver2, kBoss2Revolver2)
MARELDON_BOSS2_MUZZLE(Revolver3, kBoss2Revolver3)
MARELDON_BOSS2_MUZZLE(Revolver4, kBoss2Revolver4)
MARELDON_BOSS2_MUZZLE(Revolver5, kBoss2Revolver5)
#undef MARELDON_BOSS2_MUZZLE

}  // namespace mareldon
