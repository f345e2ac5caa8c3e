/*
 * Tests the stage records. Each kept record file must read, pass its check and match a fresh run
 * of its case. The checker must name in one line what is wrong with a bad file. A comparison must
 * report the case, the first step where the records part and only a few lines around it. Fold
 * lines must parse into keys and counts. SmallRecord builds a minimal valid record, and the check
 * and comparison tests alter it with Replace.
 */
#include "tools/stagesim/StageRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mareldon {
namespace {

const std::string kRecordDirectory = std::string(MARELDON_TEST_DATA_DIR) + "/records";

// These case names serve both as the test parameters and as the test names in the instantiation
// below.
std::vector<std::string> RecordCaseNames() {
    std::vector<std::string> names;
    for (const StageSimCase* c : StageRecordCases())
        names.push_back(c->name);
    return names;
}

// One test a case, so that the cases run side by side. The kept record is only read:
// regenerating is a deliberate step (docs/records.md).
class KeptStageRecord : public testing::TestWithParam<std::string> {};

// Reading and checking fail first with the file's own fault, so a missing or malformed file is not
// reported as a difference from the fresh run.
TEST_P(KeptStageRecord, AFreshRunWritesTheKeptRecord) {
    const std::string path = StageRecordPath(kRecordDirectory, GetParam());
    std::string kept;
    if (!ReadStageRecordFile(path, kept))
        FAIL() << path << ": missing or unreadable";
    const std::string wrong = CheckStageRecord(kept, GetParam());
    if (!wrong.empty())
        FAIL() << path << ": " << wrong;
    const StageSimCase* simCase = FindStageSimCase(GetParam());
    ASSERT_NE(simCase, nullptr);
    // The kept text is compared with a record made fresh from the case, and any difference comes
    // back as the report text.
    const std::string difference = CompareStageRecords(GetParam(), path, kept, MakeStageRecord(*simCase));
    EXPECT_TRUE(difference.empty()) << difference;
}

// Each test is named by its case name, so case names must stay valid test names: letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Records, KeptStageRecord, testing::ValuesIn(RecordCaseNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

std::string SmallRecord() {
    return std::string("format ") + kStageRecordFormat + " " + std::to_string(kStageRecordVersion) +
           "\ncase duel\nstage 6\nsteps 100\n"
           "precision position 0.001 heading 0.01 speed 0.00001 size 0.01 durability 0.01\n"
           "samples bullets 5 parts 30\n"
           "0 ev SpawnPlayers 1 0\n"
           "0 bullets 0 00000000 reflected 0 00000000 effects 0 00000000\n"
           "5 fold fire:3*6 gun:BS_TULIP*2\n"
           "30 parts a=1.00\n"
           "end 100\n";
}

// Only the first occurrence is replaced, and the text must hold `from`, because a position of npos
// makes replace throw.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(StageRecordCheckTest, BadFilesAreNamedByWhatIsWrongWithThem) {
    const std::string good = SmallRecord();
    ASSERT_EQ(CheckStageRecord(good, "duel"), "");
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // This is the header's format word and version as written, so the version case swaps only the
    // number.
    const std::string version = std::string(kStageRecordFormat) + " " + std::to_string(kStageRecordVersion);
    // Record lines count from 1. A step of 3 comes before the earlier step 5, and 300 lies past
    // the end at 100, so both count as out of order. The binary text keeps all ten bytes, its NUL
    // included.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"truncated mid-line", good.substr(0, good.size() - 20), "truncated"},
        {"truncated in the header", good.substr(0, 60), "truncated"},
        {"another format version", Replace(good, version, std::string(kStageRecordFormat) + " 999"),
         "format version 999"},
        {"not a record", "hello\nworld\n", "not a stage record"},
        {"another case's", Replace(good, "case duel", "case storm"), "case duel"},
        {"a hand-edited line", Replace(good, "5 fold", "five fold"), "line 9 is not a record line"},
        {"an unknown tag", Replace(good, "30 parts", "30 partz"), "line 10 is not a record line"},
        {"steps out of order", Replace(good, "30 parts", "3 parts"), "out of order"},
        {"a step past the end", Replace(good, "30 parts", "300 parts"), "out of order"},
        {"other rounding", Replace(good, "heading 0.01", "heading 0.1"), "rounding"},
        {"a bad end line", Replace(good, "end 100", "end lots"), "end line"},
        {"binary", std::string("format \0\1\2", 10), "NUL"},
    };
    // Each bad text must be named by its expected phrase, in a single line.
    for (const Case& c : cases) {
        const std::string said = CheckStageRecord(c.text, "duel");
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

TEST(StageRecordCheckTest, ADifferenceNamesTheCaseTheStepAndOnlyTheLinesAroundIt) {
    std::string kept = SmallRecord();
    // Fold lines are added at steps 35 to 90 in fives before the end line, so a change at 50 has
    // unchanged lines on both sides.
    for (int32_t step = 35; step < 95; step += 5)
        kept.insert(kept.find("end 100"), std::to_string(step) + " fold fire:3*6\n");
    EXPECT_EQ(CompareStageRecords("duel", "duel.txt", kept, kept), "");
    const std::string fresh = Replace(kept, "50 fold fire:3*6", "50 fold fire:3*5");
    const std::string report = CompareStageRecords("duel", "duel.txt", kept, fresh);
    EXPECT_EQ(report.rfind("case duel: the run departs from duel.txt at step 50 (line ", 0), 0u) << report;
    EXPECT_NE(report.find("- 50 fold fire:3*6"), std::string::npos) << report;
    EXPECT_NE(report.find("+ 50 fold fire:3*5"), std::string::npos) << report;
    // The step-45 line is shown as context, while the parts line at 30 and the line at 85 lie too
    // far off to be shown.
    EXPECT_NE(report.find("  45 fold fire:3*6"), std::string::npos) << report;
    EXPECT_EQ(report.find("30 parts"), std::string::npos) << "only a few lines of context";
    EXPECT_EQ(report.find("85 fold"), std::string::npos) << "only a few differing lines";

    // A fresh run cut short at 70 is reported at that step, and a changed step count in the header
    // is reported at the header instead of at a step.
    const std::string shorter = kept.substr(0, kept.find("70 fold")) + "end 70\n";
    EXPECT_NE(CompareStageRecords("duel", "duel.txt", kept, shorter).find("at step 70"), std::string::npos);
    EXPECT_NE(CompareStageRecords("duel", "duel.txt", kept, Replace(kept, "steps 100", "steps 90"))
                  .find("at the header"),
              std::string::npos);
}

// A fold line is a step, the tag fold, then key*count entries, and a key may itself hold colons
// and slashes. A line with another tag yields no entries, even if one of its words looks like an
// entry.
TEST(StageRecordCheckTest, FoldLinesParseIntoTheirEntries) {
    const std::vector<RecordFold> folds =
        ParseRecordFolds("25 fold fire:12*6 gun:ma_08hikousen:Layer0/gun2*3 spark*1");
    ASSERT_EQ(folds.size(), 3u);
    EXPECT_EQ(folds[1].key, "gun:ma_08hikousen:Layer0/gun2");
    EXPECT_EQ(folds[1].count, 3);
    EXPECT_TRUE(ParseRecordFolds("25 ev GunShot x 1 fold*2").empty());
}

}  // namespace
}  // namespace mareldon
