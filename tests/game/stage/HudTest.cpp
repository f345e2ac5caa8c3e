/*
 * Tests the Hud by drawing its blocks into a running world screen and reading the queued 2D
 * commands back. Start enters player 1, waits for the ship and builds a Hud over the screen. Flush
 * submits the lists through DrawHudMinimal, so each check sees only what one Hud call queued.
 * Sprites() turns command pairs back into named sprites: it finds the placeholder-sheet rectangle
 * that holds each pair's texel centre and records the rounded top-left corner. SpriteColours()
 * reads vertex colours from the game sprite drawer. The cases cover scores, multipliers, stocks,
 * the timer, credit prompts, gauges, pop-ups, and which blocks each Hud::Sequence draws.
 */
#include "game/stage/Hud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/draw/DrawCommandList.h"
#include "game/render/ScreenDrawers.h"
#include "game/stage/FallingSprite.h"
#include "game/stage/GameWorldScreen.h"
#include "game/system/GameSystem.h"
#include "tests/game/render/ScreenDrawLog.h"
#include "tests/game/stage/WorldScreenFixture.h"
#include "tools/archive/PlaceholderSheets.h"

namespace mareldon {
namespace {

// A sprite as drawn: its name, found from the texels it shows, and its top-left corner.
struct Drawn {
    std::string name;
    float x, y;
    // Exact float equality is enough here because Sprites() rounds every corner to whole pixels.
    bool operator==(const Drawn& o) const { return name == o.name && x == o.x && y == o.y; }
};
// Lets gtest print a mismatched Drawn as name@(x,y).
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << d.name << "@(" << d.x << "," << d.y << ")";
}

class HudTest : public testing::Test, public WorldScreenFixture {
  protected:
    // The Hud is built only once the ship exists, and the flush drops whatever the start queued.
    void Start() {
        AddScreen();
        Enter(1);
        ASSERT_TRUE(StartWorld());
        // Gives player 1's ship up to 10 steps to appear.
        ASSERT_GE(StepUntil([&] { return screen->GetShips()[0] != nullptr; }, 10), 0);
        hud = std::make_unique<Hud>(*screen);
        Flush();
    }
    PlayerRecord& Player(int player) { return system->GetPlayer(player); }
    // Submits and so empties the 2D lists.
    void Flush() { screen->DrawHudMinimal(); }

    // Every textured sprite queued since the last flush, in order; every sprite of
    // the placeholder sheets has its own rectangle, so its texels name it.
    std::vector<Drawn> Sprites() {
        std::vector<Drawn> out;
        const RefPtr<DrawCommandList>& list = screen->GetGameDrawer()->Commands();
        // Each sprite is two triangle commands, so the read steps by two and an unpaired last
        // command is skipped.
        for (int32_t i = 0; i + 1 < list->CommandCount(); i += 2) {
            // The first triangle's command decides the vertex layout and the sheet used for the
            // pair.
            const DrawCommandList::Command& command = list->CommandAt(i);
            float x[6], y[6], u[6], v[6];
            SpriteSheet* sheet = nullptr;
            for (int32_t t = 0; t < 2; ++t) {
                const uint8_t* bytes = list->CommandVertices(i + t);
                for (int k = 0; k < 3; ++k) {
                    // The game sprite drawer stores SpriteVertex, and every other drawer stores
                    // TexturedVertex; only x, y, u and v are taken.
                    if (command.descriptor == screen->GetGameSpriteDrawer()) {
                        const auto* vx = reinterpret_cast<const SpriteVertex*>(bytes) + k;
                        x[t * 3 + k] = vx->x, y[t * 3 + k] = vx->y, u[t * 3 + k] = vx->u,
                                  v[t * 3 + k] = vx->v;
                    } else {
                        const auto* vx = reinterpret_cast<const TexturedVertex*>(bytes) + k;
                        x[t * 3 + k] = vx->x, y[t * 3 + k] = vx->y, u[t * 3 + k] = vx->u,
                                  v[t * 3 + k] = vx->v;
                    }
                }
            }
            // Only these drawers map to a sheet, so commands of any other drawer are left out.
            if (command.descriptor == screen->GetGameDrawer() ||
                command.descriptor == screen->GetGameSpriteDrawer())
                sheet = screen->GetGameDrawer()->Sheet().Get();
            else if (command.descriptor == screen->GetSystemDrawer())
                sheet = screen->GetSystemDrawer()->Sheet().Get();
            else
                continue;
            // The texel centre is the mean of the smallest and largest u, scaled by the sheet
            // width; for example, u from 0.25 to 0.5 on a 256-wide sheet gives 96.
            const float cu =
                (*std::min_element(u, u + 6) + *std::max_element(u, u + 6)) * 0.5f * sheet->Width();
            const float cv =
                (*std::min_element(v, v + 6) + *std::max_element(v, v + 6)) * 0.5f * sheet->Height();
            std::string name = "?";
            for (const std::string& candidate : Names()) {
                const SpriteRect* r = sheet->FindOrNull(candidate.c_str());
                // The test is strictly inside the rectangle. A later matching candidate overrides
                // an earlier one, and no match leaves "?".
                if (r != nullptr && cu > r->x && cu < r->x + r->w && cv > r->y && cv < r->y + r->h)
                    name = candidate;
            }
            // The corner is the smallest x and y of the six vertices, rounded.
            out.push_back(
                {name, std::round(*std::min_element(x, x + 6)), std::round(*std::min_element(y, y + 6))});
        }
        return out;
    }
    // The colour of each sprite the game sprite drawer queued, in order.
    std::vector<ScreenColor> SpriteColours() {
        std::vector<ScreenColor> out;
        const RefPtr<DrawCommandList>& list = screen->GetGameDrawer()->Commands();
        for (int32_t i = 0; i + 1 < list->CommandCount(); i += 2) {
            // Colour is read only from the game sprite drawer's commands; the first vertex stands
            // for the whole sprite.
            if (list->CommandAt(i).descriptor != screen->GetGameSpriteDrawer())
                continue;
            const auto* vx = reinterpret_cast<const SpriteVertex*>(list->CommandVertices(i));
            out.push_back({vx->r, vx->g, vx->b, vx->a});
        }
        return out;
    }
    static const std::vector<std::string>& Names() {
        // The candidates are built once: the HUD placeholder sprites, the system sheet's prompt
        // words, and the coin digits 0 to 9.
        static const std::vector<std::string> names = [] {
            std::vector<std::string> all;
            for (const PlaceholderSprite& s : PlaceholderHudSprites())
                all.push_back(s.name);
            for (const char* n : {"1P", "2P", "Insert", "Add", "COINS", "ToStart", "ToContinue", "PleaseWait",
                                  "PressStartButton"})
                all.push_back(n);
            for (int d = 0; d < 10; ++d)
                all.push_back("1016_kazu_" + std::to_string(d));
            return all;
        }();
        return names;
    }

    std::unique_ptr<Hud> hud;
};

// Scores: ten times the stored value, coloured by digit index, player 1 from its
// anchor and player 2 right-aligned; in pair mode the sum once.
TEST_F(HudTest, ScoresAreLaidOutByDigitIndex) {
    Start();
    struct Case {
        uint64_t first, second;
        bool pair;
        std::vector<Drawn> expected;
    } const cases[] = {
        {1234,
         0,
         false,
         {{"1616_su_siro_1", 21, 20},
          {"1616_su_siro_2", 31, 20},
          {"1616_su_siro_3", 41, 20},
          {"1616_su_siro_4", 51, 20},
          {"1616_su_siro_0", 61, 20},
          {"1616_su_siro_0", 451, 20}}},
        {0, 5, false, {{"1616_su_siro_0", 21, 20}, {"1616_su_siro_5", 441, 20}, {"1616_su_siro_0", 451, 20}}},
        {12'000'000,
         0,
         false,
         {{"1616_su_midori_1", 21, 20},
          {"1616_su_siro_2", 31, 20},
          {"1616_su_siro_0", 41, 20},
          {"1616_su_siro_0", 51, 20},
          {"1616_su_siro_0", 61, 20},
          {"1616_su_siro_0", 71, 20},
          {"1616_su_siro_0", 81, 20},
          {"1616_su_siro_0", 91, 20},
          {"1616_su_siro_0", 101, 20},
          {"1616_su_siro_0", 451, 20}}},
        {3, 4, true, {{"1616_su_siro_7", 21, 20}, {"1616_su_siro_0", 31, 20}}},
        {10'000'000'000'000'000'000ull, 0, false, {}},
    };
    // Pair mode is set for each case, so a case never inherits the previous one's mode.
    for (const Case& c : cases) {
        system->SetPairMode(c.pair);
        Player(1).score = c.first;
        Player(2).score = c.second;
        hud->DrawScores();
        const std::vector<Drawn> drawn = Sprites();
        // An empty expectation marks the oversized score, where only the leftmost sprite is
        // checked.
        if (c.expected.empty()) {
            // The twentieth digit is red.
            ASSERT_FALSE(drawn.empty());
            EXPECT_EQ(drawn.front(), (Drawn{"1616_su_aka_1", 21, 20}));
        } else {
            // For example, 1234 is shown as 12340, from x 21 in steps of 10; 12,000,000 has nine
            // shown digits, and its leading one is green. In pair mode 3 and 4 show once, as 70.
            EXPECT_EQ(drawn, c.expected) << c.first << " " << c.second;
        }
        Flush();
    }
    system->SetPairMode(false);
}

// Multipliers: label, mark and up to nine digits, player 2 right-aligned; the
// digits follow a changed value, and a pair's sum stops at nine nines.
TEST_F(HudTest, MultipliersFollowTheirValuesAndStopAtNineDigits) {
    Start();
    struct Case {
        int32_t first, second;
        bool pair;
        std::vector<std::string> firstDigits;  // with their x
        std::vector<float> firstX;
        std::vector<std::string> secondDigits;
        std::vector<float> secondX;
    } const cases[] = {
        {0, 0, false, {"bairitu_0"}, {52}, {"bairitu_0"}, {412}},
        {123,
         45,
         false,
         {"bairitu_1", "bairitu_2", "bairitu_3"},
         {52, 68, 84},
         {"bairitu_4", "bairitu_5"},
         {380, 396}},
        {7, 0, false, {"bairitu_7"}, {52}, {"bairitu_0"}, {412}},
        {999'999'999,
         999'999'999,
         true,
         std::vector<std::string>(9, "bairitu_9"),
         {52, 68, 84, 100, 116, 132, 148, 164, 180},
         std::vector<std::string>(9, "bairitu_9"),
         {268, 284, 300, 316, 332, 348, 364, 380, 396}},
    };
    for (const Case& c : cases) {
        system->SetPairMode(c.pair);
        Player(1).multiplier = c.first;
        Player(2).multiplier = c.second;
        hud->DrawMultipliers();
        // Player 1's label and mark sit at fixed places ahead of its digits.
        std::vector<Drawn> expected = {{"sonota_bairitu", 16, 36}, {"sonota_X", 40, 48}};
        for (size_t i = 0; i < c.firstDigits.size(); ++i)
            expected.push_back({c.firstDigits[i], c.firstX[i], 44});
        // Player 2's mark lies left of its label, and its digits end at x 428: one digit sits at
        // 412, and two sit at 380 and 396.
        expected.push_back({"sonota_bairitu", 444, 36});
        expected.push_back({"sonota_X", 432, 48});
        for (size_t i = 0; i < c.secondDigits.size(); ++i)
            expected.push_back({c.secondDigits[i], c.secondX[i], 44});
        // Digits step 16 from x 52. The pair of nine nines stays at nine digits on each side.
        EXPECT_EQ(Sprites(), expected) << c.first << " " << c.second;
        Flush();
    }
    system->SetPairMode(false);
}

// Ship icons and stocks only for a player in the game; stock 10 is unlimited.
TEST_F(HudTest, ShipAndBombStocks) {
    Start();
    // Ship type 2 shows icon 003, since icons count from 001.
    Player(1).shipType = 2;
    Player(1).shipStock = 3;
    Player(1).bombStock = 10;
    // Three ships show as reserve 2, and 10 bombs show as the unlimited bomb sprite.
    hud->DrawShipsAndBombs();
    const std::vector<Drawn> expected = {{"sonota_1P", 16, 4},
                                         {"zikiaikon_003", 16, 60},
                                         {"sonota_X", 40, 72},
                                         {"bomb_ziki_2", 52, 68},
                                         {"sonota_bomb", 76, 60},
                                         {"sonota_X", 100, 72},
                                         {"bomb_ziki_ki_mugen", 112, 68},
                                         {"sonota_2P", 432, 4}};
    // Player 2 has not entered, so only its label is drawn.
    EXPECT_EQ(Sprites(), expected);
    Flush();
    // A ship stock of 10 shows the unlimited reserve sprite instead of a count.
    Player(1).shipStock = 10;
    Player(1).bombStock = 4;
    hud->DrawShipsAndBombs();
    const std::vector<Drawn> drawn = Sprites();
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_EQ(drawn[3].name, "bomb_ziki_mugen");
    EXPECT_EQ(drawn[6].name, "bomb_ziki_ki_4");
    Flush();
}

// Both players' stock blocks read from the game system, corner to corner: player 2's
// mirrors player 1's on the right, and each shows only while its player is in the game.
TEST_F(HudTest, StockBlocksOfBothPlayersCornerToCorner) {
    AddScreen();
    Enter(1);
    Enter(2);
    ASSERT_TRUE(StartWorld());
    hud = std::make_unique<Hud>(*screen);
    Flush();
    std::vector<std::string> names = {"sonota_1P",   "sonota_2P",       "sonota_X",
                                      "sonota_bomb", "bomb_ziki_mugen", "bomb_ziki_ki_mugen"};
    for (int i = 0; i < 10; ++i) {
        names.push_back("bomb_ziki_" + std::to_string(i));
        names.push_back("bomb_ziki_ki_" + std::to_string(i));
    }
    for (int i = 1; i <= 4; ++i)
        names.push_back("zikiaikon_00" + std::to_string(i));
    const ScreenDrawLog log(names);
    // Builds an expected quad at depth 0.5 from its top-left corner and size.
    auto rect = [](const std::string& name, float x, float y, float w, float h) {
        return ExpectedQuads::Over(name.c_str(), x, y, x + w, y + h, 0.5f);
    };
    // A player's block: label, ship icon, reserve ships, bomb mark and bombs.
    auto block = [&](int p, int shipType, const std::string& reserve, const std::string& bombs) {
        // Player 1's column starts at x 16 and player 2's at 356; the offsets inside a block are
        // the same on both sides.
        const bool left = p == 0;
        return std::vector<DrawnQuad>{
            rect("zikiaikon_00" + std::to_string(shipType + 1), left ? 16 : 356, 60, 24, 24),
            rect("sonota_X", left ? 40 : 376, 72, 12, 12),
            rect(reserve, left ? 52 : 388, 68, 20, 16),
            rect("sonota_bomb", left ? 76 : 414, 60, 24, 24),
            rect("sonota_X", left ? 100 : 436, 72, 12, 12),
            rect(bombs, left ? 112 : 448, 68, 20, 16),
        };
    };
    auto label = [&](int p) {
        return p == 0 ? rect("sonota_1P", 16, 4, 32, 16) : rect("sonota_2P", 432, 4, 32, 16);
    };
    // Reads then flushes, so each call compares only its own quads.
    auto drawn = [&] {
        hud->DrawShipsAndBombs();
        std::vector<DrawnQuad> out = log.Read(*screen->GetGameDrawer()->Commands());
        Flush();
        return out;
    };

    Player(1).shipType = 1;
    Player(1).shipStock = 4;
    Player(1).bombStock = 3;
    Player(2).shipType = 3;
    Player(2).shipStock = 1;
    Player(2).bombStock = 0;
    ASSERT_TRUE(system->IsPlayerInGame(1));
    ASSERT_TRUE(system->IsPlayerInGame(2));
    std::vector<DrawnQuad> expected = {label(0)};
    // A stock of 4 shows reserve 3, and 3 bombs show as 3.
    for (const DrawnQuad& q : block(0, 1, "bomb_ziki_3", "bomb_ziki_ki_3"))
        expected.push_back(q);
    expected.push_back(label(1));
    // A single ship shows reserve 0.
    for (const DrawnQuad& q : block(1, 3, "bomb_ziki_0", "bomb_ziki_ki_0"))
        expected.push_back(q);
    EXPECT_EQ(drawn(), expected);

    // Player 2 alone, with the unlimited stocks.
    Player(1).shipStock = 0;
    Player(2).shipType = 0;
    Player(2).shipStock = 10;
    Player(2).bombStock = 10;
    // With no ships left, player 1 drops out of the game: both labels still draw, but only player
    // 2's block follows.
    ASSERT_FALSE(system->IsPlayerInGame(1));
    expected = {label(0), label(1)};
    for (const DrawnQuad& q : block(1, 0, "bomb_ziki_mugen", "bomb_ziki_ki_mugen"))
        expected.push_back(q);
    EXPECT_EQ(drawn(), expected);
}

// The timer: the whole seconds left centred on x 240, the label above.
TEST_F(HudTest, TimerShowsTheWholeSecondsLeft) {
    Start();
    // Waits up to 600 steps for the time limit to start.
    ASSERT_GE(StepUntil([&] { return screen->IsTimeLimitRunning(); }, 600), 0);
    hud->DrawTimer();
    // The cast truncates toward zero, and negative time is shown as 0.
    const int32_t left = int32_t(screen->GetRawTimeLeft());
    std::string text = std::to_string(std::max(left, 0));
    std::vector<Drawn> drawn = Sprites();
    ASSERT_EQ(drawn.size(), text.size() + 1);
    // The label lies deeper, so it is queued first.
    EXPECT_EQ(drawn[0], (Drawn{"time_TIME", 208, 40}));
    // For example, with "90" the anchor is 248: the units digit is centred at 248 and the tens
    // digit at 232, so the pair is centred on 240.
    const float anchor = 240.0f + 8.0f * float(text.size() - 1);
    for (size_t k = 0; k < text.size(); ++k) {
        // The digits are checked from the units digit leftwards.
        EXPECT_EQ(drawn[k + 1].name, std::string(1, text[text.size() - 1 - k]) + "_00_00");
        EXPECT_EQ(drawn[k + 1].x + 8.0f, anchor - 16.0f * float(k))
            << "16-wide digits centred on their place";
        EXPECT_EQ(drawn[k + 1].y, 68.0f);
    }
    Flush();
}

// The credit prompts: label, text, coin digit and "COINS" 4 pixels apart, the second
// line below; nothing while bit 5 of the step count is set.
TEST_F(HudTest, CreditPromptsAndTheirBlink) {
    Start();
    // With no ships left, player 1 leaves the game and its credit prompt appears.
    Player(1).shipStock = 0;
    // The prompt shows only while bit 5 of the step count is clear.
    ASSERT_GE(StepUntil([&] { return (screen->GetStepCount() & 32) == 0; }, 64), 0);
    const int status = system->GetPlayerStatus(1);
    ASSERT_TRUE(status == 3 || status == 5) << status;
    // The coin count is held to a single digit.
    const std::string coin = "1016_kazu_" + std::to_string(std::min(system->CoinsForPlayer(1), 9));
    hud->DrawCredits(8, 60);
    std::vector<Drawn> drawn = Sprites();
    ASSERT_GE(drawn.size(), 5u);
    drawn.resize(5);  // player 2's prompt follows
    const SpriteSheet& sheet = *screen->GetSystemDrawer()->Sheet();
    const float label = sheet.Find("1P").w;
    const char* text = status == 3 ? "Insert" : "Add";
    const float textW = sheet.Find(text).w;
    // Each piece starts 4 pixels after the previous one's width; the coin digit advances 14. The
    // "ToStart" line sits 16 lower, and its x depends on which text came first.
    const std::vector<Drawn> expected = {{"1P", 16, 60},
                                         {text, 16 + label + 4, 60},
                                         {coin, 16 + label + 4 + textW + 4, 60},
                                         {"COINS", 16 + label + 4 + textW + 4 + 14, 60},
                                         {"ToStart", status == 3 ? 56.0f : 40.0f, 76}};
    EXPECT_EQ(drawn, expected);
    Flush();
    ASSERT_GE(StepUntil([&] { return (screen->GetStepCount() & 32) != 0; }, 64), 0);
    hud->DrawCredits(8, 60);
    // With bit 5 set, nothing is queued.
    EXPECT_TRUE(Sprites().empty());
    Flush();
}

// A gauge's label, and beside it the charging animation or the discharge blink.
TEST_F(HudTest, ReflectGaugeMarksFollowTheStepCount) {
    Start();
    ReflectGauge gauge{1, 0.5f};
    // Gauge slot 2 is the one DrawReflectGauge(1) reads, drawn at x 336.
    screen->SetReflectGauge(2, &gauge);
    hud->DrawReflectGauge(1);
    // Bits 2 and 3 of the step count pick the charging frame. For example, step 13 gives 3, which
    // is "_03"; frames 0 and 1 share a sprite.
    const int32_t frame = (screen->GetStepCount() >> 2) & 3;
    const char* charging[] = {"rihurekutogeizi_003", "rihurekutogeizi_003", "rihurekutogeizi_003_02",
                              "rihurekutogeizi_003_03"};
    const std::vector<Drawn> expected = {{"rihurekutogeizi_001", 336, 600}, {charging[frame], 380, 600}};
    EXPECT_EQ(Sprites(), expected);
    Flush();
    gauge = {3, 0.25f};
    screen->SetReflectGauge(2, &gauge);
    hud->DrawReflectGauge(1);
    // A discharging gauge shows its mark only while bit 1 of the step count is set.
    EXPECT_EQ(Sprites().size(), (screen->GetStepCount() & 2) ? 2u : 1u);
    Flush();
    gauge = {0, 0.0f};
    screen->SetReflectGauge(2, &gauge);
    hud->DrawReflectGauge(1);
    // An idle gauge draws only its label.
    EXPECT_EQ(Sprites(), (std::vector<Drawn>{{"rihurekutogeizi_001", 336, 600}}));
    Flush();
}

// The newest falling pop-up of a player in its colour, older ones red; digits end at
// the pop-up's x, which is moved inside the screen near the left edge. Gravity
// pop-ups are white with their mark after the units; a 0 draws nothing.
TEST_F(HudTest, PopupsByAgeAndPlayer) {
    Start();
    auto* older = static_cast<FallingSprite*>(screen->CreateFallingSprite({}, {200, 300, 0.5f}, 5, 1));
    auto* newest = static_cast<FallingSprite*>(screen->CreateFallingSprite({}, {20, 300, 0.5f}, 12, 1));
    auto* blue = static_cast<FallingSprite*>(screen->CreateFallingSprite({}, {300, 200, 0.5f}, 0, 2));
    ASSERT_TRUE(older && newest && blue);
    // The newest flags and ages are set by hand, so no step is needed before drawing.
    older->newest = 0;
    older->age = 20;
    newest->newest = 1;
    blue->newest = 1;
    hud->DrawFallingPopups();
    const std::vector<Drawn> falling = {{"su_02_aka_5", 188, 292},    {"su_02_aka_purasu", 180, 292},
                                        {"su_02_ki_1", 40, 292},      {"su_02_ki_2", 48, 292},
                                        {"su_02_ki_purasu", 32, 292}, {"su_02_ao_0", 288, 192},
                                        {"su_02_ao_purasu", 280, 192}};
    // The plus sign comes before the digits, and y is the pop-up's y minus 8. Player 1's newest
    // near the left edge is pushed right to x 32, and a falling 0 still draws.
    EXPECT_EQ(Sprites(), falling);
    Flush();
    // Gravity digits are 16 wide and their mark follows at 316. The second pop-up, a 0, adds
    // nothing.
    ASSERT_TRUE(screen->CreateGravitySprite({}, {300, 100, 0.5f}, 34, 1));
    ASSERT_TRUE(screen->CreateGravitySprite({}, {300, 100, 0.5f}, 0, 2));
    hud->DrawGravityPopups();
    const std::vector<Drawn> gravity = {
        {"aggresive_white_3", 284, 120}, {"aggresive_white_4", 300, 120}, {"aggresive_white_ap", 316, 120}};
    EXPECT_EQ(Sprites(), gravity);
    Flush();
}

// Older falling pop-ups fade from alpha 0.8 by 0.015 a step, down to nothing; gravity
// pop-ups are yellowish-white for player 1 and pale blue for player 2, bluer with age.
TEST_F(HudTest, PopupColoursByPlayerAndAge) {
    Start();
    struct Case {
        int32_t age;
        float alpha;
    } const fading[] = {{0, 0.8f}, {20, 0.5f}, {50, 0.05f}, {60, 0.0f}};
    for (const Case& c : fading) {
        auto* older = static_cast<FallingSprite*>(screen->CreateFallingSprite({}, {200, 300, 0.5f}, 7, 1));
        ASSERT_NE(older, nullptr);
        older->newest = 0;
        older->age = c.age;
        hud->DrawFallingPopups();
        const std::vector<ScreenColor> colours = SpriteColours();
        ASSERT_EQ(colours.size(), 2u) << "the digit and the plus sign";
        for (const ScreenColor& colour : colours) {
            EXPECT_EQ(colour.r, 1.0f);
            EXPECT_NEAR(colour.a, c.alpha, 1e-6f) << "age " << c.age;
        }
        Flush();
        // Deleting the pop-up keeps one pop-up on screen for the next case.
        delete older;
    }
    // The newest is drawn opaque by the plain drawer: no coloured sprite at all.
    auto* newest = static_cast<FallingSprite*>(screen->CreateFallingSprite({}, {200, 300, 0.5f}, 7, 2));
    newest->newest = 1;
    newest->age = 40;
    hud->DrawFallingPopups();
    EXPECT_TRUE(SpriteColours().empty());
    EXPECT_EQ(Sprites().front().name, "su_02_ao_7");
    Flush();
    delete newest;

    struct Gravity {
        int32_t player, age;
        ScreenColor colour;
    } const gravity[] = {{1, 0, {0.9f, 0.9f, 1.0f, 1.0f}},
                         {1, 10, {0.9f, 0.9f, 0.8f, 1.0f}},
                         {2, 10, {0.8f, 0.8f, 1.0f, 1.0f}},
                         {2, 40, {0.4f, 0.5f, 1.0f, 1.0f}}};
    for (const Gravity& c : gravity) {
        auto* popup =
            static_cast<GravitySprite*>(screen->CreateGravitySprite({}, {300, 100, 0.5f}, 5, c.player));
        ASSERT_NE(popup, nullptr);
        popup->age = c.age;
        hud->DrawGravityPopups();
        const std::vector<ScreenColor> colours = SpriteColours();
        ASSERT_EQ(colours.size(), 2u) << "the digit and the mark";
        // Only the first sprite's colour is checked, against values for each player and age.
        EXPECT_NEAR(colours[0].r, c.colour.r, 1e-6f) << c.player << " " << c.age;
        EXPECT_NEAR(colours[0].g, c.colour.g, 1e-6f) << c.player << " " << c.age;
        EXPECT_NEAR(colours[0].b, c.colour.b, 1e-6f) << c.player << " " << c.age;
        EXPECT_EQ(colours[0].a, 1.0f);
        Flush();
        // Deleting the pop-up leaves the next case with a single pop-up.
        delete popup;
    }
}

// The block a sprite belongs to, by its family; the times mark, which the stocks and
// the multipliers share, counts with the block before it.
std::string BlockOf(const std::string& name) {
    auto starts = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("su_02_"))
        return "falling";
    if (starts("aggresive_white_"))
        return "gravity";
    for (const char* prompt :
         {"1P", "2P", "Insert", "Add", "COINS", "ToStart", "ToContinue", "PleaseWait", "PressStartButton"}) {
        if (name == prompt)
            return "credits";
    }
    if (starts("1016_kazu_"))
        return "credits";
    // Timer digits are seven-character names ending in "_00_00".
    if (name == "time_TIME" || (name.size() == 7 && name.compare(1, 6, "_00_00") == 0))
        return "timer";
    if (starts("rihurekutogeizi_"))
        return "gauges";
    if (name == "sonota_single" || name == "sonota_double")
        return "top";
    if (starts("1616_su_"))
        return "digits";
    if (name == "sonota_1P" || name == "sonota_2P" || name == "sonota_bomb" || starts("zikiaikon_") ||
        starts("bomb_ziki_"))
        return "stocks";
    if (name == "sonota_bairitu" || starts("bairitu_"))
        return "multipliers";
    // An empty block is skipped by the caller, so the shared mark never adds a block on its own.
    if (name == "sonota_X")
        return "";
    // An unknown name gets a block of its own, so it shows up as a set mismatch.
    return "? " + name;
}

// Each set of the world screens draws its own blocks (the list orders them by depth,
// so the blocks are compared as sets), the credits from their set's anchor; during
// the clear the play screen's set leaves out the timer and the gauges.
TEST_F(HudTest, EachSequenceDrawsItsBlocks) {
    Start();
    // Waits until the timer runs and the credit prompt is in its visible phase, so both blocks can
    // appear.
    ASSERT_GE(
        StepUntil([&] { return screen->IsTimeLimitRunning() && (screen->GetStepCount() & 32) == 0; }, 600),
        0);
    ASSERT_FALSE(system->IsPlayerInGame(2)) << "player 2's credit prompt shows";
    auto* falling = static_cast<FallingSprite*>(screen->CreateFallingSprite({}, {200, 300, 0.5f}, 5, 1));
    ASSERT_NE(falling, nullptr);
    falling->newest = 1;
    ASSERT_NE(screen->CreateGravitySprite({}, {300, 100, 0.5f}, 34, 1), nullptr);
    ReflectGauge gauge{1, 0.5f};
    screen->SetReflectGauge(1, &gauge);
    float promptY = -1.0f;
    auto blocks = [&](Hud::Sequence sequence) {
        hud->DrawSequence(sequence);
        std::set<std::string> out;
        promptY = -1.0f;
        for (const Drawn& d : Sprites()) {
            const std::string block = BlockOf(d.name);
            if (!block.empty())
                out.insert(block);
            // Player 2's prompt records where each sequence anchors the credits: y 60 in the full
            // set and 44 in the set without scores.
            if (d.name == "2P")
                promptY = d.y;
        }
        Flush();
        return out;
    };
    using S = std::set<std::string>;
    EXPECT_EQ(blocks(Hud::Sequence::kFull), (S{"falling", "gravity", "credits", "timer", "gauges", "top",
                                               "digits", "stocks", "multipliers"}));
    EXPECT_EQ(promptY, 60.0f);
    EXPECT_EQ(blocks(Hud::Sequence::kNoScore), (S{"falling", "gravity", "credits", "gauges"}));
    EXPECT_EQ(promptY, 44.0f);
    EXPECT_EQ(blocks(Hud::Sequence::kGauges), (S{"falling", "gravity", "gauges"}));
    EXPECT_EQ(blocks(Hud::Sequence::kMinimal), (S{"falling", "gravity"}));
    // After the clear, the full set drops the timer and the gauges.
    screen->BeginStageClear();
    ASSERT_FALSE(screen->IsNotCleared());
    EXPECT_EQ(blocks(Hud::Sequence::kFull),
              (S{"falling", "gravity", "credits", "top", "digits", "stocks", "multipliers"}));
    // The gauges still show in the sets that always draw them.
    EXPECT_EQ(blocks(Hud::Sequence::kGauges), (S{"falling", "gravity", "gauges"}));
}

TEST(HudRulesTest, PairMultiplierSumIsHeldToTheCap) {
    // The pair sum is held to the cap.
    EXPECT_EQ(Hud::ShownMultiplier(999'999'999, 999'999'999, true), Hud::kMultiplierCap);
    // Without pair mode only the first value is shown.
    EXPECT_EQ(Hud::ShownMultiplier(600'000'000, 500'000'000, false), 600'000'000u);
    EXPECT_EQ(Hud::ShownMultiplier(6, 5, true), 11u);
    // A negative value shows as 0.
    EXPECT_EQ(Hud::ShownMultiplier(-3, 0, false), 0u);
}

}  // namespace
}  // namespace mareldon
