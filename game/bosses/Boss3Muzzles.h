#pragma once

#include <cstdint>

#include "game/bosses/BossParts.h"
#include "game/objects/StageNodes.h"

namespace mareldon {

class Boss3Body;
class StageNodeRegistry;

// The body's muzzle slots, in field order.
enum Boss3MuzzleSlot : int32_t {
    kBoss3KasaR1,
    kBoss3KasaRcenter = kBoss3KasaR1 + 12,
    kBoss3KasaL1,
    kBoss3KasaLcenter = kBoss3KasaL1 + 12,
    kBoss3MeC,
    kBoss3MeR,
    kBoss3MeL,
    kBoss3SideUnitR,
    kBoss3SideUnitL,
    kBoss3MuzzleCount
};

// The pattern rows of a muzzle and where its owner lies. A row's side is +1 for the
// left-hand form, -1 for the right-hand one; its angle a start figure; its seed, where
// not 0, that of the generator the pattern draws from instead of the common one.
struct Boss3MuzzleRow {
    const char* node;
    int32_t depth;
    int32_t patternCount;
    const BossPatternRow* patterns[9];
};

const Boss3MuzzleRow& Boss3MuzzleTable(int32_t slot);

// A muzzle of the stage-3 boss on its "Null_JYUUKOU_" node: finds the body by its
// row's depth, takes its slot there until it goes, and owns its row's patterns.
class Boss3Muzzle : public NullNodeObject {
  public:
    Boss3Muzzle(TaskObject* parent, NodeSpawnInfo& info, Boss3MuzzleSlot slot);

    // Code 2k restarts pattern k, 2k + 1 stops it; anything else does nothing.
    void SwitchPattern(int32_t k) { SwitchPatternIn(patterns, patternCount, k); }
    BossPattern* Pattern(int32_t k) const { return k >= 0 && k < patternCount ? patterns[k] : nullptr; }
    int32_t PatternCount() const { return patternCount; }

    Boss3Body* owner = nullptr;
    Boss3MuzzleSlot slot;

  private:
    BossPattern* patterns[9] = {};
    int32_t patternCount = 0;
};

// One class per node name.
template <Boss3MuzzleSlot Slot>
class Boss3MuzzleOf : public Boss3Muzzle {
  public:
    Boss3MuzzleOf(TaskObject* parent, NodeSpawnInfo& info) : Boss3Muzzle(parent, info, Slot) {}
};

using Boss3MuzzleKasaRcenter = Boss3MuzzleOf<kBoss3KasaRcenter>;
using Boss3MuzzleKasaLcenter = Boss3MuzzleOf<kBoss3KasaLcenter>;
using Boss3MuzzleMeC = Boss3MuzzleOf<kBoss3MeC>;
using Boss3MuzzleMeR = Boss3MuzzleOf<kBoss3MeR>;
using Boss3MuzzleMeL = Boss3MuzzleOf<kBoss3MeL>;
using Boss3MuzzleSideUnitR = Boss3MuzzleOf<kBoss3SideUnitR>;
using Boss3MuzzleSideUnitL = Boss3MuzzleOf<kBoss3SideUnitL>;
using Boss3MuzzleKasaR1 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 0)>;
using Boss3MuzzleKasaR2 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 1)>;
using Boss3MuzzleKasaR3 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 2)>;
using Boss3MuzzleKasaR4 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 3)>;
using Boss3MuzzleKasaR5 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 4)>;
using Boss3MuzzleKasaR6 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 5)>;
using Boss3MuzzleKasaR7 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 6)>;
using Boss3MuzzleKasaR8 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 7)>;
using Boss3MuzzleKasaR9 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 8)>;
using Boss3MuzzleKasaR10 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 9)>;
using Boss3MuzzleKasaR11 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 10)>;
using Boss3MuzzleKasaR12 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaR1 + 11)>;
using Boss3MuzzleKasaL1 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 0)>;
using Boss3MuzzleKasaL2 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 1)>;
using Boss3MuzzleKasaL3 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 2)>;
using Boss3MuzzleKasaL4 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 3)>;
using Boss3MuzzleKasaL5 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 4)>;
using Boss3MuzzleKasaL6 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 5)>;
using Boss3MuzzleKasaL7 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 6)>;
using Boss3MuzzleKasaL8 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 7)>;
using Boss3MuzzleKasaL9 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 8)>;
using Boss3MuzzleKasaL10 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 9)>;
using Boss3MuzzleKasaL11 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 10)>;
using Boss3MuzzleKasaL12 = Boss3MuzzleOf<Boss3MuzzleSlot(kBoss3KasaL1 + 11)>;

// The muzzles' builders by node name.
void RegisterBoss3Muzzles(StageNodeRegistry& registry);

}  // namespace mareldon
