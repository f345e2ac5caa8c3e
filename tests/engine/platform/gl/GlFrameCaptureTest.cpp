/*
 * Runs the GL presenter against hidden SDL windows and reads back the PNG files it saves with
 * libpng. One test asks for a capture through MARELDON_CAPTURE under twelve combinations of
 * rotation, window shape and full screen. It checks the picture always comes out upright at
 * 480x640. Another arms a capture before each of two Presents and expects one file per armed
 * frame, with the file named in the environment never written. The frame:path request form is
 * checked first.
 */
#include "engine/platform/gl/GlFrameCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/gl/GlGpu.h"
#include "engine/platform/sdl/SdlDeviceWindow.h"
#include "engine/render/device/GraphicsDeviceDX.h"
#include "engine/render/device/Texture.h"

namespace mareldon {
namespace {

TEST(GlFrameCaptureTest, RequestIsFrameColonFile) {
    GlCaptureRequest request;
    ASSERT_TRUE(ParseCaptureRequest("120:shot.png", request));
    EXPECT_EQ(request.frame, 120u);
    EXPECT_EQ(request.path, "shot.png");
    ASSERT_TRUE(ParseCaptureRequest("3:/tmp/a:b.png", request));
    EXPECT_EQ(request.path, "/tmp/a:b.png");
    // A fresh request is used for each input, so the check shows a refused parse leaves frame at
    // 0.
    for (const char* bad : {"", "shot.png", "0:shot.png", "12:", "x12:shot.png", "12shot.png", "-1:a.png"}) {
        GlCaptureRequest untouched;
        EXPECT_FALSE(ParseCaptureRequest(bad, untouched)) << bad;
        EXPECT_EQ(untouched.frame, 0u);
    }
}

// The capture is the portrait screen upright at its own 480x640, under every
// rotation, in a portrait or landscape window and full screen (where the window shows
// the picture as drawn, for a turned monitor): its top-left quarter, cleared red, is
// the picture's top-left quarter.
TEST(GlFrameCaptureTest, CapturesThePictureUprightAtItsOwnSize) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();  // kept loaded, see GlGpuDeviceTest
    // The process id in the file name keeps concurrent runs from writing to the same temporary
    // file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("mareldon-capture-" + std::to_string(::getpid()) + ".png"))
            .string();
    struct Display {
        int width, height, windowed;
    };
    // The display steps on every four turns: a portrait 480x640 window, a landscape 640x480
    // window, then a 1024x768 full screen, whose windowed flag is 0.
    const Display displays[] = {{480, 640, 1}, {640, 480, 1}, {1024, 768, 0}};
    // MARELDON_WINDOWED is saved and unset so each display's own windowed flag decides the mode;
    // the saved value is put back after the loop.
    const char* forced = std::getenv("MARELDON_WINDOWED");
    const std::string keep = forced ? forced : "";
    ::unsetenv("MARELDON_WINDOWED");
    // rotation is turn % 4 and the display is turn / 4; for example, turn 6 is rotation 2 on the
    // 640x480 window.
    for (int turn = 0; turn < 12; ++turn) {
        const int rotation = turn % 4;
        const Display& display = displays[turn / 4];
        SCOPED_TRACE(testing::Message() << "rotation " << rotation << ", " << display.width << "x"
                                        << display.height << (display.windowed ? " window" : " full screen"));
        ::setenv("MARELDON_CAPTURE", ("2:" + path).c_str(), 1);
        SDL_Window* sdlWindow = SDL_CreateWindow("capture", 0, 0, display.width, display.height,
                                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdlWindow, nullptr);
        {
            // The braces end the device's life before the window is destroyed and the file is
            // read.
            SdlDeviceWindow window(sdlWindow);
            GlGpuBackend backend;
            GraphicsDeviceDX device(&backend, &window, display.windowed, 8, 480, 640, rotation);
            ASSERT_NE(device.Device(), nullptr);
            for (int frame = 0; frame < 2; ++frame) {
                RefPtr<Texture>& screen = device.ScreenTexture();
                // The whole 480x640 screen is cleared to 0x203050, then only its top-left 240x320
                // quarter to red. Any flip or turn in the capture would move the red corner.
                screen->SetViewport({0, 0, 480, 640, 0.0f, 1.0f});
                screen->Clear({0, 1, 0xFF203050, 1.0f, 0});
                screen->SetViewport({0, 0, 240, 320, 0.0f, 1.0f});
                screen->Clear({0, 1, 0xFFFF0000, 1.0f, 0});
                ASSERT_TRUE(device.Present());
            }
        }
        ::unsetenv("MARELDON_CAPTURE");
        SDL_DestroyWindow(sdlWindow);

        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
        // Asking libpng for RGB drops any alpha, so each pixel is three bytes in at().
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        // The file is removed before the size checks, so a failed ASSERT cannot leave it behind.
        std::filesystem::remove(path);
        ASSERT_EQ(image.width, 480u);
        ASSERT_EQ(image.height, 640u);
        // Packs pixel (x, y) of the 480-wide RGB buffer as 0xRRGGBB; for example, (240, 0) reads
        // bytes 720 to 722.
        auto at = [&](int x, int y) {
            const png_byte* p = &pixels[(size_t(y) * 480 + size_t(x)) * 3];
            return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
        };
        // Red covers (0,0) to (239,319). The pixel just right of it, the pixel just below it and
        // the far corner all keep the background.
        EXPECT_EQ(at(0, 0), 0xFF0000u);
        EXPECT_EQ(at(239, 319), 0xFF0000u);
        EXPECT_EQ(at(240, 0), 0x203050u);
        EXPECT_EQ(at(0, 320), 0x203050u);
        EXPECT_EQ(at(479, 639), 0x203050u);
    }
    if (forced)
        ::setenv("MARELDON_WINDOWED", keep.c_str(), 1);
}

// The game loop arms each capture with its own file: the presenter saves the
// picture there, whatever MARELDON_CAPTURE names, and presents with nothing armed save nothing.
TEST(GlFrameCaptureTest, AnArmedCaptureGoesToItsOwnFile) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mareldon-armed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string named = (dir / "named.png").string();
    ::setenv("MARELDON_CAPTURE", ("step:1:" + named + ";step:2:" + named).c_str(), 1);
    SDL_Window* sdlWindow =
        SDL_CreateWindow("capture", 0, 0, 480, 640, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdlWindow, nullptr);
    // A different colour for each frame lets each saved file be matched to the frame that filled
    // it.
    const uint32_t colours[] = {0xFF203050, 0xFFFF0000, 0xFF00FF00};
    {
        SdlDeviceWindow window(sdlWindow);
        GlGpuBackend backend;
        GraphicsDeviceDX device(&backend, &window, 1, 8, 480, 640, 0);
        ASSERT_NE(device.Device(), nullptr);
        std::string path;
        // Drains the process-wide armed slot, so nothing armed elsewhere is saved during this
        // loop.
        while (TakeArmedCapture(path)) {
        }
        // Frames 0 and 1 are armed before their Present; frame 2 is not, and must save nothing.
        for (int frame = 0; frame < 3; ++frame) {
            RefPtr<Texture>& screen = device.ScreenTexture();
            screen->SetViewport({0, 0, 480, 640, 0.0f, 1.0f});
            screen->Clear({0, 1, colours[frame], 1.0f, 0});
            if (frame < 2) {
                ArmCapture((dir / (std::to_string(frame) + ".png")).string());
            }
            ASSERT_TRUE(device.Present());
        }
    }
    ::unsetenv("MARELDON_CAPTURE");
    SDL_DestroyWindow(sdlWindow);
    // directory_iterator gives no order, so the names are sorted before the comparison.
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"0.png", "1.png"}));
    for (int frame = 0; frame < 2; ++frame) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        const std::string path = (dir / (std::to_string(frame) + ".png")).string();
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        // Reads the pixel at (240, 320), three bytes per pixel in a 480-wide image.
        const unsigned centre = (unsigned(pixels[(320 * 480 + 240) * 3]) << 16) |
                                (unsigned(pixels[(320 * 480 + 240) * 3 + 1]) << 8) |
                                pixels[(320 * 480 + 240) * 3 + 2];
        // The mask drops the alpha byte of the cleared colour, which the RGB read does not return.
        EXPECT_EQ(centre, colours[frame] & 0xFFFFFFu) << path;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mareldon
