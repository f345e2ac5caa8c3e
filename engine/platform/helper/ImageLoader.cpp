/*
 * Decodes PNG or JPEG bytes into 0xAARRGGBB pixels, halves images with a box filter, and converts
 * them with ordered dithering into packed device formats. Decode picks the decoder from the data's
 * signature. CreateTexture decodes once and has the device create the texture, then walks its
 * levels. It halves the image before each level after the first, and converts it into either the
 * locked level or a staging surface that is then copied across. A Layout gives each format's
 * channel bits and shifts, and ConvertRows is instantiated once per pixel size.
 */
#include "engine/platform/helper/ImageLoader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace mareldon {

namespace {

bool IsPng(const uint8_t* data, size_t size) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Needs at least the 8 signature bytes; shorter data is not taken as a PNG.
    return size >= 8 && std::memcmp(data, signature, 8) == 0;
}

bool IsJpeg(const uint8_t* data, size_t size) {
    // Checks three bytes: the start-of-image marker and the first byte of the marker after it.
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        *error = std::string("PNG: ") + png.message;
        return false;
    }
    // The sides are checked before any pixel buffer is sized, so a header with a huge size is
    // refused without allocating.
    if (png.width == 0 || png.height == 0 || png.width > kMaxImageSide || png.height > kMaxImageSide) {
        png_image_free(&png);
        *error = "PNG: size out of range";
        return false;
    }
    // Bytes B, G, R, A: the little-endian word 0xAARRGGBB.
    png.format = PNG_FORMAT_BGRA;
    image->width = png.width;
    image->height = png.height;
    // One 32-bit word per pixel. The row stride of 0 passed below lets libpng use packed rows of
    // width*4 bytes.
    image->pixels.assign(static_cast<size_t>(png.width) * png.height, 0);
    if (!png_image_finish_read(&png, nullptr, image->pixels.data(), 0, nullptr)) {
        *error = std::string("PNG: ") + png.message;
        // The message is copied before png_image_free.
        png_image_free(&png);
        return false;
    }
    return true;
}

// manager must stay the first member, because JpegErrorExit casts info->err back to JpegError.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    // Returns to the setjmp in DecodeJpegRows rather than letting libjpeg's default handler end
    // the process.
    std::longjmp(error->jump, 1);
}

// Drops libjpeg's warnings and trace messages.
void JpegQuiet(j_common_ptr, int) {}

// Kept free of C++ objects with destructors between setjmp and the decoder calls.
bool DecodeJpegRows(const uint8_t* data, size_t size, DecodedImage* image, std::vector<uint8_t>* row,
                    JpegError* error) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&error->manager);
    error->manager.error_exit = JpegErrorExit;
    error->manager.emit_message = JpegQuiet;
    // A longjmp from any later libjpeg call resumes here with a nonzero value, and its message is
    // already in error->message.
    if (setjmp(error->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Asks for three components per pixel, which the row loop relies on when it reads x * 3.
    info.out_color_space = JCS_RGB;
    // Checked before jpeg_start_decompress, so an oversized header is refused before libjpeg sizes
    // its output.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
        info.image_height > kMaxImageSide) {
        std::snprintf(error->message, sizeof error->message, "size out of range");
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    image->width = info.output_width;
    image->height = info.output_height;
    image->pixels.assign(static_cast<size_t>(image->width) * image->height, 0);
    row->assign(static_cast<size_t>(info.output_width) * info.output_components, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row->data()};
        // Read before jpeg_read_scanlines advances it, to give this row's index.
        uint32_t y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        uint32_t* out = &image->pixels[static_cast<size_t>(y) * image->width];
        for (uint32_t x = 0; x < image->width; ++x) {
            const uint8_t* p = row->data() + x * 3;
            // Byte 0 is red and goes to bits 16-23; alpha is set opaque.
            out[x] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
    JpegError jpegError;
    jpegError.message[0] = 0;
    std::vector<uint8_t> row;
    // row is owned here and only handed in, so the longjmp path never skips its destructor. A
    // failure also clears any pixels already assigned.
    if (!DecodeJpegRows(data, size, image, &row, &jpegError)) {
        *error = std::string("JPEG: ") + jpegError.message;
        image->pixels.clear();
        return false;
    }
    return true;
}

// Bit layout of a device format: bits and shift of A, R, G, B, and bytes per pixel.
struct Layout {
    uint8_t bits[4];
    uint8_t shift[4];
    uint8_t size;
};

bool LayoutOf(GpuFormat format, Layout* layout) {
    switch (format) {
        case GpuFormat::A8R8G8B8:
            *layout = {{8, 8, 8, 8}, {24, 16, 8, 0}, 4};
            return true;
        case GpuFormat::X8R8G8B8:
            *layout = {{0, 8, 8, 8}, {24, 16, 8, 0}, 4};
            return true;
        case GpuFormat::R5G6B5:
            *layout = {{0, 5, 6, 5}, {16, 11, 5, 0}, 2};
            return true;
        case GpuFormat::X1R5G5B5:
            *layout = {{0, 5, 5, 5}, {15, 10, 5, 0}, 2};
            return true;
        case GpuFormat::A1R5G5B5:
            *layout = {{1, 5, 5, 5}, {15, 10, 5, 0}, 2};
            return true;
        case GpuFormat::A4R4G4B4:
            *layout = {{4, 4, 4, 4}, {12, 8, 4, 0}, 2};
            return true;
        case GpuFormat::X4R4G4B4:
            *layout = {{0, 4, 4, 4}, {12, 8, 4, 0}, 2};
            return true;
        case GpuFormat::A8R3G3B2:
            *layout = {{8, 3, 3, 2}, {8, 5, 2, 0}, 2};
            return true;
        case GpuFormat::A8:
            *layout = {{8, 0, 0, 0}, {0, 0, 0, 0}, 1};
            return true;
        default:
            return false;
    }
}

// Ordered-dither thresholds from 0 to 15, indexed by row and column mod 4.
constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint32_t Quantise(uint32_t value, uint32_t bits, uint32_t threshold) {
    if (bits >= 8) {
        return value;
    }
    if (bits == 1) {
        // One bit is a plain threshold at 128, with no dither.
        return value >= 128 ? 1 : 0;
    }
    // Adds less than one output step before truncating. Example: 5 bits, value 100, threshold 8
    // gives step 8 and dithered 100 + 4 = 104, so 104 >> 3 = 13. With threshold 0 the result is
    // 12.
    uint32_t step = 1u << (8 - bits);
    uint32_t dithered = value + (threshold * step) / 16;
    // Clamped so a bright value plus a threshold stays at the top code.
    return (dithered > 255 ? 255 : dithered) >> (8 - bits);
}

}  // namespace

bool ImageLoader::Decode(const uint8_t* data, size_t size, DecodedImage* image, std::string* error) {
    if (!data) {
        *error = "no image data";
        return false;
    }
    if (IsPng(data, size)) {
        return DecodePng(data, size, image, error);
    }
    if (IsJpeg(data, size)) {
        return DecodeJpeg(data, size, image, error);
    }
    *error = "not a PNG or JPEG image";
    return false;
}

DecodedImage ImageLoader::BoxHalve(const DecodedImage& image) {
    DecodedImage half;
    // Odd sides round down, and a side of 1 stays 1. Example: 5x1 gives 2x1.
    half.width = image.width > 1 ? image.width / 2 : 1;
    half.height = image.height > 1 ? image.height / 2 : 1;
    half.pixels.resize(static_cast<size_t>(half.width) * half.height);
    const uint32_t* source = image.pixels.data();
    uint32_t* target = half.pixels.data();
    for (uint32_t y = 0; y < half.height; ++y) {
        const uint32_t* top = source + static_cast<size_t>(y) * 2 * image.width;
        const bool twoRows = y * 2 + 1 < image.height;
        for (uint32_t x = 0; x < half.width; ++x) {
            const uint32_t sx = x * 2;
            uint32_t out = 0;
            if (twoRows && sx + 1 < image.width) {
                // A whole 2x2 block: each channel's rounded mean, two channels a lane.
                const uint32_t a = top[sx], b = top[sx + 1], c = top[sx + image.width],
                               d = top[sx + image.width + 1];
                // Masks two channels into separate 16-bit lanes. Four 8-bit values sum to at most
                // 1020, so one lane never carries into the other.
                const uint32_t even =
                    (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
                const uint32_t odd = (a >> 8 & 0x00FF00FFu) + (b >> 8 & 0x00FF00FFu) +
                                     (c >> 8 & 0x00FF00FFu) + (d >> 8 & 0x00FF00FFu);
                // Adding 2 to each lane before shifting by 2 rounds the mean of four to the
                // nearest value. Example: 10, 11, 11, 11 sum to 43, and (43 + 2) >> 2 = 11.
                out = ((even + 0x00020002u) >> 2 & 0x00FF00FFu) | ((odd + 0x00020002u) >> 2 & 0x00FF00FFu)
                                                                      << 8;
            } else {
                // At an odd edge: what the block holds of the image.
                uint32_t sum[4] = {};
                uint32_t count = 0;
                // Example: a 1x3 image halves to 1x1 from its first two pixels, with count 2.
                // count is never 0, since sx and y * 2 always fall inside the image.
                for (uint32_t sy = y * 2; sy < y * 2 + 2 && sy < image.height; ++sy) {
                    for (uint32_t px = sx; px < sx + 2 && px < image.width; ++px) {
                        const uint32_t p = source[static_cast<size_t>(sy) * image.width + px];
                        for (int c = 0; c < 4; ++c) {
                            sum[c] += (p >> (24 - 8 * c)) & 0xFF;
                        }
                        ++count;
                    }
                }
                for (int c = 0; c < 4; ++c) {
                    // Adding count / 2 rounds each channel's mean to the nearest value.
                    out |= ((sum[c] + count / 2) / count) << (24 - 8 * c);
                }
            }
            target[static_cast<size_t>(y) * half.width + x] = out;
        }
    }
    return half;
}

namespace {

// One level's rows in a format of `Size` bytes a pixel: a store of a known size
// costs one write, where a call per pixel to copy a variable size was the most of it.
template <size_t Size>
void ConvertRows(const DecodedImage& image, const Layout& layout, uint8_t* rows, int32_t pitch) {
    const uint32_t* pixel = image.pixels.data();
    for (uint32_t y = 0; y < image.height; ++y) {
        // Rows are placed by pitch, which may be wider than width * Size.
        uint8_t* out = rows + static_cast<ptrdiff_t>(y) * pitch;
        // The dither row comes from y and its column from x, so the pattern is tied to pixel
        // position within this level.
        const uint8_t* thresholds = kBayer[y & 3];
        for (uint32_t x = 0; x < image.width; ++x, ++pixel) {
            const uint32_t p = *pixel;
            const uint32_t threshold = thresholds[x & 3];
            uint32_t word = 0;
            for (int c = 0; c < 4; ++c) {
                if (layout.bits[c]) {
                    word |= Quantise((p >> (24 - 8 * c)) & 0xFF, layout.bits[c], threshold)
                            << layout.shift[c];
                }
            }
            std::memcpy(out + x * Size, &word, Size);  // little-endian low bytes
        }
    }
}

}  // namespace

bool ImageLoader::Convert(const DecodedImage& image, GpuFormat format, uint8_t* rows, int32_t pitch) {
    Layout layout;
    if (!LayoutOf(format, &layout)) {
        return false;
    }
    // LayoutOf gives only 1, 2 or 4, so the default case is not reached for a format it knows.
    switch (layout.size) {
        case 1:
            ConvertRows<1>(image, layout, rows, pitch);
            return true;
        case 2:
            ConvertRows<2>(image, layout, rows, pitch);
            return true;
        case 4:
            ConvertRows<4>(image, layout, rows, pitch);
            return true;
        default:
            return false;
    }
}

GpuTexture* ImageLoader::CreateTexture(GpuDevice* device, const uint8_t* data, size_t size, uint32_t levels,
                                       uint32_t usage, GpuFormat format, GpuPool pool, std::string* error) {
    DecodedImage image;
    if (!Decode(data, size, &image, error)) {
        return nullptr;
    }
    Layout layout;
    if (!LayoutOf(format, &layout)) {
        *error = std::string("no conversion to ") + GpuFormatName(format);
        return nullptr;
    }
    GpuPtr<GpuTexture> texture;
    // The texture takes the decoded image's full size. GetLevelCount below reports how many levels
    // the device made.
    if (GpuFailed(device->CreateTexture(image.width, image.height, levels, usage, format, pool,
                                        texture.Receive()))) {
        *error = "the device refused the texture";
        return nullptr;
    }
    uint32_t count = texture->GetLevelCount();
    for (uint32_t level = 0; level < count; ++level) {
        if (level > 0) {
            // Each level after the first is converted from a box-halved copy of the previous
            // level's image.
            image = BoxHalve(image);
        }
        GpuLockedRect locked;
        // A direct lock is tried first, and the staging path is used only when it fails.
        if (!GpuFailed(texture->LockRect(level, &locked, nullptr, 0))) {
            Convert(image, format, static_cast<uint8_t*>(locked.pBits), locked.Pitch);
            texture->UnlockRect(level);
            continue;
        }
        // Levels that cannot be locked (render targets) are filled through a staging surface.
        GpuPtr<GpuSurface> staging, target;
        if (GpuFailed(device->CreateImageSurface(image.width, image.height, format, staging.Receive())) ||
            GpuFailed(texture->GetSurfaceLevel(level, target.Receive())) ||
            GpuFailed(staging->LockRect(&locked, nullptr, 0))) {
            // A level whose staging path fails is left as the device created it, and the loop
            // moves on to the next level.
            continue;
        }
        Convert(image, format, static_cast<uint8_t*>(locked.pBits), locked.Pitch);
        staging->UnlockRect();
        // The staging surface has the level's size and format, so one copy fills the level.
        device->CopyRects(staging.Get(), target.Get());
    }
    // Detach passes the texture out of the GpuPtr to the caller.
    return texture.Detach();
}

}  // namespace mareldon
