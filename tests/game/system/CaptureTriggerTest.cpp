#include "game/system/CaptureTrigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace mareldon {
namespace {

std::vector<std::string>* g_lines = nullptr;

void KeepLine(LogLevel, const char* category, const char* text) {
    g_lines->push_back(std::string(category) + ": " + text);
}

using Lines = std::vector<std::pair<uint32_t, const char*>>;

// Steps 1 to 16; during the steps `lines` name the game logs "scene: LINE", and
// before step `signalAt` ends SIGUSR1 comes in. Each picture saved, as
// "STEP:FILE": the step after which it is drawn and the file it goes to.
std::vector<std::string> Captured(const char* text, const Lines& lines, uint32_t signalAt) {
    std::vector<CaptureRequest> requests;
    EXPECT_TRUE(ParseCaptureRequests(text, requests)) << text;
    std::vector<std::string> captured;
    CaptureTrigger trigger(requests);
    std::string path;
    while (TakeArmedCapture(path)) {
    }
    for (uint32_t step = 1; step <= 16; ++step) {
        trigger.StepStarts(step);
        for (const auto& [at, line] : lines) {
            if (at == step) {
                LOG_INFO("scene", "%s", line);
            }
        }
        if (step == signalAt) {
            NoteCaptureSignal();
        }
        const bool now = trigger.StepEnds();
        EXPECT_EQ(TakeArmedCapture(path), now) << text << " step " << step;
        if (now) {
            captured.push_back(std::to_string(step) + ":" + path);
        }
    }
    return captured;
}

constexpr const char* kDemo = "\"demo\" built";
constexpr const char* kTut = "\"demo-tut\" built";

TEST(CaptureTriggerTest, NamesTheStepOfTheCapture) {
    std::vector<std::string> lines;
    g_lines = &lines;
    const LogSink previous = SetLogSink(KeepLine);
    const struct {
        const char* text;
        Lines lines;
        uint32_t signalAt;
        std::vector<std::string> captured;
    } kCases[] = {
        {"step:5:f.png", {}, 0, {"5:f.png"}},
        {"step:5:f.png", {{2, kDemo}}, 3, {"5:f.png"}},
        {"step:17:f.png", {}, 0, {}},
        {"log:\"demo\" built:f.png", {{4, kDemo}}, 0, {"4:f.png"}},
        {"log:\"demo\" built+3:f.png", {{4, kDemo}}, 0, {"7:f.png"}},
        {"log:\"demo\" built+13:f.png", {{4, kDemo}}, 0, {}},
        {"log:\"title\" built:f.png", {{4, kDemo}}, 0, {}},
        {"signal:f.png", {}, 6, {"6:f.png"}},
        {"signal:f.png", {{3, kDemo}}, 0, {}},
        // The FRAME form is the presenter's own: the loop never triggers it.
        {"5:f.png", {{5, kDemo}}, 5, {}},
        // A list: each request starts watching after the step the one before
        // captured (the "demo-tut" line at 7 comes too early), each to its own file.
        {"log:\"demo\" built+4:a.png;log:\"demo-tut\" built+1:b.png;step:15:c.png",
         {{3, kDemo}, {5, kTut}, {7, kTut}, {11, kTut}},
         0,
         {"7:a.png", "12:b.png", "15:c.png"}},
        {"log:\"demo\" built:a.png;log:\"demo\" built:b.png",
         {{2, kDemo}, {6, kDemo}},
         0,
         {"2:a.png", "6:b.png"}},
        {"signal:a.png;step:9:b.png", {}, 4, {"4:a.png", "9:b.png"}},
        // A signal before its request is watched is not kept for it.
        {"step:6:a.png;signal:b.png", {}, 4, {"6:a.png"}},
        // A step already gone by is never reached, and neither is the rest.
        {"step:5:a.png;step:3:b.png;step:9:c.png", {}, 0, {"5:a.png"}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Captured(c.text, c.lines, c.signalAt), c.captured) << c.text;
    }
    // The watcher passes every line on to the sink it found, and is gone after.
    EXPECT_EQ(SetLogSink(previous), KeepLine);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "scene: \"demo\" built"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "capture: the picture after step 12 goes to b.png"),
              lines.end());
    g_lines = nullptr;
}

// A lone signal request, or the last of a list, captures on every signal.
TEST(CaptureTriggerTest, ASignalCapturesEachTime) {
    for (const auto& [text, expected] :
         {std::pair{"signal:f.png", std::vector<uint32_t>{4, 8}},
          std::pair{"step:2:f.png;signal:f.png", std::vector<uint32_t>{2, 4, 8}}}) {
        std::vector<CaptureRequest> requests;
        ASSERT_TRUE(ParseCaptureRequests(text, requests));
        CaptureTrigger trigger(requests);
        std::vector<uint32_t> captured;
        for (uint32_t step = 1; step <= 9; ++step) {
            trigger.StepStarts(step);
            if (step % 4 == 0) {
                NoteCaptureSignal();
            }
            if (trigger.StepEnds()) {
                captured.push_back(step);
            }
        }
        std::string path;
        TakeArmedCapture(path);
        EXPECT_EQ(captured, expected) << text;
    }
}

}  // namespace
}  // namespace mareldon
