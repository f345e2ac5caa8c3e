/*
 * Puts a finished GL picture on the window and reads pictures back for tests and captures. Present
 * counts the call and draws the picture fitted into the default framebuffer. It can then read the
 * back buffer into windowPixels_, saves a capture when one is armed or the FRAME number is
 * reached, and swaps. Capture reads the picture's own texture through a temporary framebuffer and
 * undoes the screen rotation before writing a PNG. GlToArgb only reorders rows, since the packed
 * BGRA read already yields 0xAARRGGBB words.
 */
#include "engine/platform/gl/GlPresenter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/gl/GlFrameCapture.h"
#include "engine/platform/gl/GlGpuResources.h"
#include "engine/platform/gl/GlShaderCache.h"

namespace mareldon {

void GlToArgb(const std::vector<uint32_t>& bgra, int width, int height, bool bottomUp,
              std::vector<uint32_t>& out) {
    out.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Example: with height 480 and bottomUp, source row 479 becomes output row 0. Without
        // bottomUp the rows keep their order.
        int source = bottomUp ? height - 1 - y : y;
        std::memcpy(out.data() + static_cast<size_t>(y) * width,
                    bgra.data() + static_cast<size_t>(source) * width, static_cast<size_t>(width) * 4);
    }
}

GlPresenter::GlPresenter(GlFunctions& gl, SDL_Window* window, const GlShaderCache& shaders, bool clipControl)
    : gl_(gl), window_(window), shaders_(shaders), clipControl_(clipControl) {
    gl_.GenVertexArrays(1, &vertexArray_);
    gl_.GenSamplers(1, &sampler_);
    gl_.SamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.SamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.SamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.SamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Read once, at construction. A refused value only logs a warning and leaves captureFrame_ at
    // 0, so no FRAME capture happens.
    if (const char* capture = std::getenv("MARELDON_CAPTURE")) {
        std::vector<GlCaptureRequest> requests;
        if (!ParseCaptureRequests(capture, requests)) {
            LOG_WARN("gl",
                     "MARELDON_CAPTURE=%s is none of FRAME:FILE, step:N:FILE, log:TEXT[+N]:FILE, signal:FILE "
                     "nor a list of the last three separated by ';'; no capture",
                     capture);
        } else if (requests.front().when == GlCaptureRequest::When::Frame) {
            // The other forms are armed by the game loop with their files (TakeArmedCapture).
            captureFrame_ = requests.front().frame;
            capturePath_ = requests.front().path;
        }
    }
}

void GlPresenter::ReleaseGlObjects() {
    if (sampler_) {
        gl_.DeleteSamplers(1, &sampler_);
    }
    if (vertexArray_) {
        gl_.DeleteVertexArrays(1, &vertexArray_);
    }
    // Zeroed after deletion, so a second call deletes nothing.
    sampler_ = vertexArray_ = 0;
}

void GlPresenter::Present(const GlImage& picture, uint32_t shownTurn, uint32_t uprightTurn) {
    // Counted before drawing, so the first present compares as number 1 with captureFrame_.
    ++presentCount_;
    Draw(picture, shownTurn & 3);
    // Read back before the swap, while the back buffer still holds this present's picture.
    if (keepWindowPicture_) {
        KeepWindow();
    }
    // An armed capture takes this present ahead of the FRAME request when both apply to it.
    if (TakeArmedCapture(armedPath_)) {
        Capture(picture, uprightTurn & 3, armedPath_);
    } else if (captureFrame_ != 0 && presentCount_ == captureFrame_) {
        Capture(picture, uprightTurn & 3, capturePath_);
    }
    SDL_GL_SwapWindow(window_);
}

void GlPresenter::Draw(const GlImage& picture, uint32_t turn) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (clipControl_) {
        gl_.ClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    }
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_BLEND);
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.Viewport(0, 0, width, height);
    gl_.DepthRange(0.0, 1.0);
    gl_.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT);

    // An odd turn swaps the sides the picture takes on screen.
    double pictureWidth = (turn & 1) ? picture.Height() : picture.Width();
    double pictureHeight = (turn & 1) ? picture.Width() : picture.Height();
    // Fits the picture by its tighter side. Example: window 1280x720, picture 640x480, turn 0
    // gives scale min(2, 1.5) = 1.5 and shows 960x720 at x 160. With turn 1 the sides are 480x640,
    // the scale is 1.125, and it shows 540x720 at x 370.
    double scale = std::min(width / pictureWidth, height / pictureHeight);
    // At least 1 pixel each way, so a tiny window still gets a viewport that is not empty.
    int shownWidth = std::max(1, static_cast<int>(std::lround(pictureWidth * scale)));
    int shownHeight = std::max(1, static_cast<int>(std::lround(pictureHeight * scale)));
    gl_.Viewport((width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight);

    // The screen transform turned the picture by turn quarter turns
    // counter-clockwise; the same rotation finds where a point went.
    static const float kTurns[4][4] = {
        {1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0}};  // column-major R(turn * 90°)
    gl_.UseProgram(shaders_.PresentProgram());
    gl_.UniformMatrix2fv(shaders_.PresentTurnUniform(), 1, GL_FALSE, kTurns[turn]);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, picture.Texture());
    gl_.BindSampler(0, sampler_);
    gl_.BindVertexArray(vertexArray_);
    gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Stored for KeepWindow and WindowPicture, which use the drawable size of this draw.
    windowWidth_ = width;
    windowHeight_ = height;
}

void GlPresenter::KeepWindow() {
    std::vector<uint32_t> bgra(static_cast<size_t>(windowWidth_) * windowHeight_);
    gl_.ReadBuffer(GL_BACK);
    // An alignment of 4 matches 4-byte pixels, so the rows come back with no padding.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(0, 0, windowWidth_, windowHeight_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bgra.data());
    // The default framebuffer gives its bottom row first, which is why bottomUp is true here.
    GlToArgb(bgra, windowWidth_, windowHeight_, true, windowPixels_);
}

void GlPresenter::Capture(const GlImage& picture, uint32_t turn, const std::string& path) {
    // The picture itself at its own size, turned upright also in full screen, where
    // the window shows it as drawn for a turned monitor: what a window reads back
    // depends on the window system (SDL's offscreen driver keeps a window's first
    // size when the device turns it).
    if (picture.Texture() == 0) {
        // A picture without a texture writes nothing and logs nothing.
        return;
    }
    const int width = static_cast<int>(picture.Width());
    const int height = static_cast<int>(picture.Height());
    std::vector<uint32_t> bgra(static_cast<size_t>(width) * height);
    GLuint framebuffer = 0;
    // A temporary framebuffer lets the texture be read at its own size, whatever the window's size
    // is.
    gl_.GenFramebuffers(1, &framebuffer);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.Texture(), 0);
    gl_.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bgra.data());
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.DeleteFramebuffers(1, &framebuffer);
    // Render targets hold their top row first.
    std::vector<uint32_t> drawn;
    GlToArgb(bgra, width, height, false, drawn);

    // Example: a 4x2 picture with turn 1 gives an upright image of 2x4, and upright pixel (u 1, v
    // 3) comes from x 3, y 0.
    const int uprightWidth = (turn & 1) ? height : width;
    const int uprightHeight = (turn & 1) ? width : height;
    // Same element count as drawn, since only the sides swap.
    std::vector<uint32_t> upright(drawn.size());
    for (int v = 0; v < uprightHeight; ++v) {
        for (int u = 0; u < uprightWidth; ++u) {
            // Where the screen transform put the upright pixel (u, v).
            const int x = turn == 0 ? u : turn == 1 ? v : turn == 2 ? width - 1 - u : width - 1 - v;
            const int y = turn == 0 ? v : turn == 1 ? height - 1 - u : turn == 2 ? height - 1 - v : u;
            upright[static_cast<size_t>(v) * uprightWidth + u] = drawn[static_cast<size_t>(y) * width + x];
        }
    }
    // Logged only when the write succeeds. The number logged is the present count, not a step.
    if (WritePng(path, uprightWidth, uprightHeight, upright.data())) {
        LOG_INFO("gl", "frame %u written to %s", presentCount_, path.c_str());
    }
}

}  // namespace mareldon
