/*
 * Parses MARELDON_CAPTURE into capture requests, and hands one armed capture path from the game
 * loop to the presenter. Each parse builds its result in a local value and assigns the output only
 * on success. A list is split at ';' and each part is parsed on its own. ArmCapture and
 * TakeArmedCapture share an atomic flag and a path guarded by a mutex: arming stores the path and
 * then raises the flag, and taking lowers the flag once and copies the path.
 */
#include "engine/platform/FrameCapture.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace mareldon {

namespace {

// The flag spares the presenter a lock on every present.
std::atomic<bool> g_armed{false};
std::mutex g_armedMutex;
std::string g_armedPath;

// A whole decimal number from 1 to 2^32 - 1 ending at `end`; 0 otherwise.
uint32_t ParseCount(const char* begin, const char* end) {
    // More than 10 digits always exceeds 32 bits, and this limit keeps the value within uint64_t
    // during the loop. Leading zeros count toward it.
    if (begin == end || end - begin > 10) {
        return 0;
    }
    uint64_t value = 0;
    for (const char* p = begin; p != end; ++p) {
        if (*p < '0' || *p > '9') {
            return 0;
        }
        value = value * 10 + static_cast<uint64_t>(*p - '0');
    }
    // Example: "4294967296" passes the length check but exceeds 0xFFFFFFFF, so it gives 0, the
    // same result as a refusal.
    return value > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(value);
}

bool StartsWith(const char* text, const char* prefix) {
    // strncmp stops at the end of a shorter text, so a text such as "ste" compares unequal without
    // reading past its end.
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

bool ParseCaptureRequest(const char* text, CaptureRequest& request) {
    if (text == nullptr) {
        return false;
    }
    CaptureRequest parsed;
    if (StartsWith(text, "signal:")) {
        parsed.when = CaptureRequest::When::Signal;
        parsed.path = text + 7;
    } else if (StartsWith(text, "step:")) {
        const char* number = text + 5;
        const char* colon = std::strchr(number, ':');
        if (colon == nullptr) {
            return false;
        }
        parsed.when = CaptureRequest::When::Step;
        // Example: "step:30:shot.png" gives steps 30 and path "shot.png". Both "step:0:f" and
        // "step::f" give 0 and are refused.
        parsed.steps = ParseCount(number, colon);
        parsed.path = colon + 1;
        if (parsed.steps == 0) {
            return false;
        }
    } else if (StartsWith(text, "log:")) {
        // The file follows the last colon: TEXT may hold colons, a file name seldom does.
        const char* body = text + 4;
        const char* colon = std::strrchr(body, ':');
        if (colon == nullptr) {
            return false;
        }
        std::string line(body, colon);
        const size_t plus = line.rfind('+');
        // Only a '+' followed by a valid count splits off N. Example: "log:Boss+5:out.png" gives
        // text "Boss" and steps 5. "log:a+b:f" and "log:x+:f" keep "a+b" and "x+" as the whole
        // text, with steps 0.
        if (plus != std::string::npos && plus + 1 < line.size()) {
            const uint32_t after = ParseCount(line.c_str() + plus + 1, line.c_str() + line.size());
            if (after > 0) {
                parsed.steps = after;
                line.erase(plus);
            }
        }
        parsed.when = CaptureRequest::When::Log;
        parsed.text = line;
        parsed.path = colon + 1;
        if (parsed.text.empty()) {
            return false;
        }
    } else {
        const char* colon = std::strchr(text, ':');
        if (colon == nullptr) {
            return false;
        }
        // Any text without a known prefix is taken as a FRAME request, split at its first colon.
        // Example: "120:f.png" gives frame 120.
        parsed.frame = ParseCount(text, colon);
        parsed.path = colon + 1;
        if (parsed.frame == 0) {
            return false;
        }
    }
    if (parsed.path.empty()) {
        return false;
    }
    request = parsed;
    return true;
}

bool ParseCaptureRequests(const char* text, std::vector<CaptureRequest>& requests) {
    if (text == nullptr) {
        return false;
    }
    std::vector<CaptureRequest> parsed;
    const char* part = text;
    for (;;) {
        const char* end = std::strchr(part, ';');
        // An empty part, such as one after a trailing ';', reaches the FRAME branch with no colon
        // and so refuses the whole list.
        const std::string one = end != nullptr ? std::string(part, end) : std::string(part);
        CaptureRequest request;
        if (!ParseCaptureRequest(one.c_str(), request)) {
            return false;
        }
        parsed.push_back(std::move(request));
        if (end == nullptr) {
            break;
        }
        part = end + 1;
    }
    // The presenter counts presents for a FRAME request on its own; it has no place in a list.
    if (parsed.size() > 1) {
        for (const CaptureRequest& request : parsed) {
            if (request.when == CaptureRequest::When::Frame) {
                return false;
            }
        }
    }
    requests = std::move(parsed);
    return true;
}

void ArmCapture(const std::string& path) {
    std::lock_guard lock(g_armedMutex);
    g_armedPath = path;
    // The path is written before the flag is raised, both under the lock. Arming again before a
    // take replaces the path, and only one capture results.
    g_armed.store(true, std::memory_order_release);
}

bool TakeArmedCapture(std::string& path) {
    if (!g_armed.load(std::memory_order_acquire)) {
        return false;
    }
    std::lock_guard lock(g_armedMutex);
    // Checked again under the lock with exchange. Of two callers that both saw the flag raised,
    // only one gets true and the path.
    if (!g_armed.exchange(false, std::memory_order_acq_rel)) {
        return false;
    }
    path = g_armedPath;
    return true;
}

}  // namespace mareldon
