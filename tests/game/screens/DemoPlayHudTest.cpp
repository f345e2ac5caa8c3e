#include "game/screens/DemoPlayHud.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/render/ScreenDrawers.h"

namespace mareldon {
namespace {

struct Drawn {
    std::string name;
    float x, y;
    bool operator==(const Drawn& o) const { return name == o.name && x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << d.name << "@(" << d.x << "," << d.y << ")";
}

// What the layout put on its canvas: a sprite between two corners, a sprite centred on
// (x0, y0) at its own size, or a bar of one colour at the bar depth.
struct Item {
    enum Kind : uint8_t { kRect, kCentred, kBar };
    Kind kind;
    int sprite;
    float x0, y0, x1, y1, z;
    ScreenColor colour;
};

class ItemCanvas final : public HudCanvas {
  public:
    void Rect(int sprite, float x, float y, float w, float h) override {
        items.push_back({Item::kRect, sprite, x, y, x + w, y + h, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f}});
    }
    void Centred(int sprite, float x, float y) override {
        items.push_back({Item::kCentred, sprite, x, y, x, y, 0.0f, {1.0f, 1.0f, 1.0f, 1.0f}});
    }
    void Bar(float x0, float y0, float x1, float y1, const ScreenColor& colour) override {
        items.push_back({Item::kBar, -1, x0, y0, x1, y1, HudLayout::kBarDepth, colour});
    }

    std::vector<Item> items;
};

std::vector<Item> Layout(const DemoPlayHud::State& state) {
    ItemCanvas canvas;
    DemoPlayHud::Layout(state, canvas);
    return canvas.items;
}

// The sprites laid out at y (all of them for y < 0), in order, by top-left corner or centre.
std::vector<Drawn> At(const DemoPlayHud::State& state, float y = -1.0f) {
    std::vector<Drawn> drawn;
    for (const Item& item : Layout(state)) {
        if (item.kind != Item::kBar && (y < 0.0f || item.y0 == y)) {
            drawn.push_back({DemoPlayHud::SpriteName(item.sprite), item.x0, item.y0});
        }
    }
    return drawn;
}

DemoPlayHud::State InGame() {
    DemoPlayHud::State state;
    for (DemoPlayHud::Player& p : state.players) {
        p.panel = true;
        p.shipStock = 3;
        p.bombStock = 2;
    }
    return state;
}

// Player 1's numbers run from the left, player 2's are right-aligned with the
// units at 412 and 441 and the continue digit at 451.
TEST(DemoPlayHudTest, NumbersOfPlayerOneStartLeftAndPlayerTwoEndRight) {
    DemoPlayHud::State state = InGame();
    state.players[0].multiplier = 123;
    state.players[0].score = 0;
    state.players[0].continues = 12;
    state.players[1].multiplier = 3;
    state.players[1].score = 5;
    EXPECT_EQ(
        At(state, 44.0f),
        (std::vector<Drawn>{
            {"bairitu_1", 52, 44}, {"bairitu_2", 68, 44}, {"bairitu_3", 84, 44}, {"bairitu_3", 412, 44}}));
    EXPECT_EQ(At(state, 20.0f),
              (std::vector<Drawn>{
                  {"1616_su_siro_9", 21, 20}, {"1616_su_siro_5", 441, 20}, {"1616_su_siro_0", 451, 20}}));
    state.players[0].multiplier = 0;
    state.players[1].multiplier = 0;
    state.players[0].score = 12'000'000;
    state.players[0].continues = 0;
    const std::vector<Drawn> multipliers = At(state, 44.0f);
    EXPECT_EQ(multipliers, (std::vector<Drawn>{{"bairitu_0", 52, 44}, {"bairitu_0", 412, 44}}));
    const std::vector<Drawn> scores = At(state, 20.0f);
    ASSERT_EQ(scores.size(), 11u);
    EXPECT_EQ(scores[0], (Drawn{"1616_su_midori_1", 21, 20})) << "the eighth digit is green";
    EXPECT_EQ(scores[7], (Drawn{"1616_su_siro_0", 91, 20}));
    EXPECT_EQ(scores[8], (Drawn{"1616_su_siro_0", 101, 20})) << "the continue digit";
}

// Ship and bomb stocks only for a player in the game; ten bombs and nine ships
// in reserve are shown as unlimited; a ship type from nowhere has no icon.
TEST(DemoPlayHudTest, StocksOfPlayersInTheGame) {
    DemoPlayHud::State state = InGame();
    state.players[0].shipType = 2;
    state.players[0].bombStock = 10;
    state.players[1].shipType = 7;
    state.players[1].shipStock = 10;
    state.players[1].bombStock = 9;
    EXPECT_EQ(At(state, 68.0f), (std::vector<Drawn>{{"bomb_ziki_2", 52, 68},
                                                    {"bomb_ziki_ki_mugen", 112, 68},
                                                    {"bomb_ziki_mugen", 388, 68},
                                                    {"bomb_ziki_ki_9", 448, 68}}));
    EXPECT_EQ(
        At(state, 60.0f),
        (std::vector<Drawn>{{"zikiaikon_003", 16, 60}, {"sonota_bomb", 76, 60}, {"sonota_bomb", 414, 60}}));
    state.players[1].panel = false;
    state.players[0].panel = false;
    EXPECT_TRUE(At(state, 68.0f).empty());
    EXPECT_EQ(At(state, 4.0f).front(), (Drawn{"1616_su_siro_0", 154, 4})) << "a top score of 0";
    // The labels stay.
    const std::vector<Drawn> top = At(state, 4.0f);
    EXPECT_EQ(top,
              (std::vector<Drawn>{{"1616_su_siro_0", 154, 4}, {"sonota_1P", 16, 4}, {"sonota_2P", 432, 4}}));
}

// Both players' stock blocks corner to corner: player 2's mirrors player 1's on the
// right, and each shows only while its player's panel does.
TEST(DemoPlayHudTest, StockBlocksOfBothPlayersCornerToCorner) {
    struct Rect {
        std::string name;
        float x0, y0, x1, y1;
        bool operator==(const Rect& o) const {
            return name == o.name && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
        }
    };
    auto rect = [](const std::string& name, float x, float y, float w, float h) {
        return Rect{name, x, y, x + w, y + h};
    };
    // The stock block's sprites, without the multiplier's "sonota_X" above it.
    auto stocks = [](const DemoPlayHud::State& state) {
        std::vector<Rect> out;
        for (const Item& item : Layout(state)) {
            const std::string name = DemoPlayHud::SpriteName(item.sprite);
            const bool stock = name == "sonota_1P" || name == "sonota_2P" || name == "sonota_bomb" ||
                               name.rfind("zikiaikon_", 0) == 0 || name.rfind("bomb_ziki_", 0) == 0 ||
                               (name == "sonota_X" && item.y0 >= 60.0f);
            if (stock) {
                EXPECT_EQ(item.kind, Item::kRect) << name;
                out.push_back({name, item.x0, item.y0, item.x1, item.y1});
            }
        }
        return out;
    };
    auto block = [&](int p, int shipType, const std::string& reserve, const std::string& bombs) {
        const bool left = p == 0;
        return std::vector<Rect>{
            rect("zikiaikon_00" + std::to_string(shipType + 1), left ? 16 : 356, 60, 24, 24),
            rect("sonota_X", left ? 40 : 376, 72, 12, 12),
            rect(reserve, left ? 52 : 388, 68, 20, 16),
            rect("sonota_bomb", left ? 76 : 414, 60, 24, 24),
            rect("sonota_X", left ? 100 : 436, 72, 12, 12),
            rect(bombs, left ? 112 : 448, 68, 20, 16),
        };
    };
    const Rect label1 = rect("sonota_1P", 16, 4, 32, 16);
    const Rect label2 = rect("sonota_2P", 432, 4, 32, 16);

    DemoPlayHud::State state = InGame();
    state.players[0].shipType = 1;
    state.players[0].shipStock = 4;
    state.players[0].bombStock = 3;
    state.players[1].shipType = 3;
    state.players[1].shipStock = 1;
    state.players[1].bombStock = 0;
    std::vector<Rect> expected = {label1};
    for (const Rect& r : block(0, 1, "bomb_ziki_3", "bomb_ziki_ki_3"))
        expected.push_back(r);
    expected.push_back(label2);
    for (const Rect& r : block(1, 3, "bomb_ziki_0", "bomb_ziki_ki_0"))
        expected.push_back(r);
    const std::vector<Rect> both = stocks(state);
    ASSERT_EQ(both.size(), expected.size());
    for (size_t i = 0; i < both.size(); ++i) {
        EXPECT_TRUE(both[i] == expected[i]) << i << ": " << both[i].name << " (" << both[i].x0 << ","
                                            << both[i].y0 << ")-(" << both[i].x1 << "," << both[i].y1 << ")";
    }

    state.players[0].panel = false;
    state.players[1].shipType = 0;
    state.players[1].shipStock = 10;
    state.players[1].bombStock = 10;
    expected = {label1, label2};
    for (const Rect& r : block(1, 0, "bomb_ziki_mugen", "bomb_ziki_ki_mugen"))
        expected.push_back(r);
    EXPECT_TRUE(stocks(state) == expected) << "player 2 alone";
}

// In pair mode the top score has its label and only player 1's panel is drawn,
// with both players' sums; a player choosing a ship has no numbers.
TEST(DemoPlayHudTest, PairModeShowsTheSumsOnce) {
    DemoPlayHud::State state = InGame();
    state.pair = true;
    state.topScore = 25;
    state.players[0].multiplier = 4;
    state.players[1].multiplier = 5;
    state.players[0].score = 30;
    state.players[1].score = 12;
    state.players[0].continues = 6;
    state.players[1].continues = 6;
    EXPECT_EQ(At(state, 4.0f), (std::vector<Drawn>{{"sonota_double", 64, 4},
                                                   {"1616_su_siro_2", 154, 4},
                                                   {"1616_su_siro_5", 164, 4},
                                                   {"1616_su_siro_0", 174, 4},
                                                   {"sonota_1P", 16, 4},
                                                   {"sonota_2P", 432, 4}}));
    EXPECT_EQ(At(state, 44.0f), (std::vector<Drawn>{{"bairitu_9", 52, 44}}));
    EXPECT_EQ(At(state, 20.0f),
              (std::vector<Drawn>{
                  {"1616_su_siro_4", 21, 20}, {"1616_su_siro_2", 31, 20}, {"1616_su_siro_9", 41, 20}}));
    state.pair = false;
    state.players[1].selectingShip = true;
    EXPECT_EQ(At(state, 44.0f), (std::vector<Drawn>{{"bairitu_4", 52, 44}}));
}

// The reflect gauges: frame always, bars and marks by state, the charging mark
// cycling over 16 steps and the discharging one on steps with bit 1.
TEST(DemoPlayHudTest, ReflectGaugesByState) {
    struct Case {
        int state;
        float fill;
        int step;
        float barEnd;  // 0: no bar
        const char* mark;
    } const cases[] = {
        {0, 0.5f, 0, 0.0f, nullptr},
        {1, 0.5f, 4, 125.0f, "rihurekutogeizi_003"},
        {1, 1.0f, 8, 190.0f, "rihurekutogeizi_003_02"},
        {1, 0.0f, 12, 60.0f, "rihurekutogeizi_003_03"},
        {2, 0.2f, 0, 190.0f, nullptr},
        {3, 0.25f, 2, 157.5f, "rihurekutogeizi_004"},
        {3, 0.25f, 4, 157.5f, nullptr},
    };
    for (const Case& c : cases) {
        DemoPlayHud::State state;
        state.step = c.step;
        state.players[1].gaugeState = c.state;
        state.players[1].gaugeFill = c.fill;
        std::vector<Drawn> marks;
        float barEnd = 0.0f;
        ScreenColor colour{};
        for (const Item& item : Layout(state)) {
            if (item.y0 == 604.0f && item.kind == Item::kBar) {
                barEnd = item.x1 - 262.0f;
                colour = item.colour;
                EXPECT_FLOAT_EQ(item.x0, 322.0f);
                EXPECT_FLOAT_EQ(item.z, 0.01f);
            } else if (item.y0 == 608.0f && item.x0 > 262.0f) {
                marks.push_back({DemoPlayHud::SpriteName(item.sprite), item.x0, item.y0});
            }
        }
        std::vector<Drawn> expected = {{"rihurekutogeizi_001", 368, 608}};
        if (c.mark != nullptr) {
            expected.push_back({c.mark, 388, 608});
        }
        EXPECT_EQ(marks, expected) << c.state << " step " << c.step;
        EXPECT_NEAR(barEnd, c.barEnd, 1e-3f) << c.state;
        if (c.state == 3) {
            EXPECT_EQ(colour.g, 0.0f);
        }
    }
    EXPECT_EQ(DemoPlayHud::ChargingFrame(7), 0);
    EXPECT_EQ(DemoPlayHud::ChargingFrame(15), 2);
    EXPECT_EQ(DemoPlayHud::ChargingFrame(16), 0);
}

// The notice shows while bit 5 of the step is set and flips once in each dark
// half, so the texts alternate; on free play it stays "game over".
TEST(DemoPlayHudTest, NoticeAlternatesUnlessFreePlay) {
    for (bool freePlay : {false, true}) {
        BlinkingNotice notice;
        std::vector<int> shown;
        for (int step = 0; step < 256; ++step) {
            if (notice.Update(step, freePlay) && (step & 31) == 0) {
                shown.push_back(notice.index);
            }
            EXPECT_EQ(notice.Update(step, freePlay), (step & 32) != 0) << "updating twice changes nothing";
        }
        EXPECT_EQ(shown, freePlay ? std::vector<int>(4, 0) : (std::vector<int>{1, 0, 1, 0})) << freePlay;
    }
}

}  // namespace
}  // namespace mareldon
