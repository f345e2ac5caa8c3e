/*
 * Turns the I/O board's node records and the PC's devices into pad, mouse and keyboard states,
 * then steps the player inputs that are this manager's children. The constructor opens the board
 * on "COM2", waits for it to become ready, and learns the switch layout and coin slots. Each
 * Update polls the board and fills the pads from node 1's switches. It hands out queued coins as
 * single presses and raises an I/O-error button on pad 0 when the link is down. StepPads skips the
 * board and holds scripted button words on pads 0 and 1.
 */
#include "game/system/InputManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/PlayerInput.h"
#include "engine/core/Stopwatch.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/JvsProtocol.h"
#include "game/system/JvsLib.h"

namespace mareldon {

namespace {

constexpr const char* kLog = "input";
constexpr float kOn = 1.0f;
// Indices into a pad's buttons, equal to the bits of the word PlayerPass builds.
constexpr int kCoinButton = 4;
constexpr int kTestButton = 8;
constexpr int kCoinErrorButton = 22;
constexpr int kIoErrorButton = 23;

struct Stick {
    float x, y;
};

// By Up + 2 Down + 4 Left + 8 Right. The diagonals are sqrt(2), as the game
// expects (the player input clamps the length). Left with Right is no direction.
const float kRoot2 = std::sqrt(2.0f);
// Example: Up with Left is 1 + 4 = 5, giving {-√2, -√2}; Up with Down is 3, giving no direction.
const Stick kStickTable[16] = {
    {0, 0},
    {0, -1},
    {0, 1},
    {0, 0},
    {-1, 0},
    {-kRoot2, -kRoot2},
    {-kRoot2, kRoot2},
    {0, 0},
    {1, 0},
    {kRoot2, -kRoot2},
    {kRoot2, kRoot2},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
};

void Clear(PadState& state) {
    std::memset(&state, 0, sizeof state);
}

}  // namespace

InputManager::InputManager(AppBase* app, int pads, int mice, int keyboardSlots, InputDevices* devices,
                           const SerialLinkOpener& openSerialLink, std::function<bool()> stopRequested)
    : application(app),
      padCount(pads),
      mouseCount(mice),
      keyboardCount(keyboardSlots),
      padStates(static_cast<size_t>(std::max(pads, 0))),
      mouseStates(static_cast<size_t>(std::max(mice, 0))),
      keyboardStates(static_cast<size_t>(std::max(keyboardSlots, 0))),
      devices_(devices),
      stopRequested_(std::move(stopRequested)) {
    for (PadState& state : padStates) {
        Clear(state);
    }
    std::fill(mouseStates.begin(), mouseStates.end(), MouseState{});
    std::fill(keyboardStates.begin(), keyboardStates.end(), KeyboardState{});
    if (devices_ != nullptr) {
        // ReadPad reports only the first padsTaken pads as connected.
        padsTaken = std::min(padCount, devices_->PadCount());
        miceTaken = std::min(mouseCount, devices_->MouseConnected() ? 1 : 0);
    }
    OpenJvs(openSerialLink);
    // Fills every state once so the inputs have values before the first step.
    Update();
}

InputManager::~InputManager() {
    // The players are stepped by this manager; they go first.
    DeleteChildren();
    if (jvsOpen_) {
        JvsLib::Close();
    }
}

void InputManager::OpenJvs(const SerialLinkOpener& openSerialLink) {
    coinsToEmit = 0;
    // jvsOpen_ remembers that Close is owed, even after jvsActive falls later.
    jvsActive = JvsLib::Open("COM2", openSerialLink) == 1;
    jvsOpen_ = jvsActive;
    if (!jvsActive) {
        return;
    }
    // Waits for the bus to be ready, at most five seconds; a failed bus ends the
    // wait, and so does a port that would not open (its bus never starts).
    Stopwatch stopwatch;
    int state = JvsLib::Poll();
    // jvsActive is set again only at the top of an iteration and cleared after each re-poll. It
    // therefore stays true after the loop only when the ready state was reached and its checks
    // passed. A timeout, a stop, or a negative state each leave it false.
    jvsActive = false;
    while (state >= 0 && JvsLib::IsPortOpen()) {
        if (stopwatch.ElapsedSeconds() > kReadyTimeoutMs / 1000.0f) {
            LOG_WARN(kLog, "the I/O board did not become ready in %u ms", kReadyTimeoutMs);
            break;
        }
        if (StopRequested()) {
            LOG_INFO(kLog, "stop requested while waiting for the I/O board");
            break;
        }
        jvsActive = true;
        if (state == kJvsReady) {
            jvsNodeCount = JvsLib::GetNodeCount();
            if (jvsNodeCount <= 0) {
                jvsActive = false;
            }
            // A board without switch inputs gives the game nothing to play with.
            bool switchInputs = false;
            for (int address = 1; address <= jvsNodeCount && address < 32; ++address) {
                const JvsNodeInfo& info = JvsLib::GetNodeRecord(address)->info;
                for (const JvsFeature& feature : info.features) {
                    if (feature.code == kJvsFeatureSwitches) {
                        switchInputs = true;
                        jvsSwitchesPerPlayer = feature.param2;
                        JvsLib::SwitchRequestSize(info, jvsPlayers, jvsBytesPerPlayer);
                        if (feature.param2 < 2) {
                            jvsActive = false;
                        }
                    } else if (feature.code == kJvsFeatureCoins) {
                        // When several nodes report coins, the last one's slot count stands.
                        jvsCoinSlots = JvsLib::CoinSlotCount(info);
                    }
                }
            }
            if (!switchInputs) {
                jvsActive = false;
            }
            // Sends the first request, so the cycle waited for below has something to answer.
            JvsLib::RequestInputs();
            break;
        }
        JvsLib::WaitIdle(1);
        state = JvsLib::Poll();
        jvsActive = false;
    }
    // Switches beyond the bytes the record holds are never read.
    jvsSwitchesPerPlayer = std::min(jvsSwitchesPerPlayer, jvsBytesPerPlayer * 8);
    if (jvsActive) {
        // The first cycle; a bus that fails instead counts as no link.
        Stopwatch firstCycle;
        // Waits while a cycle is running (a state above ready), up to the timeout or a stop.
        while (JvsLib::WaitIdle(10) > kJvsReady && !StopRequested() &&
               firstCycle.ElapsedSeconds() < kReadyTimeoutMs / 1000.0f) {
        }
        // The cycle must end in the ready state; an error or a cycle still running counts as no
        // link.
        if (JvsLib::Poll() != kJvsReady) {
            jvsActive = false;
        }
    }
    if (!jvsActive && !StopRequested()) {
        LOG_ERROR(kLog, "no usable I/O board: the game reports an I/O error");
    }
}

void InputManager::CloseJvs() {
    // Close runs only while the port is open, so calling this twice does no harm.
    if (jvsOpen_) {
        JvsLib::Close();
        jvsOpen_ = false;
    }
    jvsActive = false;
}

void InputManager::ReadPad(int index, PadState& state) {
    Clear(state);
    // Buttons and axes stay zero here; PlayerPass fills them from the board afterwards.
    if (index >= 0 && index < padsTaken && devices_ != nullptr && devices_->PadConnected(index)) {
        state.connected = 1;
    }
}

void InputManager::RaiseIoError() {
    if (padCount > 0) {
        // Pad 0 is marked connected so the error button is read.
        padStates[0].connected = 1;
        padStates[0].buttons[kIoErrorButton] = kOn;
    }
}

void InputManager::Update() {
    if (!enabled) {
        return;
    }
    ++stepCounter;
    // What the players saw last step: a coin press needs a released step before it.
    coinHeld_ = padCount > 0 && padStates[0].buttons[kCoinButton] > 0.6f;
    if (jvsActive) {
        switch (JvsLib::Poll()) {
            // Only pad 0 is cleared; the other pads keep their last states.
            case kJvsError:
                if (padCount > 0) {
                    Clear(padStates[0]);
                }
                RaiseIoError();
                break;
            case kJvsReady:
                if (JvsLib::GetNodeCount() < 1) {
                    RaiseIoError();
                } else {
                    // Only node 1's switches and coins are read.
                    JvsNodeRecord& record = *JvsLib::GetNodeRecord(1);
                    for (int i = 0; i < padCount; ++i) {
                        ReadPad(i, padStates[static_cast<size_t>(i)]);
                    }
                    // CoinPass runs first so this cycle's coins and jam reach the pad-0 word.
                    PlayerPass(record, CoinPass(record));
                }
                // Requested after reading, so a later poll sees a fresh cycle.
                JvsLib::RequestInputs();
                break;
            default:
                // A cycle is still running: the states stay as they were.
                break;
        }
    } else {
        // Without a link, the PC pads report only whether they are connected, and the I/O error is
        // raised every step.
        for (int i = 0; i < padCount; ++i) {
            ReadPad(i, padStates[static_cast<size_t>(i)]);
        }
        RaiseIoError();
    }

    for (int i = 0; i < mouseCount; ++i) {
        MouseState& mouse = mouseStates[static_cast<size_t>(i)];
        std::memset(&mouse, 0, sizeof mouse);
        mouse.connected = i < miceTaken && devices_ != nullptr && devices_->MouseConnected() ? 1 : 0;
    }
    std::fill(keyboardStates.begin(), keyboardStates.end(), KeyboardState{});
    UpdateNodes();
}

void InputManager::UpdateNodes() {
    // The children form a ring: the walk starts at firstChild and stops on coming back to it,
    // taking each next before the update.
    if (TreeNode* first = firstChild) {
        TreeNode* child = first;
        do {
            TreeNode* next = child->next;
            static_cast<InputNode*>(child)->Update();
            child = next;
        } while (child != first);
    }
}

void InputManager::HoldPad(int index, uint32_t buttons) {
    PadState& pad = padStates[static_cast<size_t>(index)];
    pad = PadState{};
    pad.connected = 1;
    // Left wins over Right and Up over Down; Up is -1.
    pad.axes[0] = (buttons & PlayerInput::kLeft) ? -1.0f : (buttons & PlayerInput::kRight) ? 1.0f : 0.0f;
    pad.axes[1] = (buttons & PlayerInput::kUp) ? -1.0f : (buttons & PlayerInput::kDown) ? 1.0f : 0.0f;
    for (int button = 0; button < 24; ++button) {
        pad.buttons[button] = ((buttons >> (PlayerInput::kFirstButtonBit + button)) & 1u) ? kOn : 0.0f;
    }
}

// Leaves stepCounter and coinHeld_ untouched and polls nothing.
void InputManager::StepPads(uint32_t pad0, uint32_t pad1) {
    HoldPad(0, pad0);
    HoldPad(1, pad1);
    UpdateNodes();
}

// Turns node 1's coin counters into coins to pass on. Only a coin word that this
// cycle's reply refreshed is counted, less any decrement the board has not yet
// confirmed, so no coin is counted twice.
bool InputManager::CoinPass(JvsNodeRecord& record) {
    bool jam = false;
    coinSlotMask = 0;
    for (int slot = 0; slot < jvsCoinSlots && slot < JvsLib::kMaxCoinSlots; ++slot) {
        const uint16_t word = record.coins[slot];
        if ((word & kJvsCoinConditionMask) == kJvsCoinJam) {
            jam = true;
        }
        // Example: count 3 with 1 pending adds 2 coins and stores 3. A refreshed count still at 3
        // then adds none.
        if (!record.coinsFresh[slot]) {
            continue;
        }
        record.coinsFresh[slot] = false;
        const uint16_t count = word & kJvsCoinCountMask;
        const uint16_t pending = record.pendingDecrement[slot];
        coinsToEmit += count > pending ? count - pending : 0;
        record.pendingDecrement[slot] = count;
        if (count != 0) {
            coinSlotMask |= 1u << slot;
        }
    }
    return jam;
}

void InputManager::PlayerPass(const JvsNodeRecord& record, bool jam) {
    const bool testSwitch = (record.systemSwitches & kJvsSystemTest) != 0;
    for (int player = 0; player < padCount && player < jvsPlayers; ++player) {
        PadState& pad = padStates[static_cast<size_t>(player)];
        pad.connected = 1;
        bool on[9] = {};
        for (int i = 0; i < jvsSwitchesPerPlayer && i < 9; ++i) {
            // Switches are packed from the most significant bit: switch 8 is bit 7 of the player's
            // second byte.
            const uint8_t byte = record.playerSwitches[player * jvsBytesPerPlayer + i / 8];
            on[i] = ((byte >> (7 - i % 8)) & 1) != 0;
        }
        const Stick& stick = kStickTable[on[kJvsSwitchUp] + 2 * on[kJvsSwitchDown] + 4 * on[kJvsSwitchLeft] +
                                         8 * on[kJvsSwitchRight]];
        pad.axes[0] = stick.x;
        pad.axes[1] = stick.y;
        // Push 1 to 3 become bits 0 to 2, Start bit 3, and Service bit 5.
        uint32_t word = (on[kJvsSwitchPush1] ? 1u << 0 : 0u) | (on[kJvsSwitchPush2] ? 1u << 1 : 0u) |
                        (on[kJvsSwitchPush3] ? 1u << 2 : 0u) | (on[kJvsSwitchStart] ? 1u << 3 : 0u) |
                        (on[kJvsSwitchService] ? 1u << 5 : 0u);
        // Coins, jams and node-count errors go only to pad 0, and only on even steps. A coin press
        // is therefore followed by at least one step without one: three queued coins take at least
        // five steps.
        if (player == 0 && stepCounter % 2 == 0) {
            // A step that kept last step's states (a cycle still running) may
            // have kept the coin down: pressing again then would merge two coins.
            if (coinsToEmit > 0 && !coinHeld_) {
                word |= 1u << kCoinButton;
                --coinsToEmit;
            }
            if (jam) {
                word |= 1u << kCoinErrorButton;
            }
            // A node count other than one is reported as an I/O error.
            if (JvsLib::GetNodeCount() != 1) {
                word |= 1u << kIoErrorButton;
            }
        }
        for (int button = 0; button < 24; ++button) {
            if ((word >> button) & 1u) {
                // Buttons are only ever set here; ReadPad has already cleared them this step.
                pad.buttons[button] = kOn;
            }
        }
        if (testSwitch) {
            // The test switch is shared, so it reaches every player's pad.
            pad.buttons[kTestButton] = kOn;
        }
    }
}

}  // namespace mareldon
