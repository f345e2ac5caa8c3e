/*
 * Builds enemies' death reactions out of small steps in namespace reaction: item drops, effects,
 * scorch marks, explosion emitters, sounds and cancelling enemy bullets. Each step does nothing
 * when the enemy has no world. The reactions namespace combines these steps into one function per
 * enemy kind. Each function uses either fixed item and effect names or the enemy's own bonus and
 * explosion texts. Some kinds cast to their concrete type to read extra state. Emitter steps also
 * write their numbers to the world's event log when there is one.
 */
#include "game/objects/DeathReactions.h"

#include <cmath>
#include <cstring>

#include "game/objects/GunshipEnemies.h"
#include "game/objects/LayerEnemies.h"
#include "game/objects/LensTurret.h"
#include "game/objects/TowerEnemies.h"
#include "game/objects/WreckModel.h"
#include "game/stage/Emitters.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/WorldBullets.h"
#include "game/stage/WorldEffects.h"
#include "game/stage/WorldEventLog.h"
#include "game/stage/WorldPlayers.h"
#include "game/stage/WorldServices.h"
#include "game/stage/WorldSound.h"
#include "game/stage/WorldStage.h"

namespace mareldon {

namespace {

// Zero velocity, so every item, effect and scorch mark spawned here stands still.
constexpr Vec3 kStill{0.0f, 0.0f, 0.0f};
constexpr const char* kScorchModel = "chijyou_bakha_ato4_0";

// Null and the literal "NULL" both mean no name, so an enemy's data can switch off a drop or
// effect by setting it to "NULL".
bool Named(const char* name) {
    return name != nullptr && std::strcmp(name, "NULL") != 0;
}

// Records the size and volley numbers only; yaw and speed are not logged.
void NoteEmitter(WorldServices& world, const char* kind, float radius, int32_t perVolley, int32_t interval,
                 int32_t volleys, const char* name) {
    if (WorldEventLog* log = world.GetEventLog())
        log->RecordFormat(kind, "%g %d %d %d %s", double(radius), perVolley, interval, volleys, name);
}

}  // namespace

namespace reaction {

void Drop(Enemy& enemy, const char* name) {
    if (enemy.world != nullptr && Named(name))
        enemy.world->Effects().SpawnItem(enemy.GetWorldPosition(), kStill, name);
}

// The points are in the enemy's local frame and pass through LocalToWorld, so the pattern turns
// with the enemy. count must not exceed the array; each caller passes its table's exact length of
// 9, 19, 21 or 7.
void MultiDrop(Enemy& enemy, const char* name, const Vec3* points, int32_t count) {
    if (enemy.world == nullptr || !Named(name))
        return;
    for (int32_t i = 0; i < count; ++i) {
        Vec3 at;
        enemy.LocalToWorld(at, points[i]);
        enemy.world->Effects().SpawnItem(at, kStill, name);
    }
}

void Effect(Enemy& enemy, const char* name) {
    if (enemy.world != nullptr && Named(name))
        enemy.world->Effects().SpawnEffect(enemy.GetWorldPosition(), kStill, name, Vec3{1.0f, 1.0f, 1.0f});
}

// drop lowers the mark below the enemy; Hover3, for instance, places it half a unit down.
void Scorch(Enemy& enemy, float scale, float drop) {
    if (enemy.world == nullptr)
        return;
    Vec3 at = enemy.GetWorldPosition();
    at.y -= drop;
    enemy.world->Effects().CreateUvScrollObject(at, kStill, kScorchModel, Vec3{scale, scale, scale}, 1);
}

// The log line is written before the emitter is created, under the enemy as its parent.
void Emitter(Enemy& enemy, float radius, int32_t perVolley, int32_t interval, int32_t volleys,
             const char* name, float yaw, float yawSpread, float speed, float speedSpread) {
    if (enemy.world == nullptr)
        return;
    NoteEmitter(*enemy.world, "Emitter", radius, perVolley, interval, volleys, name);
    new ExplosionEmitter(&enemy, enemy.world, radius, perVolley, interval, volleys, name, yaw, yawSpread,
                         speed, speedSpread);
}

// Like Emitter, but the emitter gets unit scale and a zero offset.
void NodeEmitter(Enemy& enemy, float radius, int32_t perVolley, int32_t interval, int32_t volleys,
                 const char* name, float yaw, float yawSpread, float speed, float speedSpread) {
    if (enemy.world == nullptr)
        return;
    NoteEmitter(*enemy.world, "NodeEmitter", radius, perVolley, interval, volleys, name);
    new NodeExplosionEmitter(&enemy, enemy.world, radius, perVolley, interval, volleys, name, yaw, yawSpread,
                             speed, speedSpread, Vec3{1.0f, 1.0f, 1.0f}, kStill);
}

void SoundRandom(Enemy& enemy) {
    if (enemy.world != nullptr)
        enemy.world->Sound().PlayExplosionSeRandom();
}

void Sound4(Enemy& enemy) {
    if (enemy.world != nullptr)
        enemy.world->Sound().PlayExplosionSe4();
}

// Skipped entirely without a world, log entry included.
void Cancel(Enemy& enemy) {
    if (enemy.world == nullptr)
        return;
    // Noted even when no bullet is out: the kill asked for it.
    if (WorldEventLog* log = enemy.world->GetEventLog())
        log->Record("CancelBullets");
    enemy.world->Bullets().CancelAllEnemyBullets();
}

}  // namespace reaction

namespace reactions {

using namespace reaction;

namespace {

// The centre, then pairs at ±0.4, ±0.8, ±1.2 and ±1.6 along x.
constexpr Vec3 kWingLine[] = {{0.0f, 0.0f, 0.0f},  {-0.4f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f},
                              {-0.8f, 0.0f, 0.0f}, {0.8f, 0.0f, 0.0f},  {-1.2f, 0.0f, 0.0f},
                              {1.2f, 0.0f, 0.0f},  {-1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f}};

// The centre, then +-0.8, +-1.6, +-2.4 along x on the centre line and at z = +-0.8.
constexpr Vec3 kAntiAir[] = {
    {0.0f, 0.0f, 0.0f},  {-0.8f, 0.0f, 0.0f},  {0.8f, 0.0f, 0.0f},  {-1.6f, 0.0f, 0.0f},
    {1.6f, 0.0f, 0.0f},  {-2.4f, 0.0f, 0.0f},  {2.4f, 0.0f, 0.0f},  {-0.8f, 0.0f, 0.8f},
    {0.8f, 0.0f, 0.8f},  {-1.6f, 0.0f, 0.8f},  {1.6f, 0.0f, 0.8f},  {-2.4f, 0.0f, 0.8f},
    {2.4f, 0.0f, 0.8f},  {-0.8f, 0.0f, -0.8f}, {0.8f, 0.0f, -0.8f}, {-1.6f, 0.0f, -0.8f},
    {1.6f, 0.0f, -0.8f}, {-2.4f, 0.0f, -0.8f}, {2.4f, 0.0f, -0.8f}};

}  // namespace

void DropStandard(LayerFormEnemy& e) {
    Drop(e, e.bonus.Text());
    Effect(e, e.explosion.Text());
    SoundRandom(e);
}

// Unlike Scorch, this one takes its scale from the enemy's own scorchScale and places the mark at
// the enemy's position with no drop.
void TankLayer(LayerFormEnemy& e) {
    Drop(e, e.bonus.Text());
    Effect(e, e.explosion.Text());
    if (e.world != nullptr)
        e.world->Effects().CreateUvScrollObject(e.GetWorldPosition(), kStill, kScorchModel, e.scorchScale, 1);
    SoundRandom(e);
}

void ScorchDrop(LayerFormEnemy& e) {
    Drop(e, e.bonus.Text());
    Effect(e, e.explosion.Text());
    Scorch(e, 1.0f);
    SoundRandom(e);
}

void LargeScorchDrop(LayerFormEnemy& e) {
    Drop(e, e.bonus.Text());
    Effect(e, e.explosion.Text());
    Scorch(e, 1.5f);
    SoundRandom(e);
}

// Ignores the enemy's own bonus and explosion texts and lays nine BONUS_M along x.
void WingLine(LayerFormEnemy& e) {
    MultiDrop(e, "BONUS_M", kWingLine, 9);
    Effect(e, "EXPLOSION_ita_MA01");
    Sound4(e);
}

void EmitterDrop(LayerFormEnemy& e) {
    Emitter(e, 1.5f, 5, 2, 10, "EXPLOSION_ita_SA01");
    Drop(e, e.bonus.Text());
    SoundRandom(e);
}

// The order is emitter, drop and sound, then the bullet cancel.
void EmitterDropCancel(LayerFormEnemy& e) {
    EmitterDrop(e);
    Cancel(e);
}

void SmallEmitterDrop(LayerFormEnemy& e) {
    Emitter(e, 1.4f, 3, 2, 10, "EXPLOSION_ita_SA01");
    Drop(e, e.bonus.Text());
    SoundRandom(e);
}

void EmitterDropEffect(LayerFormEnemy& e) {
    Emitter(e, 4.0f, 10, 2, 10, "EXPLOSION_ita_SA01");
    Drop(e, e.bonus.Text());
    Effect(e, e.explosion.Text());
    SoundRandom(e);
}

void EmitterDropEffectCancel(LayerFormEnemy& e) {
    EmitterDropEffect(e);
    Cancel(e);
}

void MainBase(LayerFormEnemy& e) {
    Drop(e, e.bonus.Text());
    Effect(e, e.explosion.Text());
    SoundRandom(e);
    Cancel(e);
}

// Drops all 19 BONUS_M of the grid; the enemy's bonus text is not read.
void AntiAirShip(LayerFormEnemy& e) {
    Emitter(e, 4.0f, 15, 2, 10, "EXPLOSION_ita_SA01");
    MultiDrop(e, "BONUS_M", kAntiAir, 19);
    SoundRandom(e);
}

void TubeShip(LayerFormEnemy& e) {
    Drop(e, e.bonus.Text());
    NodeEmitter(e, 3.0f, 15, 2, 10, "EXPLOSION_ita_SA01", -90.0f, 10.0f, 0.1f, 0.3f);
    SoundRandom(e);
}

namespace {

// All four items drop at the same point: three BONUS_M, then one BONUS_L.
void HoverDrops(Enemy& e) {
    for (int i = 0; i < 3; ++i)
        Drop(e, "BONUS_M");
    Drop(e, "BONUS_L");
}

}  // namespace

// The three Hover reactions differ only in order and depth: Hover places the scorch after the
// emitter, Hover2 before it, and Hover3 also sets the scorch 0.5 lower.
void Hover(Enemy& e) {
    HoverDrops(e);
    Emitter(e, 4.0f, 10, 2, 10, "EXPLOSION_ita_MA01");
    Scorch(e, 3.0f);
    Sound4(e);
    Cancel(e);
}

void Hover2(Enemy& e) {
    HoverDrops(e);
    Scorch(e, 3.0f);
    Emitter(e, 4.0f, 10, 2, 10, "EXPLOSION_ita_MA01");
    Sound4(e);
    Cancel(e);
}

void Hover3(Enemy& e) {
    HoverDrops(e);
    Scorch(e, 3.0f, 0.5f);
    Emitter(e, 4.0f, 10, 2, 10, "EXPLOSION_ita_MA01");
    Sound4(e);
    Cancel(e);
}

// Has more volleys (15) and gives its yaw and speed spread explicitly.
void HeavyTank(Enemy& e) {
    Emitter(e, 3.5f, 15, 2, 15, "EXPLOSION_ita_SA01", 360.0f, 360.0f, 0.1f, 0.025f);
    Drop(e, "BONUS_M");
    Effect(e, "EXPLOSION_ita_MA01");
    Sound4(e);
    Cancel(e);
}

void Tower(LayerFormEnemy& e) {
    Emitter(e, 7.0f, 1, 2, 10, "EXPLOSION_SG01");
    Drop(e, e.bonus.Text());
    SoundRandom(e);
}

// The node emitter is offset 7 up in y with zero yaw and speed. No sound is played.
void Battery(LayerFormEnemy& e) {
    if (e.world != nullptr) {
        NoteEmitter(*e.world, "NodeEmitter", 1.0f, 1, 2, 10, "EXPLOSION_SG01");
        new NodeExplosionEmitter(&e, e.world, 1.0f, 1, 2, 10, "EXPLOSION_SG01", 0.0f, 0.0f, 0.0f, 0.0f,
                                 Vec3{1.0f, 1.0f, 1.0f}, Vec3{0.0f, 7.0f, 0.0f});
    }
    Drop(e, e.bonus.Text());
}

void BigTurret(LayerFormEnemy& e) {
    Drop(e, "BONUS_L");
    Effect(e, "EXPLOSION_LG01");
    Scorch(e, 1.0f);
    SoundRandom(e);
}

namespace {

// Only a WreckFormEnemy leaves a wreck model; any other layer enemy still gets the drop, emitter
// and sound.
void LeaveWreck(LayerFormEnemy& e, const char* bonus) {
    if (auto* wrecked = dynamic_cast<WreckFormEnemy*>(&e))
        WreckModel::CreateFor(e, wrecked->wreckModel);
    Drop(e, bonus);
    Emitter(e, 6.0f, 20, 2, 10, "EXPLOSION_ita_SA01");
    SoundRandom(e);
}

// The centre, four steps each way along x and z, and two pairs above.
constexpr Vec3 kTransformed[] = {
    {0.0f, 0.0f, 0.0f},  {-0.4f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f},  {-0.8f, 0.0f, 0.0f}, {0.8f, 0.0f, 0.0f},
    {-1.2f, 0.0f, 0.0f}, {1.2f, 0.0f, 0.0f},  {-1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f},  {0.0f, 0.0f, -0.4f},
    {0.0f, 0.0f, 0.4f},  {0.0f, 0.0f, -0.8f}, {0.0f, 0.0f, 0.8f},  {0.0f, 0.0f, -1.2f}, {0.0f, 0.0f, 1.2f},
    {0.0f, 0.0f, -1.6f}, {0.0f, 0.0f, 1.6f},  {-0.4f, 0.4f, 0.0f}, {0.4f, 0.4f, 0.0f},  {-0.4f, 0.8f, 0.0f},
    {0.4f, 0.8f, 0.0f}};

}  // namespace

void WreckDrop(LayerFormEnemy& e) {
    LeaveWreck(e, "BONUS_BOMB");
    Cancel(e);
}

void WreckDropNoCancel(LayerFormEnemy& e) {
    LeaveWreck(e, "BONUS_L");
}

// When thirdControlFlag is set, the ship drops a spray of 21 BONUS_M; otherwise one BONUS_L.
void TransformingShip(LayerFormEnemy& e) {
    if (e.thirdControlFlag != 0)
        MultiDrop(e, "BONUS_M", kTransformed, 21);
    else
        Drop(e, "BONUS_L");
    Effect(e, "EXPLOSION_ita_MA01");
    Sound4(e);
}

namespace {

constexpr Vec3 kScatter[] = {{0.0f, 0.0f, 0.0f}, {-0.1f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.0f},
                             {0.2f, 0.0f, 0.0f}, {-0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}};

void DropAndEffect(LayerFormEnemy& e) {
    Drop(e, e.bonus.Text());
    Effect(e, e.explosion.Text());
}

}  // namespace

// Only a gunship with scorchFlag set leaves a scorch; any other type never does.
void SmallCraft(LayerFormEnemy& e) {
    auto* craft = dynamic_cast<GunshipEnemy*>(&e);
    if (craft != nullptr && craft->scorchFlag != 0)
        Scorch(e, 1.0f);
    DropAndEffect(e);
    SoundRandom(e);
}

void TurretDrop(LayerFormEnemy& e) {
    Drop(e, "BONUS_S");
    Effect(e, "EXPLOSION_ita_SA01");
    Scorch(e, 1.0f);
    SoundRandom(e);
}

void TankDrop(LayerFormEnemy& e) {
    DropAndEffect(e);
    // On the transport the scorch waits for the control node's third flag.
    const Object3D* holder = e.ParentNode();
    const bool onTransport = holder != nullptr && holder->name.Equals("NULL_YUSOUKAN");
    // A missing parent, or one with any other name, always gets the scorch.
    if (!onTransport || e.thirdControlFlag != 0)
        Scorch(e, 1.0f);
    SoundRandom(e);
}

void LargeWingDrop(LayerFormEnemy& e) {
    Drop(e, "BONUS_M");
    Effect(e, "EXPLOSION_ita_MA01");
    Sound4(e);
}

void FixedDrop(LayerFormEnemy& e) {
    Drop(e, "BONUS_M");
    Effect(e, "EXPLOSION_ita_SA01");
    Sound4(e);
}

void ScatterDrop(LayerFormEnemy& e) {
    MultiDrop(e, "BONUS_M", kScatter, 7);
    Effect(e, e.explosion.Text());
    SoundRandom(e);
}

void EmitterScorchDrop(LayerFormEnemy& e) {
    Emitter(e, 1.5f, 5, 2, 10, "EXPLOSION_ita_SA01");
    Drop(e, e.bonus.Text());
    Scorch(e, 2.0f);
    SoundRandom(e);
}

void ShortEmitterDropEffect(LayerFormEnemy& e) {
    Emitter(e, 1.5f, 3, 2, 10, "EXPLOSION_ita_SA01");
    DropAndEffect(e);
    SoundRandom(e);
}

void DropThenEmitter(LayerFormEnemy& e) {
    Drop(e, e.bonus.Text());
    Emitter(e, 4.0f, 10, 2, 10, "EXPLOSION_ita_SA01");
    SoundRandom(e);
}

void NearestPlayerDrop(LayerFormEnemy& e) {
    // Looked up and left unused, as the reaction always did; it draws nothing.
    if (e.world != nullptr)
        (void)e.world->Players().GetNearestPlayer(e.GetWorldPosition());
    DropStandard(e);
}

// Levels 6 and 7 give 0.1 and levels 0 to 2 give 0.06. Anything else, including 3 to 5, negative
// values and levels above 7, gives 0.08.
float PartingShotSpeed(int32_t level) {
    if (level >= 6 && level <= 7)
        return 0.1f;
    if (level >= 0 && level <= 2)
        return 0.06f;
    return 0.08f;
}

void PartingShot(LayerFormEnemy& e) {
    WorldServices* world = e.world;
    auto* owner = dynamic_cast<GunshipEnemy*>(&e);
    if (world != nullptr && owner != nullptr) {
        const Vec3 pivot = e.GetWorldPosition();
        PlayerShip* nearest = world->Players().GetNearestPlayer(pivot);
        // far is true when there is no nearest player or when the nearest is more than 2 units
        // away in 3D. Shots are fired only when far, and at player slot 3 rather than at the
        // nearest player. For example, a nearest player 1.5 away means no shots.
        bool far = nearest == nullptr;
        if (nearest != nullptr) {
            const Vec3 q = nearest->GetWorldPosition();
            far = Vec3Length(Vec3{q.x - pivot.x, q.y - pivot.y, q.z - pivot.z}) > 2.0f;
        }
        PlayerShip* target = far ? world->Players().GetPlayer(3) : nullptr;
        if (target != nullptr) {
            const Vec3 p = target->GetWorldPosition();
            const float aim = std::atan2(p.z - pivot.z, p.x - pivot.x);
            const float base = PartingShotSpeed(world->Stage().GetDifficultyLevel());
            // Fires ten bullets, each aimed within ±10 degrees of the aim, at speeds from base to
            // base + 0.05 drawn from the owner's generator. At level 1 that gives speeds of 0.06
            // to 0.11.
            for (int i = 0; i < 10; ++i) {
                const float angle = aim + owner->random.Range(-10.0f * 0.017453292f, 10.0f * 0.017453292f);
                const float speed = base + owner->random.Range(0.0f, 0.05f);
                world->Bullets().FireEnemyBullet(
                    pivot, Vec3{std::cos(angle) * speed, 0.0f, std::sin(angle) * speed}, 41, 1.0f);
            }
        }
    }
    // The drop and effect come whether or not any shot was fired, and also for non-gunship
    // enemies.
    DropAndEffect(e);
    SoundRandom(e);
}

void LensTurret(LayerFormEnemy& e) {
    DropAndEffect(e);
    auto* turret = dynamic_cast<LensHoudaiEnemy*>(&e);
    // Kind 0 leaves a smaller mark of 0.7.
    const float scale = turret != nullptr && turret->kind == 0 ? 0.7f : 1.0f;
    // The mark is created under the parent at the turret's local position, so it follows the
    // parent rather than staying where the turret died.
    if (e.world != nullptr && e.parent != nullptr)
        e.world->Effects().CreateUvScrollObjectUnder(static_cast<TaskObject*>(e.parent), e.GetPosition(),
                                                     kStill, kScorchModel, Vec3{scale, scale, scale}, 1);
    SoundRandom(e);
    // intact is cleared after the scorch, drop and sound.
    if (turret != nullptr)
        turret->intact = 0;
}

void LensBase(LayerFormEnemy& e) {
    Drop(e, e.bonus.Text());
    SoundRandom(e);
}

void LensCore(LayerFormEnemy& e) {
    Emitter(e, 4.0f, 10, 2, 10, "EXPLOSION_ita_SA01");
    Drop(e, "BONUS_L");
    // Only a core standing on a lens base has one to tell.
    if (auto* base = dynamic_cast<LensBaseEnemy*>(static_cast<TaskObject*>(e.parent))) {
        // The flag is set before asking for the turret count. When no turrets are left, the base
        // gets an emitter of its own.
        base->coreDestroyed = 1;
        if (base->TurretsLeft(LensBaseEnemy::kTurrets) == 0)
            Emitter(*base, 5.0f, 10, 2, 10, "EXPLOSION_ita_SA01");
    }
    SoundRandom(e);
}

}  // namespace reactions

}  // namespace mareldon
