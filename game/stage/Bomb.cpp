/*
 * Handles a GameWorldScreen's bomb. LaunchBomb takes the first player in the mask who may bomb and
 * spends one of their stock unless bombs are free. It then cancels enemy bullets and creates a
 * BomberModel. That model keeps bombActive set until its animation ends. Meanwhile ApplyBombDamage
 * strikes every registered hit target with BombAttackTable under bombOwnerMask. ForgetBomber drops
 * the screen's pointer when the model is destroyed.
 */
#include <cstdio>

#include "engine/core/Log.h"
#include "game/stage/BomberModel.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/StaticModelRoot.h"
#include "game/system/GameSystem.h"
#include "game/system/PlayerRecord.h"

namespace mareldon {

namespace {

// A stock of exactly this value is never decreased, so it lasts forever.
constexpr int32_t kUnlimited = 10;
constexpr int32_t kBomberSe = 37;

}  // namespace

const AttackVector& GameWorldScreen::BombAttackTable() {
    // Only the third component is non-zero, at 1.0.
    static const AttackVector table{{0.0f, 0.0f, 1.0f}};
    return table;
}

void GameWorldScreen::LaunchBomb(uint32_t playerMask) {
    Note("LaunchBomb", "%u", playerMask);
    // A second bomb cannot start while one is active.
    if (bombActive || owner == nullptr)
        return;
    int32_t launcher = 0;
    for (int player = 1; player <= 2 && launcher == 0; ++player) {
        const uint32_t bit = 1u << (player - 1);
        if (!(playerMask & bit))
            continue;
        // The owner bit is set before the stock check, so a later player in the mask overwrites
        // it.
        bombOwnerMask = int32_t(bit);
        if (!freeBombs) {
            // The bit equals the player number here: 1u << 0 is 1 and 1u << 1 is 2.
            int32_t& stock = owner->GetPlayer(int(bit)).bombStock;
            if (stock <= 0)
                continue;
            if (stock != kUnlimited)
                --stock;
        }
        launcher = player;
    }
    if (launcher == 0)
        return;
    CancelAllEnemyBullets();
    const int32_t type = owner->GetPlayer(launcher).shipType;
    // Ship types outside 0..3 make no bomber.
    if (type < 0 || type > 3)
        return;
    char name[16];
    // For example, type 2 gives "pl02_bomber" and plays sound kBomberSe + 2 = 39.
    std::snprintf(name, sizeof name, "pl%02d_bomber", int(type));
    // The bomber hangs under bomberParent when one is set, otherwise under the world root.
    TaskObject* parentNode = bomberParent != nullptr ? static_cast<TaskObject*>(bomberParent) : worldRoot;
    bomber = new BomberModel(parentNode, this, name);
    PlaySe(kBomberSe + type);
    LOG_DEBUG("stage", "bomb: player %d launches \"%s\" at screen step %d", launcher, name, int(stepCount));
}

void GameWorldScreen::ForgetBomber(const Object3D* model) {
    if (bomber == model)
        bomber = nullptr;
}

void GameWorldScreen::ApplyBombDamage() {
    if (!bombActive)
        return;
    Note("ApplyBombDamage", "%d", bombOwnerMask);
    const AttackVector& attack = BombAttackTable();
    // Read once: a target struck now may register more circles, which wait for the
    // next step.
    const int32_t count = hitLists.targets.Count();
    // The count is rechecked every pass, so a list that shrinks during a strike is not overrun.
    for (int32_t i = 0; i < count && i < hitLists.targets.Count(); ++i)
        hitLists.targets.Entries()[size_t(i)].object->ApplyAttack(uint32_t(bombOwnerMask), attack);
}

}  // namespace mareldon
