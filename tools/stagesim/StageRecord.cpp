/*
 * Writes, checks and compares the text record of a harness case. MakeStageRecord runs the case
 * through StageSim with drawing on and feeds a Recorder after each step. The Recorder turns the
 * step's events into log lines or counted folds. Every kRecordBulletSteps steps it flushes the
 * folds and writes digests of bullets and effects; every kRecordPartSteps steps it writes which
 * enemies, patterns and guns appeared and which durabilities changed. CheckStageRecord validates a
 * record's header and line order against this build's constants, CompareStageRecords finds the
 * first differing line of two records, and the file helpers read and write records under the
 * case's name.
 */
#include "tools/stagesim/StageRecord.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/bosses/BossPattern.h"
#include "game/objects/Enemy.h"
#include "game/objects/GunPart.h"
#include "game/stage/EnemyBullets.h"
#include "game/stage/GameWorldScreen.h"
#include "game/stage/StaticModelRoot.h"

namespace mareldon {

namespace {

// The rounding of the digests and the durabilities, stated in every record's header.
constexpr double kPositionPrecision = 0.001;
constexpr double kHeadingPrecision = 0.01;  // degrees
constexpr double kSpeedPrecision = 0.00001;
constexpr double kSizePrecision = 0.01;  // pixels of the sprite's corner offsets
constexpr double kDurabilityPrecision = 0.01;
constexpr double kRadiansToDegrees = 57.29577951308232;

// Quantises to a whole count of `precision`: 1.23456 at 0.001 gives 1235. NaN and infinities all
// map to INT64_MIN, so they hash alike.
int64_t Round(double value, double precision) {
    return std::isfinite(value) ? int64_t(std::llround(value / precision)) : INT64_MIN;
}

std::string HeaderPrecisionLine() {
    return "precision position 0.001 heading 0.01 speed 0.00001 size 0.01 durability 0.01";
}

std::string HeaderSamplesLine() {
    return "samples bullets " + std::to_string(kRecordBulletSteps) + " parts " +
           std::to_string(kRecordPartSteps);
}

// Record lines hold no spaces inside a field and no line breaks.
std::string Field(std::string text) {
    for (char& c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            c = '_';
    }
    return text.empty() ? "-" : text;
}

// Only line breaks are replaced, by spaces. This is used for the trailing arguments of an ev line,
// where spaces may stay.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// A digest folded to 32 bits: short enough to read, wide enough to tell.
std::string Hex(uint64_t value) {
    char text[9];
    // The high and low 32 bits are XORed and printed as eight lower-case hex digits; the buffer
    // holds those eight plus the NUL.
    std::snprintf(text, sizeof text, "%08" PRIx32, uint32_t(value ^ (value >> 32)));
    return text;
}

// Heading in degrees and speed of a velocity in the play plane.
void AddMotion(StateHash& hash, const Vec3& velocity) {
    const double vx = double(velocity.x), vz = double(velocity.z);
    // The heading comes from atan2(z, x). A velocity of (0, 0, 0.06) gives 90 degrees, hashed as
    // 9000, and speed 0.06, hashed as 6000.
    hash.Int(Round(std::atan2(vz, vx) * kRadiansToDegrees, kHeadingPrecision));
    hash.Int(Round(std::sqrt(vx * vx + vz * vz), kSpeedPrecision));
}

// Only x and z are hashed; the height is left out.
void AddPlanePosition(StateHash& hash, const Vec3& position) {
    hash.Int(Round(double(position.x), kPositionPrecision));
    hash.Int(Round(double(position.z), kPositionPrecision));
}

// The largest corner offset of a bullet's sprite: its size.
double SpriteSize(const Vec3 (&corners)[4]) {
    double size = 0.0;
    for (const Vec3& c : corners)
        size = std::max(size, std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z));
    return size;
}

// Pre-order walk: the task, then each child's subtree. It follows at most childCount next links
// and stops early at a null link.
void CollectNodes(TaskObject& task, std::vector<TaskObject*>& out) {
    out.push_back(&task);
    TreeNode* child = task.firstChild;
    for (int32_t i = 0; i < task.childCount && child != nullptr; ++i, child = child->next)
        CollectNodes(*static_cast<TaskObject*>(child), out);
}

// Writes the lines of one run as its steps come.
class Recorder {
  public:
    explicit Recorder(std::ostringstream& out) : out(out) {}

    // Events go first, so a step's ev lines come before its fold and digest lines. Step 0 is a
    // multiple of both sample periods and writes both kinds.
    void Step(int32_t step, GameWorldScreen& screen, const std::vector<WorldEvent>& events) {
        for (const WorldEvent& event : events)
            Event(step, event);
        // Folds gathered since the last flush are written here, so the counts of steps 1 to 5
        // appear on the line of step 5.
        if (step % kRecordBulletSteps == 0) {
            Folds(step);
            Bullets(step, screen);
        }
        if (step % kRecordPartSteps == 0)
            Parts(step, screen);
        last = step;
    }

    // Flushes the folds of the steps after the last multiple of kRecordBulletSteps. If no step was
    // seen, nothing is written.
    void Finish() {
        if (last >= 0)
            Folds(last);
    }

  private:
    // The linear search keeps keys in the order they first came, so the fold line's order is
    // stable between runs with the same events. Counts of a repeated key add up.
    void Fold(const std::string& key, int64_t count = 1) {
        for (RecordFold& fold : folds) {
            if (fold.key == key) {
                fold.count += count;
                return;
            }
        }
        folds.push_back({key, count});
    }

    static std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

    // Each event is dropped, counted into a fold and returned, or, when no rule matches, written
    // as "step ev op args".
    void Event(int32_t step, const WorldEvent& event) {
        const std::string& op = event.operation;
        const std::string& args = event.arguments;
        // The draw pass's notes, the same every frame.
        if (op == "Render" || op == "Clear")
            return;
        // One muzzle flash a bullet: the bullet's count says it.
        if (op == "SpawnEffect" && args.rfind("TEKIDAN_HATSYA01 ", 0) == 0)
            return;
        if (op == "FireEnemyBullet") {
            if (args.rfind("refused ", 0) == 0)
                Fold("refused:" + Field(args.substr(8)));
            else
                Fold("fire:" + FirstWord(args));
            return;
        }
        if (op == "GunShot") {
            // "name kind size vx vz", then "gunN" for a composite enemy's own gun.
            std::istringstream words(args);
            std::string name, word, slot;
            words >> name;
            // Reads up to five words after the name, and slot keeps only a fifth one. So "g 1 2
            // 0.1 0.2 gun2" folds as "gun:g/gun2", and a shot with four or fewer words has no
            // slot.
            for (int i = 0; i < 5 && words >> word; ++i)
                slot = i == 4 ? word : "";
            return Fold("gun:" + Field(name) + (slot.empty() ? "" : "/" + slot));
        }
        if (op == "BossShot")
            return Fold("pattern:" + Field(FirstWord(args)));
        if (op == "PlaySe")
            return Fold("se:" + Field(args));
        if (op == "SpawnSpark")
            return Fold("spark");
        // The count is the score added, not the number of events: two "1 100" events fold as
        // score1*200. Arguments that do not parse fall through to an ev line.
        if (op == "AddScore") {
            unsigned mask = 0;
            long long value = 0;
            if (std::sscanf(args.c_str(), "%u %lld", &mask, &value) == 2)
                return Fold("score" + std::to_string(mask), value);
        }
        out << step << " ev " << Field(op);
        if (!args.empty())
            out << ' ' << OneLine(args);
        out << '\n';
    }

    // Writes one line per flush, with keys in first-seen order, then empties the list for the next
    // period.
    void Folds(int32_t step) {
        if (folds.empty())
            return;
        out << step << " fold";
        for (const RecordFold& fold : folds)
            out << ' ' << fold.key << '*' << fold.count;
        out << '\n';
        folds.clear();
    }

    void Bullets(int32_t step, GameWorldScreen& screen) {
        const EnemyBullets& bullets = screen.GetEnemyBullets();
        StateHash enemy;
        int32_t enemyCount = 0;
        // Each bullet adds position, heading, speed, vMin at 0.0001, sprite size and age, in list
        // order. A reordering therefore changes the digest just as a change of values does.
        for (const EnemyBulletRecord* b = bullets.FirstEnemyBullet(); b != nullptr;
             b = bullets.NextEnemyBullet(b)) {
            AddPlanePosition(enemy, b->position);
            AddMotion(enemy, b->velocity);
            enemy.Int(Round(double(b->vMin), 0.0001));
            enemy.Int(Round(SpriteSize(b->corners), kSizePrecision));
            enemy.Int(b->age);
            ++enemyCount;
        }
        StateHash reflected;
        const ReflectedBulletRecord* r = bullets.FirstReflectedBullet();
        // The printed count is the list's own count. The walk stops at that count or at a null
        // link, whichever comes first.
        const int32_t reflectedCount = bullets.GetReflectedBulletCount();
        for (int32_t i = 0; i < reflectedCount && r != nullptr; ++i, r = r->next) {
            AddPlanePosition(reflected, r->position);
            AddMotion(reflected, r->velocity);
            reflected.Int(r->age);
            reflected.Int(r->ownerMask);
        }
        StateHash effects;
        int32_t effectCount = 0;
        if (StaticModelRoot* parent = screen.GetEffectParent()) {
            TreeNode* child = parent->firstChild;
            // Only children that are Object3D count; each adds its name and its full x, y, z
            // position.
            for (int32_t i = 0; i < parent->childCount && child != nullptr; ++i, child = child->next) {
                Object3D* node = static_cast<TaskObject*>(child)->AsObject3D();
                if (node == nullptr)
                    continue;
                effects.Text(node->name.Text());
                const Vec3 p = node->GetPosition();
                effects.Int(Round(double(p.x), kPositionPrecision));
                effects.Int(Round(double(p.y), kPositionPrecision));
                effects.Int(Round(double(p.z), kPositionPrecision));
                ++effectCount;
            }
        }
        out << step << " bullets " << enemyCount << ' ' << Hex(enemy.Value()) << " reflected "
            << reflectedCount << ' ' << Hex(reflected.Value()) << " effects " << effectCount << ' '
            << Hex(effects.Value()) << '\n';
    }

    // What came into being since the last look: enemies in their active window by name,
    // boss patterns by label, guns by the name their shots are noted under.
    void Parts(int32_t step, GameWorldScreen& screen) {
        // The node list is reused between looks and refilled from the whole screen tree each time.
        nodes.clear();
        CollectNodes(screen, nodes);
        std::string shows, made, changed;
        std::map<std::string, int32_t> seenNow;
        for (TaskObject* task : nodes) {
            if (auto* enemy = dynamic_cast<Enemy*>(task)) {
                if (!enemy->IsInActiveWindow())
                    continue;
                const std::string name = Field(enemy->name.Text());
                // shown lasts the whole run, so each name is listed once, at the first look where
                // it is in its active window.
                if (shown.insert(name).second)
                    shows += " " + name;
                // Enemies of one name apart by their order in the tree.
                const int32_t nth = ++seenNow[name];
                // Keys count by tree order within this look: a second "drone" is "drone#2".
                // Removing an earlier one renames the later ones, which can then be reported as
                // changed.
                const std::string key = nth > 1 ? name + "#" + std::to_string(nth) : name;
                const int64_t d = Round(double(enemy->durability), kDurabilityPrecision);
                auto [at, added] = durabilities.try_emplace(key, d);
                // Only new keys and changed values are written. A key missing from a look keeps
                // its last value, so coming back unchanged writes nothing.
                if (added || at->second != d) {
                    at->second = d;
                    char value[48];
                    // d is in hundredths: 12345 prints 123.45 and -5 prints -0.05.
                    std::snprintf(value, sizeof value, "%s%" PRId64 ".%02" PRId64, d < 0 ? "-" : "",
                                  (d < 0 ? -d : d) / 100, (d < 0 ? -d : d) % 100);
                    changed += " " + key + "=" + value;
                }
            } else if (auto* pattern = dynamic_cast<BossPattern*>(task)) {
                // A null label becomes "pattern:-" through Field.
                const std::string key = "pattern:" + Field(pattern->label != nullptr ? pattern->label : "");
                // madeKeys is shared by patterns and guns and lasts the run, so each key is
                // written once.
                if (madeKeys.insert(key).second)
                    made += " " + key;
            } else if (auto* gun = dynamic_cast<GunPart*>(task)) {
                std::string key = "gun:" + Field(gun->name.Text());
                // Uses the same key scheme as the GunShot fold, so a made gun and its shots can be
                // matched by key.
                if (gun->builtInSlot > 0)
                    key += "/gun" + std::to_string(gun->builtInSlot);
                if (madeKeys.insert(key).second)
                    made += " " + key;
            }
        }
        if (!shows.empty())
            out << step << " shows" << shows << '\n';
        if (!made.empty())
            out << step << " made" << made << '\n';
        if (!changed.empty())
            out << step << " parts" << changed << '\n';
    }

    std::ostringstream& out;
    // Fold counts since the last flush, in first-seen order.
    std::vector<RecordFold> folds;
    std::vector<TaskObject*> nodes;
    // Names already listed on a shows line, and pattern and gun keys already listed on a made
    // line, for the whole run.
    std::set<std::string> shown, madeKeys;
    // Last written durability per enemy key, in hundredths.
    std::map<std::string, int64_t> durabilities;
    // Last step seen. It stays -1 until Step is called, which makes Finish write nothing.
    int32_t last = -1;
};

// Splits on '\n', with no empty line after a closing newline: "a\n\nb\n" gives "a", "", "b". An
// empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The header lines are format, case, stage, steps, precision and samples.
constexpr size_t kHeaderLines = 6;

std::string HeaderFormatLine() {
    return std::string("format ") + kStageRecordFormat + " " + std::to_string(kStageRecordVersion);
}

// The step a body line starts with, or -1 for a line that does not.
int64_t LineStep(const std::string& line) {
    if (line.empty() || line.size() > 100000)
        return -1;
    size_t i = 0;
    int64_t step = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i < 9)
        step = step * 10 + (line[i++] - '0');
    if (i == 0 || i >= line.size() || line[i] != ' ')
        return -1;
    return step;
}

// Looks at the text after the first space; callers have already made sure a space follows the
// step.
bool KnownTag(const std::string& line) {
    const size_t space = line.find(' ');
    const std::string rest = line.substr(space + 1);
    for (const char* tag : {"ev ", "fold ", "bullets ", "shows ", "made ", "parts "}) {
        if (rest.rfind(tag, 0) == 0)
            return true;
    }
    return false;
}

}  // namespace

// Pointers into the four lists. This order is also the order in which WriteStageRecords writes
// them.
std::vector<const StageSimCase*> StageRecordCases() {
    std::vector<const StageSimCase*> cases;
    for (const std::vector<StageSimCase>* list :
         {&StageSimCases(), &StageReplayCases(), &StageGalleryCases(), &StageDefeatCases()}) {
        for (const StageSimCase& c : *list)
            cases.push_back(&c);
    }
    return cases;
}

std::string MakeStageRecord(const StageSimCase& simCase) {
    std::ostringstream body;
    Recorder recorder(body);
    StageSim sim(simCase);
    // Drawing is on. The observer sees each finished step's events before that step's hash is
    // taken.
    const StageSimRun run = sim.Record(
        true, [&recorder](int32_t step, GameWorldScreen& screen, const std::vector<WorldEvent>& events) {
            recorder.Step(step, screen, events);
        });
    recorder.Finish();
    // The end line's N is the count of hashed steps. It is fewer than the case's steps when the
    // screen went away early.
    std::ostringstream out;
    out << HeaderFormatLine() << '\n'
        << "case " << simCase.name << '\n'
        << "stage " << simCase.stageEntry << '\n'
        << "steps " << simCase.steps << '\n'
        << HeaderPrecisionLine() << '\n'
        << HeaderSamplesLine() << '\n'
        << body.str() << "end " << run.hashes.size() << '\n';
    return out.str();
}

std::string CheckStageRecord(const std::string& text, const std::string& caseName) {
    if (text.empty())
        return "empty";
    // A non-empty text always splits into at least one line ("\n" gives one empty line), so
    // lines[0] exists below.
    if (text.find('\0') != std::string::npos)
        return "holds a NUL byte: not a text record";
    const std::vector<std::string> lines = SplitLines(text);
    const std::string formatPrefix = std::string("format ") + kStageRecordFormat + " ";
    if (lines[0].rfind(formatPrefix, 0) != 0)
        return "not a stage record: the first line is not \"" + formatPrefix + "N\"";
    // A matching prefix with another version gets its own message, naming the version the text
    // states.
    if (lines[0] != HeaderFormatLine())
        return "written by format version " + lines[0].substr(formatPrefix.size()) +
               "; this build writes and reads " + std::to_string(kStageRecordVersion);
    // Six header lines and the end line are the least a record can have.
    if (lines.size() < kHeaderLines + 1)
        return "truncated in its header";
    if (lines[1] != "case " + caseName)
        return "line 2 should be \"case " + caseName + "\" but is \"" + lines[1].substr(0, 60) + "\"";
    if (lines[2].rfind("stage ", 0) != 0)
        return "line 3 is not the stage line";
    int64_t steps = -1;
    if (lines[3].rfind("steps ", 0) == 0)
        steps = LineStep(lines[3].substr(6) + " ");
    if (steps <= 0)
        return "line 4 is not a steps line";
    if (lines[4] != HeaderPrecisionLine())
        return "line 5 states another rounding than this build's (\"" + HeaderPrecisionLine() + "\")";
    if (lines[5] != HeaderSamplesLine())
        return "line 6 states other sample steps than this build's (\"" + HeaderSamplesLine() + "\")";
    // A record cut short mid-line or before its end line fails here, before any body line is
    // checked.
    if (text.back() != '\n' || lines.back().rfind("end ", 0) != 0)
        return "truncated: it does not close with its end line";
    int64_t previous = 0;
    // Body lines are those between the header and the last line. Each needs a step, a known tag, a
    // step no lower than the one before, and a step below the case's steps. Error messages count
    // lines from 1.
    for (size_t i = kHeaderLines; i + 1 < lines.size(); ++i) {
        const int64_t step = LineStep(lines[i]);
        if (step < 0 || !KnownTag(lines[i]))
            return "line " + std::to_string(i + 1) + " is not a record line: \"" + lines[i].substr(0, 60) +
                   "\"";
        if (step < previous || step >= steps)
            return "line " + std::to_string(i + 1) + " has step " + std::to_string(step) + " out of order";
        previous = step;
    }
    // The end count may equal the steps, unlike a body line's step: a full 2400-step run ends with
    // "end 2400", while its body steps go up to 2399.
    const int64_t ran = LineStep(lines.back().substr(4) + " ");
    if (ran < 0 || ran > steps)
        return "its end line \"" + lines.back().substr(0, 40) +
               "\" is not \"end N\" with N at most the steps";
    return {};
}

std::string CompareStageRecords(const std::string& caseName, const std::string& keptName,
                                const std::string& kept, const std::string& fresh) {
    if (kept == fresh)
        return {};
    const std::vector<std::string> a = SplitLines(kept), b = SplitLines(fresh);
    size_t at = 0;
    // at is the first differing index, or the shorter length when one record is a prefix of the
    // other.
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // The step of the first differing line: the earlier of the two.
    std::string step = "the header";
    // For a body line, each side's step is read (the end line's N counts too) and the smaller is
    // kept. If neither side has one, the report says "the end".
    if (at >= kHeaderLines) {
        int64_t s = -1;
        for (const std::vector<std::string>* lines : {&a, &b}) {
            if (at < lines->size()) {
                int64_t t = LineStep((*lines)[at]);
                if (t < 0 && (*lines)[at].rfind("end ", 0) == 0)
                    t = LineStep((*lines)[at].substr(4) + " ");
                if (t >= 0 && (s < 0 || t < s))
                    s = t;
            }
        }
        step = s >= 0 ? "step " + std::to_string(s) : "the end";
    }
    std::ostringstream out;
    out << "case " << caseName << ": the run departs from " << keptName << " at " << step << " (line "
        << at + 1 << ")\n";
    const size_t from = at >= 3 ? at - 3 : 0;
    for (size_t i = from; i < at; ++i)
        out << "  " << a[i].substr(0, 200) << '\n';
    constexpr size_t kShown = 4;
    for (size_t i = at; i < a.size() && i < at + kShown; ++i)
        out << "- " << a[i].substr(0, 200) << '\n';
    for (size_t i = at; i < b.size() && i < at + kShown; ++i)
        out << "+ " << b[i].substr(0, 200) << '\n';
    out << "(- kept, + this build; if the change is meant, regenerate the records and say why in the commit)";
    return out.str();
}

std::string StageRecordPath(const std::string& directory, const std::string& caseName) {
    return directory + "/" + caseName + ".txt";
}

bool ReadStageRecordFile(const std::string& path, std::string& text) {
    // Binary mode keeps the bytes as stored, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    // Once the file has opened, only a hard read error fails.
    return !in.bad();
}

bool WriteStageRecords(const std::string& directory, std::string& error) {
    for (const StageSimCase* simCase : StageRecordCases()) {
        const std::string path = StageRecordPath(directory, simCase->name);
        const std::string text = MakeStageRecord(*simCase);
        // Each case's file is truncated and rewritten. Close flushes, so a failed write shows in
        // the stream's state afterwards. The first failure stops the loop, and files written
        // before it stay.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            error = path + ": cannot be written";
            return false;
        }
    }
    return true;
}

std::vector<RecordFold> ParseRecordFolds(const std::string& line) {
    std::vector<RecordFold> folds;
    const size_t tag = line.find(" fold ");
    // The step must lead the line and " fold " must start at its first space, so a fold key
    // appearing elsewhere, as on an ev line, is not taken.
    if (LineStep(line) < 0 || tag == std::string::npos || tag != line.find(' '))
        return folds;
    std::istringstream in(line.substr(tag + 6));
    std::string word;
    while (in >> word) {
        // Splits at the last '*', so a key holding '*' stays whole; words without one are skipped.
        // "15 fold fire:a*3 se:x*2" gives fire:a 3 and se:x 2.
        const size_t star = word.rfind('*');
        if (star == std::string::npos)
            continue;
        folds.push_back({word.substr(0, star), std::atoll(word.c_str() + star + 1)});
    }
    return folds;
}

}  // namespace mareldon
