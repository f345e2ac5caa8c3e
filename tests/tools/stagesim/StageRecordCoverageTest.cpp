// What the kept records reach: every enemy class of the layer table shows, and every
// stage gun, every gun a composite enemy makes, every boss pattern and every class of
// the last boss's guns fires in some record, and the defeats of the bosses of stages 1, 3
// and 4 run to their stage clears. A gap here means a number no record pins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/bosses/Boss1Weapons.h"
#include "game/bosses/MultiPartEnemy.h"
#include "game/objects/StageLayers.h"
#include "tools/archive/PlaceholderStages.h"
#include "tools/stagesim/StageRecord.h"

namespace mareldon {
namespace {

struct Reached {
    std::set<std::string> shown;  // enemies seen in their active window
    std::set<std::string> made;   // "gun:NAME", "pattern:LABEL"
    std::set<std::string> folds;  // folded keys: "gun:NAME" and "pattern:LABEL" for their shots
    // By case: the step of each boss event ("label frame") and of each stage clear.
    std::map<std::string, std::multimap<std::string, int64_t>> bossEvents;
    std::map<std::string, std::set<int64_t>> clears;
    std::vector<std::string> unread;
};

const Reached& ReadRecords() {
    static const Reached reached = [] {
        Reached r;
        const std::string directory = std::string(MARELDON_TEST_DATA_DIR) + "/records";
        for (const StageSimCase* c : StageRecordCases()) {
            std::string text;
            if (!ReadStageRecordFile(StageRecordPath(directory, c->name), text) ||
                !CheckStageRecord(text, c->name).empty()) {
                r.unread.push_back(c->name);
                continue;
            }
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                for (const RecordFold& fold : ParseRecordFolds(line))
                    r.folds.insert(fold.key);
                std::istringstream words(line);
                std::string step, tag, word;
                words >> step >> tag;
                if (tag == "shows" || tag == "made") {
                    while (words >> word)
                        (tag == "shows" ? r.shown : r.made).insert(word);
                }
                if (tag != "ev" || !(words >> word))
                    continue;
                // An enemy killed between two looks showed too.
                if (word == "EnemyKilled" && words >> word)
                    r.shown.insert(word);
                std::string rest;
                std::getline(words, rest);
                if (word == "BossEvent" && rest.size() > 1)
                    r.bossEvents[c->name].emplace(rest.substr(1), std::atoll(step.c_str()));
                if (word == "BeginStageClear")
                    r.clears[c->name].insert(std::atoll(step.c_str()));
            }
        }
        return r;
    }();
    return reached;
}

// What no record fires, and why. Each still has to be made somewhere, and one that starts
// firing has to leave this list.
struct KnownGap {
    const char* key;
    const char* why;
};
constexpr KnownGap kKnownGaps[] = {
    // Their rows turn the gun's forward and fire nothing.
    {"gun:BS_HOVER_FRONT2", "fires nothing"},
    {"gun:BS_HOVER_R2", "fires nothing"},
    {"gun:BS_HOVER_L2", "fires nothing"},
};

bool IsKnownGap(const std::string& key) {
    for (const KnownGap& gap : kKnownGaps) {
        if (key == gap.key)
            return true;
    }
    return false;
}

std::string List(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += " " + name;
    return text;
}

TEST(StageRecordCoverageTest, EveryRecordIsThereToRead) {
    EXPECT_TRUE(ReadRecords().unread.empty()) << "unreadable or bad records:" << List(ReadRecords().unread);
}

TEST(StageRecordCoverageTest, EveryEnemyClassOfTheLayerTableShows) {
    std::vector<std::string> missing;
    for (const LayerRow& row : StageLayerRows()) {
        // A hidden row is a plain node: nothing of it to see.
        if (row.form != LayerForm::kHidden && ReadRecords().shown.count(row.name) == 0)
            missing.push_back(row.name);
    }
    EXPECT_TRUE(missing.empty()) << "never in its active window in any record:" << List(missing);
}

TEST(StageRecordCoverageTest, EveryStageGunFires) {
    std::vector<std::string> missing;
    for (const char* name : PlaceholderGunNodeNames()) {
        const std::string key = std::string("gun:") + name;
        if (ReadRecords().folds.count(key) == 0 && !IsKnownGap(key))
            missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << "never fires in any record:" << List(missing);
}

// Stage guns, the guns composite enemies make for themselves (by their place among the
// enemy's guns) and the last boss's guns alike.
TEST(StageRecordCoverageTest, EveryGunMadeFires) {
    std::vector<std::string> missing;
    int32_t builtIn = 0;
    for (const std::string& gun : ReadRecords().made) {
        if (gun.rfind("gun:", 0) != 0)
            continue;
        builtIn += gun.find("/gun") != std::string::npos ? 1 : 0;
        if (ReadRecords().folds.count(gun) == 0 && !IsKnownGap(gun))
            missing.push_back(gun);
    }
    EXPECT_GT(builtIn, 10);
    EXPECT_TRUE(missing.empty()) << "made but never fires in any record:" << List(missing);
}

TEST(StageRecordCoverageTest, TheKnownGapsAreStillGaps) {
    for (const KnownGap& gap : kKnownGaps) {
        EXPECT_EQ(ReadRecords().folds.count(gap.key), 0u) << gap.key << " fires now: take it off the list";
        EXPECT_EQ(ReadRecords().made.count(gap.key), 1u) << gap.key << " (" << gap.why << ") is made nowhere";
    }
}

TEST(StageRecordCoverageTest, EveryBossPatternFires) {
    const Reached& r = ReadRecords();
    std::vector<std::string> missing;
    // The first boss's tables are open to read: each of their rows is made somewhere.
    auto made = [&](const BossPatternRow* rows, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (r.made.count(std::string("pattern:") + rows[i].name) == 0)
                missing.push_back(std::string(rows[i].name) + "(never made)");
        }
    };
    made(&kBoss1WingRows[0][0], std::size(kBoss1WingRows) * std::size(kBoss1WingRows[0]));
    made(kBoss1CannonRows, std::size(kBoss1CannonRows));
    made(kBoss1KiraiRows, std::size(kBoss1KiraiRows));
    made(kBoss1HoudaiBRows, std::size(kBoss1HoudaiBRows));
    made(&kBoss1HoudaiSRows[0][0], std::size(kBoss1HoudaiSRows) * std::size(kBoss1HoudaiSRows[0]));
    int32_t patterns = 0;
    for (const std::string& key : r.made) {
        if (key.rfind("pattern:", 0) != 0)
            continue;
        ++patterns;
        if (r.folds.count(key) == 0)
            missing.push_back(key);
    }
    EXPECT_GT(patterns, 50);
    EXPECT_TRUE(missing.empty()) << "never fires in any record:" << List(missing);
}

TEST(StageRecordCoverageTest, EveryGunClassOfTheLastBossIsMade) {
    std::set<int32_t> classes;
    for (int32_t i = 0; i < MultiPartEnemy::kScheduleCount; ++i)
        classes.insert(MultiPartEnemy::kSchedule[i].gun);
    std::vector<std::string> missing;
    for (int32_t gun : classes) {
        const std::string name = "gun:MultiPartGun" + std::to_string(gun);
        if (ReadRecords().made.count(name) == 0)
            missing.push_back(name);
    }
    EXPECT_TRUE(missing.empty()) << "never made in any record:" << List(missing);
}

// A boss event a defeat must reach: label and frame, `times` times in one record. Frames
// drawn at random when the boss is built are not named (kAnyFrame).
constexpr int32_t kAnyFrame = -1;
struct DefeatEvent {
    const char* label;
    int32_t frame;
    int32_t times;
};

// A defeat as some one record must hold it, from its start to the stage clear: the events
// of the defeat sequence and of the sections' sequences that log their actions, and the
// event at whose step the stage clear begins (none for a defeat that hands over).
struct ExpectedDefeat {
    const char* what;
    std::vector<DefeatEvent> events;
    DefeatEvent clearsWith;
};

const std::vector<ExpectedDefeat>& ExpectedDefeats() {
    static const std::vector<ExpectedDefeat> defeats = {
        // Each entry of the sequence starts the death or collapse of the sections it names.
        {"the stage-1 boss's defeat",
         {{"damage.core.2500", 2500, 1},
          {"defeat.begin", 0, 1},
          {"defeat.drift", 120, 1},
          {"defeat.9.5", 240, 1},
          {"defeat.10.6", 260, 1},
          {"defeat.7", 280, 1},
          {"defeat.8", 300, 1},
          {"defeat.core", 320, 1},
          {"defeat.clear", 600, 1}},
         {"defeat.clear", 600, 1}},
        {"the stage-3 boss's death",
         {{"core.4000", 4000, 1},
          {"death.begin", 0, 1},
          {"death.5", 60, 1},
          {"death.21", 90, 1},
          {"death.19", 120, 1},
          {"death.20", 150, 1},
          {"death.legs", 210, 1},
          {"death.13", 300, 1},
          {"death.14", 330, 1},
          {"death.clear", 900, 1}},
         {"death.clear", 900, 1}},
        // The body's defeat hands over to the head: its weak point (layer 2) and jaw
        // (layer 1) are destroyed and the head shows.
        {"the stage-4 body's defeat",
         {{"defeat.begin", 0, 1},
          {"defeat.sink", 90, 1},
          {"defeat.stop", 300, 1},
          {"defeat.head", 300, 1},
          {"L2.se", 10, 1},
          {"L2.swap", 10, 1},
          {"L2.se4", 60, 1},
          {"L2.emit", 60, 1},
          {"L2.kill", 70, 1},
          {"L1.se", 0, 1},
          {"L1.emit", 0, 1},
          {"L1.se", 150, 1},
          {"L1.emit", 150, 2},
          {"L1.se", 180, 1},
          {"L1.swap", 180, 1},
          {"L1.se4", 270, 1},
          {"L1.emit", 270, 1},
          {"L1.kill", 300, 1}},
         {nullptr, 0, 0}},
        // The head's weak point (layer 25) is destroyed in sixteen ring bursts at drawn
        // frames and clears the stage; the head's own defeat ends at 900.
        {"the stage-4 head's defeat",
         {{"head.damage.3000", 3000, 1},
          {"head.defeat.begin", 0, 1},
          {"head.defeat.release", 90, 1},
          {"head.defeat.end", 900, 1},
          {"L25.se", 180, 1},
          {"L25.emit", 180, 1},
          {"L25.se", 210, 1},
          {"L25.emit", 210, 1},
          {"L25.se", 270, 1},
          {"L25.emit", 270, 1},
          {"L25.ring", kAnyFrame, 16},
          {"L25.blast", kAnyFrame, 1},
          {"L25.se", kAnyFrame, 4},
          {"L25.emit", kAnyFrame, 4},
          {"L25.hide", kAnyFrame, 1},
          {"L25.clear", kAnyFrame, 1}},
         {"L25.clear", kAnyFrame, 1}},
    };
    return defeats;
}

bool Matches(const std::string& key, const DefeatEvent& event) {
    const std::string label = event.label;
    if (event.frame != kAnyFrame)
        return key == label + " " + std::to_string(event.frame);
    return key.size() > label.size() && key.compare(0, label.size(), label) == 0 && key[label.size()] == ' ';
}

std::string Name(const DefeatEvent& event) {
    return std::string(event.label) + (event.frame != kAnyFrame ? " " + std::to_string(event.frame) : "") +
           (event.times != 1 ? " x" + std::to_string(event.times) : "");
}

// The events of `defeat` that the case's record does not hold as often as expected.
std::vector<std::string> MissingFrom(const std::string& caseName, const ExpectedDefeat& defeat) {
    const Reached& r = ReadRecords();
    const auto found = r.bossEvents.find(caseName);
    std::vector<std::string> missing;
    for (const DefeatEvent& event : defeat.events) {
        int32_t times = 0;
        if (found != r.bossEvents.end()) {
            for (const auto& [key, step] : found->second)
                times += Matches(key, event) ? 1 : 0;
        }
        if (times != event.times)
            missing.push_back(Name(event) + "(" + std::to_string(times) + " times)");
    }
    if (defeat.clearsWith.label != nullptr) {
        // The clear comes in the step of the event that begins it, in the same record.
        bool cleared = false;
        const auto clears = r.clears.find(caseName);
        if (found != r.bossEvents.end() && clears != r.clears.end()) {
            for (const auto& [key, step] : found->second)
                cleared = cleared || (Matches(key, defeat.clearsWith) && clears->second.count(step) > 0);
        }
        if (!cleared)
            missing.push_back("BeginStageClear in the step of " + Name(defeat.clearsWith));
    }
    return missing;
}

TEST(StageRecordCoverageTest, EveryDefeatRunsToItsStageClear) {
    for (const ExpectedDefeat& defeat : ExpectedDefeats()) {
        // The record that holds the most of it, and what that one misses.
        std::string closest;
        std::vector<std::string> missing(defeat.events.size() + 2, "");
        for (const StageSimCase* c : StageRecordCases()) {
            std::vector<std::string> gaps = MissingFrom(c->name, defeat);
            if (gaps.size() < missing.size()) {
                closest = c->name;
                missing = std::move(gaps);
            }
        }
        EXPECT_TRUE(missing.empty()) << "no record holds " << defeat.what << " whole; the closest, "
                                     << closest << ", misses:" << List(missing);
    }
}

}  // namespace
}  // namespace mareldon
