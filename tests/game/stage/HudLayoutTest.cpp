/*
 * Draws HudLayout's gauge and top block into the world screen's drawers through a HudDrawCanvas
 * and reads the queued quads back with ScreenDrawLog. The same drawing is checked at two canvas
 * depths, and then with one sprite removed from the canvas's table.
 */
#include "game/stage/HudLayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/render/ScreenDrawers.h"
#include "game/render/SpriteSheet.h"
#include "game/stage/GameWorldScreen.h"
#include "tests/game/render/ScreenDrawLog.h"
#include "tests/game/stage/WorldScreenFixture.h"

namespace mareldon {
namespace {

class HudLayoutTest : public testing::Test, public WorldScreenFixture {};

// A layout drawn into the world's drawers: sprites at the canvas's depth (the play
// display's 0.5, the demonstration's 0), bars at their own depth; a sprite the table
// lacks is left out.
TEST_F(HudLayoutTest, DrawCanvasPutsSpritesAtItsDepthAndBarsAtTheirs) {
    AddScreen();
    ASSERT_TRUE(StartWorld());
    // Flushing here means the first read below holds only what HudLayout queues.
    screen->DrawHudMinimal();  // empties the list
    // The drawers are reached through the HudWorld side of the screen.
    const HudDrawers drawers = static_cast<HudWorld&>(*screen).GetHudDrawers();
    ASSERT_NE(drawers.game, nullptr);
    ASSERT_NE(drawers.colour, nullptr);
    const SpriteRect* table[HudLayout::kSpriteCount];
    // The table maps HudLayout's sprite slots to rectangles of the game drawer's sheet, and the
    // canvas draws from it.
    HudLayout::FindSprites(drawers.game->Sheet().Get(), table);
    SpriteSheet& sheet = *drawers.game->Sheet();
    // The log names only these three sprites; any other quad, such as the flat bar, reads with an
    // empty name.
    const ScreenDrawLog log({"rihurekutogeizi_001", "rihurekutogeizi_003_02", "1616_su_siro_0"});
    HudState::Player charging;
    charging.gaugeState = 1;
    charging.gaugeFill = 0.5f;
    const HudLayout::Style style{false, false, 284.0f};

    for (float depth : {0.0f, 0.5f}) {
        HudDrawCanvas canvas(drawers.game, drawers.colour, table, depth);
        HudLayout::Gauge(canvas, 0, charging, 8);
        HudLayout::TopBlock(canvas, style, false, 0);
        const ExpectedQuads expect{&sheet};
        // The sprites follow the canvas depth, while the bar always sits at 0.01.
        EXPECT_EQ(log.Read(*drawers.game->Commands()),
                  (std::vector<DrawnQuad>{expect.Centred("rihurekutogeizi_001", 106, 608, depth),
                                          ExpectedQuads::Flat(60, 604, 125, 612, 0.01f, {0, 1, 0, 1}),
                                          expect.Centred("rihurekutogeizi_003_02", 126, 608, depth),
                                          ExpectedQuads::Over("1616_su_siro_0", 154, 4, 164, 20, depth)}))
            << depth;
        // Flushing after each depth keeps the second pass's read apart from the first.
        screen->DrawHudMinimal();
    }

    // Clearing one slot shows that a sprite the table lacks is skipped, while the rest of the
    // gauge still draws.
    table[HudLayout::kGaugeFrame] = nullptr;
    HudDrawCanvas canvas(drawers.game, drawers.colour, table, 0.0f);
    HudLayout::Gauge(canvas, 0, charging, 8);
    const std::vector<DrawnQuad> drawn = log.Read(*drawers.game->Commands());
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].name, "");
    EXPECT_EQ(drawn[1].name, "rihurekutogeizi_003_02");
    screen->DrawHudMinimal();
}

}  // namespace
}  // namespace mareldon
