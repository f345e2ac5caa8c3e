/*
 * Checks the capture-request parser, its semicolon-separated list form, and the armed-capture
 * slot. ParseCaptureRequest reads one of four forms: a frame number, a step count, a log line with
 * an optional +steps, or a signal. Each form is followed by a file path. ParseCaptureRequests
 * parses every part of a list and leaves the caller's vector as it was when any part is refused.
 * ArmCapture and TakeArmedCapture share one process-wide slot: a later arm overwrites it and a
 * take empties it.
 */
#include "engine/platform/FrameCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mareldon {
namespace {

using When = CaptureRequest::When;

TEST(FrameCaptureTest, ReadsEveryForm) {
    // Each row holds an input and every field expected after parsing; line is the expected log
    // text, empty for the other forms.
    const struct {
        const char* text;
        When when;
        uint32_t frame, steps;
        const char* line;
        const char* path;
    } kGood[] = {
        {"120:shot.png", When::Frame, 120, 0, "", "shot.png"},
        {"3:/tmp/a:b.png", When::Frame, 3, 0, "", "/tmp/a:b.png"},
        {"step:60:/tmp/s.png", When::Step, 0, 60, "", "/tmp/s.png"},
        {"step:4294967295:s.png", When::Step, 0, 4294967295u, "", "s.png"},
        {"log:\"demo\" built:d.png", When::Log, 0, 0, "\"demo\" built", "d.png"},
        {"log:\"demo\" built+73:d.png", When::Log, 0, 73, "\"demo\" built", "d.png"},
        {"log:ship select: phase 0+100:/tmp/f.png", When::Log, 0, 100, "ship select: phase 0", "/tmp/f.png"},
        // A "+" not followed by a whole number is part of the text.
        {"log:a+b:f.png", When::Log, 0, 0, "a+b", "f.png"},
        {"log:c++0:f.png", When::Log, 0, 0, "c++0", "f.png"},
        {"signal:/tmp/x.png", When::Signal, 0, 0, "", "/tmp/x.png"},
    };
    // Path colons are kept, as in /tmp/a:b.png, and a step count of 4294967295, the largest
    // uint32, is still accepted.
    for (const auto& good : kGood) {
        CaptureRequest request;
        // ASSERT ends the loop at the first refused input, since the field checks after it would
        // compare against an unfilled request.
        ASSERT_TRUE(ParseCaptureRequest(good.text, request)) << good.text;
        EXPECT_EQ(request.when, good.when) << good.text;
        EXPECT_EQ(request.frame, good.frame) << good.text;
        EXPECT_EQ(request.steps, good.steps) << good.text;
        EXPECT_EQ(request.text, good.line) << good.text;
        EXPECT_EQ(request.path, good.path) << good.text;
    }
    // The refused inputs cover zero frames or steps, missing paths or numbers, signs, non-digit
    // prefixes, values one past the uint32 range (4294967296), an empty log text, a log text made
    // only of +5, and a misspelled kind.
    for (const char* bad :
         {"", "shot.png", "0:shot.png", "12:", "x12:shot.png", "12shot.png", "-1:a.png", "4294967296:a.png",
          "step:0:a.png", "step:a.png", "step:7:", "step:-7:a.png", "step:4294967296:a.png", "log:a.png",
          "log::a.png", "log:+5:a.png", "log:text:", "signal:", "sig:a.png"}) {
        CaptureRequest untouched;
        // Setting frame to 9 first lets the check below show that a refused parse writes nothing
        // to it.
        untouched.frame = 9;
        EXPECT_FALSE(ParseCaptureRequest(bad, untouched)) << bad;
        EXPECT_EQ(untouched.frame, 9u) << bad;
    }
    CaptureRequest untouched;
    // A null string is refused like an empty one.
    EXPECT_FALSE(ParseCaptureRequest(nullptr, untouched));
}

// A list is taken part by part, every part as on its own; one refused part, a
// FRAME part or an empty one refuses it whole.
TEST(FrameCaptureTest, ReadsAListOfRequests) {
    std::vector<CaptureRequest> requests;
    ASSERT_TRUE(
        ParseCaptureRequests("log:\"demo\" built+73:/t/d.png;step:9:s.png;signal:/t/a:b.png", requests));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].when, When::Log);
    EXPECT_EQ(requests[0].text, "\"demo\" built");
    EXPECT_EQ(requests[0].steps, 73u);
    EXPECT_EQ(requests[0].path, "/t/d.png");
    EXPECT_EQ(requests[1].when, When::Step);
    EXPECT_EQ(requests[1].steps, 9u);
    EXPECT_EQ(requests[1].path, "s.png");
    EXPECT_EQ(requests[2].when, When::Signal);
    EXPECT_EQ(requests[2].path, "/t/a:b.png");
    // A single frame-numbered request is accepted on its own, and the three entries from the
    // previous call are replaced rather than added to.
    ASSERT_TRUE(ParseCaptureRequests("120:shot.png", requests));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].frame, 120u);
    // Leading, trailing and doubled semicolons each make an empty part. The last input is split at
    // its semicolon into 1:/tmp/a and b.png, so a path cannot contain one.
    for (const char* bad :
         {"step:5:a.png;", ";step:5:a.png", "step:5:a.png;;step:6:b.png", "step:5:a.png;log:a.png",
          "step:5:a.png;12:b.png", "12:a.png;signal:b.png", "1:/tmp/a;b.png"}) {
        // Two entries going in show that a refused list leaves the vector's size as it was.
        std::vector<CaptureRequest> untouched(2);
        EXPECT_FALSE(ParseCaptureRequests(bad, untouched)) << bad;
        EXPECT_EQ(untouched.size(), 2u) << bad;
    }
    EXPECT_FALSE(ParseCaptureRequests(nullptr, requests));
}

TEST(FrameCaptureTest, AnArmedCaptureIsTakenOnceWithItsFile) {
    std::string path = "kept.png";
    // With nothing armed the take fails and path keeps its old value.
    EXPECT_FALSE(TakeArmedCapture(path));
    EXPECT_EQ(path, "kept.png");
    ArmCapture("a.png");
    // The second arm replaces the first before any take, so only b.png comes out.
    ArmCapture("b.png");
    EXPECT_TRUE(TakeArmedCapture(path));
    EXPECT_EQ(path, "b.png");
    // A take empties the slot, so a second take finds nothing.
    EXPECT_FALSE(TakeArmedCapture(path));
}

}  // namespace
}  // namespace mareldon
