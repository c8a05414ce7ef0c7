/*
 * Times the same 100-view pass twice, once through StatePacker and once as a bare float copy, so
 * the gap between the two figures is the cost of comparing and recording. Both cases start from
 * the same Views() data and move the same views in each pass. In the packer case each view keeps
 * its own last-sent bytes, which serve as the baseline for its next pass and are replaced only
 * when the packer reports a change. The stream and the recording buffer are shared by all views
 * and emptied before each one.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Networking/StatePacker.h"

// One synchronisation pass over 100 views observing a transform each: local position, rotation and scale
// through the delta-compressing packer (a tenth of the views moved since the last pass), against the same
// floats copied into a byte buffer with no comparison.
namespace
{
constexpr int kViews = 100;

struct TransformState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

std::vector<TransformState> Views()
{
    std::vector<TransformState> views(kViews);
    for (int i = 0; i < kViews; ++i)
    {
        views[i].position = {float(i), float(i) * 0.5f, 2.0f};
        views[i].rotation = {0.0f, 0.0f, 0.0f, 1.0f};
        views[i].scale = {1.0f, 1.0f, 1.0f};
    }
    return views;
}

void BM_StatePackerTransformPass(benchmark::State& state)
{
    std::vector<TransformState> views = Views();
    // Starts as empty vectors, so the first pass of each view has a zero-length baseline. Later
    // passes compare with what that view stored before, because the vectors outlive the
    // iterations.
    std::vector<std::vector<uint8_t>> lastSent(kViews);
    NetworkBitStream stream;
    std::vector<uint8_t> recorded;
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        for (int i = 0; i < kViews; ++i)
        {
            TransformState& view = views[i];
            // Frame 1 moves views 1, 11, ... 91, frame 2 moves 2, 12, ... 92: ten views a pass,
            // each view once in ten passes. The 0.25 step is far above the 0.00001 passed for
            // positions.
            if (i % 10 == frame % 10)
                view.position.x += 0.25f;
            stream.Reset();
            recorded.clear();
            StatePacker packer(stream, false, lastSent[i].data(), static_cast<int32_t>(lastSent[i].size()), &recorded);
            packer.SerializeVector3(view.position, 0.00001f);
            packer.SerializeQuaternion(view.rotation, 0.0001f);
            packer.SerializeVector3(view.scale, 0.00001f);
            // Must follow the last Serialize call, since the packer was given pointers to both
            // vectors. The swap keeps the new bytes without a copy, and the old baseline's storage
            // returns to recorded, to be cleared for the next view.
            if (packer.HasChanged())
                lastSent[i].swap(recorded);
            benchmark::DoNotOptimize(stream.GetNumberOfBitsUsed());
        }
    }
    // An item is one view, so the reported rate is views per second in both cases.
    state.SetItemsProcessed(state.iterations() * kViews);
}
BENCHMARK(BM_StatePackerTransformPass)->Unit(benchmark::kMicrosecond);

void BM_PlainFloatBufferTransformPass(benchmark::State& state)
{
    std::vector<TransformState> views = Views();
    std::vector<uint8_t> buffer;
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        for (int i = 0; i < kViews; ++i)
        {
            TransformState& view = views[i];
            if (i % 10 == frame % 10)
                view.position.x += 0.25f;
            buffer.clear();
            // 3 + 4 + 3 floats make 40 bytes a view, written whether or not the view moved.
            const float values[10] = {view.position.x, view.position.y, view.position.z, view.rotation.x,
                                      view.rotation.y, view.rotation.z, view.rotation.w, view.scale.x,
                                      view.scale.y,    view.scale.z};
            for (const float value : values)
            {
                uint8_t bytes[4];
                std::memcpy(bytes, &value, 4);
                buffer.insert(buffer.end(), bytes, bytes + 4);
            }
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kViews);
}
BENCHMARK(BM_PlainFloatBufferTransformPass)->Unit(benchmark::kMicrosecond);
} // namespace
