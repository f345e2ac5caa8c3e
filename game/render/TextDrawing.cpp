/*
 * Draws text as textured quads from a font whose glyphs are stored as run-length bit streams.
 * TextDrawer turns text into codes. GlyphCache decodes each needed glyph with DecodeGlyph into one
 * cell of the font texture and returns its UVs, and FontTexture carries the cache as the texture's
 * attachment. Cells are reused in least-recently-used order, so a glyph is decoded only when it is
 * not already held in a cell. Each word of the font's offset table holds the glyph's advance in
 * its top 8 bits and its stream offset in the low 24 bits.
 */
#include "game/render/TextDrawing.h"

#include <cmath>

#include "engine/core/Cp932.h"
#include "engine/render/draw/Renderer.h"
#include "engine/render/draw/SceneDrawSet.h"

namespace mareldon {

namespace {

constexpr uint32_t kInk = 0xFFFFFFFFu;
constexpr uint32_t kBackground = 0u;
// Masks the stream offset out of an offset table word; Advance takes the top 8 bits instead.
constexpr uint32_t kOffsetMask = 0x00FFFFFFu;

// Bits from the most significant down, never past the end of the stream.
class BitReader {
  public:
    BitReader(const uint8_t* bytes, size_t size, size_t offset)
        : bytes_(bytes), bitEnd_(offset < size ? size * 8 : 0), bit_(offset * 8) {}
    // False when the stream has run out.
    bool Read(bool& bit) {
        if (bit_ >= bitEnd_)
            return false;
        // Bit 0 of the count is bit 7 of the first byte, so bits are read most significant first.
        bit = (bytes_[bit_ / 8] >> (7 - bit_ % 8)) & 1;
        ++bit_;
        return true;
    }

  private:
    const uint8_t* bytes_;
    size_t bitEnd_;
    size_t bit_;
};

// A run length, or false when the bits ran out first. Lengths beyond any glyph
// stop growing; the run is cut anyway.
bool ReadRun(BitReader& reader, uint64_t& length) {
    constexpr uint64_t kCap = uint64_t(1) << 40;
    uint64_t value = 0;
    uint64_t m = 1;
    // Each loop reads a stop bit and, when that bit is 0, a value bit weighted by m. The length is
    // value plus the final m, so it is never zero: bits 1 give 1, bits 0 0 1 give 2, bits 0 1 1
    // give 3, and bits 0 1 0 1 1 give 7.
    for (;;) {
        bool bit;
        if (!reader.Read(bit))
            return false;
        if (bit)
            break;
        if (!reader.Read(bit))
            return false;
        if (bit)
            value += m;
        if (m < kCap)
            m *= 2;
    }
    length = value + m;
    return true;
}

}  // namespace

void DecodeGlyph(const uint8_t* stream, size_t size, size_t offset, int32_t width, int32_t height,
                 uint32_t* pixels) {
    if (width <= 0 || height <= 0)
        return;
    // pixels must hold width × height entries. All of them are cleared first, so a stream that
    // ends early leaves the rest as background.
    const uint64_t total = uint64_t(width) * uint64_t(height);
    for (uint64_t i = 0; i < total; ++i)
        pixels[i] = kBackground;
    if (stream == nullptr)
        return;
    BitReader reader(stream, size, offset);
    bool ink;
    // The first bit gives the colour of the first run, and the runs then alternate.
    if (!reader.Read(ink))
        return;
    uint64_t written = 0;
    while (written < total) {
        uint64_t run;
        if (!ReadRun(reader, run))
            return;
        // A run that goes past the glyph is cut at its last pixel. For example, a 2 by 2 glyph
        // with bits 1 1 0 1 1 gives one ink pixel and three background pixels.
        const uint64_t end = run < total - written ? written + run : total;
        if (ink) {
            for (uint64_t i = written; i < end; ++i)
                pixels[i] = kInk;
        }
        written = end;
        ink = !ink;
    }
}

// GlyphCache

GlyphCache::GlyphCache(const RefPtr<Renderer>& resources, const String& fontName, int32_t textureWidth,
                       int32_t textureHeight)
    : GlyphCache(resources ? resources->FindFont(fontName) : RefPtr<FontData>(), textureWidth,
                 textureHeight) {}

GlyphCache::GlyphCache(const RefPtr<FontData>& font, int32_t textureWidth, int32_t textureHeight)
    : font_(font) {
    // head_ is the sentinel of a circular list of cells: head_.next is the least recently used
    // cell and head_.prev the most recently used.
    head_.prev = head_.next = &head_;
    codeTable_.assign(kCodeCount, nullptr);
    if (!font_)
        return;
    glyphWidth_ = font_->glyphWidth;
    glyphHeight_ = font_->glyphHeight;
    // A glyph that fits no cell gives no cells: text then draws nothing.
    if (glyphWidth_ < 1 || glyphWidth_ > textureWidth || glyphHeight_ < 1 || glyphHeight_ > textureHeight)
        return;
    // Cells fill columns first. A 256 by 256 texture with 16 by 24 glyphs gives 16 columns of 10
    // cells, and cell 1 sits at (0, 24).
    const int32_t cellsX = textureWidth / glyphWidth_;
    const int32_t cellsY = textureHeight / glyphHeight_;
    cells_.resize(size_t(cellsX) * size_t(cellsY));
    size_t index = 0;
    for (int32_t c = 0; c < cellsX; ++c) {
        for (int32_t r = 0; r < cellsY; ++r) {
            Cell& cell = cells_[index++];
            cell.x = c * glyphWidth_;
            cell.y = r * glyphHeight_;
            // Linking the cells in creation order makes cell 0 the first to be reused.
            LinkBeforeHead(&cell);
        }
    }
    pixels_.resize(size_t(glyphWidth_) * size_t(glyphHeight_));
}

GlyphCache::~GlyphCache() = default;

void GlyphCache::Unlink(Cell* cell) {
    cell->prev->next = cell->next;
    cell->next->prev = cell->prev;
}

void GlyphCache::LinkBeforeHead(Cell* cell) {
    cell->prev = head_.prev;
    cell->next = &head_;
    head_.prev->next = cell;
    head_.prev = cell;
}

bool GlyphCache::HasCode(uint16_t code) const {
    // A glyph needs a font with an offset table; codes past the end of that table have no glyph.
    return font_ && font_->offsetTable && code < font_->offsetTable->words.size();
}

int32_t GlyphCache::Advance(uint16_t code) const {
    if (!HasCode(code))
        return 0;
    return int32_t(font_->offsetTable->words[code] >> 24);
}

bool GlyphCache::GetGlyph(uint16_t code, float uv[8], TextureBase& texture) {
    // An empty cache or an unknown code gives no glyph, and the UVs are left untouched.
    if (cells_.empty() || !HasCode(code))
        return false;
    const int32_t width = texture.Width();
    const int32_t height = texture.Height();
    if (width <= 0 || height <= 0)
        return false;
    // codeTable_ maps each code to its cell, or holds null when the code is not cached.
    Cell* cell = codeTable_[code];
    if (cell == nullptr) {
        // A code that is not in a cell takes the least recently used cell. The cell's earlier
        // code, found through owner, loses its entry and is decoded again the next time it is
        // asked for.
        cell = head_.next;
        if (cell->owner != nullptr)
            *cell->owner = nullptr;
        codeTable_[code] = cell;
        cell->owner = &codeTable_[code];

        WordArray& table = *font_->offsetTable;
        // Both use counts are raised only for the decode and upload, and lowered afterwards.
        ++table.useCount;
        const ByteBlob* glyphs = font_->glyphs.Get();
        if (glyphs != nullptr)
            ++font_->glyphs->useCount;
        const size_t offset = table.words[code] & kOffsetMask;
        DecodeGlyph(glyphs != nullptr ? glyphs->bytes.data() : nullptr,
                    glyphs != nullptr ? glyphs->bytes.size() : 0, offset, glyphWidth_, glyphHeight_,
                    pixels_.data());
        // The glyph is uploaded into the cell's rectangle of the texture passed to this call.
        texture.Upload(TextureRect{cell->x, cell->y, cell->x + glyphWidth_, cell->y + glyphHeight_},
                       PixelKind::ARGB8888, pixels_.data());
        if (glyphs != nullptr)
            --font_->glyphs->useCount;
        --table.useCount;
    }
    // Moving the cell to the tail marks it most recently used, on hits as well as on fresh
    // decodes.
    Unlink(cell);
    LinkBeforeHead(cell);

    const float invW = 1.0f / float(width);
    const float invH = 1.0f / float(height);
    // UVs come from the texture's actual size: a cell at x 16 with glyph width 16 in a 256-wide
    // texture gives u from 0.0625 to 0.125.
    const float uL = float(cell->x) * invW;
    const float uR = float(cell->x + glyphWidth_) * invW;
    const float vT = float(cell->y) * invH;
    const float vB = float(cell->y + glyphHeight_) * invH;
    // The order is top-left, top-right, bottom-left, bottom-right, matching the vertices DrawCodes
    // builds.
    uv[0] = uL;
    uv[1] = vT;
    uv[2] = uR;
    uv[3] = vT;
    uv[4] = uL;
    uv[5] = vB;
    uv[6] = uR;
    uv[7] = vB;
    return true;
}

// FontTexture

FontTexture::FontTexture(const RefPtr<Renderer>& resources, const String& fontName, int32_t width,
                         int32_t height)
    : SpriteSheet(NamedTexture(resources, fontName, kTextureSampled, width, height)) {
    // An attachment already on the texture is kept, so Cache() returns null when that attachment
    // is not a GlyphCache.
    if (Inner() && !Attachment())
        SetAttachment(RefPtr<TextureAttachment>(new GlyphCache(resources, fontName, width, height)));
}

FontTexture::~FontTexture() = default;

GlyphCache* FontTexture::Cache() {
    return dynamic_cast<GlyphCache*>(Attachment().Get());
}

// TextDrawer

TextDrawer::TextDrawer(const SceneDrawSet& set, const String& shadingName, const String& fontName)
    : ScreenDrawer(set, shadingName),
      font_(new FontTexture(set.renderer, fontName, kTextureSize, kTextureSize)) {
    layout.AddElement(2, "TPosition");
    layout.AddElement(3, "Diffuse");
    layout.AddElement(1, "TextureUV");
    // Every field of the font's sampler record is 0.
    SetTextureSlot(textures, "Diffuse", RefPtr<TextureBase>(font_), SamplerState{});
    codes_.reserve(256);
}

TextDrawer::~TextDrawer() = default;

// Returns the shared codes_ buffer, which the next call overwrites. DrawCodes reads that buffer,
// so it must follow a call to this method.
const std::u16string& TextDrawer::Codes(std::string_view text) {
    codes_.clear();
    bool ascii = true;
    for (char byte : text)
        ascii = ascii && uint8_t(byte) < 0x80;
    // cp932 keeps ASCII as it is, so the usual text needs no conversion.
    if (ascii) {
        for (char byte : text)
            codes_.push_back(char16_t(uint8_t(byte)));
    } else {
        // A single byte of 0x80 or above sends the whole text through cp932 conversion.
        codes_ = Cp932ToUtf16(text);
    }
    return codes_;
}

float TextDrawer::AdvanceOf(GlyphCache* cache, char16_t code, float size, bool proportional) const {
    // A code past a short offset table has no glyph and takes no room.
    if (cache != nullptr && !cache->HasCode(uint16_t(code)))
        return 0.0f;
    // A proportional width is the glyph's advance divided by its cell width, times the quad width:
    // an advance of 8 in a 16-wide cell at size 10 gives 10.
    if (proportional) {
        if (cache == nullptr || cache->GlyphWidth() <= 0)
            return 0.0f;
        return (float(cache->Advance(code)) / float(cache->GlyphWidth())) * size * 2.0f;
    }
    // At fixed width, codes below 256 take half a quad and the rest take a full one. This rule
    // also applies when there is no cache.
    return code < 256 ? size : 2.0f * size;
}

float TextDrawer::MeasureText(float size, std::string_view text, bool proportional) {
    GlyphCache* cache = font_->Cache();
    float total = 0.0f;
    for (char16_t code : Codes(text))
        total += AdvanceOf(cache, code, size, proportional);
    return total;
}

void TextDrawer::DrawWideText(Vec3& end, const Vec3& position, float size, float height,
                              const ScreenColor& colour, std::string_view text, bool proportional) {
    Codes(text);
    // The text is drawn with position as its left edge.
    DrawCodes(end, position, size, height, colour, proportional);
}

void TextDrawer::DrawText(Vec3& end, const Vec3& position, float size, float height,
                          const ScreenColor& colour, std::string_view text, bool proportional) {
    GlyphCache* cache = font_->Cache();
    float total = 0.0f;
    for (char16_t code : Codes(text))
        total += AdvanceOf(cache, code, size, proportional);
    // Shifting left by half the measured width centres the text on position.x. DrawCodes reuses
    // the codes produced by the measuring loop.
    DrawCodes(end, Vec3{position.x - total * 0.5f, position.y, position.z}, size, height, colour,
              proportional);
}

void TextDrawer::DrawCodes(Vec3& end, const Vec3& position, float size, float height,
                           const ScreenColor& colour, bool proportional) {
    GlyphCache* cache = font_->Cache();
    // Only the start is cut to a whole number; later advances may leave the pen at a fraction.
    float px = std::trunc(position.x);
    const float py = position.y;
    const float z = position.z;
    // Every quad is 2 × size wide whatever the advance, so a fixed-width code below 256 moves the
    // pen only half a quad.
    const float quadWidth = 2.0f * size;
    for (char16_t code : codes_) {
        float uv[8];
        // A code with no glyph draws nothing but still moves the pen by its advance, which is 0
        // when the cache lacks the code.
        if (cache != nullptr && cache->GetGlyph(uint16_t(code), uv, *font_)) {
            const SpriteVertex topLeft{px, py, z, colour.r, colour.g, colour.b, colour.a, uv[0], uv[1]};
            const SpriteVertex topRight{px + quadWidth, py,       z,     colour.r, colour.g,
                                        colour.b,       colour.a, uv[2], uv[3]};
            const SpriteVertex bottomLeft{px,       py + height, z,     colour.r, colour.g,
                                          colour.b, colour.a,    uv[4], uv[5]};
            const SpriteVertex bottomRight{px + quadWidth, py + height, z,     colour.r, colour.g,
                                           colour.b,       colour.a,    uv[6], uv[7]};
            // The two triangles share the top-right and bottom-left corners.
            AddTriangle(&topLeft, &topRight, &bottomLeft, z, z, z);
            AddTriangle(&bottomLeft, &topRight, &bottomRight, z, z, z);
        }
        px += AdvanceOf(cache, code, size, proportional);
    }
    // end receives the pen position after the last code, so further text can continue on the same
    // line.
    end = Vec3{px, py, z};
}

}  // namespace mareldon
