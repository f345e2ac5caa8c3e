/*
 * Turns up to four pads and the keyboard into one 32-bit button word and three analog values each
 * step, or reads them back from a recorded table, and can append every step to a record table.
 * Update picks the source (the replay table or ReadLive), records the result, then derives
 * pressed, released and repeat bits from the previous held word. Reset must run before the first
 * use, as the constructor does: it sets up the table, the repeat timers and the held mask.
 * FinishTrace fills record 0 once recording ends.
 */
#include "engine/core/PlayerInput.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace mareldon {

namespace {

// An axis or button beyond kThreshold sets its bit; a summed stick value closer to zero than
// kDeadZone is cleared.
constexpr float kThreshold = 0.6f;
constexpr float kDeadZone = 0.05f;
// Counted in Update calls: the first repeat waits kDefaultDelay steps, later ones
// kDefaultInterval.
constexpr int32_t kDefaultDelay = 20;
constexpr int32_t kDefaultInterval = 5;

// Byte by byte, so the trace layout is little-endian whatever the host order.
uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutU32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

// Only values strictly inside the zone are cleared: 0.03 becomes 0, while 0.05 and -0.05 stay as
// they are.
float DeadZone(float value) {
    return (value > 0.0f && value < kDeadZone) || (value < 0.0f && value > -kDeadZone) ? 0.0f : value;
}

}  // namespace

KeyMap PlayerInput::DefaultKeyMap() {
    KeyMap map{};
    // These fill bits 0 through 13 in order.
    const uint8_t first[] = {0x26, 0x28, 0x25, 0x27, 0x21, 0x22, 'Z', 'X', 'C', 'V', 0x10, 0x11, 0x1B, 0x0D};
    std::memcpy(map.keys, first, sizeof first);
    for (int bit = 14; bit < 32; ++bit) {
        map.keys[bit] = static_cast<uint8_t>(0x70 + bit - 14);  // F1..F18
    }
    return map;
}

PlayerInput::PlayerInput(InputManagerBase* manager, uint32_t initialFlags, const uint8_t* replayTable,
                         size_t replayBytes)
    : inputManager(manager), keys(DefaultKeyMap()) {
    Attach(manager, 0);
    if (replayTable != nullptr) {
        SetReplayData(replayTable, replayBytes);
    }
    // Flags are set after SetReplayData, and Reset reads them: a replay table survives only when
    // kReplay is set.
    flags = initialFlags;
    Reset();
}

PlayerInput::~PlayerInput() = default;

void PlayerInput::Reset() {
    // Index 0 is the header, so records start at 1.
    tableIndex = 1;
    if ((flags & kReplay) == 0) {
        table.clear();
        table.shrink_to_fit();
        tableCapacity = 0;
        if ((flags & kRecord) != 0) {
            table.assign(static_cast<size_t>(kInitialRecords) * kRecordSize, 0);
            tableCapacity = kInitialRecords;
        }
    }
    SetRepeat(0xFFFFFFFFu, kDefaultDelay, kDefaultInterval);
    buttons.pressed = 0;
    buttons.repeat = 0;
    buttons.released = 0;
    buttons.held = 0xFFFFFFFFu;  // buttons already down are not reported as pressed
    // This first Update reads one replay record or writes the first recorded one.
    Update();
}

void PlayerInput::SetRepeat(uint32_t mask, int32_t delay, int32_t interval) {
    for (int bit = 0; bit < 32; ++bit) {
        if ((mask >> bit) & 1u) {
            repeatDelay[bit] = delay;
            repeatInterval[bit] = interval;
            repeatCount[bit] = 0;
        }
    }
}

void PlayerInput::SetKey(uint32_t mask, uint8_t virtualKey) {
    for (int bit = 0; bit < 32; ++bit) {
        if ((mask >> bit) & 1u) {
            keys.keys[bit] = virtualKey;
        }
    }
}

void PlayerInput::SetKeyMap(const KeyMap& map) {
    keys = map;
}

// Each field must hold every bit of the set's field, so a zero field matches anything.
bool PlayerInput::TestButtons(const ButtonSet& set) const {
    return (buttons.held & set.held) == set.held && (buttons.pressed & set.pressed) == set.pressed &&
           (buttons.repeat & set.repeat) == set.repeat && (buttons.released & set.released) == set.released;
}

uint8_t PlayerInput::GetKey(uint32_t mask) const {
    // The lowest set bit decides: a mask of 0b1100 gives bit 2's key.
    return mask == 0 ? 0 : keys.keys[std::countr_zero(mask)];
}

uint32_t PlayerInput::ReadLive() {
    uint32_t word = 0;
    connected = 0;
    // Without an input manager (a headless run) no device can answer.
    if (inputManager == nullptr) {
        return 1u << 31;
    }
    for (int pad = 0; pad < 4; ++pad) {
        if ((flags & (1u << pad)) == 0) {
            continue;
        }
        const PadState& state = inputManager->GetPadState(pad);
        if (state.connected == 0) {
            continue;
        }
        connected |= 1u << pad;
        // Several connected pads add their sticks together before the dead zone and the clamp.
        analog[0] += state.axes[0];
        analog[1] += state.axes[1];
        // All three axis triples drive the same six bits, so any of them can steer.
        for (int triple = 0; triple < 3; ++triple) {
            const float x = state.axes[3 * triple];
            const float y = state.axes[3 * triple + 1];
            const float z = state.axes[3 * triple + 2];
            word |= (y < -kThreshold ? kUp : 0u) | (y > kThreshold ? kDown : 0u) |
                    (x < -kThreshold ? kLeft : 0u) | (x > kThreshold ? kRight : 0u) |
                    (z < -kThreshold ? 1u << 4 : 0u) | (z > kThreshold ? 1u << 5 : 0u);
        }
        for (int button = 0; button < 24; ++button) {
            if (state.buttons[button] > kThreshold) {
                word |= 1u << (kFirstButtonBit + button);
            }
        }
    }
    if ((flags & kKeyboard) != 0) {
        const KeyboardState& state = inputManager->GetKeyboardState(0);
        if (state.connected != 0) {
            connected |= 1u << 4;
            const auto down = [&](int bit) { return state.keys[keys.keys[bit]] != 0; };
            // Opposite keys held together cancel to 0 on that axis.
            analog[1] -= down(0) ? 1.0f : 0.0f;
            analog[1] += down(1) ? 1.0f : 0.0f;
            analog[0] -= down(2) ? 1.0f : 0.0f;
            analog[0] += down(3) ? 1.0f : 0.0f;
            for (int bit = 0; bit < 32; ++bit) {
                if (down(bit)) {
                    word |= 1u << bit;
                }
            }
        }
    }
    analog[0] = DeadZone(analog[0]);
    analog[1] = DeadZone(analog[1]);
    analog[2] = 0.0f;
    // Clamps the vector to length 1: keyboard up and right give (1, -1), length about 1.414,
    // scaled to about (0.707, -0.707).
    const float length = std::sqrt(analog[0] * analog[0] + analog[1] * analog[1] + analog[2] * analog[2]);
    if (length > 1.0f) {
        const float scale = 1.0f / length;
        for (float& value : analog) {
            value *= scale;
        }
    }
    word |= connected == 0 ? 1u << 31 : 1u << 30;
    // A pair with both directions set (up and down, left and right, bits 4 and 5) reads as
    // neither.
    for (int pair = 0; pair < 3; ++pair) {
        const uint32_t both = 3u << (2 * pair);
        if ((word & both) == both) {
            word &= ~both;
        }
    }
    return word;
}

void PlayerInput::Update() {
    analog[0] = analog[1] = analog[2] = 0.0f;
    uint32_t word = 0;
    // A replaying input without a table gives nothing: it never falls back to the devices.
    if ((flags & kReplay) != 0) {
        // Past the last record the word stays 0, so every held button reads as released.
        if (tableIndex < tableCapacity) {
            const uint8_t* record = table.data() + static_cast<size_t>(tableIndex) * kRecordSize;
            word = GetU32(record);
            for (int i = 0; i < 3; ++i) {
                analog[i] = std::bit_cast<float>(GetU32(record + 4 + 4 * i));
            }
            ++tableIndex;
        }
    } else {
        word = ReadLive();
    }

    if ((flags & kRecord) != 0) {
        // A full table doubles, 3600 records to 7200, and keeps record 0 free for the header.
        if (tableIndex >= tableCapacity) {
            tableCapacity = tableCapacity > 0 ? tableCapacity * 2 : kInitialRecords;
            table.resize(static_cast<size_t>(tableCapacity) * kRecordSize);
        }
        uint8_t* record = table.data() + static_cast<size_t>(tableIndex) * kRecordSize;
        PutU32(record, word);
        for (int i = 0; i < 3; ++i) {
            PutU32(record + 4 + 4 * i, std::bit_cast<uint32_t>(analog[i]));
        }
        ++tableIndex;
    }

    const uint32_t oldHeld = buttons.held;
    buttons.pressed = word & ~oldHeld;
    buttons.released = oldHeld & ~word;
    buttons.repeat = buttons.pressed;
    buttons.held = word;
    // With delay 20 and interval 5, a press on step 0 loads 20; the count reaches 0 on step 20,
    // repeat fires on step 21 and then every 6 steps.
    for (int bit = 0; bit < 32; ++bit) {
        const uint32_t mask = 1u << bit;
        if ((buttons.pressed & mask) != 0) {
            repeatCount[bit] = repeatDelay[bit];
        } else if ((word & mask) == 0) {
            repeatCount[bit] = 0;
        } else if (repeatCount[bit] == 0) {
            buttons.repeat |= mask;
            repeatCount[bit] = repeatInterval[bit];
        } else {
            --repeatCount[bit];
        }
    }
}

void PlayerInput::SetReplayData(const uint8_t* data, size_t byteLength) {
    table.clear();
    tableCapacity = 0;
    tableIndex = 1;
    // The record count sits at byte 12 of the header.
    if (data == nullptr || byteLength < kRecordSize || GetU32(data) != kTraceTag) {
        return;
    }
    const int32_t count = static_cast<int32_t>(GetU32(data + 12));
    if (count < 0) {
        return;
    }
    // Records present, header excluded: 80 bytes give 4, so a header count of 10 is cut to 4 and
    // the table keeps 5 records.
    const size_t present = byteLength / kRecordSize - 1;
    const size_t records = std::min(static_cast<size_t>(count), present);
    table.assign(data, data + (records + 1) * kRecordSize);
    tableCapacity = static_cast<int32_t>(records + 1);
}

const uint8_t* PlayerInput::FinishTrace() {
    if (table.empty()) {
        return nullptr;
    }
    PutU32(table.data(), kTraceTag);
    PutU32(table.data() + 4, 0);
    // After 100 recorded steps tableIndex is 101, giving 1616 bytes and 100 records; the table
    // itself may be longer than that.
    PutU32(table.data() + 8, static_cast<uint32_t>(tableIndex * kRecordSize));
    PutU32(table.data() + 12, static_cast<uint32_t>(tableIndex - 1));
    return table.data();
}

}  // namespace mareldon
