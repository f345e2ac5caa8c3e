/*
 * Runs a harness case headless and hashes the world after every step. StageSim keeps an in-memory
 * file set holding the boot archive. Run builds a root task with recording graphics and sound and
 * a scene flow whose boot scene hands over to a game screen built for the case. It then drives up
 * to the case's steps of pad input from the case's button function, reducing each step to a hash
 * of world state and that step's events. The global `current` carries the run's context into the
 * scene factories, and the screen's destructor clears the screen pointer in it, which ends the
 * loop.
 */
#include "tools/stagesim/StageSim.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/PlayerInput.h"
#include "engine/platform/File.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/SerialLink.h"
#include "engine/platform/SoundBoxDX.h"
#include "engine/platform/recording/RecordingDeviceWindow.h"
#include "engine/platform/recording/RecordingGpu.h"
#include "engine/platform/recording/RecordingSoundOutput.h"
#include "engine/render/device/GraphicsDeviceDX.h"
#include "engine/render/draw/Renderer.h"
#include "game/bosses/RegisterBosses.h"
#include "game/objects/Enemy.h"
#include "game/objects/RegisterStageObjects.h"
#include "game/stage/ActualGameScreen.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/ReflectForce.h"
#include "game/stage/ShooterObject.h"
#include "game/stage/StageNodeRegistry.h"
#include "game/stage/StageScene.h"
#include "game/stage/StaticModelRoot.h"
#include "game/stage/StraightShot.h"
#include "game/system/GameSystem.h"
#include "game/system/InputManager.h"
#include "game/system/SaveFileStore.h"
#include "game/system/SceneRegistry.h"
#include "game/system/SceneTask.h"
#include "game/system/SystemInputs.h"
#include "tools/archive/ArchiveFixtures.h"
#include "tools/stagesim/StageSimBoss1.h"
#include "tools/stagesim/StageSimBoss2.h"
#include "tools/stagesim/StageSimBoss4.h"
#include "tools/stagesim/StageSimBoss5.h"
#include "tools/stagesim/StageSimBoss6.h"

namespace mareldon {

// Files in memory: the archive to read, and the traces the recording writes.
struct StageSim::Files : public FileSystem {
    // One open file over a vector owned by Files: a reader walks a position through it, while a
    // writer only appends, whatever Seek says. A null vector stands for a missing file, which
    // reports kFileNotFound and size 0 and refuses reads and writes.
    class MemoryFile : public File {
      public:
        MemoryFile(std::vector<uint8_t>* bytes, bool writing) : bytes(bytes), writing(writing) {}
        int32_t GetStatus() override { return bytes != nullptr ? kFileIdle : kFileNotFound; }
        void SetStatus(int32_t) override {}
        uint32_t GetSize() override { return bytes != nullptr ? uint32_t(bytes->size()) : 0; }
        bool Read(void* buffer, uint32_t size) override {
            // A read that would pass the end fails and leaves the position where it was.
            if (bytes == nullptr || writing || position + size > bytes->size())
                return false;
            std::copy(bytes->begin() + position, bytes->begin() + position + size,
                      static_cast<uint8_t*>(buffer));
            position += size;
            return true;
        }
        bool Write(const void* buffer, uint32_t size) override {
            if (bytes == nullptr || !writing)
                return false;
            const auto* in = static_cast<const uint8_t*>(buffer);
            bytes->insert(bytes->end(), in, in + size);
            return true;
        }
        // Any position is accepted; a later Read beyond the end fails instead.
        bool Seek(uint32_t at) override {
            position = at;
            return true;
        }
        uint32_t Tell() override { return position; }

      private:
        std::vector<uint8_t>* bytes;
        bool writing;
        uint32_t position = 0;
    };

    bool ChangeRoot(const String&) override { return false; }
    String GetRoot() override { return String("/"); }
    RefPtr<DirectoryList> ListDirectory(const String&) override { return RefPtr<DirectoryList>(); }
    void SplitFilePath(const String&, String&, String&, String&, String&) override {}
    void FullPath(String& out, const String& path) override { out = path; }
    // Writing creates the entry if it is absent and, with kFileCreateAnew, empties it. Reading a
    // missing name hands out a file with no bytes. The pointer into the map stays valid while
    // other names are added, since std::map does not move its elements.
    File* Open(const String& path, uint32_t mode) override {
        if ((mode & kFileWrite) != 0) {
            std::vector<uint8_t>& bytes = files[path.Text()];
            if ((mode & kFileCreateAnew) != 0)
                bytes.clear();
            return new MemoryFile(&bytes, true);
        }
        auto found = files.find(path.Text());
        return new MemoryFile(found == files.end() ? nullptr : &found->second, false);
    }
    void Close(File* file) override { delete file; }

    // Persists across the runs of one StageSim, so traces written in one run are still there for
    // TraceFile and for later runs.
    std::map<std::string, std::vector<uint8_t>> files;
};

namespace {

constexpr float kPeriod = 1.0f / 60.0f;

// Extra state hashers, shared by every run in the program and added to only through
// AddStageStateHasher.
std::vector<StageStateHasher>& Hashers() {
    static std::vector<StageStateHasher> hashers;
    return hashers;
}

class QuietMessages : public MessageBoxPresenter {
  public:
    void ShowMessageBox(const char*, const char*) override {}
};

class MemorySaves : public SaveFileStore {
  public:
    bool Read(const char* path, size_t limit, std::vector<uint8_t>& bytes) override {
        auto it = files.find(path);
        // A stored file larger than limit reads as absent.
        if (it == files.end() || it->second.size() > limit)
            return false;
        bytes = it->second;
        return true;
    }
    bool Replace(const char* path, const uint8_t* data, size_t size) override {
        files[path].assign(data, data + size);
        return true;
    }
    // Moves a stored file to "<path>.damaged" and reports the new name. An absent file gives true
    // with keptAs empty.
    bool KeepAside(const char* path, std::string& keptAs) override {
        keptAs.clear();
        auto it = files.find(path);
        if (it != files.end()) {
            keptAs = std::string(path) + ".damaged";
            files[keptAs] = std::move(it->second);
            files.erase(path);
        }
        return true;
    }
    std::map<std::string, std::vector<uint8_t>> files;
};

class NoSystemInputs : public SystemInputs {
  public:
    ButtonSet GetButtons(int) const override { return ButtonSet{}; }
};

int NoEvent(uint32_t, uint32_t) {
    return 1;
}

// What the scene factories of a run read.
struct RunContext {
    const StageSimCase* simCase = nullptr;
    int32_t playMode = 0;
    WorldEventLog* log = nullptr;
    GameWorldScreen* screen = nullptr;
};
RunContext* current = nullptr;

class IdleScene : public SceneTask {
  public:
    // Does nothing and stays alive while it is the current scene. It is registered under the idle
    // scene names listed in Run.
    IdleScene(GameSystem* owner, const SceneSetup& at) : SceneTask(owner, at.breakIn, at.successor, 0) {}
    bool IsAlive() override { return IsAliveWhileCurrent(); }
};

class LaunchScene : public SceneTask {
  public:
    LaunchScene(GameSystem* owner, const SceneSetup& at) : SceneTask(owner, at.breakIn, at.successor, 0) {}
    bool IsAlive() override { return IsAliveWhileCurrent(); }
    // Loads the common resources and asks for "actualgame", whose factory in Run builds the
    // SimScreen.
    void OnUpdatePre() override {
        owner->LoadCommonResources();
        RequestSuccessor("actualgame");
    }
};

class SimScreen : public ActualGameScreen {
  public:
    using ActualGameScreen::ActualGameScreen;
    // Clears the run's screen pointer when this screen is destroyed, so Run stops stepping rather
    // than touching a deleted screen.
    ~SimScreen() override {
        if (current != nullptr && current->screen == this)
            current->screen = nullptr;
    }
};

// Fires bursts of aimed fans at the ship GetPlayer(3) picks.
class TestShooter : public ShotPatternBase {
  public:
    TestShooter(TaskObject* parent, GameWorldScreen* screen, int32_t fan, int32_t burstGap, float speed)
        : ShotPatternBase(parent, screen), fan(fan), burstGap(burstGap), speed(speed) {
        SetFiring(true);
    }

  protected:
    // Bursts of 3 shots 3 frames apart, burstGap frames between bursts, and a burst count of
    // 1000000.
    void Configure() override {
        SetBurstInterval(burstGap);
        SetShotInterval(3);
        SetBurstShots(3);
        SetBurstCount(1000000);
    }
    void FireShot() override {
        WorldServices* screen = OwnerScreen();
        PlayerShip* target = screen->Players().GetPlayer(3);
        const Vec3 from = GetWorldPosition();
        // Without a ship the fan points at 270 degrees.
        const float aim = target != nullptr
                              ? ConvertAngleConvention(BearingBetween(from, target->GetWorldPosition()))
                              : 270.0f;
        const float wobble = Generator().Range(-6.0f, 6.0f);
        for (int32_t i = 0; i < fan; ++i) {
            Vec3 velocity;
            // The fan is centred on aim plus wobble, with shots 12 degrees apart: fan 3 gives
            // offsets -12, 0, 12 and fan 4 gives -18, -6, 6, 18.
            AngleToDirection(velocity, aim + wobble + 12.0f * (float(i) - float(fan - 1) / 2.0f), speed);
            screen->Bullets().FireEnemyBullet(from, velocity, 3, 1.0f);
        }
    }

  private:
    int32_t fan;
    int32_t burstGap;
    float speed;
};

// A target the ships' shots and reflected bullets strike; it never dies.
class TestEnemy : public Enemy {
  public:
    TestEnemy(TaskObject* parent, GameWorldScreen* screen) : Enemy(parent, 1.0e9f), screen(screen) {
        attackWeights = GameWorldScreen::BombAttackTable();
    }
    // Registers itself as a hit target, with 0.6, at its current world position on every
    // pre-update.
    void OnUpdatePre() override { screen->HitLists().RegisterTarget(this, GetWorldPosition(), 0.6f); }

    GameWorldScreen* screen;
};

// The shooter rides on the enemy, near the top of the field, swaying.
void PopulateShooter(GameWorldScreen& screen, int32_t fan, int32_t burstGap, float speed) {
    // The shooter is a child of the enemy, so it fires from the enemy's world position.
    auto* enemy = new TestEnemy(screen.GetSceneRoot(), &screen);
    enemy->SetPosition(Vec3{0.0f, 0.0f, 3.5f});
    new TestShooter(enemy, &screen, fan, burstGap, speed);
}

void PopulateDuel(GameWorldScreen& screen) {
    // Fans of 3 every 30 frames at speed 0.06.
    PopulateShooter(screen, 3, 30, 0.06f);
}

void PopulateStorm(GameWorldScreen& screen) {
    // Fans of 4 every 4 frames at 0.025: a slower, denser stream.
    PopulateShooter(screen, 4, 4, 0.025f);
}

// Player 1 weaves and charges the reflect force; player 2 sweeps, taps shot and bombs.
uint32_t DuelButtons(int32_t player, int32_t step) {
    using S = PlayerShip;
    if (player == 1) {
        // Player 1 moves left, up, right, down in turn, 50 steps each. At step 130 it is in phase
        // 2, moving right, inside the 100-169 hold of its 400-step cycle, so shot is held.
        const int32_t phase = (step / 50) % 4;
        const uint32_t move = phase == 0 ? S::kLeft : phase == 1 ? S::kUp : phase == 2 ? S::kRight : S::kDown;
        // Long holds charge the reflect force; the gaps between them fire.
        const bool hold = (step % 400) >= 100 && (step % 400) < 170;
        // Outside the hold, shot is pressed on steps 0-4, 10-14 and so on, and released in
        // between.
        const bool tap = (step / 5) % 2 == 0;
        return move | (hold || tap ? S::kShot : 0u);
    }
    // Player 2 moves right for 90 steps, then left. It bombs only at steps 700 and 1500. Shot is
    // held over steps 250-299 of every 500 and otherwise pressed every fourth step, and down is
    // held for 120 of every 360 steps.
    const uint32_t sweep = (step / 90) % 2 == 0 ? S::kRight : S::kLeft;
    const uint32_t bomb = step == 700 || step == 1500 ? S::kBomb : 0u;
    const bool hold = (step % 500) >= 250 && (step % 500) < 300;
    return sweep | bomb | (hold || step % 4 == 0 ? S::kShot : 0u) | ((step / 120) % 3 == 0 ? S::kDown : 0u);
}

// Both ships stay below the boss, sweeping across and firing.
uint32_t FightButtons(int32_t player, int32_t step) {
    using S = PlayerShip;
    // Adding player offsets the two ships' phases by 80 steps, and phases 1 and 3 hold still. At
    // step 0 player 1 is in phase 1 and stays, while player 2 is in phase 2 and moves right. Up is
    // held for the first 40 steps and shot every other step.
    const int32_t phase = ((step / 80) + player) % 4;
    const uint32_t move = phase == 0 ? S::kLeft : phase == 2 ? S::kRight : 0u;
    return move | (step % 2 == 0 ? S::kShot : 0u) | (step < 40 ? S::kUp : 0u);
}

// Every clock of a subtree to `time`.
void SetClocks(TaskObject& task, float time) {
    // Descends childCount children by next links, setting every Object3D's motion time on the way.
    if (Object3D* node = task.AsObject3D())
        node->SetMotionTime(time);
    TreeNode* child = task.firstChild;
    for (int32_t i = 0; i < task.childCount; ++i, child = child->next)
        SetClocks(*static_cast<TaskObject*>(child), time);
}

bool IsWithin(Object3D& node, Object3D& top) {
    // Walks up the parent links starting from node itself; returns true when top is met, including
    // when node is top.
    for (Object3D* at = &node; at != nullptr; at = at->ParentNode()) {
        if (at == &top)
            return true;
    }
    return false;
}

uint32_t StormButtons(int32_t player, int32_t step) {
    using S = PlayerShip;
    // The sweep flips every 60 steps, with the two players moving opposite ways. Shot is pressed
    // every third step, and down and up alternate every 45 steps.
    const uint32_t sweep = ((step / 60) + player) % 2 == 0 ? S::kRight : S::kLeft;
    return sweep | (step % 3 == 0 ? S::kShot : 0u) | ((step / 45) % 2 == 0 ? S::kDown : S::kUp);
}

}  // namespace

// The world root's clock and the stage's (the boss's own among them) just before the
// stage-3 boss's fight start. Each draw pass moves "Scene", where the boss's root hangs,
// from the stage scene to the world root, so once a frame was drawn it is set on its own.
void PopulateBoss3Fight(GameWorldScreen& screen) {
    // 8640 frames at 60 a second is 144.0.
    constexpr float kJumpTime = 8640.0f / 60.0f;
    screen.GetWorldRoot()->SetMotionTime(kJumpTime);
    StageScene* scene = screen.GetStageScene();
    if (scene == nullptr)
        return;
    SetClocks(*scene, kJumpTime);
    // When sceneRoot is still under the scene, the call above has already set it.
    if (scene->sceneRoot != nullptr && !IsWithin(*scene->sceneRoot, *scene))
        SetClocks(*scene->sceneRoot, kJumpTime);
}

// FNV-1a over the bytes: each byte is XORed in, then multiplied by the 64-bit FNV prime, so byte
// order matters.
void StateHash::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        value ^= p[i];
        value *= 1099511628211ull;
    }
}

// A hasher already present is not added twice, and hashers run in the order they were added.
void AddStageStateHasher(StageStateHasher hasher) {
    if (std::find(Hashers().begin(), Hashers().end(), hasher) == Hashers().end())
        Hashers().push_back(hasher);
}

// Hashes in a fixed order: step, the two clocks and the random state, both players' records, each
// ship, enemy and reflected bullets, score chips, sparks, the child counts of five parents, the
// extra hashers, then the step's events. Each list is preceded by its count and each ship slot by
// its presence, so lists of different lengths do not run into each other.
uint64_t HashStageState(GameWorldScreen& screen, GameSystem& system,
                        const std::vector<WorldEvent>& stepEvents) {
    StateHash h;
    h.Int(screen.GetEventLog() != nullptr ? screen.GetEventLog()->GetStep() : 0);
    h.Float(screen.GetStageTime());
    h.Float(screen.GetRawTimeLeft());
    h.Int(screen.GetRandom().state);
    for (int mask = 1; mask <= 2; ++mask) {
        const PlayerRecord& p = system.GetPlayer(mask);
        h.Int(int64_t(p.score));
        for (int32_t field :
             {p.multiplier, p.chain, p.shipStock, p.bombStock, p.continueCount, p.shipType, p.powerLevel})
            h.Int(field);
    }
    for (PlayerShip* ship : screen.GetShips()) {
        h.Int(ship != nullptr);
        if (ship == nullptr)
            continue;
        h.Vector(ship->GetPosition());
        h.Int(ship->protectionTimer);
        h.Int(ship->protectionFlag);
        h.Int(ship->dying);
        h.Int(ship->deathCountdown);
        h.Float(ship->fireHoldTimer);
        if (const ReflectForce* force = ship->reflectForce) {
            h.Float(force->chargeLeft);
            h.Float(force->activeLeft);
            h.Float(force->cooldownLeft);
        }
    }
    const EnemyBullets& bullets = screen.GetEnemyBullets();
    h.Int(bullets.GetEnemyBulletCount());
    for (const EnemyBulletRecord* b = bullets.FirstEnemyBullet(); b != nullptr;
         b = bullets.NextEnemyBullet(b)) {
        h.Vector(b->position);
        h.Vector(b->velocity);
        h.Int(b->age);
    }
    h.Int(bullets.GetReflectedBulletCount());
    const ReflectedBulletRecord* r = bullets.FirstReflectedBullet();
    for (int32_t i = 0; i < bullets.GetReflectedBulletCount() && r != nullptr; ++i, r = r->next) {
        h.Vector(r->position);
        h.Vector(r->velocity);
        h.Int(r->age);
        h.Int(r->ownerMask);
    }
    h.Int(screen.GetScoreChipCount());
    for (const ScoreChipRecord* c = screen.FirstScoreChip(); c != nullptr; c = screen.NextScoreChip(c)) {
        h.Vector(c->position);
        h.Int(c->value);
        h.Int(c->age);
    }
    h.Int(screen.GetSparkCount());
    for (const SparkRecord* s = screen.FirstSpark(); s != nullptr; s = screen.NextSpark(s)) {
        h.Vector(s->position);
        h.Float(s->size);
        h.Int(s->age);
    }
    for (const StaticModelRoot* parent :
         {screen.GetPlayerShotParent(), screen.GetItemParent(), screen.GetEffectParent(),
          screen.GetUnderlayParent(), screen.GetBomberParent()})
        h.Int(parent != nullptr ? parent->childCount : -1);
    for (StageStateHasher hasher : Hashers())
        hasher(h, screen);
    for (const WorldEvent& event : stepEvents) {
        h.Text(event.operation);
        h.Text(event.arguments);
    }
    return h.Value();
}

const std::vector<StageSimCase>& StageSimCases() {
    static const std::vector<StageSimCase> cases = {
        // Two players moving, shooting, charging the reflect force and bombing.
        {"duel", 6, 2400, DuelButtons, PopulateDuel, {0, 2}, 9},
        // The benchmark's: a dense stream of slow bullets, some hundreds on screen.
        {"storm", 6, 2000, StormButtons, PopulateStorm, {1, 3}, 99},
        // Stage 1 from just before its boss's fight: the ships under it, shooting.
        {"boss1", 1, 2400, Boss1FightButtons, PopulateBoss1Fight, {0, 1}, 99},
        // The stage-3 boss's fight from its start, the ships shooting at it.
        {"boss3", 3, 2400, FightButtons, PopulateBoss3Fight, {0, 1}, 99},
        // Stage 2 from just before its boss's fight, both ships firing at it to the clear.
        {"boss2", 2, 2640, Boss2FightButtons, PopulateBoss2Fight, {0, 1}, 9},
        // Stage 4 from just before its face opens: the body goes down, the head attacks.
        {"boss4", 4, 2800, Boss4FightButtons, PopulateBoss4Fight, {2, 0}, 99},
        // Stage 5 from just before the ball attacks, 41 seconds left: it gives up, the mandala attacks
        // until its centre times out, and the stage clears.
        {"boss5", 5, 2880, Boss5FightButtons, PopulateBoss5Fight, {1, 2}, 99},
        // Stage 6 from the boss's frame 3400: its late guns, its end and the clear.
        {"boss6", 6, 2200, Boss6FightButtons, PopulateBoss6Fight, {3, 0}, 99},
    };
    return cases;
}

// Searches in the same list order as StageRecordCases; the first case with a given name wins.
const StageSimCase* FindStageSimCase(const std::string& name) {
    for (const std::vector<StageSimCase>* list :
         {&StageSimCases(), &StageReplayCases(), &StageGalleryCases(), &StageDefeatCases()}) {
        for (const StageSimCase& c : *list) {
            if (name == c.name)
                return &c;
        }
    }
    return nullptr;
}

StageSim::StageSim(const StageSimCase& c) : simCase(c), files(std::make_unique<Files>()) {
    // The boot archive is in the file set from the start, and Run's renderer loads it by this
    // name.
    files->files["MARELDON.mbd"] = MakeBootArchive();
}

StageSim::~StageSim() = default;

StageSimRun StageSim::Record(bool drawing) {
    return Run(GameWorldScreen::kPlayRecord, {}, drawing);
}

StageSimRun StageSim::Record(bool drawing, const StepObserver& afterStep) {
    return Run(GameWorldScreen::kPlayRecord, {}, drawing, afterStep);
}

StageSimRun StageSim::Replay(const std::function<void(int32_t, GameWorldScreen&)>& beforeStep, bool drawing) {
    return Run(GameWorldScreen::kPlayReplay, beforeStep, drawing);
}

const std::vector<uint8_t>* StageSim::TraceFile(const std::string& name) const {
    auto found = files->files.find(name);
    return found == files->files.end() ? nullptr : &found->second;
}

// Names ending in ".trace" with at least one character before it, in the map's sorted order.
std::vector<std::string> StageSim::TraceNames() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files->files) {
        if (name.size() > 6 && name.compare(name.size() - 6, 6, ".trace") == 0)
            names.push_back(name);
    }
    return names;
}

// Index of the first differing step hash. When one run is a prefix of the other it is the shorter
// length (100 hashes against 90 equal ones gives 90), and it is -1 when the runs are equal.
int32_t StageSim::FirstDifference(const StageSimRun& a, const StageSimRun& b) {
    const size_t steps = std::min(a.hashes.size(), b.hashes.size());
    for (size_t i = 0; i < steps; ++i) {
        if (a.hashes[i] != b.hashes[i])
            return int32_t(i);
    }
    if (a.hashes.size() != b.hashes.size())
        return int32_t(steps);
    return -1;
}

StageSimRun StageSim::Run(int32_t playMode, const std::function<void(int32_t, GameWorldScreen&)>& beforeStep,
                          bool drawing, const StepObserver& afterStep) {
    StageSimRun run;
    WorldEventLog log;
    RunContext context{&simCase, playMode, &log, nullptr};
    // Set before anything can build a scene, since the factories read it.
    current = &context;
    // What the program keeps across screens starts afresh, as in a program that
    // plays only this stage.
    StraightShot::ResetMadeCounts();
    GameWorldScreen::ResetWaterParity();

    TaskObject root(nullptr, 0);
    root.frameRate = 60.0f;
    root.framePeriod = kPeriod;
    QuietMessages quiet;
    RecordingGpu gpu;
    RecordingDeviceWindow window;
    GraphicsDeviceDX device(&gpu, &window, 1, 8, 480, 640, 3);
    auto output = std::make_shared<RecordingSoundOutput>();
    // The file set and the device are owned elsewhere, by this StageSim and by this call's stack,
    // so their references get deleters that do nothing. The sound box and renderer are handed to
    // their references straight from new.
    root.fileSystem = RefPtr<FileSystem>(files.get(), [](FileSystem*) {});
    root.graphicsDevice = RefPtr<GraphicsDevice>(&device, [](GraphicsDevice*) {});
    root.soundBox = RefPtr<SoundBox>(new SoundBoxDX(nullptr, output));
    root.renderer = RefPtr<Renderer>(
        new Renderer(root.fileSystem, root.graphicsDevice, root.soundBox, String("sim"), &quiet));
    root.renderer->LoadArchive("MARELDON.mbd");
    // The stage objects and bosses, as the program registers them.
    StageNodeRegistry registry;
    RegisterStageObjects(registry);
    RegisterBossObjects(registry);
    ScopedStageNodeRegistry scope(registry);
    {
        // The manager lives in this block and is unhooked from root before the block ends, after
        // the children that may use it are gone.
        InputManager manager(nullptr, 2, 0, 1, nullptr,
                             [](const char*) { return std::unique_ptr<SerialLink>(); });
        root.inputManager = &manager;

        SceneRegistry flow;
        flow.Add("boot",
                 [](GameSystem& s, const SceneSetup& at) -> SceneTask* { return new LaunchScene(&s, at); });
        flow.Add("actualgame", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
            auto* screen = new SimScreen(&s, at.breakIn, at.successor, 4, current->playMode,
                                         current->simCase->stageEntry);
            screen->SetEventLog(current->log);
            current->screen = screen;
            return screen;
        });
        for (const char* idle : {"nextstage", "gameover", "continue", "ranking1", "ranking2"})
            flow.Add(idle,
                     [](GameSystem& s, const SceneSetup& at) -> SceneTask* { return new IdleScene(&s, at); });
        MemorySaves saves;
        NoSystemInputs inputs;
        GameSystem* system = new GameSystem(&root, GameSystemPorts{&saves, NoEvent, &inputs, &flow});
        // The stage played is the case's, so stage-dependent rows and guns are the ones
        // that stage plays.
        system->SetCurrentStage(simCase.stageEntry);
        // Both players start with the case's ship stock and their own ship type, mask 1 taking
        // shipTypes[0].
        for (int mask = 1; mask <= 2; ++mask) {
            system->GetPlayer(mask).shipStock = simCase.shipStock;
            system->GetPlayer(mask).shipType = simCase.shipTypes[mask - 1];
        }
        // One frame: pads for both players, update, removal of dead tasks, then the draw pass when
        // drawing is on.
        auto step = [&](uint32_t pad0, uint32_t pad1) {
            manager.StepPads(pad0, pad1);
            root.Update();
            root.CollectDead();
            if (drawing)
                root.Draw();
        };
        // Up to 10 idle frames for the boot scene to hand over. If no screen appears, ran is not
        // set and no hashes are taken.
        for (int i = 0; i < 10 && context.screen == nullptr; ++i)
            step(0, 0);
        if (context.screen != nullptr) {
            run.ran = true;
            simCase.populate(*context.screen);
            // Events of the idle frames and of populate are not counted as any step's.
            size_t seen = log.Events().size();
            for (int32_t i = 0; i < simCase.steps && context.screen != nullptr; ++i) {
                if (beforeStep)
                    beforeStep(i, *context.screen);
                // A replay ignores the pads: they say something else.
                if (playMode == GameWorldScreen::kPlayReplay)
                    step(PlayerShip::kLeft | PlayerShip::kBomb, PlayerShip::kRight | PlayerShip::kShot);
                else
                    step(simCase.buttons(1, i), simCase.buttons(2, i));
                // A step that ended the screen gets no hash, so hashes has fewer entries than the
                // case's steps.
                if (context.screen == nullptr)
                    break;
                // The events this step added, counted from where the previous step left off.
                std::vector<WorldEvent> stepEvents(log.Events().begin() + std::ptrdiff_t(seen),
                                                   log.Events().end());
                seen = log.Events().size();
                // The observer runs before the hash and sees the same events.
                if (afterStep)
                    afterStep(i, *context.screen, stepEvents);
                run.hashes.push_back(HashStageState(*context.screen, *system, stepEvents));
                run.mostEnemyBullets =
                    std::max(run.mostEnemyBullets, context.screen->GetEnemyBullets().GetEnemyBulletCount());
            }
        }
        // All events of the run, idle frames included, are copied before the tasks go.
        run.events = log.Events();
        // The screen goes first and writes its traces.
        root.DeleteChildren();
        root.inputManager = nullptr;
    }
    // The renderer, built with the other three, is released first.
    root.renderer = RefPtr<Renderer>();
    root.soundBox = RefPtr<SoundBox>();
    root.graphicsDevice = RefPtr<GraphicsDevice>();
    root.fileSystem = RefPtr<FileSystem>();
    // Cleared so nothing reads a context that ends with this call.
    current = nullptr;
    return run;
}

}  // namespace mareldon
