#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Link.h"
#include "engine/core/Math.h"

namespace mareldon {

// The 24 damage components of one attack; an enemy weighs them with its own weights.
struct AttackVector {
    static constexpr int kSize = 24;
    std::array<float, kSize> values{};
};

// A reflected bullet's strike: all zero but 1.7 in the fourth component.
inline constexpr AttackVector kReflectAttack{{0.0f, 0.0f, 0.0f, 1.7f}};

class AttackTarget;

// A shot may keep its target across steps: the target's going empties the link.
using TargetLink = Link<AttackTarget>;

// What the world screen hits: enemies and boss parts live in a layer above the
// screen, so the screen reaches them through this.
class AttackTarget : public virtual Linkable {
  public:
    virtual void ApplyAttack(uint32_t playerMask, const AttackVector& attack) = 0;
    // May a homing shot pick this target: durability left and not past its activity
    // window.
    virtual bool IsLiveTarget() { return true; }
    // May a homing shot keep it: it still takes hits.
    virtual bool IsHittableTarget() { return true; }
    // Where a homing shot steers to.
    virtual Vec3 TargetWorldPosition() { return Vec3{0.0f, 0.0f, 0.0f}; }

  protected:
    AttackTarget() = default;
    AttackTarget(const AttackTarget&) = default;
    AttackTarget& operator=(const AttackTarget&) = default;
    ~AttackTarget() = default;
};

}  // namespace mareldon
