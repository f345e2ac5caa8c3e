/*
 * Runs capture requests in order. The constructor installs a log sink when any request watches the
 * log, StepStarts publishes the step number, and StepEnds decides whether the current request
 * fires, then arms the capture and moves on. The signal flag and the log match are globals because
 * the signal handler and the logging threads reach them without the trigger. Atomics carry the
 * steps, and the mutex keeps the watched text and its seen step changing together.
 */
#include "game/system/CaptureTrigger.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace mareldon {

namespace {

constexpr const char* kLog = "capture";
constexpr uint32_t kNotSeen = 0xFFFFFFFFu;

std::atomic<bool> g_signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// What the log sink watches for; lines come from any thread. The text and the
// step it was seen at change together under the lock.
std::mutex g_watchMutex;
std::string g_watchedText;
LogSink g_previousSink = nullptr;
std::atomic<uint32_t> g_currentStep{0};
std::atomic<uint32_t> g_seenAtStep{kNotSeen};

void WatchLog(LogLevel level, const char* category, const char* text) {
    // The unlocked check skips the lock once a match is recorded. The recheck under the lock keeps
    // the step of the first match only.
    if (g_seenAtStep.load(std::memory_order_acquire) == kNotSeen) {
        std::lock_guard lock(g_watchMutex);
        if (g_seenAtStep.load(std::memory_order_acquire) == kNotSeen && !g_watchedText.empty() &&
            std::strstr(text, g_watchedText.c_str()) != nullptr) {
            g_seenAtStep.store(g_currentStep.load(std::memory_order_acquire), std::memory_order_release);
        }
    }
    (g_previousSink != nullptr ? g_previousSink : WriteLogToStderr)(level, category, text);
}

bool IsLog(const CaptureRequest& request) {
    return request.when == CaptureRequest::When::Log;
}

}  // namespace

void NoteCaptureSignal() {
    g_signalled.store(true, std::memory_order_release);
}

CaptureTrigger::CaptureTrigger(std::vector<CaptureRequest> requests) : requests_(std::move(requests)) {
    // The step is reset so that a match before the first step records step 0.
    g_currentStep.store(0);
    watchesLog_ = std::any_of(requests_.begin(), requests_.end(), IsLog);
    Watch();
    if (watchesLog_) {
        // The old sink is kept so WatchLog can pass lines to it and the destructor can put it
        // back.
        g_previousSink = SetLogSink(WatchLog);
    }
}

CaptureTrigger::~CaptureTrigger() {
    if (watchesLog_) {
        SetLogSink(g_previousSink);
        std::lock_guard lock(g_watchMutex);
        g_watchedText.clear();
    }
}

// The flag is cleared so a signal that arrived before this request became current does not count.
void CaptureTrigger::Watch() {
    g_signalled.store(false, std::memory_order_release);
    std::lock_guard lock(g_watchMutex);
    // A request that is not a log request leaves the text empty, and WatchLog never matches empty
    // text.
    g_watchedText =
        next_ < requests_.size() && IsLog(requests_[next_]) ? requests_[next_].text : std::string();
    g_seenAtStep.store(kNotSeen, std::memory_order_release);
}

void CaptureTrigger::StepStarts(uint32_t step) {
    step_ = step;
    g_currentStep.store(step, std::memory_order_release);
}

bool CaptureTrigger::StepEnds() {
    if (next_ >= requests_.size()) {
        return false;
    }
    const CaptureRequest& request = requests_[next_];
    bool now = false;
    switch (request.when) {
        case CaptureRequest::When::Frame:
            break;
        case CaptureRequest::When::Step:
            now = step_ == request.steps;
            break;
        case CaptureRequest::When::Log: {
            const uint32_t seen = g_seenAtStep.load(std::memory_order_acquire);
            // Widening to 64 bits keeps seen + steps from wrapping. For example, a line seen at
            // step 10 with steps 5 fires at step 15 or later.
            now = seen != kNotSeen && uint64_t{step_} >= uint64_t{seen} + request.steps;
            break;
        }
        case CaptureRequest::When::Signal:
            // The exchange clears the flag, so each signal fires at most one capture.
            now = g_signalled.exchange(false, std::memory_order_acq_rel);
            break;
    }
    if (!now) {
        return false;
    }
    LOG_INFO(kLog, "the picture after step %u goes to %s", step_, request.path.c_str());
    ArmCapture(request.path);
    // A Frame request never sets `now` here, so it stays current. The last request, when it is a
    // signal one, stays current without a new Watch, so later signals capture again.
    if (request.when != CaptureRequest::When::Signal || next_ + 1 < requests_.size()) {
        ++next_;
        Watch();
    }
    return true;
}

}  // namespace mareldon
