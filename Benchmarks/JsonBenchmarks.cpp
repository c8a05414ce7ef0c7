#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/Json/JSONDocument.h"
#include "Runtime/Serialize/Json/JSONRead.h"
#include "Runtime/Serialize/Json/JSONWrite.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace
{
// One placed item of a scene-like document: strings, nested value types and small arrays.
struct Item
{
    EngineString name;
    int32_t id = 0;
    bool active = true;
    Vector3f position;
    Quaternionf rotation;
    AABB bounds;
    ColorRGBAf tint;
    ColorRGBA32 marker;
    dynamic_array<Vector3f> path{kMemSerialization};
    std::vector<EngineString> tags;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(id, "id");
        transfer.Transfer(active, "active");
        transfer.Transfer(position, "position");
        transfer.Transfer(rotation, "rotation");
        transfer.Transfer(bounds, "bounds");
        transfer.Transfer(tint, "tint");
        transfer.Transfer(marker, "marker");
        transfer.TransferSTLStyleArray(path, "path");
        transfer.TransferSTLStyleArray(tags, "tags");
    }
};

struct Scene
{
    EngineString title;
    int64_t seed = 0;
    dynamic_array<Matrix4x4f> cameras{kMemSerialization};
    std::vector<Item> items;

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(title, "title");
        transfer.Transfer(seed, "seed");
        transfer.TransferSTLStyleArray(cameras, "cameras");
        transfer.TransferSTLStyleArray(items, "items");
    }
};

// About 1 MB of compact text.
Scene MakeScene()
{
    constexpr int kItemCount = 1500;
    Scene scene;
    scene.title = "benchmark scene";
    scene.seed = 0x123456789ll;
    for (int i = 0; i < 4; ++i)
    {
        Matrix4x4f camera;
        for (int e = 0; e < 16; ++e)
            camera[e] = static_cast<float>(i * 16 + e) * 0.37f;
        scene.cameras.push_back(camera);
    }
    scene.items.resize(kItemCount);
    for (int i = 0; i < kItemCount; ++i)
    {
        Item& item = scene.items[i];
        const float f = static_cast<float>(i);
        item.name = ("item number " + std::to_string(i)).c_str();
        item.id = i * 31;
        item.active = (i % 3) != 0;
        item.position = Vector3f(f * 0.1f, f * -2.5f, f / 7.0f);
        item.rotation = Quaternionf(0.1f, 0.2f, 0.3f, 0.9273618f);
        item.bounds = AABB(item.position, Vector3f(1.5f, 2.25f, f * 0.01f));
        item.tint = ColorRGBAf(0.25f, 0.5f, f / 1500.0f, 1.0f);
        item.marker = ColorRGBA32(static_cast<uint8_t>(i), 128, 255, 7);
        for (int p = 0; p < 4; ++p)
            item.path.push_back(Vector3f(f + p, f * 0.5f + p, f * 0.3f - p));
        item.tags = {"static", "lit", ("tag " + std::to_string(i % 17)).c_str()};
    }
    return scene;
}

const Scene& GetScene()
{
    static const Scene s_Scene = MakeScene();
    return s_Scene;
}

const EngineString& GetText()
{
    static const EngineString s_Text = []
    {
        Scene scene = GetScene();
        JSONWrite writer;
        scene.Transfer(writer);
        EngineString text;
        writer.OutputToString(text);
        return text;
    }();
    return s_Text;
}

void BM_JSONWrite(benchmark::State& state)
{
    Scene scene = GetScene();
    size_t bytes = 0;
    for (auto _ : state)
    {
        JSONWrite writer;
        scene.Transfer(writer);
        EngineString text;
        writer.OutputToString(text);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_JSONWrite)->Unit(benchmark::kMillisecond);

// The two halves of writing: building the document from transfer calls, and printing it.
void BM_JSONWriteBuild(benchmark::State& state)
{
    Scene scene = GetScene();
    for (auto _ : state)
    {
        JSONWrite writer;
        scene.Transfer(writer);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * GetText().size()));
}
BENCHMARK(BM_JSONWriteBuild)->Unit(benchmark::kMillisecond);

void BM_JSONWritePrint(benchmark::State& state)
{
    Scene scene = GetScene();
    JSONWrite writer;
    scene.Transfer(writer);
    size_t bytes = 0;
    for (auto _ : state)
    {
        EngineString text;
        writer.OutputToString(text);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_JSONWritePrint)->Unit(benchmark::kMillisecond);

void BM_JSONRead(benchmark::State& state)
{
    const EngineString& text = GetText();
    for (auto _ : state)
    {
        JSONRead reader(text.c_str(), 0, kMemSerialization);
        Scene scene;
        scene.Transfer(reader);
        benchmark::DoNotOptimize(scene.items.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JSONRead)->Unit(benchmark::kMillisecond);

// The library alone: parsing the same text into its own document, and printing that document.
void BM_RapidJSONParse(benchmark::State& state)
{
    const EngineString& text = GetText();
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseNanAndInfFlag>(text.c_str());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJSONParse)->Unit(benchmark::kMillisecond);

void BM_RapidJSONPrint(benchmark::State& state)
{
    const EngineString& text = GetText();
    rapidjson::Document document;
    document.Parse<rapidjson::kParseNanAndInfFlag>(text.c_str());
    size_t bytes = 0;
    for (auto _ : state)
    {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        bytes += buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RapidJSONPrint)->Unit(benchmark::kMillisecond);
} // namespace
