/*
 * Exercises RecordingGpu, an in-memory GPU backend that logs calls as text and can be scripted.
 * MakeDevice creates the object and a device from present parameters. The tests then check texture
 * levels and locks against real memory, and scripted loss and reset results that are used one per
 * call. They also check shader token checks and a Clear limited to the viewport. Count, Find and
 * Device() read the call log and the created device afterwards.
 */
#include "engine/platform/recording/RecordingGpu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/recording/RecordingGpuDevice.h"

namespace mareldon {
namespace {

// Builds windowed present parameters: one X8R8G8B8 back buffer of the given size and an automatic
// D16 depth buffer.
GpuPresentParameters Windowed(uint32_t width, uint32_t height) {
    GpuPresentParameters p;
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = GpuFormat::X8R8G8B8;
    p.BackBufferCount = 1;
    p.Windowed = 1;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = GpuFormat::D16;
    return p;
}

// Keeps both references alive for a test. device is declared after object, so it is released first
// when a Made goes out of scope.
struct Made {
    GpuPtr<GpuObject> object;
    GpuPtr<GpuDevice> device;
};

// Uses EXPECT rather than ASSERT, since gtest's ASSERT cannot return from a function with a value;
// on failure device is left empty.
Made MakeDevice(RecordingGpu& gpu, GpuPresentParameters p) {
    Made made;
    made.object.Reset(gpu.CreateObject(kGpuSdkVersion));
    EXPECT_TRUE(made.object);
    EXPECT_EQ(made.object->CreateDevice(0, GpuDeviceType::HAL, nullptr, kGpuCreateHardwareVertexProcessing,
                                        &p, made.device.Receive()),
              kGpuOk);
    return made;
}

TEST(RecordingGpuTest, WrongVersionOrNoAdapterNoObject) {
    RecordingGpu gpu;
    // A version other than kGpuSdkVersion gets no object, and with objectAvailable false even the
    // right version gets none.
    EXPECT_EQ(gpu.CreateObject(kGpuSdkVersion + 1), nullptr);
    gpu.config.objectAvailable = false;
    EXPECT_EQ(gpu.CreateObject(kGpuSdkVersion), nullptr);
    EXPECT_EQ(gpu.Count("Direct3DCreate8(220)"), 1u);
}

TEST(RecordingGpuTest, LocksAreRealMemoryWithPitch) {
    RecordingGpu gpu;
    {
        Made made = MakeDevice(gpu, Windowed(64, 32));
        GpuPtr<GpuTexture> texture;
        ASSERT_EQ(
            made.device->CreateTexture(8, 4, 0, 0, GpuFormat::A4R4G4B4, GpuPool::MANAGED, texture.Receive()),
            kGpuOk);
        EXPECT_EQ(texture->GetLevelCount(), 4u);  // 8x4, 4x2, 2x1, 1x1
        GpuSurfaceDesc desc;
        ASSERT_EQ(texture->GetLevelDesc(2, &desc), kGpuOk);
        EXPECT_EQ(desc.Width, 2u);
        EXPECT_EQ(desc.Height, 1u);

        GpuLockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), kGpuOk);
        // An 8-pixel A4R4G4B4 row is 16 bytes; a wider pitch means rows must be stepped by Pitch,
        // not by width.
        EXPECT_GT(locked.Pitch, 16);
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), kGpuErrorInvalidCall);  // already locked
        // Row y is filled with byte y + 1, so row 1 holds 2 and row 2 holds 3.
        for (int y = 0; y < 4; ++y) {
            std::memset(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, y + 1, 16);
        }
        ASSERT_EQ(texture->UnlockRect(0), kGpuOk);
        GpuRect rect{2, 1, 4, 3};
        // The rect is left, top, right, bottom. pBits points at row 1, column 2, so its first byte
        // is 2 and the byte one pitch on is 3.
        ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), kGpuOk);
        EXPECT_EQ(static_cast<uint8_t*>(locked.pBits)[0], 2);
        EXPECT_EQ(static_cast<uint8_t*>(locked.pBits)[locked.Pitch], 3);
        texture->UnlockRect(0);
        // A right edge of 9 passes the level's width of 8, so the lock is refused.
        GpuRect outside{0, 0, 9, 4};
        EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), kGpuErrorInvalidCall);

        // Copying a staging level into another texture carries the bytes.
        GpuPtr<GpuTexture> copy;
        // The copy target has a single level in the DEFAULT pool.
        made.device->CreateTexture(8, 4, 1, 0, GpuFormat::A4R4G4B4, GpuPool::DEFAULT, copy.Receive());
        GpuPtr<GpuSurface> from, to;
        texture->GetSurfaceLevel(0, from.Receive());
        copy->GetSurfaceLevel(0, to.Receive());
        ASSERT_EQ(made.device->CopyRects(from.Get(), to.Get()), kGpuOk);
        ASSERT_EQ(copy->LockRect(0, &locked, nullptr, 0), kGpuOk);
        // Byte 15 of row 3 is the last byte of the last row, which was filled with 4.
        EXPECT_EQ(static_cast<uint8_t*>(locked.pBits)[3 * locked.Pitch + 15], 4);
        copy->UnlockRect(0);
    }
    // Every texture, surface and the device were released at the end of the block, so none is left
    // live.
    EXPECT_EQ(gpu.LiveResources(), 0);
}

TEST(RecordingGpuTest, ScriptedLossAndReset) {
    RecordingGpu gpu;
    // Each TestCooperativeLevel takes the next scripted value, and kGpuOk comes once the list is
    // used up; Reset takes resetResults the same way.
    gpu.cooperativeLevels = {kGpuErrorDeviceLost, kGpuErrorDeviceNotReset};
    gpu.resetResults = {kGpuErrorInvalidCall};
    Made made = MakeDevice(gpu, Windowed(480, 640));
    EXPECT_EQ(made.device->TestCooperativeLevel(), kGpuErrorDeviceLost);
    EXPECT_EQ(made.device->TestCooperativeLevel(), kGpuErrorDeviceNotReset);
    EXPECT_EQ(made.device->TestCooperativeLevel(), kGpuOk);

    GpuPresentParameters p = Windowed(640, 480);
    EXPECT_EQ(made.device->Reset(&p), kGpuErrorInvalidCall);
    EXPECT_EQ(made.device->Reset(&p), kGpuOk);
    GpuPtr<GpuSurface> back;
    made.device->GetBackBuffer(0, GpuBackBufferType::MONO, back.Receive());
    GpuSurfaceDesc desc;
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 640u);
    // Both Reset calls are logged with 640, 480: the refused one and the accepted one.
    EXPECT_EQ(gpu.Count("Reset(640, 480"), 2u);
}

TEST(RecordingGpuTest, ShadersNeedVersionAndEndTokens) {
    RecordingGpu gpu;
    Made made = MakeDevice(gpu, Windowed(64, 64));
    // The declaration is stream 0, one float3 at register 0, and the end token.
    const uint32_t decl[] = {kGpuDeclStream0, GpuDeclRegister(kGpuDeclFloat3, 0), kGpuDeclEnd};
    // Each shader is a version token followed by 0x0000FFFF.
    const uint32_t vs[] = {GpuVertexShaderVersion(1, 1), 0x0000FFFF};
    const uint32_t ps[] = {GpuPixelShaderVersion(1, 1), 0x0000FFFF};
    const uint32_t ps14[] = {GpuPixelShaderVersion(1, 4), 0x0000FFFF};
    uint32_t handle = 0;
    ASSERT_EQ(made.device->CreateVertexShader(decl, vs, &handle, 0), kGpuOk);
    auto* device = gpu.Device();
    // The device keeps the declaration's three tokens under the returned handle.
    EXPECT_EQ(device->VertexShaderDeclaration(handle).size(), 3u);
    // A pixel-shader version given to CreateVertexShader is refused, and so is pixel shader
    // version 1.4.
    EXPECT_EQ(made.device->CreateVertexShader(decl, ps, &handle, 0), kGpuErrorInvalidCall);
    EXPECT_EQ(made.device->CreatePixelShader(ps14, &handle), kGpuErrorInvalidCall);
    ASSERT_EQ(made.device->CreatePixelShader(ps, &handle), kGpuOk);
    // A pixel shader's handle cannot be deleted as a vertex shader, so handles are checked by
    // kind. After the pixel shader is deleted, only the vertex shader is live.
    EXPECT_EQ(made.device->DeleteVertexShader(handle), kGpuErrorInvalidCall);
    EXPECT_EQ(made.device->DeletePixelShader(handle), kGpuOk);
    EXPECT_EQ(device->LiveShaders(), 1u);
}

TEST(RecordingGpuTest, ClearFillsTheViewportOfTheTarget) {
    RecordingGpu gpu;
    Made made = MakeDevice(gpu, Windowed(4, 4));
    GpuPtr<GpuTexture> target;
    ASSERT_EQ(made.device->CreateTexture(4, 4, 1, kGpuUsageRenderTarget, GpuFormat::A8R8G8B8,
                                         GpuPool::DEFAULT, target.Receive()),
              kGpuOk);
    GpuPtr<GpuSurface> surface;
    target->GetSurfaceLevel(0, surface.Receive());
    made.device->SetRenderTarget(surface.Get(), nullptr);
    // The viewport starts at (1,1) and is 2x2, so only pixels (1,1) to (2,2) are cleared.
    GpuViewport viewport{1, 1, 2, 2, 0.0f, 1.0f};
    made.device->SetViewport(&viewport);
    made.device->Clear(kGpuClearTarget, 0x11223344, 1.0f, 0);
    // A render target cannot be locked: its pixels are read from the backend's memory.
    RecordingGpuSurface* level = static_cast<RecordingGpuTexture*>(target.Get())->Level(0);
    auto pixel = [&](int x, int y) {
        uint32_t value;
        std::memcpy(&value, level->Row(y) + x * 4, 4);
        return value;
    };
    EXPECT_EQ(pixel(1, 1), 0x11223344u);
    EXPECT_EQ(pixel(2, 2), 0x11223344u);
    // Pixels outside the viewport on each side keep their earlier contents.
    EXPECT_NE(pixel(0, 0), 0x11223344u);
    EXPECT_NE(pixel(0, 2), 0x11223344u);
    EXPECT_NE(pixel(3, 2), 0x11223344u);
}

}  // namespace
}  // namespace mareldon
