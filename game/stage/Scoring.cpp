/*
 * Keeps the two players' scores, chains and multipliers, and turns enemy drops and ship deaths
 * into game objects. AddScore64 multiplies by each chosen player's multiplier and caps each score,
 * then caps the pair before the top score is updated; CollectPickup feeds it after raising the
 * chain. SpawnItem either sends a drop to SpawnScoreChip or moves it onto the play plane and
 * builds a power, bomb or score item. KillPlayers drops power items and spends a ship.
 */
#include "game/stage/Scoring.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/scene/CameraNode.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/Items.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/StaticModelRoot.h"
#include "game/system/GameSystem.h"
#include "game/system/PlayerRecord.h"

namespace mareldon {

namespace {

constexpr float kItemLaunchSpeed = 0.06f;
constexpr float kDegrees = 0.017453292f;

// Player 1 maps to bit 1 and player 2 to bit 2, so for these two players the bit equals the player
// number; that is why both the bit and the plain number are passed to GetPlayer below.
constexpr uint32_t Bit(int player) {
    return 1u << (player - 1);
}

// Next as unsigned x 2^-32.
float Unit(Random& random) {
    return float(random.Next()) * 2.3283064e-10f;
}

// How a drop name that is not a power or bomb item pays.
struct DropKind {
    const char* name;
    int32_t value;
    int32_t soundId;
    int32_t chipRow;  // -1: a score item
};

constexpr DropKind kDrops[] = {
    {"BONUS_SR", 3, 1, 0},   {"BONUS_SS", 0, 1, 1},  {"BONUS_SR2", 0, 1, -1}, {"BONUS_S", 10, 1, -1},
    {"BONUS_SX", 30, 1, -1}, {"BONUS_M", 50, 1, -1}, {"BONUS_L", 100, 1, -1}, {"BONUS_X", 500, 47, -1},
};
// Every name missing from kDrops, BONUS_POWER and BONUS_BOMB included, gets this entry: a score
// item worth 1 with sound 1.
constexpr DropKind kOtherDrop{"", 1, 1, -1};

const DropKind& FindDrop(const char* name) {
    for (const DropKind& kind : kDrops) {
        if (std::strcmp(kind.name, name) == 0)
            return kind;
    }
    return kOtherDrop;
}

}  // namespace

// The sum is taken in 128 bits so that neither the addition nor a negative amount can wrap; any
// result outside 0..kScoreCap returns kScoreCap.
uint64_t AddCappedScore(uint64_t score, __int128 amount) {
    const __int128 sum = __int128(score) + amount;
    if (sum < 0 || sum > __int128(kScoreCap))
        return kScoreCap;
    return uint64_t(sum);
}

// When the two scores together overflow 64 bits or pass kScoreCap, the first player takes the
// whole cap and the second drops to 0; otherwise both are left alone.
void ApplyPairCap(uint64_t& first, uint64_t& second) {
    uint64_t sum = 0;
    if (__builtin_add_overflow(first, second, &sum) || sum > kScoreCap) {
        first = kScoreCap;
        second = 0;
    }
}

// The chain grows by value, and the new chain total is added to the multiplier in 64 bits and
// clamped at kMultiplierCap. Example: chain 2, multiplier 5 and value 3 give chain 5 and
// multiplier 10, and the call returns 5.
int32_t RaiseChain(PlayerRecord& record, int32_t value) {
    record.chain += value;
    const int64_t multiplier = int64_t(record.multiplier) + record.chain;
    record.multiplier = int32_t(std::min<int64_t>(multiplier, kMultiplierCap));
    return record.chain;
}

// Integer division lowers the factor by one for every 10 of age, with a floor of 1: age 0 to 9
// gives 10, age 35 gives 7, and age 90 or more gives 1.
int32_t PickupFactor(int32_t age) {
    return std::max(1, 10 - age / 10);
}

void GameWorldScreen::AddScore(uint32_t playerMask, int32_t value) {
    AddScore64(playerMask, value);
}

void GameWorldScreen::AddScore64(uint32_t playerMask, int64_t value) {
    Note("AddScore", "%u %lld", playerMask, static_cast<long long>(value));
    if (owner == nullptr)
        return;
    for (int player = 1; player <= 2; ++player) {
        if (!(playerMask & Bit(player)))
            continue;
        PlayerRecord& record = owner->GetPlayer(int(Bit(player)));
        // Exact: a large product must reach the cap, not wrap under it.
        record.score = AddCappedScore(record.score, __int128(record.multiplier) * value);
        owner->SavePlayerRecords();
    }
    // This runs even when no mask bit was set, so the pair cap and the top score are brought up to
    // date on every call.
    ApplyPairCap(owner->GetPlayer(1).score, owner->GetPlayer(2).score);
    owner->UpdateTopScore();
}

// Unlike AddScore64, the value is not multiplied and the records are not saved.
void GameWorldScreen::AddScoreRaw(uint32_t playerMask, uint64_t value) {
    Note("AddScoreRaw", "%u %llu", playerMask, static_cast<unsigned long long>(value));
    if (owner == nullptr)
        return;
    for (int player = 1; player <= 2; ++player) {
        if (playerMask & Bit(player)) {
            PlayerRecord& record = owner->GetPlayer(int(Bit(player)));
            record.score = AddCappedScore(record.score, value);
        }
    }
    ApplyPairCap(owner->GetPlayer(1).score, owner->GetPlayer(2).score);
    owner->UpdateTopScore();
}

void GameWorldScreen::CollectPickup(int32_t player, int32_t value, int32_t age, const Vec3& worldPosition,
                                    int32_t soundId) {
    if (owner == nullptr || (player != 1 && player != 2))
        return;
    const int32_t chain = RaiseChain(owner->GetPlayer(player), value);
    // The multiplier has already been raised by the chain. Example: age 35 and chain 5 give 7 x 5
    // = 35, and a multiplier of 10 then adds 350.
    AddScore64(uint32_t(player), int64_t(PickupFactor(age)) * chain);
    CreateFallingSprite(worldPosition, ProjectToScreen(worldPosition), chain, player);
    PlaySe(soundId);
}

TaskObject* GameWorldScreen::SpawnItem(const Vec3& position, const Vec3& velocity, const char* name) {
    if (name == nullptr)
        name = "";
    Note("SpawnItem", "%s %g %g %g", name, double(position.x), double(position.y), double(position.z));
    const DropKind& drop = FindDrop(name);
    if (drop.chipRow >= 0) {
        SpawnScoreChip(position, velocity, drop.chipRow, drop.value, drop.soundId);
        return nullptr;
    }

    // Onto the play plane along the line of sight, so the item starts where the
    // enemy was seen; a camera level with the point leaves it where it is.
    Object3D* parentNode = itemParent != nullptr ? static_cast<Object3D*>(itemParent) : ShipParent();
    const Vec3 eye = sceneCamera != nullptr ? sceneCamera->GetWorldPosition() : Vec3{};
    const float planeY = ShipParent()->GetWorldMatrix()[7];
    Vec3 onPlane = position;
    if (eye.y != position.y) {
        // t places position + (eye - position) x t at planeY. Example: a point at y 10, an eye at
        // y 20 and the plane at 0 give t = -1, which moves the point away from the eye by the same
        // offset.
        const float t = (planeY - position.y) / (eye.y - position.y);
        onPlane = Vec3{position.x + (eye.x - position.x) * t, planeY, position.z + (eye.z - position.z) * t};
    }
    Vec3 q = Vec3TransformCoord(onPlane, parentNode->GetInverseWorldMatrix());
    q.y = 0.0f;

    const bool power = std::strcmp(name, "BONUS_POWER") == 0;
    if (power || std::strcmp(name, "BONUS_BOMB") == 0) {
        const float r = Unit(random);
        const uint32_t quadrant = random.Next() & 3u;
        // The angle is 40 to 50 degrees within one of four quadrants, so power and bomb items fly
        // off near a diagonal at kItemLaunchSpeed and the given velocity is not used. Example: r
        // 0.5 and quadrant 2 give 225 degrees.
        const float angle = (40.0f + 10.0f * r) * kDegrees + float(quadrant) * 90.0f * kDegrees;
        const Vec3 launch{std::cos(angle) * kItemLaunchSpeed, 0.0f, std::sin(angle) * kItemLaunchSpeed};
        if (power)
            return new PowerItem(parentNode, this, q, launch, name);
        return new BombItem(parentNode, this, q, launch, name);
    }
    return new ScoreItem(parentNode, this, q, velocity, name, drop.value, drop.soundId);
}

void GameWorldScreen::KillPlayers(int32_t playerMask) {
    Note("KillPlayers", "%d", playerMask);
    if (owner == nullptr)
        return;
    for (int player = 1; player <= 2; ++player) {
        if (!(uint32_t(playerMask) & Bit(player)))
            continue;
        const int32_t index = player - 1;
        PlayerRecord& record = owner->GetPlayer(int(Bit(player)));
        if (PlayerShip* ship = ships[index]) {
            lastShipX[index] = ship->GetPosition().x;
            const Vec3 at = ship->GetWorldPosition();
            for (int32_t level = 0; level < record.powerLevel; ++level)
                SpawnItem(at, Vec3{}, "BONUS_POWER");
            hitLists.RemovePlayer(ship);
            ships[index] = nullptr;
        }
        // Bombs, power and chain are reset even when the player had no ship in play.
        record.bombStock = owner->GetGameSettings().bombStock;
        record.powerLevel = 0;
        record.chain = 0;
        // Popups of the ship go with it.
        popupGroups[index]->DeleteChildren();
        gravityGroups[index]->DeleteChildren();
        // 10 is unlimited; a stock already spent stays at 0 and is not ended twice.
        if (record.shipStock != 10 && record.shipStock > 0) {
            --record.shipStock;
            // Name entry starts only on the step from 1 to 0.
            if (record.shipStock == 0)
                owner->StartNameEntry(int(Bit(player)));
        }
    }
}

}  // namespace mareldon
