#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/stagesim/StageSim.h"

namespace mareldon {

// The kept record of a harness case: a text file a reviewer reads as a diff. A header
// names the format and its version, the case, the steps and the rounding; then, by step,
// the step's event-log lines, every few steps what was folded out of the log (bullets
// fired, gun and pattern shots, sounds, sparks, score) and a digest of the enemy bullets,
// reflected bullets and effects, and every few steps more the durability of each enemy in
// its active window (boss sections, sub-parts and weak points among them); an end line
// closes it. docs/records.md describes the format field by field.
inline constexpr const char* kStageRecordFormat = "mareldon-stage-record";
inline constexpr int32_t kStageRecordVersion = 1;
inline constexpr int32_t kRecordBulletSteps = 5;
inline constexpr int32_t kRecordPartSteps = 30;

// Every case that keeps a record: the harness cases, the stage replays, the galleries
// and the defeats, in that order.
std::vector<const StageSimCase*> StageRecordCases();

// Plays the case in record play and writes its record. The draw pass runs as in the
// program: the update reads state it leaves behind.
std::string MakeStageRecord(const StageSimCase& simCase);

// Empty when `text` is a whole record of this format version for `caseName`; otherwise
// one line saying what is wrong with it.
std::string CheckStageRecord(const std::string& text, const std::string& caseName);

// Empty when the records are equal; otherwise a report naming the case, the step of
// the first differing line and a few lines around it from both.
std::string CompareStageRecords(const std::string& caseName, const std::string& keptName,
                                const std::string& kept, const std::string& fresh);

// The record file of a case in `directory`.
std::string StageRecordPath(const std::string& directory, const std::string& caseName);

// Reads a whole file; false when it cannot be read.
bool ReadStageRecordFile(const std::string& path, std::string& text);

// Writes the record of every case into `directory`; on failure false with the reason.
bool WriteStageRecords(const std::string& directory, std::string& error);

// One folded entry of a record's "fold" lines: key and count.
struct RecordFold {
    std::string key;
    int64_t count;
};
// The folded entries of one line of a record, or none when it is no "fold" line.
std::vector<RecordFold> ParseRecordFolds(const std::string& line);

}  // namespace mareldon
