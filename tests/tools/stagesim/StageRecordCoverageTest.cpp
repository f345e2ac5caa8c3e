// What the kept records reach: every enemy class of the layer table shows, and every
// stage gun, every gun a composite enemy makes, every boss pattern and every class of
// the last boss's guns fires in some record. A gap here means a number no record pins.
#include <gtest/gtest.h>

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
                // An enemy killed between two looks showed too.
                if (tag == "ev" && words >> word && word == "EnemyKilled" && words >> word)
                    r.shown.insert(word);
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

}  // namespace
}  // namespace mareldon
