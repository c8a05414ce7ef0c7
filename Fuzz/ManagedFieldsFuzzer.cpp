// Reads the input's bytes into a managed object through its transfer command lists: the stream reader,
// the byte-swapping one, or the type-tree-checked reader against the class's own type tree.
// Input: a flags byte (bits 0-1: 0 stream, 1 swapped stream, 2 type-tree-checked), then the stored bytes.
#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/Serialization/TransferCommands.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace managedfieldsfuzz
{
// Fills a managed object from raw bytes through the same transfer commands with three different
// readers. The classes below are registered under one assembly name, and start-up opens that
// assembly, builds the command cache for FuzzTarget and derives a type tree from it. Each input
// then gets a new FuzzTarget, and its first byte picks the reader that runs the cached commands
// over the rest. The cache and the tree are shared by all runs, so start-up must finish first.
constexpr const char* kAssembly = "ManagedFieldsFuzz.dll";

// Registered without fields. Start-up instead makes it the common vector3 class, which is how the
// engine side gets to know it.
struct FuzzVector3
{
    SCRIPTRT_MANAGED_CLASS(FuzzVector3)
    float x = 0, y = 0, z = 0;
};
struct FuzzColor32
{
    SCRIPTRT_MANAGED_CLASS(FuzzColor32)
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
struct FuzzPoint
{
    SCRIPTRT_MANAGED_CLASS(FuzzPoint)
    int16_t x = 0;
    // Where double is aligned to 8 bytes, y starts at offset 8 and leaves a gap of 6 after x, so
    // the object in memory is larger than the 10 bytes its values take.
    double y = 0;
};
class FuzzNode : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FuzzNode)
public:
    int32_t value = 0;
    scriptrt::String* name = nullptr;
    FuzzNode* child = nullptr; // a cycle, cut at the depth limit
    scriptrt::TypedArray<FuzzPoint>* points = nullptr;
};
// The root object. Its fields mix plain values, strings, nested value types, a class reference,
// arrays and a list, so one pass over it covers many kinds of transfer command.
class FuzzTarget : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(FuzzTarget)
public:
    bool flag = false;
    char16_t letter = 0;
    int64_t big = 0;
    scriptrt::String* text = nullptr;
    FuzzVector3 position;
    FuzzColor32 tint;
    FuzzPoint point;
    FuzzNode* node = nullptr;
    scriptrt::TypedArray<uint8_t>* bytes = nullptr;
    scriptrt::TypedArray<bool>* flags = nullptr;
    scriptrt::TypedArray<FuzzVector3>* path = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* names = nullptr;
    scriptrt::List<int32_t>* numbers = nullptr;
    scriptrt::TypedArray<FuzzPoint>* points = nullptr;
    // An array of references, so every entry can open a chain of children of its own.
    scriptrt::TypedArray<FuzzNode*>* nodes = nullptr;
};
} // namespace managedfieldsfuzz

using namespace managedfieldsfuzz;
SCRIPTRT_VALUE_TYPE(FuzzVector3, kAssembly, "VantoEngine", "Vector3") {}
SCRIPTRT_VALUE_TYPE(FuzzColor32, kAssembly, "VantoEngine", "Color32") {}
SCRIPTRT_VALUE_TYPE(FuzzPoint, kAssembly, "Game", "Point")
{
    c.Serializable();
    c.AddField("x", &FuzzPoint::x);
    c.AddField("y", &FuzzPoint::y);
}
SCRIPTRT_CLASS(FuzzNode, kAssembly, "Game", "Node", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("value", &FuzzNode::value);
    c.AddField("name", &FuzzNode::name);
    c.AddField("child", &FuzzNode::child);
    c.AddField("points", &FuzzNode::points);
}
// Unlike Point and Node, this class is not marked serializable: it is the root, handed to the
// cache directly and not reached through a field.
SCRIPTRT_CLASS(FuzzTarget, kAssembly, "Game", "Target", scriptrt::ManagedObject)
{
    c.AddField("flag", &FuzzTarget::flag);
    c.AddField("letter", &FuzzTarget::letter);
    c.AddField("big", &FuzzTarget::big);
    c.AddField("text", &FuzzTarget::text);
    c.AddField("position", &FuzzTarget::position);
    c.AddField("tint", &FuzzTarget::tint);
    c.AddField("point", &FuzzTarget::point);
    c.AddField("node", &FuzzTarget::node);
    c.AddField("bytes", &FuzzTarget::bytes);
    c.AddField("flags", &FuzzTarget::flags);
    c.AddField("path", &FuzzTarget::path);
    c.AddField("names", &FuzzTarget::names);
    c.AddField("numbers", &FuzzTarget::numbers);
    c.AddField("points", &FuzzTarget::points);
    c.AddField("nodes", &FuzzTarget::nodes);
}

namespace
{
TransferCommandCache* s_Cache = nullptr;
// The layout FuzzTarget has when stored, used only by the type-tree-checked reader.
TypeTree* s_Tree = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    scriptrt::Initialize();
    ScriptingImage* image = scriptrt::OpenAssembly(kAssembly);
    SetLoadedScriptingImages(&image, 1);
    CommonScriptingClasses* common = GetCommonScriptingClasses();
    // Both common classes are set before the cache is built, because FuzzTarget has fields of
    // these two types.
    common->vector3 = FuzzVector3::StaticClass();
    common->color32 = FuzzColor32::StaticClass();
    s_Cache = new TransferCommandCache(FuzzTarget::StaticClass());
    s_Tree = new TypeTree(kMemSerialization);
    s_Tree->Init();
    TypeTreeGenerator generator(0, *s_Tree, nullptr, 0);
    generator.BeginTransfer("Base", "Target", nullptr, 0);
    // The object is null because the generator records the types of the fields and needs no
    // values. The cache must already exist here.
    RunTransferCommands(generator, nullptr, FuzzTarget::StaticClass(), s_Cache);
    generator.EndTransfer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Values 2 and 3 both lead to the checked reader, so a first byte of 7 selects it too.
    const int kind = data[0] & 3;
    // Declared before the cache reader and the stream readers, so it outlives them. A one-byte
    // input leaves it empty, and the readers then start with a range of 0 to 0.
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(data + 1, data + size);
    MemoryCacheReader cache(bytes);
    // A new object for each input, so no field filled by an earlier one carries over.
    auto* object = static_cast<FuzzTarget*>(scriptrt::ObjectNew(FuzzTarget::StaticClass()));
    if (kind == 0)
    {
        StreamReader reader(0, kMemSerialization);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        RunTransferCommands(reader, object, FuzzTarget::StaticClass(), s_Cache);
    }
    else if (kind == 1)
    {
        // The same steps as above with the byte order reversed: on a little-endian machine the
        // stored bytes 01 00 00 00 give an int32_t of 1 in the plain reader and 16777216 here.
        SwappedStreamReader reader(0, kMemSerialization);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        RunTransferCommands(reader, object, FuzzTarget::StaticClass(), s_Cache);
    }
    else
    {
        TypeTreeSafeReader reader(0, kMemSerialization, cache, 0, bytes.size(), s_Tree->Root());
        // Opens the root under the same two names the generator used, so that the read starts at
        // the node the tree was built with. EndTransfer closes it after the commands have run.
        reader.BeginTransfer("Base", "Target", nullptr, true);
        RunTransferCommands(reader, object, FuzzTarget::StaticClass(), s_Cache);
        reader.EndTransfer();
    }
    return 0;
}
