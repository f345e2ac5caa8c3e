/*
 * Builds and runs the stage screen. The constructor makes the inputs, shader generators, 2D draw
 * set, world root and pop-up groups, then resolves and loads the stage and, in replay play, reads
 * the input traces. Each step, OnUpdatePre runs the timed sounds, respawns, clear and time limit,
 * camera follow, bomber placement, boss music, hit lists, enemy bullets and world freeze in that
 * order. Step moves the pooled reflected bullets, chips and sparks and decides when the screen
 * dies. Cue changes and scene requests pass through StartCue, StopCue and Note, so an attached
 * event log records them.
 */
#include "game/stage/GameWorldScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/PlayerInput.h"
#include "engine/render/draw/RenderView.h"
#include "engine/render/draw/Renderer.h"
#include "engine/render/draw/SceneDrawSet.h"
#include "engine/render/scene/CameraNode.h"
#include "game/render/ExpShaderGen.h"
#include "game/render/LightWeightShaderGen.h"
#include "game/render/NormalShaderGen.h"
#include "game/render/ScreenDrawers.h"
#include "game/render/SpriteSheet.h"
#include "game/render/WaterShaderGen.h"
#include "game/stage/FallingSprite.h"
#include "game/stage/Hud.h"
#include "game/stage/PlayerShip.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTraces.h"
#include "game/stage/StaticModelRoot.h"
#include "game/stage/WorldEventLog.h"
#include "game/system/GameSystem.h"
#include "game/system/InputManager.h"

namespace mareldon {

namespace {

constexpr uint32_t kClearColour = 0xFF000000u;
// Used by both MakePlayerInput and ReadTraces, so recorded and replayed inputs repeat with the
// same timing.
constexpr int32_t kRepeatDelay = 20;
constexpr int32_t kRepeatInterval = 4;
constexpr int32_t kWaterTargetSize = 256;
constexpr uint32_t kWaterTargetKind = 5;
// The mean x of two ships is clamped to ±1.5 and scaled by 3.3333, which keeps the target within
// about ±5; each step the rig closes 30% of its gap, moving at most 0.9.
constexpr float kFollowClamp = 1.5f;
constexpr float kFollowScale = 3.3333333f;
constexpr float kFollowRate = 0.3f;
constexpr float kFollowStep = 0.9f;

// The stage-1 sound schedule: each sounds once when the stage clock passes its time.
struct TimedSe {
    float time;
    int32_t id;
};
// PlayStageOneCues keeps one played flag per entry in stageOneCues, so this table and that array
// must stay the same length.
constexpr TimedSe kStageOneSes[4] = {{42.0f, 24}, {43.0f, 23}, {46.0f, 25}, {126.0f, 27}};

// The six render-state words as the generator table writes them: each the device
// value, depth write 0 or 1.
RenderStateBlock States(BlendFactor dest, CompareFunc depth, int32_t depthWrite) {
    // The source blend is always SrcAlpha; only the destination blend, depth compare and depth
    // write differ between blocks.
    RenderStateBlock block;
    block.srcBlend = int32_t(BlendFactor::SrcAlpha);
    block.destBlend = int32_t(dest);
    block.zFunc = int32_t(depth);
    block.zWrite = depthWrite;
    return block;
}

}  // namespace

GameWorldScreen::GameWorldScreen(GameSystem* system, const String& breakInName, const String& successorName,
                                 int32_t difficultyLevel, int32_t mode, int32_t requestedEntry, uint8_t music,
                                 uint8_t live)
    : SceneTask(system, breakInName, successorName, 0),
      WorldServices(Parts{*this, *this, *this, *this, *this, *this, hitLists, mapping, random}),
      playMode(mode == kPlayReplay || mode == kPlayRecord ? mode : kPlayLive),
      livePlay(live),
      musicOn(music),
      difficulty(difficultyLevel),
      stageEntryIndex(requestedEntry) {
    // Each pool's list starts empty: its head points at itself, which is how FirstScoreChip and
    // FirstSpark recognise an empty list and how walks find the end.
    chipHead.next = &chipHead;
    sparkHead.next = &sparkHead;
    // Order matters here: BuildDrawSet gives generators[7] and [8] to its view, so the generators
    // must be built first.
    BuildInputs();
    BuildGenerators();
    BuildDrawSet();
    worldRoot = new StaticModelRoot(this);
    for (int player = 0; player < 2; ++player) {
        // Each player gets one falling and one gravity pop-up group; OrderPopups reorders their
        // children every step.
        popupGroups[player] = new TaskObject(this, 0);
        gravityGroups[player] = new TaskObject(this, 0);
    }
    new TaskObject(this, 0);
    ClearHitLists();
    // The entry must be resolved before LoadStage and before ReadTraces, because TraceName builds
    // the trace file names from the entry's stage id.
    ResolveStageEntry(requestedEntry);
    // Both players' chains start at 0 with each new screen.
    if (owner != nullptr) {
        owner->GetPlayer(1).chain = 0;
        owner->GetPlayer(2).chain = 0;
    }
    LoadStage();
    LoadStageMusic();
    if (playMode == kPlayReplay)
        ReadTraces();
    // Made last so ShipParent finds the sceneRoot that LoadStage set up; it falls back to
    // worldRoot otherwise. It is bound to idleInput, the input without device flags.
    dummyShip = new PlayerShip(ShipParent(), this, 0, 0, idleInput, 0.0f, 0.0f, -100.0f);
}

GameWorldScreen::~GameWorldScreen() {
    // In record play, both players' traces are saved when the screen goes.
    if (playMode == kPlayRecord)
        WriteTraces();
    StopAllMusic();
    if (owner != nullptr)
        owner->StopAllSe();
    // Ships and their bullets call back into the screen while they go, so the children
    // go while every member still stands.
    DeleteChildren();
    // worldRoot was made as a child of the screen, so it is already gone after DeleteChildren.
    stageScene = nullptr;
    worldRoot = nullptr;
}

void GameWorldScreen::BuildInputs() {
    // Replay or record bits are added to both players' inputs; the idle input gets flags 0.
    const uint32_t modeBits = playMode == kPlayReplay   ? PlayerInput::kReplay
                              : playMode == kPlayRecord ? PlayerInput::kRecord
                                                        : 0u;
    idleInput = RefPtr<PlayerInput>(new PlayerInput(inputManager, 0));
    // Player 1 reads pad 0 and the keyboard; player 2 reads pad 1 only.
    playerInputs[0] = MakePlayerInput(modeBits | PlayerInput::kPad0 | PlayerInput::kKeyboard);
    playerInputs[1] = MakePlayerInput(modeBits | PlayerInput::kPad1);
}

RefPtr<PlayerInput> GameWorldScreen::MakePlayerInput(uint32_t flags) {
    RefPtr<PlayerInput> input(new PlayerInput(inputManager, flags));
    if (owner != nullptr)
        input->SetKeyMap(owner->GetKeyMap());
    input->SetRepeat(0xFFFFFFFFu, kRepeatDelay, kRepeatInterval);
    return input;
}

String GameWorldScreen::TraceName(int32_t player) const {
    return StageTraces::FileName(stageEntry ? stageEntry->stageId : String(), player);
}

void GameWorldScreen::ReadTraces() {
    // Players 1 and 2 use playerInputs[0] and [1]. A failed read leaves the owner's ship type
    // untouched, but the input is still reset.
    for (int32_t player = 1; player <= 2; ++player) {
        PlayerInput& input = *playerInputs[player - 1];
        int32_t shipType = 0;
        if (StageTraces::Read(fileSystem, TraceName(player), input, shipType) && owner != nullptr)
            owner->GetPlayer(player).shipType = shipType;
        // The recording input wrote its first record in its own reset; consuming
        // it the same way keeps the replay on the recorded steps.
        input.Reset();
        // After the reset, the repeat is set again with the same values MakePlayerInput used.
        input.SetRepeat(0xFFFFFFFFu, kRepeatDelay, kRepeatInterval);
    }
}

void GameWorldScreen::WriteTraces() {
    for (int32_t player = 1; player <= 2; ++player) {
        // Without an owner, the ship type is written as 0.
        const uint32_t shipType = owner != nullptr ? uint32_t(owner->GetPlayer(player).shipType) : 0u;
        StageTraces::Write(fileSystem, TraceName(player), shipType, *playerInputs[player - 1]);
    }
}

void GameWorldScreen::BuildGenerators() {
    // Without a renderer the table stays empty, and BuildDrawSet returns early in that case too.
    if (!renderer)
        return;
    // Passing nullptr keeps the generator's own states; passing a block replaces them as a whole.
    auto normal = [this](const RenderStateBlock* states, bool unlit = false) {
        RefPtr<NormalShaderGen> generator(new NormalShaderGen(renderer));
        if (states != nullptr)
            generator->states = *states;
        generator->forcedUnlit = unlit;
        return RefPtr<ShaderGenBase>(generator);
    };
    auto lightWeight = [this](const RenderStateBlock& states, bool unlit) {
        RefPtr<LightWeightShaderGen> generator(new LightWeightShaderGen(renderer));
        generator->states = states;
        generator->forcedUnlit = unlit;
        return RefPtr<ShaderGenBase>(generator);
    };
    // All four blocks leave depth writes off. The two Always blocks pass the depth test
    // everywhere; the others need LessEqual.
    const RenderStateBlock add = States(BlendFactor::One, CompareFunc::LessEqual, 0);
    const RenderStateBlock alpha = States(BlendFactor::InvSrcAlpha, CompareFunc::LessEqual, 0);
    const RenderStateBlock overAlpha = States(BlendFactor::InvSrcAlpha, CompareFunc::Always, 0);
    const RenderStateBlock overAdd = States(BlendFactor::One, CompareFunc::Always, 0);
    // Index is GetGenerator's number minus 1. Entries 0-4 are normal generators: default,
    // additive, alpha, unlit default, unlit additive. 5 is water and 6 is exp. 7-8 are normal
    // over-alpha and over-add. 9-13 are light-weight: 9 and 11 are set up alike, and 12-13 are
    // unlit.
    generators = {normal(nullptr),
                  normal(&add),
                  normal(&alpha),
                  normal(nullptr, true),
                  normal(&add, true),
                  RefPtr<ShaderGenBase>(new WaterShaderGen(renderer)),
                  RefPtr<ShaderGenBase>(new ExpShaderGen(renderer)),
                  normal(&overAlpha),
                  normal(&overAdd),
                  lightWeight(overAlpha, false),
                  lightWeight(overAdd, false),
                  lightWeight(overAlpha, false),
                  lightWeight(overAlpha, true),
                  lightWeight(overAdd, true)};
}

void GameWorldScreen::BuildDrawSet() {
    // Without a screen there is nothing to draw on.
    if (!renderer || !screenTarget)
        return;
    waterTarget = RefPtr<SpriteSheet>(SpriteSheet::SpriteSheetForTexture(
        renderer, "WaterTarget", kWaterTargetKind, kWaterTargetSize, kWaterTargetSize));
    // The display's sprites belong to the sheets made here.
    hud.reset();
    drawSet = RefPtr<SceneDrawSet>(new SceneDrawSet(renderer));
    ClearRecord clear = RenderView::DefaultClear();
    // No clear flags: the set is drawn in the middle of the world pass.
    clear.flags = 0;
    clear.color = kClearColour;
    clear.z = 1.0f;
    clear.stencil = 0;
    const TextureViewport whole{0, 0, 0, 0, 0.0f, 0.0f};
    // The view draws onto the screen target with generators[7] as its base and generators[8] on
    // the "addsat" layer. addColorDrawer targets that layer; every other drawer uses
    // "shadingname".
    RefPtr<RenderView> view(
        new RenderView(renderer, RefPtr<TextureBase>(screenTarget), clear, generators[7], whole));
    view->AddLayer("addsat", generators[8]);
    drawSet->AddView(view);

    addColorDrawer = RefPtr<ColoredScreenDrawer>(new ColoredScreenDrawer(*drawSet, "addsat"));
    colorDrawer = RefPtr<ColoredScreenDrawer>(new ColoredScreenDrawer(*drawSet, "shadingname"));
    gameSheet = RefPtr<SpriteSheet>(new SpriteSheet(renderer, "game"));
    systemSheet = RefPtr<SpriteSheet>(new SpriteSheet(renderer, "systemimage"));
    // The game sheet feeds both a textured drawer and a sprite drawer; each other sheet has one
    // drawer.
    gameDrawer = RefPtr<TexturedScreenDrawer>(new TexturedScreenDrawer(*drawSet, "shadingname", gameSheet));
    gameSpriteDrawer = RefPtr<SpriteDrawer>(new SpriteDrawer(*drawSet, "shadingname", gameSheet));
    systemDrawer =
        RefPtr<TexturedScreenDrawer>(new TexturedScreenDrawer(*drawSet, "shadingname", systemSheet));
    effectSheet = RefPtr<SpriteSheet>(new SpriteSheet(renderer, "effect_all"));
    effectDrawer =
        RefPtr<TexturedScreenDrawer>(new TexturedScreenDrawer(*drawSet, "shadingname", effectSheet));
    reflectedSheet = RefPtr<SpriteSheet>(new SpriteSheet(renderer, "hansyadan"));
    reflectedDrawer =
        RefPtr<TexturedScreenDrawer>(new TexturedScreenDrawer(*drawSet, "shadingname", reflectedSheet));
}

void GameWorldScreen::ResolveStageEntry(int32_t requested) {
    if (owner == nullptr)
        return;
    const int32_t count = owner->GetStageCount();
    // Example: a request of 7 with 5 entries clamps to 4. If entry 4 has no model, the search
    // reaches 5, runs off the end and falls back to 4 with a warning.
    const int32_t first = std::clamp(requested, 0, std::max(count - 1, 0));
    // Without a renderer the search never advances, so the clamped entry is used directly.
    int32_t index = first;
    // The search stops at the table's end: with no stage model at or after the
    // requested entry the requested one is loaded as it is.
    while (index < count && renderer && !renderer->HasModel(owner->GetStageEntry(index)->stageId))
        ++index;
    if (index >= count) {
        LOG_WARN("stage", "no stage model at or after entry %d; loading entry %d without one", requested,
                 first);
        index = first;
    }
    stageEntryIndex = index;
    stageEntry = owner->GetStageEntry(index);
}

Object3D* GameWorldScreen::ShipParent() const {
    // Ships hang under the stage's sceneRoot once LoadStage has made one, and under worldRoot
    // before that.
    if (stageScene != nullptr && stageScene->sceneRoot != nullptr)
        return stageScene->sceneRoot;
    return worldRoot;
}

float GameWorldScreen::GetStageTime() const {
    // This is 0 until a stage scene exists, so timed sounds, boss music and the time-limit start
    // all wait for it.
    return stageScene != nullptr ? stageScene->GetMotionTime() : 0.0f;
}

int32_t GameWorldScreen::GetPlayingStage() const {
    return owner != nullptr ? owner->GetPlayingStage() : 0;
}

bool GameWorldScreen::Step() {
    UpdateReflectedBullets();
    UpdateScoreChips();
    UpdateSparks();
    // The countdown runs only once the screen is no longer current. With the default of 17, Step
    // answers true 16 more times and false on the 17th.
    if (IsNotCurrentScene())
        --exitCountdown;
    return exitCountdown > 0;
}

void GameWorldScreen::OnUpdatePre() {
    // The step is set first, so every note made during this update carries it.
    if (eventLog != nullptr)
        eventLog->SetStep(stepCount);
    // Only entry index 1 gets the timed sound schedule.
    if (stageEntryIndex == 1)
        PlayStageOneCues();

    // Decided before the respawn: the step a ship comes back in still runs frozen.
    const bool noShip = ships[0] == nullptr && ships[1] == nullptr;
    // With no ship, enemy bullets are cancelled on every step.
    if (noShip)
        CancelAllEnemyBullets();

    // Respawn happens only in live play, for a player with no ship, stock left and no ship
    // selection in progress. Player numbers 1 and 2 are passed as the masks, matching bits 1 and
    // 2.
    if (livePlay && !respawnDisabled && owner != nullptr) {
        for (int player = 1; player <= 2; ++player) {
            const PlayerRecord& record = owner->GetPlayer(player);
            if (ships[player - 1] == nullptr && record.shipStock > 0 && !owner->IsPlayerSelectingShip(player))
                SpawnPlayers(player);
        }
    }

    if (cleared) {
        // After the clear, clearCountdown runs down from 12 by framePeriod; once it falls below 0
        // it is pinned at 0 and "nextstage" is requested.
        clearCountdown -= framePeriod;
        if (clearCountdown < 0.0f) {
            clearCountdown = 0.0f;
            RequestSuccessor("nextstage");
        }
    } else if (!noShip && timeLimitRunning && timeLimitEnabled) {
        // The timer runs only with a ship present, after timeLimitStart and while enabled. From
        // 0.3 left, enemy bullets are cancelled each step. Below clearFloor (-1.3 by default) the
        // timer is held there and the clear begins.
        timeLimit -= framePeriod;
        if (timeLimit <= kCancelWindow)
            CancelAllEnemyBullets();
        if (timeLimit < clearFloor) {
            timeLimit = clearFloor;
            BeginStageClear();
        }
    }

    // The camera follows the ships only in live play.
    if (livePlay)
        FollowCamera();

    // A bomb or a clear cancels enemy bullets on every step it lasts.
    if (bombActive || cleared)
        CancelAllEnemyBullets();
    if (bombActive && bomber != nullptr) {
        // Bit 1 wins: with a mask of 3 the bomber sits at player 1's ship. If the chosen ship is
        // gone, the bomber stays where it is.
        PlayerShip* ship = (bombOwnerMask & 1)   ? ships[0].Get()
                           : (bombOwnerMask & 2) ? ships[1].Get()
                                                 : nullptr;
        if (ship != nullptr)
            bomber->SetPosition(ship->GetPosition());
    }

    const float stageTime = GetStageTime();
    // Emptying stageCue below makes this test fail from then on, so the switch to boss music
    // happens once.
    if (musicOn && stageEntry && stageTime > stageEntry->bossMusicTime && !stageCue.IsEmpty()) {
        StopCue(stageCue, "stage");
        StartCue(bossCue, "boss", 0);
        stageCue = SoundCueRef();
        currentCue = bossCue;
    }
    // Nothing here sets timeLimitRunning back to 0.
    if (stageEntry && stageTime > stageEntry->timeLimitStart)
        timeLimitRunning = 1;

    // The lists are cleared before the bullets update, so no entries carry over from the last
    // step. The freeze comes after the bullets, and the camera projection and pop-up order come
    // last.
    ClearHitLists();
    UpdateEnemyBullets();
    FreezeWorld(noShip);
    SetupCamera();
    OrderPopups();
    if (owner != nullptr && owner->GetCurrentScene() != this)
        StopAllMusic();
}

void GameWorldScreen::PlayStageOneCues() {
    const float stageTime = GetStageTime();
    for (int i = 0; i < 4; ++i) {
        // Each cue plays once: at a stage time of 43.5, the first two have sounded.
        if (!stageOneCues[i] && stageTime > kStageOneSes[i].time) {
            stageOneCues[i] = 1;
            PlaySe(kStageOneSes[i].id);
        }
    }
}

void GameWorldScreen::FollowCamera() {
    if (cameraRig == nullptr)
        return;
    float target = 0.0f;
    if (ships[0] != nullptr && ships[1] != nullptr) {
        const float mean = (ships[0]->GetPosition().x + ships[1]->GetPosition().x) * 0.5f;
        target = std::clamp(mean, -kFollowClamp, kFollowClamp) * kFollowScale;
        // With two ships or none, the hold is refilled every step, so those moves are always
        // softened; only a lone ship lets the hold run down.
        cameraHold = kCameraHoldSteps;
    } else if (ships[0] != nullptr || ships[1] != nullptr) {
        target = (ships[0] != nullptr ? ships[0] : ships[1])->GetPosition().x;
    } else {
        cameraHold = kCameraHoldSteps;
    }
    const float rigX = cameraRig->GetPosition().x;
    float d = std::clamp((rigX - target) * kFollowRate, -kFollowStep, kFollowStep);
    // After the ships change, the first moves are softened.
    if (cameraHold > 0) {
        // d·|d| keeps the sign and shrinks any step below 1. Example: two ships with a mean x of 2
        // and the rig at 0 give a target of 5; d = clamp(-1.5) = -0.9, softened to -0.81, so the
        // rig moves to 0.81.
        d = d * std::fabs(d);
        --cameraHold;
    }
    // Only x follows the ships; y and z are set to 0 every step.
    cameraRig->SetPosition(Vec3{rigX - d, 0.0f, 0.0f});
}

void GameWorldScreen::FreezeWorld(bool noShip) {
    if (!noShip) {
        SetUpdateChildren(true);
        if (musicOn && musicPaused) {
            musicPaused = 0;
            if (!currentCue.IsEmpty()) {
                currentCue.Resume();
                Note("CueResume", "current");
            }
            // The name passed to StopCue only labels the event-log note.
            StopCue(interruptCue, interruptKind == 1 ? "name" : "conti");
            interruptCue = SoundCueRef();
            interruptKind = 0;
        }
        if (worldRoot != nullptr)
            worldRoot->StepAnimation();
        return;
    }
    SetUpdateChildren(false);
    // musicPaused makes the pause happen once per freeze rather than on every frozen step.
    if (musicOn && !musicPaused) {
        musicPaused = 1;
        if (!currentCue.IsEmpty()) {
            currentCue.Pause();
            Note("CuePause", "current");
        }
    }
    if (owner != nullptr) {
        // The name cue takes priority over the continue cue. interruptKind keeps either one from
        // restarting on each frozen step, and each switch stops the other cue first.
        const bool naming = owner->IsPlayerStatus12(1) || owner->IsPlayerStatus12(2);
        if (!naming) {
            if (interruptKind != 2 && musicOn &&
                (owner->IsPlayerStatus9To11(1) || owner->IsPlayerStatus9To11(2))) {
                StopCue(interruptCue, interruptKind == 1 ? "name" : "none");
                interruptCue = continueCue;
                interruptKind = 2;
                StartCue(interruptCue, "conti", 1);
            }
        } else if (musicOn && interruptKind != 1) {
            StopCue(interruptCue, interruptKind == 2 ? "conti" : "none");
            interruptCue = nameCue;
            interruptKind = 1;
            StartCue(interruptCue, "name", 1);
        }
    }
    // Effects keep animating and items and player shots keep moving while the world stands.
    if (underlayParent != nullptr)
        underlayParent->StepAnimation();
    if (effectParent != nullptr)
        effectParent->StepAnimation();
    if (itemParent != nullptr) {
        itemParent->StepAnimation();
        // Update is called directly here because child updates were switched off above.
        itemParent->Update();
    }
    if (playerShotParent != nullptr) {
        playerShotParent->StepAnimation();
        playerShotParent->Update();
    }
}

void GameWorldScreen::OrderPopups() {
    TaskObject* const* groupLists[2] = {popupGroups, gravityGroups};
    Link<TaskObject>* newestLists[2] = {newestPopups, newestGravitySprites};
    // The array holds kPopupLimit + 1 = 5 entries: the walk stops after five children even if a
    // group has more, and only those five are re-attached.
    TaskObject* children[kPopupLimit + 1];
    for (int kind = 0; kind < 2; ++kind) {
        for (int player = 0; player < 2; ++player) {
            TaskObject* group = groupLists[kind][player];
            if (group == nullptr || group->childCount == 0)
                continue;
            // Collected first: re-attaching changes the ring being walked.
            int32_t count = 0;
            TreeNode* node = group->firstChild;
            for (int32_t i = 0; i < group->childCount && count <= kPopupLimit; ++i, node = node->next)
                children[count++] = static_cast<TaskObject*>(node);
            for (int32_t i = 0; i < count; ++i) {
                // Every mark is cleared first, so only the pop-up re-attached below ends up marked
                // newest.
                static_cast<NumberPopup*>(children[i])->newest = 0;
                children[i]->Reattach(group, 0);
            }
            TaskObject* newest = newestLists[kind][player];
            // The newest pop-up is marked and re-attached with 256, instead of the others' 0, only
            // while it still hangs under this group.
            if (newest != nullptr && newest->parent == group) {
                static_cast<NumberPopup*>(newest)->newest = 1;
                newest->Reattach(group, 256);
            }
        }
    }
}

void GameWorldScreen::RequestSuccessor(const String& name) {
    // The request is noted only while the screen is current, but it always passes through to
    // SceneTask.
    if (IsCurrentScene())
        Note("RequestSuccessor", "%s", name.Text());
    SceneTask::RequestSuccessor(name);
}

void GameWorldScreen::RequestBreakIn(const String& name) {
    if (IsCurrentScene())
        Note("RequestBreakIn", "%s", name.Text());
    SceneTask::RequestBreakIn(name);
}

void GameWorldScreen::StartCue(SoundCueRef& cue, const char* name, uint8_t loop) {
    if (cue.IsEmpty())
        return;
    SoundSettings sound;
    if (owner != nullptr)
        sound = owner->GetSoundSettings();
    // Volume and pan come from percentages: a bgmVolume of 80 gives 0.8, and a balance of -50
    // gives -0.5.
    cue.SetVolume(float(sound.bgmVolume) / 100.0f);
    cue.SetPan(float(sound.balance) / 100.0f);
    cue.Play(loop);
    Note("CuePlay", "%s %d", name, int(loop));
}

void GameWorldScreen::StopCue(SoundCueRef& cue, const char* name) {
    if (cue.IsEmpty())
        return;
    cue.Stop();
    Note("CueStop", "%s", name);
}

void GameWorldScreen::Note(const char* operation, const char* format, ...) {
    // Without an event log, nothing is formatted.
    if (eventLog == nullptr)
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts text longer than 255 characters and always ends the buffer with a terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    eventLog->Record(operation, text);
}

}  // namespace mareldon
