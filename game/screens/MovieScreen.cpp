/*
 * Plays a movie through a MoviePlayer into a streamed texture drawn as one full-screen quad.
 * Subclasses call PollMovie every update and DrawMovie to draw. When there is no decoder factory,
 * the draw kit is not ready, there is no file system, the file won't open or there is no texture,
 * the movie counts as ended at once. OnMovieEnd, called by the player from Update, sets the same
 * flag. player_ is set only after a successful start, and the destructor closes it.
 */
#include "game/screens/MovieScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/device/PixelConvert.h"
#include "engine/render/device/TextureBase.h"
#include "game/render/ScreenDrawers.h"
#include "game/render/SpriteSheet.h"
#include "game/system/GameSystem.h"

namespace mareldon {

namespace {

constexpr const char* kLog = "movie";
constexpr float kQuadWidth = 480.0f;
constexpr float kQuadHeight = 640.0f;
constexpr float kQuadDepth = 0.1f;

}  // namespace

MovieScreen::MovieScreen(GameSystem* owner, const String& breakInName, const String& successorName,
                         int32_t priority, const char* movieName)
    : SceneTask(owner, breakInName, successorName, priority) {
    const MovieDecoderFactory createDecoder = owner->GetMovieDecoderFactory();
    if (createDecoder == nullptr || !kit_.IsReady() || !fileSystem) {
        LOG_WARN(kLog, "\"%s\" cannot be played here: it counts as ended", movieName);
        ended_ = true;
        return;
    }
    MoviePlayerPorts ports;
    ports.createDecoder = createDecoder;
    ports.soundBox = soundBox;
    RefPtr<MoviePlayer> player = CreateMoviePlayer(ports);
    // The file is opened before the texture is made, so a missing movie costs no texture.
    if (!player->Open(fileSystem, movieName)) {
        LOG_WARN(kLog, "\"%s\" cannot be played: it counts as ended", movieName);
        ended_ = true;
        return;
    }
    sheet_.Reset(SpriteSheet::SpriteSheetForTexture(renderer, kTextureName, kTextureSampled, kTextureWidth,
                                                    kTextureHeight));
    if (!sheet_->HasTexels()) {
        LOG_WARN(kLog, "no movie texture: \"%s\" counts as ended", movieName);
        sheet_.Reset();
        ended_ = true;
        return;
    }
    drawer_ = kit_.AddTextured(sheet_);
    // The end handler is set before Play so the end can never be missed.
    player->SetEndHandler(this);
    player->Play();
    // Stored last, so a failed setup leaves player_ empty; PollMovie then only reports ended_, and
    // DrawMovie only clears.
    player_ = player;
}

MovieScreen::~MovieScreen() {
    if (player_) {
        player_->Close();
    }
}

// A movie exactly as wide as the texture gives u = 1, and one half as wide gives 0.5.
MovieScreen::Uv MovieScreen::MovieUv(int32_t width, int32_t height) {
    // The player refuses larger movies; the clamp keeps the quad inside the texture whatever it says.
    return {std::min(float(width) / float(kTextureWidth), 1.0f),
            std::min(float(height) / float(kTextureHeight), 1.0f)};
}

bool MovieScreen::PollMovie() {
    if (player_) {
        // Update advances the player and may call OnMovieEnd, so ended_ can turn true during this
        // call.
        player_->Update();
    }
    return ended_;
}

bool MovieScreen::OnMovieEnd() {
    ended_ = true;
    return false;  // the last frame stays until the successor takes over
}

void MovieScreen::DrawMovie() {
    // Cleared first, so the screen is cleared even when no player or drawer exists.
    kit_.Clear(0);
    if (!player_ || drawer_ == nullptr) {
        return;
    }
    const int32_t width = std::min(player_->GetWidth(), kTextureWidth);
    const int32_t height = std::min(player_->GetHeight(), kTextureHeight);
    if (player_->IsFrameReady()) {
        const uint32_t* frame = player_->TakeFrame();
        // A frame larger than the texture is still taken but not uploaded, so the texture keeps
        // its previous contents.
        if (frame != nullptr && width == player_->GetWidth() && height == player_->GetHeight()) {
            sheet_->Upload(TextureRect{0, 0, width, height}, PixelKind::ARGB8888, frame);
            // uploads_ counts only the frames that reached the texture.
            ++uploads_;
        }
    }
    const Uv uv = MovieUv(width, height);
    // The quad covers 480 by 640 and samples only the movie's part of the texture through uv.
    drawer_->DrawQuad(TexturedVertex{0.0f, 0.0f, kQuadDepth, 0.0f, 0.0f},
                      TexturedVertex{kQuadWidth, kQuadHeight, kQuadDepth, uv.u, uv.v});
    kit_.Draw();
}

}  // namespace mareldon
