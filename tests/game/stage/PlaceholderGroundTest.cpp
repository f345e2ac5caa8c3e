#include <gtest/gtest.h>

#include <algorithm>

#include "game/stage/PlayerShip.h"
#include "game/system/GameSystem.h"
#include "tests/game/stage/WorldScreenFixture.h"
#include "tools/archive/ArchiveFixtures.h"
#include "tools/archive/PlaceholderScenery.h"

namespace mareldon {
namespace {

// The camera follows a lone ship all the way (two ships pull it less far), and a
// ship stops one step past a side bound. There, through the real stage camera, the
// placeholder ground still runs past both sides of the screen and past its top and
// bottom at either end of the field's slide; the sea floor, which stands still,
// likewise at its depth.
TEST(PlaceholderGroundTest, FillsTheViewWithTheCameraAsFarAsAShipGoes) {
    using namespace scenery;
    WorldScreenFixture f(MakeGameArchive());
    f.entry = 3;  // the sea stage: ground, water and sea floor
    f.AddScreen();
    f.Enter(1);
    ASSERT_TRUE(f.StartWorld());
    ASSERT_GE(f.StepUntil([&] { return f.screen->GetShips()[0] != nullptr; }, 10), 0);
    float fastest = 0.0f;
    for (int32_t type = 0; type < 4; ++type)
        fastest = std::max(fastest, PlayerShip::MoveSpeedOf(type));
    const float reach = PlayerShip::kBoundX + fastest;
    const float width = float(GameSystem::kScreenWidth);
    const float height = float(GameSystem::kScreenHeight);

    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0.0f ? "left" : "right");
        // Past the softened first moves, the camera settles on the ship.
        for (int i = 0; i < 120; ++i) {
            PlayerShip* ship = f.screen->GetShips()[0];
            ASSERT_NE(ship, nullptr);
            ship->SetPosition({side * reach, 0.0f, -3.0f});
            f.Step();
        }
        const float rigX = f.screen->GetCameraRig()->GetPosition().x;
        ASSERT_NEAR(rigX, side * reach, 1e-3f);
        struct Plane {
            const char* name;
            float y;
            float slide;
        };
        for (const Plane& p : {Plane{"ground", 0.0f, kSlide}, Plane{"sea floor", kSeaFloorDepth, 0.0f}}) {
            SCOPED_TRACE(p.name);
            EXPECT_LT(f.screen->ProjectToScreen({-kGroundHalfWidth, p.y, 0.0f}).x, 0.0f);
            EXPECT_GT(f.screen->ProjectToScreen({kGroundHalfWidth, p.y, 0.0f}).x, width);
            // Screen y grows downward, toward -z.
            EXPECT_GT(f.screen->ProjectToScreen({rigX, p.y, kGroundNear}).y, height);
            EXPECT_LT(f.screen->ProjectToScreen({rigX, p.y, kGroundFar - p.slide}).y, 0.0f);
        }
    }
}

}  // namespace
}  // namespace mareldon
