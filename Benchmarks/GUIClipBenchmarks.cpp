// A frame of 1,000 immediate-mode GUI quads (16 x 16 pixels each, one texture) on llvmpipe: clipped, through
// the clip stack's repaint and the clip material that samples the clip texture, against the same quads
// unclipped, through the GUI texture material under a plain pixel projection. Both draw every quad with its
// own dynamic vertex buffer chunk and finish the frame, so the rasterising counts; the ratio between the
// two is the price of clipping. Items per second is quads per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GUIBenchDevice.h"
#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDrawing.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
constexpr int kGUIClipBenchSize = 256;
constexpr int kGUIClipBenchQuads = 1000;
constexpr float kGUIClipBenchQuadSide = 16.0f;

// The device, the two shaders found by name and a texture, made once for both cases.
struct GUIClipBench
{
    guibench::GUIBenchDevice gui{kGUIClipBenchSize,
                                 {std::pair{"Internal-GUITexture", "Hidden/Internal-GUITexture"},
                                  std::pair{"Internal-GUITextureClip", "Hidden/Internal-GUITextureClip"}}};
    GfxDeviceGLES* device = gui.device;
    Texture2D* texture = nullptr;
    bool ready = false;

    GUIClipBench()
    {
        if (!gui.ready)
            return;
        texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
        texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 1);
        uint8_t* texels = texture->GetImage()->GetBytes();
        for (int i = 0; i < 16 * 16 * 4; ++i)
            texels[i] = uint8_t(i * 7);
        texture->Apply(false, false);
        ready = GetGUITextureMaterial() != nullptr && GetGUIClipMaterial() != nullptr;
    }
};

// Kept to the end of the process: the engine's clean-up after the benchmarks destroys its objects.
GUIClipBench& GetGUIClipBench()
{
    static GUIClipBench* s_Bench = new GUIClipBench();
    return *s_Bench;
}

// Quad i of the frame on a grid, overlapping its neighbours, some of them crossing the clip's edges.
Rectf GUIClipBenchQuad(int i)
{
    const float step = 7.0f;
    const int perRow = 36;
    return Rectf(-4.0f + step * float(i % perRow), -4.0f + step * float((i / perRow) % perRow), kGUIClipBenchQuadSide,
                 kGUIClipBenchQuadSide);
}

bool GUIClipBenchReady(GUIClipBench& bench, benchmark::State& state)
{
    return guibench::GUIBenchReady(bench.ready, state, "OpenGL ES device or GUI shader");
}

void BM_GUIQuadsClipped(benchmark::State& state)
{
    GUIClipBench& bench = GetGUIClipBench();
    if (!GUIClipBenchReady(bench, state))
        return;
    GfxDeviceGLES& device = *bench.device;
    InputEvent event(0);
    GUIClipStack clips;
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto _ : state)
    {
        device.BeginFrame();
        event.type = kGUIEventRepaint;
        clips.Begin(event);
        Vector2f scroll;
        clips.Push(event, Rectf(8.0f, 8.0f, 240.0f, 240.0f), scroll, Vector2f(), false);
        for (int i = 0; i < kGUIClipBenchQuads; ++i)
            DrawGUITextureClipped(GUIClipBenchQuad(i), bench.texture, white, 0, 0, 0, 0);
        clips.Pop(event);
        clips.End(event);
        device.EndFrame();
        device.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kGUIClipBenchQuads);
}
BENCHMARK(BM_GUIQuadsClipped)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GUIQuadsUnclipped(benchmark::State& state)
{
    GUIClipBench& bench = GetGUIClipBench();
    if (!GUIClipBenchReady(bench, state))
        return;
    GfxDeviceGLES& device = *bench.device;
    const ColorRGBA32 white(255, 255, 255, 255);
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, float(kGUIClipBenchSize), float(kGUIClipBenchSize), 0.0f, -1.0f, 100.0f);
    for (auto _ : state)
    {
        device.BeginFrame();
        // The same quads at the same pixels: the clip's origin is at (8, 8).
        device.SetViewport(RectInt{0, 0, kGUIClipBenchSize, kGUIClipBenchSize});
        Matrix4x4f placed = projection;
        placed.Translate(Vector3f(8.0f, 8.0f, 0.0f));
        device.SetProjectionMatrix(placed);
        device.SetViewMatrix(Matrix4x4f::identity);
        for (int i = 0; i < kGUIClipBenchQuads; ++i)
            DrawGUITexture(GUIClipBenchQuad(i), bench.texture, white, nullptr, -1);
        device.EndFrame();
        device.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kGUIClipBenchQuads);
}
BENCHMARK(BM_GUIQuadsUnclipped)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
