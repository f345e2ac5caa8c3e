/*
 * Implements the services GameWorldScreen gives stage objects: placing effect models, UV-scroll
 * objects and score popups, creating and respawning the two player ships, choosing a ship for
 * enemies to aim at, answering movement and action checks, bomb state, camera-space conversion and
 * sound shortcuts that forward to the owner. Ships live in a two-entry array reached through
 * PlayerIndex, so player 2 uses slot 1 and every other number uses slot 0. Most calls log through
 * Note first. A missing owner or camera falls back to zero or default values instead of failing.
 */
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "engine/render/scene/CameraNode.h"
#include "game/stage/AngleTracker.h"
#include "game/stage/EffectLayers.h"
#include "game/stage/EffectModel.h"
#include "game/stage/FallingSprite.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/PlayerRules.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/StageScene.h"
#include "game/stage/StaticModelRoot.h"
#include "game/system/GameSystem.h"
#include "game/system/SoundIds.h"

namespace mareldon {

namespace {

// Player 1 or 2 of a mask bit loop.
constexpr uint32_t Bit(int player) {
    // Bit(1) is 1 and Bit(2) is 2, the same bits tested in the player masks below.
    return 1u << (player - 1);
}

int32_t PlayerIndex(int32_t player) {
    // Any number other than 2, including 0 or 3, lands in slot 0, so callers that must reject
    // other players check before calling.
    return player == 2 ? 1 : 0;
}

}  // namespace

// Spawning.

TaskObject* GameWorldScreen::SpawnEffect(const Vec3& position, const Vec3& velocity, const char* name,
                                         const Vec3& scale) {
    // Converts a world position into the ship parent's frame first; PlaceEffect expects
    // coordinates that are already local.
    return PlaceEffect(ToStageCameraSpace(position), velocity, name, scale);
}

TaskObject* GameWorldScreen::PlaceEffect(const Vec3& local, const Vec3& velocity, const char* name,
                                         const Vec3& scale) {
    Note("SpawnEffect", "%s %g %g %g", name, double(local.x), double(local.y), double(local.z));
    // Effects hang under effectParent when it is set, otherwise directly under worldRoot.
    TaskObject* parentNode = effectParent != nullptr ? static_cast<TaskObject*>(effectParent) : worldRoot;
    return new EffectModel(parentNode, this, local, velocity, name, scale);
}

UvScrollObject* GameWorldScreen::CreateUvScrollObject(const Vec3& position, const Vec3& velocity,
                                                      const char* name, const Vec3& scale,
                                                      uint8_t hideDuringBomb) {
    return CreateUvScrollObjectUnder(GetSceneRoot(), position, velocity, name, scale, hideDuringBomb);
}

UvScrollObject* GameWorldScreen::CreateUvScrollObjectUnder(TaskObject* parentNode, const Vec3& position,
                                                           const Vec3& velocity, const char* name,
                                                           const Vec3& scale, uint8_t hideDuringBomb) {
    // A null parent falls back to worldRoot; if that is also null, or the name is null, nothing is
    // created and null is returned.
    if (parentNode == nullptr)
        parentNode = worldRoot;
    if (parentNode == nullptr || name == nullptr)
        return nullptr;
    Note("CreateUvScrollObject", "%s %g %g %g", name, double(position.x), double(position.y),
         double(position.z));
    return new UvScrollObject(parentNode, this, position, velocity, String(name), scale, hideDuringBomb);
}

TaskObject* GameWorldScreen::CreateFallingSprite(const Vec3&, const Vec3& screenPosition, int32_t number,
                                                 int32_t player) {
    // Only players 1 and 2 have popup groups, so other numbers return before PlayerIndex would
    // fold them into slot 0.
    if (player != 1 && player != 2)
        return nullptr;
    const int32_t index = PlayerIndex(player);
    return MakePopup(popupGroups[index], newestPopups[index], false, screenPosition, number, player);
}

TaskObject* GameWorldScreen::CreateGravitySprite(const Vec3&, const Vec3& screenPosition, int32_t number,
                                                 int32_t player) {
    if (player != 1 && player != 2)
        return nullptr;
    const int32_t index = PlayerIndex(player);
    return MakePopup(gravityGroups[index], newestGravitySprites[index], true, screenPosition, number, player);
}

TaskObject* GameWorldScreen::MakePopup(TaskObject* group, Link<TaskObject>& newest, bool gravity,
                                       const Vec3& screenPosition, int32_t number, int32_t player) {
    if (group == nullptr)
        return nullptr;
    // A group shows the four newest.
    if (group->childCount >= kPopupLimit)
        delete static_cast<TaskObject*>(group->firstChild);
    TaskObject* sprite =
        gravity ? static_cast<TaskObject*>(new GravitySprite(group, screenPosition, number, player))
                : static_cast<TaskObject*>(new FallingSprite(group, screenPosition, number, player));
    // The caller's newest link now points at this sprite, replacing the previous newest.
    newest = sprite;
    return sprite;
}

PlayerShip* GameWorldScreen::MakeShip(int32_t player, float x, float z) {
    const int32_t index = PlayerIndex(player);
    // The ship type comes from the owner's record for this player's mask bit; with no owner it is
    // type 0.
    const int32_t type = owner != nullptr ? owner->GetPlayer(int(Bit(player))).shipType : 0;
    // Any other type leaves the slot as it is.
    if (type < 0 || type > 3)
        return nullptr;
    // The old ship is deleted before the slot is refilled, so a slot never holds two ships; an
    // empty slot deletes null, which does nothing.
    delete ships[index];
    // The ship gets the player's mask bit and the slot's input source, and always starts at height
    // 0.
    ships[index] =
        new PlayerShip(ShipParent(), this, int32_t(Bit(player)), type, playerInputs[index], x, 0.0f, z);
    return ships[index];
}

void GameWorldScreen::SpawnPlayers(int32_t playerMask) {
    for (int player = 1; player <= 2; ++player) {
        if (!(uint32_t(playerMask) & Bit(player)))
            continue;
        const int32_t index = PlayerIndex(player);
        // Respawn starts at the ship's last x; with the other ship present it is clamped to within
        // kRespawnSpread of that ship, so a last x far to the right of a partner at 3 lands at 3 +
        // kRespawnSpread.
        float x = lastShipX[index];
        if (const PlayerShip* other = ships[1 - index])
            x = std::clamp(x, other->GetPosition().x - kRespawnSpread,
                           other->GetPosition().x + kRespawnSpread);
        PlayerShip* ship = MakeShip(player, x, kRespawnZ);
        // A rejected ship type gets no power level, entry flight or protection.
        if (ship == nullptr)
            continue;
        ship->SetPowerLevel(owner != nullptr ? owner->GetPlayer(int(Bit(player))).powerLevel : 0);
        ship->StartEntryFlight();
        ship->SetProtection(kSpawnProtection, 1);
        Note("SpawnPlayers", "%d %g", player, double(x));
    }
}

void GameWorldScreen::SpawnPlayersAtStart(int32_t playerMask) {
    for (int player = 1; player <= 2; ++player) {
        if (!(uint32_t(playerMask) & Bit(player)))
            continue;
        // Start positions are fixed at x -2 for player 1 and 2 for player 2, with no power level,
        // entry flight or protection, unlike SpawnPlayers.
        if (MakeShip(player, player == 1 ? -2.0f : 2.0f, 0.0f) != nullptr)
            Note("SpawnPlayersAtStart", "%d", player);
    }
}

// Players and their ships.

PlayerShip* GameWorldScreen::GetPlayer(int32_t player) {
    // ChoosePlayer sees which slots are filled and draws from the screen's random source; any
    // result other than 1, 2 or kDummyPlayer gives null.
    switch (ChoosePlayer(player, ships[0] != nullptr, ships[1] != nullptr, random)) {
        case 1:
            return ships[0];
        case 2:
            return ships[1];
        case kDummyPlayer:
            return dummyShip;
        default:
            return nullptr;
    }
}

PlayerShip* GameWorldScreen::GetNearestPlayer(const Vec3& point) {
    // An empty slot stays an empty optional so ChooseNearestPlayer can leave it out.
    std::optional<Vec3> positions[2];
    for (int i = 0; i < 2; ++i) {
        if (ships[i] != nullptr)
            positions[i] = ships[i]->GetWorldPosition();
    }
    const int32_t player = ChooseNearestPlayer(positions[0], positions[1], point);
    // Any result other than 1 or 2 falls back to dummyShip.
    return player == 1 ? ships[0] : player == 2 ? ships[1] : dummyShip;
}

float GameWorldScreen::ProjectedAimAngle(const Vec3& p, const Vec3& q) const {
    // Without a scene camera the eye is the zero vector.
    const Vec3 eye = sceneCamera != nullptr ? sceneCamera->GetWorldPosition() : Vec3{};
    return mareldon::ProjectedAimAngle(eye, p, q);
}

PlayerRecord* GameWorldScreen::GetPlayerRecord(int32_t player) {
    return owner != nullptr ? &owner->GetPlayer(player) : nullptr;
}

int32_t* GameWorldScreen::GetPlayerSlot(int32_t player) {
    // Players 1 and 2 use slots 0 and 1; every other number shares slot 2.
    return playerSlots[player == 1 ? 0 : player == 2 ? 1 : 2];
}

std::array<std::optional<float>, 2> GameWorldScreen::ShipXs() const {
    // Entries stay empty for missing ships, which the free movement checks read as no partner to
    // keep within range of.
    std::array<std::optional<float>, 2> x;
    for (int i = 0; i < 2; ++i) {
        if (ships[i] != nullptr)
            x[size_t(i)] = ships[i]->GetPosition().x;
    }
    return x;
}

bool GameWorldScreen::CanMoveNegativeX(int32_t player) {
    const auto x = ShipXs();
    return mareldon::CanMoveNegativeX(player, x[0], x[1]);
}

bool GameWorldScreen::CanMovePositiveX(int32_t player) {
    const auto x = ShipXs();
    return mareldon::CanMovePositiveX(player, x[0], x[1]);
}

bool GameWorldScreen::CanPlayerAct(uint32_t playerBit) const {
    // After a clear no player acts; otherwise only players whose bit is in bombOwnerMask are held
    // while a bomb runs, so with mask 2 player 1 acts and player 2 waits.
    if (cleared)
        return false;
    return !(bombActive && (uint32_t(bombOwnerMask) & playerBit) != 0);
}

void GameWorldScreen::ForgetShip(const PlayerShip* ship) {
    hitLists.RemovePlayer(ship);
}

void GameWorldScreen::SetReflectGauge(uint32_t playerMask, const ReflectGauge* gauge) {
    // A null gauge changes nothing; mask 3 copies the same gauge into both players' entries.
    if (gauge == nullptr)
        return;
    for (int player = 1; player <= 2; ++player) {
        if (playerMask & Bit(player))
            reflectGauges[PlayerIndex(player)] = *gauge;
    }
}

// Bomb state.

void GameWorldScreen::SetBombActive(bool flag) {
    // Clearing the flag also clears the owner mask; setting it leaves the mask as the caller set
    // it.
    bombActive = flag ? 1 : 0;
    if (!flag)
        bombOwnerMask = 0;
    Note("SetBombActive", "%d", int(bombActive));
}

// Projection.

void GameWorldScreen::SetupCamera() {
    if (sceneCamera == nullptr)
        return;
    // The mapping is built from the camera's view and projection with the fixed screen size from
    // GameSystem.
    mapping.SetupCamera(sceneCamera->view, sceneCamera->projection, float(GameSystem::kScreenWidth),
                        float(GameSystem::kScreenHeight));
}

Vec3 GameWorldScreen::ToStageCameraSpace(const Vec3& point) {
    // Uses the ship parent's inverse world matrix, giving coordinates in the frame ships and local
    // effects are placed in.
    return Vec3TransformCoord(point, ShipParent()->GetInverseWorldMatrix());
}

void GameWorldScreen::ComputeProjectiveTextureMatrix(Matrix4& out, CameraNode& camera) const {
    out = mareldon::ComputeProjectiveTextureMatrix(camera.view, camera.projection);
}

// Sound shortcuts.

void GameWorldScreen::PlaySe(int32_t id) {
    // The call is logged even without an owner, but only plays when one exists.
    Note("PlaySe", "%d", id);
    if (owner != nullptr)
        owner->PlaySe(id);
}

void GameWorldScreen::PlayShotSe() {
    // Silent in replays and front-end demos.
    if (livePlay)
        PlaySe(kSeShot);
}

void GameWorldScreen::PlayExplosionSeRandom() {
    // Two of the three remainders pick kSeExplosion2, so it plays about twice as often as
    // kSeExplosion3.
    PlaySe(random.Next() % 3 < 2 ? kSeExplosion2 : kSeExplosion3);
}

void GameWorldScreen::StartReflectLoopSe() {
    reflectSound = 1;
    Note("PlaySeLooped", "%d", kSeReflectLoop);
    if (owner != nullptr)
        owner->PlaySeLooped(kSeReflectLoop);
}

void GameWorldScreen::StopReflectLoopSe() {
    reflectSound = 0;
    Note("StopSe", "%d", kSeReflectLoop);
    if (owner != nullptr)
        owner->StopSe(kSeReflectLoop);
    // Stopping the loop always follows with the activation sound, which goes through PlaySe and is
    // logged on its own.
    PlaySe(kSeReflectActivation);
}

}  // namespace mareldon
