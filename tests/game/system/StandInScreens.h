#pragma once

#include <string>

#include "game/system/GameSystem.h"
#include "game/system/IoEvent.h"
#include "game/system/SceneRegistry.h"
#include "game/system/SceneTask.h"
#include "game/system/SystemTask.h"

namespace mareldon {

// "Class breakin successor", the start of what the flow tests call a built screen.
inline std::string Describe(const char* screen, const String& a, const String& b) {
    return std::string(screen) + " " + a.Text() + " " + b.Text();
}

// Quick stand-ins for the front-end screens, for tests of the game system's
// scene flow: each runs Screen::stepsToRun steps and keeps only what the flow
// relies on (the boot's load, the notice's events, the title-start's join, the
// coin break-ins, the overlays' flags). Each carries the description of the
// screen it stands for.
namespace standin {

class Screen : public SceneTask {
  public:
    // Steps a stand-in runs before it requests its successor.
    static inline int stepsToRun = 60;

    Screen(GameSystem* owner, const SceneSetup& at, const char* name, bool coinBreaksIn,
           const std::string& extra = "")
        : SceneTask(owner, at.breakIn, at.successor, 0),
          description(Describe(name, at.breakIn, at.successor) + extra),
          breaksInOnCoin(coinBreaksIn) {}

    bool IsAlive() override { return IsAliveWhileCurrent(); }
    void OnUpdatePre() override {
        Step();
        ++steps;
    }

    const std::string description;

  protected:
    // One step; the default runs to the end and then requests the successor.
    virtual void Step() {
        CheckBreakIn();
        if (steps + 1 >= stepsToRun) {
            RequestSuccessor("");
        }
    }
    // A coin or the service button requests the break-in, where the screen allows it.
    void CheckBreakIn() {
        const ButtonSet first = owner->GetSystemButtons(0);
        const ButtonSet second = owner->GetSystemButtons(1);
        if (breaksInOnCoin && ((first.pressed & SystemButton::kCoin) ||
                               ((first.released | second.released) & SystemButton::kService))) {
            RequestBreakIn("");
        }
    }

    int steps = 0;
    // Attract-loop screens break in on a coin or on the service button.
    bool breaksInOnCoin;
};

class Loading : public Screen {
  public:
    Loading(GameSystem* owner, const SceneSetup& at) : Screen(owner, at, "LoadingScreen", false) {}
    void OnDrawPre() override {
        owner->LoadCommonResources();
        Screen::OnDrawPre();
    }

  protected:
    void Step() override {
        if (owner->AreResourcesLoaded()) {
            RequestSuccessor("");
        }
    }
};

class Notice : public Screen {
  public:
    Notice(GameSystem* owner, const SceneSetup& at) : Screen(owner, at, "NoticeScreen", false) {
        owner->ReportEvent(IoEvent::kNoticeShown, 0);
    }
    ~Notice() override { owner->ReportEvent(IoEvent::kNoticeEnded, 0); }
};

class Title : public Screen {
  public:
    Title(GameSystem* owner, const SceneSetup& at, const char* name) : Screen(owner, at, name, true) {
        owner->StartAttentionTimer();
        owner->ResetGame();
    }
};

class TitleStart : public Title {
  public:
    TitleStart(GameSystem* owner, const SceneSetup& at) : Title(owner, at, "TitleStartScreen") {
        breaksInOnCoin = false;
    }

  protected:
    void Step() override {
        if (!IsCurrentScene()) {
            return;
        }
        bool joined = false;
        for (int player = 0; player < 2; ++player) {
            const int mask = 1 << player;
            if (owner->GetPlayerStatus(mask) == 7 &&
                (owner->GetSystemButtons(player).pressed & SystemButton::kStart)) {
                owner->JoinPlayers(mask);
                joined = true;
            }
        }
        if (joined) {
            RequestSuccessor("titleshutter");
            owner->AddStartLock();
        }
    }
};

// The ending leaves through "gameover": its successor builds nothing.
class Ending : public Screen {
  public:
    Ending(GameSystem* owner, const SceneSetup& at) : Screen(owner, at, "EndingScreen", false, " 0 8") {}

  protected:
    void Step() override {
        if (steps + 1 >= stepsToRun) {
            RequestSuccessor("gameover");
        }
    }
};

// An overlay over the running scene (join-in, name entry): it holds the player's
// flag while it runs.
class Overlay : public SystemTask {
  public:
    Overlay(GameSystem* owner, int playerBit, int flagIndex, const char* name)
        : SystemTask(owner, 0),
          description(std::string(name) + " " + std::to_string(playerBit)),
          playerBit(playerBit),
          flagIndex(flagIndex) {
        owner->GetPlayerFlags(playerBit)[flagIndex] = 1;
    }
    ~Overlay() override { owner->GetPlayerFlags(playerBit)[flagIndex] = 0; }

    bool IsAlive() override { return steps < Screen::stepsToRun; }
    void OnUpdatePre() override {
        if (++steps == Screen::stepsToRun) {
            Finish();
        }
    }

    const std::string description;

  protected:
    // Runs once, on the last step.
    virtual void Finish() {}

    int playerBit;
    int flagIndex;
    int steps = 0;
};

class NameEntry : public Overlay {
  public:
    NameEntry(GameSystem* owner, int playerBit) : Overlay(owner, playerBit, 0, "NameEntryScreen") {}

  protected:
    void Finish() override {
        PlayerRecord& record = owner->GetPlayer(playerBit);
        owner->InsertRanking(record);
        record.playCount = 0;
    }
};

// The game's tutorial: the start that led to it took the start lock, it gives it back.
class Tutorial : public Screen {
  public:
    Tutorial(GameSystem* owner, const SceneSetup& at) : Screen(owner, at, "TutorialScreen", false) {}
    ~Tutorial() override { owner->ReleaseStartLock(); }
};

}  // namespace standin

// Registers the stand-ins; the real screens registered afterwards fill only the other scenes.
inline void RegisterStandInScreens(SceneRegistry& registry) {
    using standin::Screen;
    registry.Add("boot", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new standin::Loading(&s, at);
    });
    registry.Add("notice", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new standin::Notice(&s, at);
    });
    registry.Add("logo1", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "LogoScreen", true, " brova_logo");
    });
    registry.Add("logo2", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "LogoScreen", true, " orsane_logo");
    });
    registry.Add("demo", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "DemoMovieScreen", true);
    });
    for (const char* title : {"title1", "title2"}) {
        registry.Add(title, [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
            return new standin::Title(&s, at, "TitleScreen");
        });
    }
    registry.Add("titlestart", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new standin::TitleStart(&s, at);
    });
    for (const char* shutter : {"titleshutter", "tutorialshutter", "prevstage", "nextstage"}) {
        registry.Add(shutter, [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
            return new Screen(&s, at, "MentojiScreen", false);
        });
    }
    registry.Add("gameover", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "GameOverScreen", false);
    });
    registry.Add("gamestart", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new standin::Tutorial(&s, at);
    });
    registry.Add("demo-tut", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "DemoTutorialScreen", true);
    });
    registry.Add("shipselect", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "StageSelectScreen", false);
    });
    registry.Add("ending?", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "EndingMovieScreen", false, " 0");
    });
    registry.Add("ending", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "EndingMovieScreen", false, " 1");
    });
    // The attract loop's world screens and the ending, as quick steps of the flow.
    registry.Add("playdemo1", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "DemoPlayScreen", true, " 3");
    });
    registry.Add("playdemo2", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "DemoPlayScreen", true, " 2");
    });
    registry.Add("ranking1", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "RankingScreen", true, " 1 0");
    });
    registry.Add("ranking2", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new Screen(&s, at, "RankingScreen", true, " 1 1");
    });
    registry.Add("allclear", [](GameSystem& s, const SceneSetup& at) -> SceneTask* {
        return new standin::Ending(&s, at);
    });
}

inline void RegisterStandInOverlays(SceneRegistry& registry) {
    registry.joinIn = [](GameSystem& s, int playerBit) -> SystemTask* {
        return new standin::Overlay(&s, playerBit, 2, "JoinInScreen");
    };
    registry.nameEntry = [](GameSystem& s, int playerBit) -> SystemTask* {
        return new standin::NameEntry(&s, playerBit);
    };
}

}  // namespace mareldon
