#pragma once

#include <cstdint>

#include "game/bosses/BossParts.h"

namespace mareldon {

// The weapons of the stage-1 boss and their patterns. A pattern row's timer is the
// setters' (frames between bursts, frames between shots, N, bursts per firing); a burst
// of n shots is written n - 1.

// Which wing a wing-root pattern belongs to: wing B mirrors wing A in x.
enum class Boss1Wing : uint8_t { kA, kB };

// The four mount points of a wing root (k = 0..3) and the fan pattern's own.
Vec3 Boss1MountPoint(Boss1Wing wing, int32_t k);
Vec3 Boss1FanMountPoint(Boss1Wing wing);

// The patterns by holder: a wing root's seven (wing A's, wing B's) and its twin
// cannon's one, the kirai cover's three, the turrets' five and three (layer 6's, then
// layer 5's, whose pattern 1 fires one burst).
extern const BossPatternRow kBoss1WingRows[2][7];
extern const BossPatternRow kBoss1CannonRows[2];
extern const BossPatternRow kBoss1KiraiRows[3];
extern const BossPatternRow kBoss1HoudaiBRows[5];
extern const BossPatternRow kBoss1HoudaiSRows[2][3];

// The core's mine cover: three patterns, slides from z -2 to -3 once opened.
class Boss1KiraiCover : public BossWeaponModel {
  public:
    Boss1KiraiCover(TaskObject* parent, WorldServices* screen);

    void OnUpdatePre() override;
    void Open() { opening = 1; }
    bool IsOpening() const { return opening != 0; }
    float GetOffsetZ() const { return offset.z; }

  private:
    LinearApproach slide{10.0f, 0.01f, 0.1f};
    uint8_t opening = 0;
};

// The core's turning turret, five patterns.
class Boss1HoudaiB : public BossWeaponModel {
  public:
    Boss1HoudaiB(TaskObject* parent, WorldServices* screen);
};

// The wing turrets: the first class on layer 6, the second on layer 5.
class Boss1HoudaiS : public BossWeaponModel {
  public:
    Boss1HoudaiS(TaskObject* parent, WorldServices* screen, bool layerFive = false);
};
class Boss1HoudaiS2 : public Boss1HoudaiS {
  public:
    Boss1HoudaiS2(TaskObject* parent, WorldServices* screen) : Boss1HoudaiS(parent, screen, true) {}
};

// A wing root's twin cannon: case 0 restarts, case 1 only starts one when idle.
class Boss1TwinCannon : public BossWeaponModel {
  public:
    Boss1TwinCannon(TaskObject* parent, WorldServices* screen, Boss1Wing wing);

    void SwitchPattern(int32_t k) override;
};

}  // namespace mareldon
