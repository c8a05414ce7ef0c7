/*
 * Compares the engine's JSON reading and writing with RapidJSON on one generated scene. GetScene
 * builds the scene once and GetText prints it once with JSONWrite; every benchmark works from
 * these two. The engine side goes through the Transfer methods, while the RapidJSON side uses the
 * handwritten WriteReference and ReadReference overloads. Before timing, the RapidJSON write and
 * read cases check that they reproduce the engine's text, and skip with an error if they don't.
 * Rates are in bytes of that JSON text, even where only half of the work is timed, so the cases
 * can be compared directly.
 */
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

// Each case runs beside the library a user would otherwise pick, the library on the system allocator.
// Ratios: reading = BM_RapidJSONRead / BM_JSONRead (both parse and fill a scene), parsing alone =
// BM_RapidJSONParse / BM_JSONReadParse, the earlier reading figure = BM_RapidJSONParse / BM_JSONRead;
// writing = BM_RapidJSONWrite / BM_JSONWrite.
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

    // One member list serves both JSONWrite and JSONRead. WriteReference must use the same names
    // in the same order, because its output is compared as text; ReadReference looks members up by
    // name, so there only the names have to match.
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
        // Gives every element of every camera its own value, so a swapped element shows up in the
        // text comparison. Camera 1, element 2 is 18 * 0.37 = 6.66.
        for (int e = 0; e < 16; ++e)
            camera[e] = static_cast<float>(i * 16 + e) * 0.37f;
        scene.cameras.push_back(camera);
    }
    // The vector gets its final size first, so the reference to each item taken below stays valid
    // while it is filled.
    scene.items.resize(kItemCount);
    for (int i = 0; i < kItemCount; ++i)
    {
        Item& item = scene.items[i];
        const float f = static_cast<float>(i);
        item.name = ("item number " + std::to_string(i)).c_str();
        item.id = i * 31;
        // Items 0, 3, 6 and so on are inactive, so both boolean values occur in the text.
        item.active = (i % 3) != 0;
        item.position = Vector3f(f * 0.1f, f * -2.5f, f / 7.0f);
        item.rotation = Quaternionf(0.1f, 0.2f, 0.3f, 0.9273618f);
        item.bounds = AABB(item.position, Vector3f(1.5f, 2.25f, f * 0.01f));
        item.tint = ColorRGBAf(0.25f, 0.5f, f / 1500.0f, 1.0f);
        // The cast keeps the low eight bits, so red wraps every 256 items: item 300 gets 44.
        item.marker = ColorRGBA32(static_cast<uint8_t>(i), 128, 255, 7);
        // Four points per item. For item 2 and p = 1 the point is (3, 2, -0.4).
        for (int p = 0; p < 4; ++p)
            item.path.push_back(Vector3f(f + p, f * 0.5f + p, f * 0.3f - p));
        // The third tag repeats every 17 items: item 18 gets "tag 1", as item 1 does.
        item.tags = {"static", "lit", ("tag " + std::to_string(i % 17)).c_str()};
    }
    return scene;
}

// Built on the first call and shared afterwards. The library calls a benchmark function several
// times while it settles on an iteration count, and this keeps the scene from being rebuilt each
// time. Callers that need to run Transfer take a copy, because Transfer is not const.
const Scene& GetScene()
{
    static const Scene s_Scene = MakeScene();
    return s_Scene;
}

// The engine's own output is the standard for the whole comparison: the readers parse it and the
// reference writer has to match it. A change in how JSONWrite prints therefore changes the input
// of the reading cases too.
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

// The library's writer straight into its string buffer, with the same member lists: what a user who
// does not need a document would write.
using ReferenceWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Writes one vector as an object with x, y and z. Floats are widened to double here because the
// writer has no call for float, and the digits it prints must still equal the engine's.
void WriteReference(ReferenceWriter& writer, const Vector3f& v)
{
    writer.StartObject();
    writer.Key("x");
    writer.Double(v.x);
    writer.Key("y");
    writer.Double(v.y);
    writer.Key("z");
    writer.Double(v.z);
    writer.EndObject();
}

// Spells out by hand what Item::Transfer and the transfers of its nested types produce. A member
// added to Item must be added here at the same place, or BM_RapidJSONWrite stops with its error.
void WriteReference(ReferenceWriter& writer, const Item& item)
{
    writer.StartObject();
    writer.Key("name");
    // The length is passed along, so the writer doesn't have to measure the string.
    writer.String(item.name.c_str(), static_cast<rapidjson::SizeType>(item.name.size()));
    writer.Key("id");
    writer.Int(item.id);
    writer.Key("active");
    writer.Bool(item.active);
    writer.Key("position");
    WriteReference(writer, item.position);
    writer.Key("rotation");
    writer.StartObject();
    writer.Key("x");
    writer.Double(item.rotation.x);
    writer.Key("y");
    writer.Double(item.rotation.y);
    writer.Key("z");
    writer.Double(item.rotation.z);
    writer.Key("w");
    writer.Double(item.rotation.w);
    writer.EndObject();
    writer.Key("bounds");
    writer.StartObject();
    writer.Key("m_Center");
    WriteReference(writer, item.bounds.m_Center);
    writer.Key("m_Extent");
    WriteReference(writer, item.bounds.m_Extent);
    writer.EndObject();
    writer.Key("tint");
    writer.StartObject();
    writer.Key("r");
    writer.Double(item.tint.r);
    writer.Key("g");
    writer.Double(item.tint.g);
    writer.Key("b");
    writer.Double(item.tint.b);
    writer.Key("a");
    writer.Double(item.tint.a);
    writer.EndObject();
    writer.Key("marker");
    writer.StartObject();
    writer.Key("r");
    // The colour channels of the marker are written as whole numbers, unlike those of tint.
    writer.Uint(item.marker.r);
    writer.Key("g");
    writer.Uint(item.marker.g);
    writer.Key("b");
    writer.Uint(item.marker.b);
    writer.Key("a");
    writer.Uint(item.marker.a);
    writer.EndObject();
    writer.Key("path");
    writer.StartArray();
    for (const Vector3f& point : item.path)
        WriteReference(writer, point);
    writer.EndArray();
    writer.Key("tags");
    writer.StartArray();
    for (const EngineString& tag : item.tags)
        writer.String(tag.c_str(), static_cast<rapidjson::SizeType>(tag.size()));
    writer.EndArray();
    writer.EndObject();
}

// Writes the root object and hands each item to the overload above. The writer must be fresh,
// since it produces one complete document.
void WriteReference(ReferenceWriter& writer, const Scene& scene)
{
    static const char* const kMatrixNames[] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    writer.StartObject();
    writer.Key("title");
    writer.String(scene.title.c_str(), static_cast<rapidjson::SizeType>(scene.title.size()));
    writer.Key("seed");
    writer.Int64(scene.seed);
    writer.Key("cameras");
    writer.StartArray();
    for (const Matrix4x4f& camera : scene.cameras)
    {
        writer.StartObject();
        for (int e = 0; e < 16; ++e)
        {
            // Names and elements advance together: e = 6 writes "e12" from Get(1, 2).
            writer.Key(kMatrixNames[e]);
            writer.Double(camera.Get(e / 4, e % 4));
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("items");
    writer.StartArray();
    for (const Item& item : scene.items)
        WriteReference(writer, item);
    writer.EndArray();
    writer.EndObject();
}

// Writing: building the document from transfer calls and printing it.
void BM_JSONWrite(benchmark::State& state)
{
    // A copy, because Transfer can't be called on the const shared scene. It is made before the
    // loop and so is not timed.
    Scene scene = GetScene();
    size_t bytes = 0;
    for (auto _ : state)
    {
        // The writer and the text are created and destroyed in each iteration, so their allocation
        // and release count as part of writing.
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

void BM_RapidJSONWrite(benchmark::State& state)
{
    // WriteReference takes the scene as const, so no copy is needed here.
    const Scene& scene = GetScene();
    {
        // The reference must write the same text, or the comparison means nothing.
        rapidjson::CrtAllocator base;
        // The allocator is declared first because the buffer and the writer keep pointers to it;
        // being destroyed in reverse order, they are gone before it is.
        rapidjson::StringBuffer buffer(&base);
        ReferenceWriter writer(buffer, &base);
        WriteReference(writer, scene);
        if (GetText() != buffer.GetString())
        {
            // Reports the mismatch and returns before the timed loop, so no figure appears for
            // output that differs.
            state.SkipWithError("the reference text differs from the engine's");
            return;
        }
    }
    size_t bytes = 0;
    for (auto _ : state)
    {
        // A new buffer for each iteration, as on the engine side. Reusing one would keep its grown
        // memory and hide the cost of allocation.
        rapidjson::CrtAllocator base;
        rapidjson::StringBuffer buffer(&base);
        ReferenceWriter writer(buffer, &base);
        WriteReference(writer, scene);
        bytes += buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RapidJSONWrite)->Unit(benchmark::kMillisecond);

// The two halves of writing.
void BM_JSONWriteBuild(benchmark::State& state)
{
    Scene scene = GetScene();
    for (auto _ : state)
    {
        JSONWrite writer;
        scene.Transfer(writer);
        // No text comes out of this half, so the barrier makes the compiler treat memory as used
        // and keep the writes.
        benchmark::ClobberMemory();
    }
    // Counts the bytes the built document would print to, which puts this rate on the same scale
    // as BM_JSONWrite.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * GetText().size()));
}
BENCHMARK(BM_JSONWriteBuild)->Unit(benchmark::kMillisecond);

void BM_JSONWritePrint(benchmark::State& state)
{
    Scene scene = GetScene();
    // The document is built once before timing and printed in every iteration, so this relies on
    // OutputToString leaving the writer fit to print again.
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

// Reading: parsing the text and filling a new scene from it. Freeing the scene afterwards is not part
// of reading and is left out of the timing.
void BM_JSONRead(benchmark::State& state)
{
    const EngineString& text = GetText();
    for (auto _ : state)
    {
        // On the heap, so that its deletion can be placed between PauseTiming and ResumeTiming; a
        // local scene would be destroyed inside the timed part.
        Scene* scene = new Scene;
        {
            // The inner block ends the reader's life before timing pauses, so destroying the
            // reader is counted as part of reading.
            JSONRead reader(text.c_str(), 0, kMemSerialization);
            scene->Transfer(reader);
        }
        benchmark::DoNotOptimize(scene->items.data());
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JSONRead)->Unit(benchmark::kMillisecond);

// The parse alone, for finding where reading spends its time.
void BM_JSONReadParse(benchmark::State& state)
{
    const EngineString& text = GetText();
    for (auto _ : state)
    {
        // Constructing the reader is what parses the text. Asking for the error code gives the
        // loop a result the compiler has to keep.
        JSONRead reader(text.c_str(), 0, kMemSerialization);
        benchmark::DoNotOptimize(reader.GetParseErrorCode());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JSONReadParse)->Unit(benchmark::kMillisecond);

// Filling alone, from a document parsed once.
void BM_JSONReadFill(benchmark::State& state)
{
    const EngineString& text = GetText();
    // One reader serves every iteration, so filling a scene must leave the document as it was for
    // the next pass.
    JSONRead reader(text.c_str(), 0, kMemSerialization);
    for (auto _ : state)
    {
        Scene* scene = new Scene;
        scene->Transfer(reader);
        benchmark::DoNotOptimize(scene->items.data());
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    // No text is parsed inside the loop; its length is used so that this rate can be set against
    // BM_JSONReadParse and BM_JSONRead.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JSONReadFill)->Unit(benchmark::kMillisecond);

// The library alone: parsing the same text into its own document with its default options, every
// allocation from the C library.
void BM_RapidJSONParse(benchmark::State& state)
{
    const EngineString& text = GetText();
    for (auto _ : state)
    {
        rapidjson::CrtAllocator base;
        // The pool takes memory in chunks of 64 KB from the C library allocator and frees them
        // together when it is destroyed. A new pool per iteration keeps both costs inside the
        // timing. Order matters: the document points to the pool, and the pool to base.
        rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator> pool(64 * 1024, &base);
        rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>,
                                   rapidjson::CrtAllocator>
            document(&pool, 1024, &base);
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJSONParse)->Unit(benchmark::kMillisecond);

// Reading with the library the way a user of its document would: parsing with its default options, then
// filling a new scene by looking each member up by name; an absent member leaves its field as it was. The
// same work as BM_JSONRead, so the reading ratio like for like is BM_RapidJSONRead / BM_JSONRead.
using ReferenceDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>,
                               rapidjson::CrtAllocator>;
using ReferenceValue = ReferenceDocument::ValueType;

// Returns the member's value, or null when it is absent. FindMember compares the names one after
// another and requires an object, so callers check IsObject before descending. The pointer leads
// into the document and is valid only while the document lives unchanged.
const ReferenceValue* FindReference(const ReferenceValue& object, const char* name)
{
    const auto found = object.FindMember(name);
    return found != object.MemberEnd() ? &found->value : nullptr;
}

// Accepts whole numbers as well as fractions, since GetDouble converts either. A value of another
// type is treated like an absent one and leaves out untouched.
void ReadReference(const ReferenceValue& object, const char* name, float& out)
{
    if (const ReferenceValue* value = FindReference(object, name); value != nullptr && value->IsNumber())
        out = static_cast<float>(value->GetDouble());
}

// One template for the integer fields of different widths, such as the 32-bit id and the 64-bit
// seed. The value is read as 64 bits and then cast, so it has to fit the field. A number written
// with a fraction, such as 5.0, is not an Int64 and is ignored.
template <typename Integer> void ReadReferenceInteger(const ReferenceValue& object, const char* name, Integer& out)
{
    if (const ReferenceValue* value = FindReference(object, name); value != nullptr && value->IsInt64())
        out = static_cast<Integer>(value->GetInt64());
}

// Assigns by length, so the characters are copied without looking for a terminator.
void ReadReference(const ReferenceValue& object, const char* name, EngineString& out)
{
    if (const ReferenceValue* value = FindReference(object, name); value != nullptr && value->IsString())
        out.assign(value->GetString(), value->GetStringLength());
}

// Each component is looked up on its own, so an object with only "y" changes y and keeps x and z.
void ReadReference(const ReferenceValue& object, const char* name, Vector3f& out)
{
    if (const ReferenceValue* value = FindReference(object, name); value != nullptr && value->IsObject())
    {
        ReadReference(*value, "x", out.x);
        ReadReference(*value, "y", out.y);
        ReadReference(*value, "z", out.z);
    }
}

// The reading counterpart of WriteReference for an item. Nested objects are checked once and their
// members then read from them, so a member of the wrong type is passed over and the rest of the
// item is still filled.
void ReadReference(const ReferenceValue& object, Item& item)
{
    ReadReference(object, "name", item.name);
    ReadReferenceInteger(object, "id", item.id);
    if (const ReferenceValue* value = FindReference(object, "active"); value != nullptr && value->IsBool())
        item.active = value->GetBool();
    ReadReference(object, "position", item.position);
    if (const ReferenceValue* value = FindReference(object, "rotation"); value != nullptr && value->IsObject())
    {
        ReadReference(*value, "x", item.rotation.x);
        ReadReference(*value, "y", item.rotation.y);
        ReadReference(*value, "z", item.rotation.z);
        ReadReference(*value, "w", item.rotation.w);
    }
    if (const ReferenceValue* value = FindReference(object, "bounds"); value != nullptr && value->IsObject())
    {
        ReadReference(*value, "m_Center", item.bounds.m_Center);
        ReadReference(*value, "m_Extent", item.bounds.m_Extent);
    }
    if (const ReferenceValue* value = FindReference(object, "tint"); value != nullptr && value->IsObject())
    {
        ReadReference(*value, "r", item.tint.r);
        ReadReference(*value, "g", item.tint.g);
        ReadReference(*value, "b", item.tint.b);
        ReadReference(*value, "a", item.tint.a);
    }
    if (const ReferenceValue* value = FindReference(object, "marker"); value != nullptr && value->IsObject())
    {
        ReadReferenceInteger(*value, "r", item.marker.r);
        ReadReferenceInteger(*value, "g", item.marker.g);
        ReadReferenceInteger(*value, "b", item.marker.b);
        ReadReferenceInteger(*value, "a", item.marker.a);
    }
    if (const ReferenceValue* value = FindReference(object, "path"); value != nullptr && value->IsArray())
    {
        // Sized once from the array's count, with every point set to a default. An entry that is
        // not an object is skipped and keeps that default, so the later points stay at their own
        // indices.
        item.path.resize_initialized(value->Size(), Vector3f());
        for (rapidjson::SizeType i = 0; i < value->Size(); ++i)
        {
            const ReferenceValue& point = (*value)[i];
            if (!point.IsObject())
                continue;
            // Array elements have no name, so the overload that looks a vector up by name doesn't
            // apply and the components are read directly.
            ReadReference(point, "x", item.path[i].x);
            ReadReference(point, "y", item.path[i].y);
            ReadReference(point, "z", item.path[i].z);
        }
    }
    if (const ReferenceValue* value = FindReference(object, "tags"); value != nullptr && value->IsArray())
    {
        // Entries that are not strings leave their tag empty rather than shifting the ones after
        // it.
        item.tags.resize(value->Size());
        for (rapidjson::SizeType i = 0; i < value->Size(); ++i)
        {
            if ((*value)[i].IsString())
                item.tags[i].assign((*value)[i].GetString(), (*value)[i].GetStringLength());
        }
    }
}

// Fills the scene from the document's root, which must be an object because FindMember requires
// one.
void ReadReference(const ReferenceValue& object, Scene& scene)
{
    static const char* const kMatrixNames[] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
    ReadReference(object, "title", scene.title);
    ReadReferenceInteger(object, "seed", scene.seed);
    if (const ReferenceValue* value = FindReference(object, "cameras"); value != nullptr && value->IsArray())
    {
        scene.cameras.resize_initialized(value->Size(), Matrix4x4f());
        for (rapidjson::SizeType i = 0; i < value->Size(); ++i)
        {
            if (!(*value)[i].IsObject())
                continue;
            // Get returns a reference into the matrix, so each number is stored in place: e = 6
            // reads "e12" into Get(1, 2). The mapping must mirror the one in WriteReference.
            for (int e = 0; e < 16; ++e)
                ReadReference((*value)[i], kMatrixNames[e], scene.cameras[i].Get(e / 4, e % 4));
        }
    }
    if (const ReferenceValue* value = FindReference(object, "items"); value != nullptr && value->IsArray())
    {
        scene.items.resize(value->Size());
        for (rapidjson::SizeType i = 0; i < value->Size(); ++i)
        {
            if ((*value)[i].IsObject())
                ReadReference((*value)[i], scene.items[i]);
        }
    }
}

// Whether the scene writes the benchmark's text.
bool WritesTheText(Scene scene)
{
    // Compares two scenes through their text, which covers every transferred member without an
    // equality operator for each type. The scene is taken by value because Transfer is not const.
    JSONWrite writer;
    scene.Transfer(writer);
    EngineString text;
    writer.OutputToString(text);
    return text == GetText();
}

void BM_RapidJSONRead(benchmark::State& state)
{
    const EngineString& text = GetText();
    {
        // The reference must fill the same scene, or the comparison means nothing.
        rapidjson::CrtAllocator base;
        rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator> pool(64 * 1024, &base);
        ReferenceDocument document(&pool, 1024, &base);
        document.Parse(text.c_str());
        // Starts from defaults, so a member the reference forgets shows up in the check: item 1
        // would print an id of 0 instead of 31.
        Scene scene;
        ReadReference(document, scene);
        if (!WritesTheText(scene))
        {
            state.SkipWithError("the reference reads another scene than the engine's");
            return;
        }
    }
    for (auto _ : state)
    {
        Scene* scene = new Scene;
        {
            // The document and its pool are destroyed at the end of this block, while the clock
            // still runs, matching the reader's lifetime in BM_JSONRead.
            rapidjson::CrtAllocator base;
            rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator> pool(64 * 1024, &base);
            ReferenceDocument document(&pool, 1024, &base);
            document.Parse(text.c_str());
            ReadReference(document, *scene);
        }
        benchmark::DoNotOptimize(scene->items.data());
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJSONRead)->Unit(benchmark::kMillisecond);

// The same with the library's full-precision option, for a user who needs doubles read back exactly
// (which that option does not always achieve in this version of the library).
void BM_RapidJSONParseFullPrecision(benchmark::State& state)
{
    const EngineString& text = GetText();
    for (auto _ : state)
    {
        rapidjson::CrtAllocator base;
        rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator> pool(64 * 1024, &base);
        rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>,
                                   rapidjson::CrtAllocator>
            document(&pool, 1024, &base);
        // Apart from this flag the set-up equals BM_RapidJSONParse, so the difference between the
        // two times is the cost of the option.
        document.Parse<rapidjson::kParseFullPrecisionFlag>(text.c_str());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJSONParseFullPrecision)->Unit(benchmark::kMillisecond);
} // namespace
