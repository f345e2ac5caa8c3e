#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/FrameCapture.h"

namespace mareldon {

// Turns captures named by step, log line or signal (MARELDON_CAPTURE) into "draw
// the picture of this step now and save it": the main loop asks after every step.
// The requests are taken in turn: once one has captured, the next starts watching
// from the following step on (a lone or last signal request stays, capturing on
// every signal). A log request watches the log through a sink that passes every
// line on.
class CaptureTrigger {
  public:
    explicit CaptureTrigger(std::vector<CaptureRequest> requests);
    ~CaptureTrigger();
    CaptureTrigger(const CaptureTrigger&) = delete;
    CaptureTrigger& operator=(const CaptureTrigger&) = delete;

    // Before each step: its number, the first being 1.
    void StepStarts(uint32_t step);
    // After the step: true when its picture is to be saved (the capture is armed).
    bool StepEnds();

  private:
    // Makes requests_[next_] the one watched.
    void Watch();

    std::vector<CaptureRequest> requests_;
    size_t next_ = 0;
    uint32_t step_ = 0;
    bool watchesLog_ = false;
};

// From the SIGUSR1 handler: async-signal-safe.
void NoteCaptureSignal();

}  // namespace mareldon
