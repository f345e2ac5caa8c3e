/*
 * Flies one player's ship. The constructor places it, hides the mask-0 dummy and builds the model,
 * reflect force, pods and guns. Each step, OnUpdatePre reads the buttons to move, bank, fire, feed
 * the reflect charge and launch bombs, then counts down protection and registers the hit and
 * pickup circles. IsAlive turns an enemy bullet hit into the dying state, then sprays sparks every
 * step until the death countdown ends in an explosion and the players' kill. ShipModel records its
 * first meshes as they are created and rewrites their light lists on each draw, so protection
 * blinks.
 */
#include "game/stage/PlayerShip.h"

#include <cmath>

#include "engine/core/PlayerInput.h"
#include "engine/core/Random.h"
#include "engine/render/draw/LightList.h"
#include "engine/render/draw/RenderBatch.h"
#include "engine/render/draw/Renderer.h"
#include "engine/render/scene/MeshObject.h"
#include "game/stage/PlayerGun.h"
#include "game/stage/PodPair.h"
#include "game/stage/ReflectForce.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldHitLists.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"
#include "game/system/SoundIds.h"

namespace mareldon {

namespace {

constexpr float kRadiansPerDegree = 0.017453294f;
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kStepPeriod = 1.0f / 60.0f;
constexpr int32_t kShipTypes = 4;
constexpr int32_t kSparksPerStep = 8;
constexpr float kTwoPi = 6.2831855f;
// Half-width of the spark heading in radians: about 5 degrees either side of kSparkDown.
constexpr float kSparkSpread = 0.08726647f;
// 3π/2 radians; because the sine goes on z, sparks head toward negative z.
constexpr float kSparkDown = 4.712389f;

// Valid types are 0 to 3; this guards the speed table index and the model name digit.
bool IsShipType(int32_t type) {
    return type >= 0 && type < kShipTypes;
}

}  // namespace

ShipModel::ShipModel(TaskObject* parentTask, int32_t shipType) : StaticModelPart(parentTask) {
    // Bound here, not in the base, so that the binding reaches this class's layer hook.
    if (renderer && IsShipType(shipType)) {
        // Index 6 is the second digit, so type 2 binds "sel_p02_fix".
        char name[] = "sel_p00_fix";
        name[6] = char('0' + shipType);
        BindMotion(renderer->FindModel(name));
    }
}

// Every layer mesh is made here; the first kKeptMeshes are recorded in creation order for
// DrawSelf, and later ones are returned but not tracked.
Object3D* ShipModel::CreateLayerObject(Object3D* parentNode, const RefPtr<ModelNodeData>& record,
                                       const String&, const RefPtr<RenderBatch>& drawSet,
                                       const std::vector<ParamTrack>* params) {
    MeshObject* mesh = new MeshObject(parentNode, record, drawSet, params);
    if (meshCount < kKeptMeshes)
        meshes[meshCount++] = mesh;
    return mesh;
}

// With blink set, odd step counts add the emissive light and even ones leave the lists cleared, so
// the glow flips every step.
void ShipModel::DrawSelf() {
    const bool glow = blink != 0 && (GetStepCount() & 1) != 0;
    for (MeshObject* mesh : meshes) {
        if (mesh == nullptr || !mesh->DrawSet())
            continue;
        LightList& records = mesh->DrawSet()->records;
        // Cleared on every draw so a glow from the previous step never lingers; the 4 is the count
        // of values in kEmissive.
        records.Clear();
        if (glow)
            records.Add(LightRecord("EmissiveLight", 4, kEmissive));
    }
}

PlayerShip::PlayerShip(TaskObject* parentTask, WorldServices* ownerScreen, int32_t mask, int32_t type,
                       const RefPtr<PlayerInput>& inputHandle, float x, float y, float z)
    : StaticModelPart(parentTask),
      playerMask(mask),
      shipType(type),
      moveSpeed(MoveSpeedOf(type)),
      input(inputHandle) {
    screen = ownerScreen;
    SetPosition(Vec3{x, y, z});
    if (playerMask == 0) {
        SetDrawSelf(false);
        SetDrawChildren(false);
    }
    // Runs last because the parts read the mask, type and screen set above.
    BuildParts();
}

PlayerShip::~PlayerShip() {
    // Guns may hang under other nodes of the ship; each unlinks itself as it goes.
    for (PlayerGunBase*& gun : guns) {
        delete gun;
        gun = nullptr;
    }
    // The hit circles must not outlive the ship, whoever deletes it.
    if (screen != nullptr)
        screen->Players().ForgetShip(this);
}

// Type 2, for one, moves 0.08 a step; an unknown type gets the type 0 speed.
float PlayerShip::MoveSpeedOf(int32_t type) {
    static constexpr float kSpeeds[kShipTypes] = {0.1f, 0.12f, 0.08f, 0.09f};
    return IsShipType(type) ? kSpeeds[type] : kSpeeds[0];
}

void PlayerShip::BuildParts() {
    // A ship of an unknown type flies with no parts; the spawns refuse such types.
    if (!IsShipType(shipType))
        return;
    // Pods must exist before the guns, since GunParent hangs the pod guns under the pod models;
    // the dummy gets no reflect force, so that pointer stays null.
    model = new ShipModel(this, shipType);
    if (playerMask != 0)
        reflectForce = new ReflectForce(this, screen, playerMask, shipType);
    pods = new PodPair(this, shipType);
    GunKind kinds[kGunSlots];
    // Fills kinds and returns how many are used; slots past that count stay null, and every loop
    // over guns skips nulls.
    const int32_t count = PlayerGun::KindsOfShip(shipType, kinds);
    for (int32_t slot = 0; slot < count; ++slot)
        guns[slot] = new PlayerGun(GunParent(kinds[slot]), screen, playerMask, kinds[slot]);
}

TaskObject* PlayerShip::GunParent(GunKind kind) {
    // The pod guns hang under the pods, crossed over, so they turn with them.
    if (kind == GunKind::Ship3Pod1)
        return pods->GetMountB()->podModel;
    if (kind == GunKind::Ship3Pod2)
        return pods->GetMountA()->podModel;
    return this;
}

void PlayerShip::PlaceGuns() {
    // The main gun sits 0.2 ahead of the ship on z, in ship space.
    if (guns[0] != nullptr)
        guns[0]->SetPosition(Vec3{0.0f, 0.0f, 0.2f});
    // Type 3 leaves its pod guns where GunParent hung them, under the pod models.
    if (pods == nullptr || shipType == 3)
        return;
    const Vec3 ship = GetWorldPosition();
    const Vec3 podA = pods->GetPodPositionA();
    const Vec3 podB = pods->GetPodPositionB();
    // World offsets can serve as local positions because the ship node never turns; only its model
    // banks.
    const Vec3 offsetA{podA.x - ship.x, podA.y - ship.y, podA.z - ship.z};
    const Vec3 offsetB{podB.x - ship.x, podB.y - ship.y, podB.z - ship.z};
    // Type 0 has four side guns, two per pod; types 1 and 2 one per pod.
    const int32_t perPod = shipType == 0 ? 2 : 1;
    for (int32_t slot = 1; slot < kGunSlots; ++slot) {
        if (guns[slot] != nullptr)
            guns[slot]->SetPosition(slot <= perPod ? offsetA : offsetB);
    }
}

void PlayerShip::SetPowerLevel(int32_t level) {
    for (PlayerGunBase* gun : guns) {
        if (gun != nullptr)
            gun->SetPowerLevel(level);
    }
}

int32_t PlayerShip::GetPowerLevel() const {
    return guns[0] != nullptr ? guns[0]->GetPowerLevel() : 0;
}

uint32_t PlayerShip::Held() const {
    // With no input handle there are no buttons, so the ship idles.
    return input ? input->GetButtons().held : 0u;
}

uint32_t PlayerShip::Pressed() const {
    return input ? input->GetButtons().pressed : 0u;
}

bool PlayerShip::CanAct() const {
    return screen != nullptr && screen->Players().CanPlayerAct(uint32_t(playerMask)) &&
           !IsEntryFlightRunning() && dying == 0;
}

void PlayerShip::OnUpdatePre() {
    // The dummy neither moves nor registers circles, so nothing can hit it or reach its pickup
    // range.
    if (playerMask == 0)
        return;
    Move();
    Bank();
    Fire();
    UpdateReflectButton();
    CheckBomb();
    // Protection counts down one step per update; after SetProtection(210, 1) the flag clears on
    // the 210th update, and an unprotected ship keeps the timer pinned at 0.
    if (--protectionTimer < 1) {
        protectionTimer = 0;
        protectionFlag = 0;
    }
    if (model != nullptr)
        model->blink = protectionFlag;
    // A dying ship drops out of both circle lists, so it takes no further hits or pickups.
    if (dying == 0 && screen != nullptr) {
        const Vec3 at = GetWorldPosition();
        screen->HitLists().RegisterPlayerHitCircle(this, at, kHitRadius);
        screen->HitLists().RegisterPlayerPickupCircle(this, at, kPickupRadius);
    }
}

void PlayerShip::Move() {
    Vec3 at = GetPosition();
    // The entry flight climbs 0.08 on z per step for 31 steps (entrySteps 0 to 30), 2.48 in all,
    // with no steering.
    if (IsEntryFlightRunning()) {
        ++entrySteps;
        at.z += kEntryStep;
        SetPosition(at);
        return;
    }
    if (dying != 0) {
        at.y -= 0.01f;
        at.z += 0.008f;
        SetPosition(at);
        return;
    }
    // Steering stays with the player through their own bomb and the clear; only the
    // guns and the reflect charge wait for those.
    if (screen == nullptr)
        return;
    uint32_t held = Held();
    // Tested before the move: a ship may end one step beyond a bound.
    if (!screen->Players().CanMoveNegativeX(playerMask) || at.x < -kBoundX)
        held &= ~uint32_t(kLeft);
    if (!screen->Players().CanMovePositiveX(playerMask) || at.x > kBoundX)
        held &= ~uint32_t(kRight);
    if (at.z > kBoundTop)
        held &= ~uint32_t(kUp);
    if (at.z < kBoundBottom)
        held &= ~uint32_t(kDown);
    // Opposite buttons cancel: left plus right gives dx 0.
    const float dx = float((held & kRight) != 0) - float((held & kLeft) != 0);
    const float dz = float((held & kUp) != 0) - float((held & kDown) != 0);
    if (dx == 0.0f && dz == 0.0f)
        return;
    // Normalizing keeps diagonals at the same speed: up-right moves about 0.707 × moveSpeed on
    // each axis rather than the full speed on both.
    const Vec3 unit = Vec3Normalize(Vec3{dx, 0.0f, dz});
    SetPosition(Vec3{at.x + unit.x * moveSpeed, at.y, at.z + unit.z * moveSpeed});
}

void PlayerShip::Bank() {
    if (model == nullptr || IsEntryFlightRunning())
        return;
    Vec3 rotation = model->GetRotation();
    // The roll is stored in radians on the model and worked in degrees here.
    float roll = rotation.z * kDegreesPerRadian;
    const uint32_t held = Held();
    if ((held & (kLeft | kRight)) != 0) {
        // The limit is tested before the step, so holding right from level goes 0, -4, …, -28, -32
        // and stops at -32.
        if ((held & kRight) != 0 && roll > -kBankLimit)
            roll -= kBankStep;
        if ((held & kLeft) != 0 && roll < kBankLimit)
            roll += kBankStep;
    } else {
        // Both tests run in the same step, so a roll of -8 goes to -4 and then to 0 over two
        // steps; released, the ship levels 4 degrees a step.
        if (roll < 0.0f)
            roll += kBankStep;
        if (roll > 0.0f)
            roll -= kBankStep;
    }
    rotation.z = roll * kRadiansPerDegree;
    model->SetRotation(rotation);
}

void PlayerShip::Fire() {
    // The hold timer runs down even while the ship cannot act.
    fireHoldTimer -= kStepPeriod;
    if (fireHoldTimer < 0.0f)
        fireHoldTimer = 0.0f;
    if (!CanAct())
        return;
    // Placed every step before firing, so the side guns follow the pods.
    PlaceGuns();
    if (autoFire != 0)
        fireHoldTimer = fireHoldTime;
    // A press or auto fire refills the timer to 0.3 s; at a sixtieth a step, that keeps the guns
    // firing for about 18 steps after one tap.
    if ((Pressed() & kShot) != 0)
        fireHoldTimer = fireHoldTime;
    if (fireHoldTimer > 0.0f) {
        for (PlayerGunBase* gun : guns) {
            if (gun != nullptr)
                gun->SetFiring(true);
        }
    }
}

void PlayerShip::UpdateReflectButton() {
    if (reflectForce == nullptr)
        return;
    // Reset first on every step, so the force sees a release, or a ship that may no longer act, on
    // the very step it happens.
    reflectForce->SetButtonHeld(0);
    if (CanAct() && (Held() & kShot) != 0)
        reflectForce->SetButtonHeld(1);
}

void PlayerShip::CheckBomb() {
    // Bombs need no CanAct, only a stage not yet cleared, no entry flight and no death; testing
    // the press edge stops a held button from launching every step.
    if (screen == nullptr || !screen->Stage().IsNotCleared() || IsEntryFlightRunning() || dying != 0)
        return;
    if ((Pressed() & kBomb) != 0)
        screen->Players().LaunchBomb(uint32_t(playerMask));
}

bool PlayerShip::IsAlive() {
    // Without a screen there is nothing to hit or report, so the ship stays.
    if (screen == nullptr)
        return true;
    const Vec3 at = GetWorldPosition();
    if (dying != 0) {
        Random& random = screen->GetRandom();
        for (int32_t i = 0; i < kSparksPerStep; ++i) {
            // Each spark starts on a disc of radius up to 0.2 around the ship and heads near
            // negative z at a speed of 0.02 to 0.08, with a third value drawn from 1 to 12.
            const float a = random.Range(0.0f, kTwoPi);
            const float r = random.Range(0.0f, 0.2f);
            const float b = random.Range(-kSparkSpread, kSparkSpread) + kSparkDown;
            const float s = random.Range(0.02f, 0.08f);
            const float v = random.Range(1.0f, 12.0f);
            screen->Effects().SpawnSpark(Vec3{at.x + r * std::cos(a), at.y, at.z + r * std::sin(a)},
                                         Vec3{s * std::cos(b), 0.0f, s * std::sin(b)}, v);
        }
        // deathCountdown starts at 70, so the explosion comes on the 70th dying call; returning
        // false removes the ship.
        if (--deathCountdown < 1) {
            screen->Sound().PlaySe(kSeShipExplosion);
            screen->Effects().SpawnEffect(at, Vec3{0.0f, 0.0f, 0.0f}, "EXPLOSION_PLAYER",
                                          Vec3{1.0f, 1.0f, 1.0f});
            screen->Players().KillPlayers(playerMask);
            return false;
        }
        return true;
    }
    // The dummy and a protected ship skip the hit test.
    if (playerMask != 0 && protectionTimer < 1) {
        while (EnemyBulletRecord* bullet = screen->HitLists().FindEnemyBulletHit(at, kHitRadius)) {
            // Every bullet found is stopped and sets dying; the hit sound plays once per bullet.
            bullet->velocity = Vec3{0.0f, 0.0f, 0.0f};
            dying = 1;
            screen->Sound().PlaySe(kSeShipHit);
        }
    }
    return true;
}

}  // namespace mareldon
