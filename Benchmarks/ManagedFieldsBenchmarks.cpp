// Reading behaviours' managed fields from serialized data through their transfer command lists, beside
// reading the same bytes into an engine class with the same fields through its native transfer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/Serialization/TransferCommands.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace managedfieldsbench
{
constexpr const char* kAssembly = "ManagedFieldsBenchmarks.dll";
constexpr int kBehaviours = 10000;

struct BenchVector3
{
    SCRIPTRT_MANAGED_CLASS(BenchVector3)
    float x = 0, y = 0, z = 0;
};
struct BenchColor32
{
    SCRIPTRT_MANAGED_CLASS(BenchColor32)
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Twenty mixed fields.
class BenchBehaviour : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BenchBehaviour)
public:
    int32_t health = 0, armour = 0, level = 0, team = 0;
    float speed = 0, range = 0, cooldown = 0, weight = 0;
    bool visible = false, active = false;
    int16_t slot = 0, rank = 0;
    int64_t experience = 0;
    double score = 0;
    scriptrt::String* title = nullptr;
    scriptrt::String* tag = nullptr;
    BenchVector3 spawn, heading;
    BenchColor32 tint;
    scriptrt::TypedArray<int32_t>* inventory = nullptr;
};

// The same fields in an engine class, transferred in the same order and layout.
struct NativeBehaviour
{
    // Members use the native counterparts of the managed types: EngineString for the string
    // references, dynamic_array for the managed array, and engine math types for the two value
    // types.
    int32_t health = 0, armour = 0, level = 0, team = 0;
    float speed = 0, range = 0, cooldown = 0, weight = 0;
    bool visible = false, active = false;
    int16_t slot = 0, rank = 0;
    int64_t experience = 0;
    double score = 0;
    EngineString title, tag;
    Vector3f spawn, heading;
    ColorRGBA32 tint;
    dynamic_array<int32_t> inventory{kMemDefault};

    // Reads fields purely by position in the stream, so the order here must stay that of the
    // AddField calls for BenchBehaviour. A field added, removed or moved on one side alone would
    // shift everything after it.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(health, "health");
        transfer.Transfer(armour, "armour");
        transfer.Transfer(level, "level");
        transfer.Transfer(team, "team");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(range, "range");
        transfer.Transfer(cooldown, "cooldown");
        transfer.Transfer(weight, "weight");
        transfer.Transfer(visible, "visible");
        // Fields narrower than the alignment are padded one at a time: visible and active each get
        // their own padding rather than sharing it. Leaving out one Align would make the next
        // field start inside the padding.
        transfer.Align();
        transfer.Transfer(active, "active");
        transfer.Align();
        transfer.Transfer(slot, "slot");
        transfer.Align();
        transfer.Transfer(rank, "rank");
        transfer.Align();
        transfer.Transfer(experience, "experience");
        transfer.Transfer(score, "score");
        transfer.TransferString(title, "title");
        // String data can end at any byte, as the three characters of "tag" do, so padding follows
        // each string before the next field.
        transfer.Align();
        transfer.TransferString(tag, "tag");
        transfer.Align();
        transfer.Transfer(spawn, "spawn");
        transfer.Transfer(heading, "heading");
        transfer.Transfer(tint, "tint");
        transfer.TransferSTLStyleArray(inventory, "inventory");
    }
};
} // namespace managedfieldsbench

using namespace managedfieldsbench;
// No fields are registered for the two value types. They are handed to the common scripting
// classes in GetBenchData as the engine's vector and colour classes.
SCRIPTRT_VALUE_TYPE(BenchVector3, kAssembly, "VantoEngine", "Vector3") {}
SCRIPTRT_VALUE_TYPE(BenchColor32, kAssembly, "VantoEngine", "Color32") {}
// Registers all twenty fields in the order in which NativeBehaviour::Transfer reads them; a change
// here needs the same change there.
SCRIPTRT_CLASS(BenchBehaviour, kAssembly, "Game", "BenchBehaviour", scriptrt::ManagedObject)
{
    c.AddField("health", &BenchBehaviour::health);
    c.AddField("armour", &BenchBehaviour::armour);
    c.AddField("level", &BenchBehaviour::level);
    c.AddField("team", &BenchBehaviour::team);
    c.AddField("speed", &BenchBehaviour::speed);
    c.AddField("range", &BenchBehaviour::range);
    c.AddField("cooldown", &BenchBehaviour::cooldown);
    c.AddField("weight", &BenchBehaviour::weight);
    c.AddField("visible", &BenchBehaviour::visible);
    c.AddField("active", &BenchBehaviour::active);
    c.AddField("slot", &BenchBehaviour::slot);
    c.AddField("rank", &BenchBehaviour::rank);
    c.AddField("experience", &BenchBehaviour::experience);
    c.AddField("score", &BenchBehaviour::score);
    c.AddField("title", &BenchBehaviour::title);
    c.AddField("tag", &BenchBehaviour::tag);
    c.AddField("spawn", &BenchBehaviour::spawn);
    c.AddField("heading", &BenchBehaviour::heading);
    c.AddField("tint", &BenchBehaviour::tint);
    c.AddField("inventory", &BenchBehaviour::inventory);
}

namespace
{
struct ManagedFieldsBenchData
{
    dynamic_array<uint8_t> file{kMemDefault};
    // Plain pointers that own nothing. They stay valid because the managed array behind handle
    // refers to the same objects.
    std::vector<BenchBehaviour*> objects; // on the stack's view only through this vector: kept alive below
    // Keeps the holder array reachable. It is not freed here, so the objects live as long as the
    // process.
    uint32_t handle = 0;
    // Built once for BenchBehaviour and used for both writing and reading, so building the command
    // list is not part of the timed loop.
    TransferCommandCache* cache = nullptr;
};

// Builds the managed objects and their serialized bytes on the first call and returns the same
// data afterwards. Both benchmarks therefore read identical bytes, whichever runs first. The data
// is never deleted.
ManagedFieldsBenchData& GetBenchData()
{
    static ManagedFieldsBenchData* s_Data = []
    {
        auto* data = new ManagedFieldsBenchData();
        // The order matters: the runtime starts before the assembly is opened, and the image is
        // registered before the common classes are fetched.
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly(kAssembly);
        SetLoadedScriptingImages(&image, 1);
        CommonScriptingClasses* common = GetCommonScriptingClasses();
        // Set before the command cache is built, because the spawn, heading and tint fields of
        // BenchBehaviour have these two classes.
        common->vector3 = BenchVector3::StaticClass();
        common->color32 = BenchColor32::StaticClass();
        data->cache = new TransferCommandCache(BenchBehaviour::StaticClass());

        // One managed array holds the objects, so the collector sees them.
        scriptrt::TypedArray<BenchBehaviour*>* holder = scriptrt::NewArray<BenchBehaviour*>(kBehaviours);
        // The handle is taken before the loop starts allocating, so a collection during set-up
        // cannot reclaim the holder.
        data->handle = scriptrt::GCHandleNew(holder);
        MemoryCacheWriter memory(data->file);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(memory);
        for (int i = 0; i < kBehaviours; ++i)
        {
            // The new object goes into the holder before its strings and array are allocated,
            // because any of those allocations could start a collection.
            auto* object = static_cast<BenchBehaviour*>(scriptrt::ObjectNew(BenchBehaviour::StaticClass()));
            (*holder)[size_t(i)] = object;
            data->objects.push_back(object);
            // Fields not assigned here, such as armour and heading, keep their defaults but are
            // still part of the record.
            object->health = i;
            object->speed = float(i) * 0.5f;
            object->visible = (i & 1) != 0;
            object->slot = int16_t(i);
            // Widened before the shift: 9999 << 20 is 10,484,711,424, which does not fit in 32
            // bits.
            object->experience = int64_t(i) << 20;
            object->score = i * 1.25;
            object->title = scriptrt::StringNew("Behaviour title");
            object->tag = scriptrt::StringNew("tag");
            object->spawn = {1, 2, 3};
            object->tint = {1, 2, 3, 4};
            object->inventory = scriptrt::NewArray<int32_t>(8);
            // Appends this object's record directly after the previous one. Nothing is written
            // between records, so a reader must take exactly the bytes of each record, in the same
            // object order.
            RunTransferCommands(writer, object, BenchBehaviour::StaticClass(), data->cache);
        }
        (void)writer.GetCachedWriter().CompleteWriting();
        return data;
    }();
    return *s_Data;
}

// Reads each record back into the object that wrote it, so the values stay the same from pass to
// pass. A new reader per iteration starts again at byte 0.
void BM_ManagedFieldsStreamRead(benchmark::State& state)
{
    ManagedFieldsBenchData& data = GetBenchData();
    for (auto _ : state)
    {
        MemoryCacheReader memory(data.file);
        StreamReader reader(0, kMemDefault);
        reader.GetCachedReader().InitRead(memory, 0, data.file.size());
        for (BenchBehaviour* object : data.objects)
            RunTransferCommands(reader, object, BenchBehaviour::StaticClass(), data.cache);
        benchmark::DoNotOptimize(reader.GetCachedReader().End());
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_ManagedFieldsStreamRead)->Unit(benchmark::kMillisecond);

void BM_EngineClassStreamRead(benchmark::State& state)
{
    ManagedFieldsBenchData& data = GetBenchData();
    // Created outside the loop, so construction is not timed and later iterations read into
    // strings and arrays that already hold values.
    std::vector<NativeBehaviour> natives(kBehaviours);
    for (auto _ : state)
    {
        MemoryCacheReader memory(data.file);
        StreamReader reader(0, kMemDefault);
        reader.GetCachedReader().InitRead(memory, 0, data.file.size());
        for (NativeBehaviour& native : natives)
            native.Transfer(reader);
        benchmark::DoNotOptimize(reader.GetCachedReader().End());
    }
    // Checking the last object is enough to notice drift: a field of the wrong size in any record
    // would shift all later ones, and the last would no longer show health 9999 and the expected
    // title. It runs after timing, so it costs the measurement nothing.
    if (natives.back().health != kBehaviours - 1 || natives.back().title != "Behaviour title")
        state.SkipWithError("the engine class read other values than the managed objects wrote");
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_EngineClassStreamRead)->Unit(benchmark::kMillisecond);
} // namespace
