/*
 * Measures what one call from managed code into a native costs, and what finding an object's
 * managed wrapper costs, each beside a plain C++ reference. Fixture pairs a native BenchObject
 * with a managed BenchWrapper, and the SetText benchmarks push the same text through a resolved
 * pointer, the runtime's invoke or a direct call. These calls add the text's length to the
 * object's running total, so the work has a visible result. The fixture must be complete before a
 * call is resolved or a wrapper is used.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <unordered_map>

#include "Benchmarks/SystemAllocator.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{

// An engine object with a type record of its own, which Fixture fills from TextAsset's record and
// points at Produce.
class BenchObject : public EditorExtension
{
public:
    explicit BenchObject(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return Type(); }
    // The local static gives one record with a fixed address, which GetType and Fixture share. It
    // holds no usable type data until Fixture has assigned to it.
    static TypeRecord* Type()
    {
        static TypeRecord s_Type;
        return &s_Type;
    }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
    {
        return VANTO_NEW(BenchObject, label)(label);
    }
    // Grows by 24 for each SetText call with kText, in the native and in the direct version alike.
    size_t total = 0;
};

// The managed side: a class derived from nothing but the root, holding the native pointer.
class BenchWrapper : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BenchWrapper)
public:
    void* cachedPtr = nullptr;
};
} // namespace

SCRIPTRT_CLASS(BenchWrapper, "ScriptingBench.dll", "VantoEngine", "BenchWrapper", ManagedObject)
{
    // The field is registered under the name m_CachedPtr, which differs from the C++ member's
    // name.
    c.AddField("m_CachedPtr", &BenchWrapper::cachedPtr, scriptrt::kFieldPrivate);
    c.AddInternalCall<int32_t (*)(BenchWrapper*, ICallString)>("SetText",
                                                               "VantoEngine.BenchWrapper::SetText(System.String)");
}

namespace
{
// A typical string-and-self native: resolve self, take the text as UTF-8, hand it to the engine.
int32_t SetTextNative(ScriptingObject* self, ICallString text)
{
    // Resolving self is part of the measured cost; SetTextDirect receives the engine object
    // already resolved.
    BenchObject* object = RequireNativeObject<BenchObject>(self);
    const EngineString utf8 = text.ToUTF8();
    object->total += utf8.size();
    return static_cast<int32_t>(object->total);
}

// The same engine operation called directly from C++ with a UTF-8 string that it copies.
__attribute__((noinline)) int32_t SetTextDirect(BenchObject* object, const SystemString& text)
{
    // The copy stands against the UTF-8 conversion in SetTextNative, so both versions produce a
    // string of their own. With noinline the call itself stays in the measurement.
    const SystemString copy = text;
    object->total += copy.size();
    return static_cast<int32_t>(object->total);
}

const InternalCallEntry kBenchCalls[] = {{"SetText", reinterpret_cast<const void*>(&SetTextNative)}};
// The table is handed over during static initialization, while Fixture's RegisterAllInternalCalls
// runs later, before any benchmark resolves SetText.
const InternalCallRegistrar s_BenchCalls("VantoEngine.BenchWrapper", kBenchCalls);

struct Fixture
{
    Fixture()
    {
        // Benchmarks build a new Fixture on each run, but the type registry lasts for the process,
        // so its types are registered and initialized once.
        static bool s_Types = false;
        if (!s_Types)
        {
            s_Types = true;
            RegisterAllTypes(GetTypeRegistry());
            GetTypeRegistry().InitializeAllTypes();
        }
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        *BenchObject::Type() = TypeOf::TextAsset;
        // This must follow the assignment above, which copies the whole TextAsset record and would
        // overwrite the factory.
        BenchObject::Type()->factory = &BenchObject::Produce;
        SetScriptingClassForNativeType(TypeOf::TextAsset, BenchWrapper::StaticClass());
        // Goes through the factory set above, which is why the result can be cast to BenchObject.
        object = static_cast<BenchObject*>(Object::Produce(BenchObject::Type(), 0, kMemDefault, kCreateObjectDefault));
        wrapper = GetOrCreateScriptingWrapper(object);
    }
    ~Fixture()
    {
        // The object is destroyed before the assemblies that hold its wrapper's class are cleared.
        DestroyAndFreeObject(object);
        ClearLoadedScriptingAssemblies();
    }
    BenchObject* object;
    ScriptingObject* wrapper;
};

// A 24-character text, past the inline capacity of both string types.
constexpr const char* kText = "Player One, Level Twelve";

void BM_NativeThroughRegisteredPointer(benchmark::State& state)
{
    Fixture fixture;
    using Native = int32_t (*)(ScriptingObject*, ICallString);
    // The cast must agree with SetTextNative's real signature, since the compiler cannot check a
    // pointer that was looked up by name.
    auto native =
        reinterpret_cast<Native>(scriptrt::ResolveInternalCall("VantoEngine.BenchWrapper::SetText(System.String)"));
    ScriptingString* text = CreateScriptingStringFromCString(kText);
    ScriptingObject* self = fixture.wrapper;
    for (auto _ : state)
    {
        // Makes the compiler treat self as possibly changed, so it cannot move work on it out of
        // the loop.
        benchmark::DoNotOptimize(self);
        benchmark::DoNotOptimize(native(self, ICallString(text)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NativeThroughRegisteredPointer);

// As managed code calls it: the method's thunk unpacks the arguments and boxes the result.
void BM_NativeThroughRuntimeInvoke(benchmark::State& state)
{
    Fixture fixture;
    const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(BenchWrapper::StaticClass(), "SetText", -1);
    ScriptingString* text = CreateScriptingStringFromCString(kText);
    // The wrapper travels as the first argument and the call's instance is null, because SetText
    // is declared as a free function type that takes self explicitly.
    void* args[] = {fixture.wrapper, text};
    for (auto _ : state)
        benchmark::DoNotOptimize(scriptrt::RuntimeInvoke(method, nullptr, args, nullptr));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NativeThroughRuntimeInvoke);

void BM_DirectCallReference(benchmark::State& state)
{
    Fixture fixture;
    // Built outside the loop, so the timing covers SetTextDirect's own copy and not this
    // conversion.
    const SystemString text = kText;
    BenchObject* object = fixture.object;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(object);
        benchmark::DoNotOptimize(SetTextDirect(object, text));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectCallReference);

void BM_GetOrCreateScriptingWrapperExisting(benchmark::State& state)
{
    // The fixture has already asked for this object's wrapper, so the loop measures the repeat
    // lookup and not the creation.
    Fixture fixture;
    Object* object = fixture.object;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(object);
        benchmark::DoNotOptimize(GetOrCreateScriptingWrapper(object));
    }
}
BENCHMARK(BM_GetOrCreateScriptingWrapperExisting);

// A side table from engine object to wrapper, as code without a cached field would keep one.
void BM_UnorderedMapWrapperLookupReference(benchmark::State& state)
{
    Fixture fixture;
    std::unordered_map<const Object*, ScriptingObject*, std::hash<const Object*>, std::equal_to<const Object*>,
                       MallocAllocator<std::pair<const Object* const, ScriptingObject*>>>
        wrappers;
    // Fills the table with 1000 made-up keys 64 bytes apart: 4096, 4160 and so on up to 68032.
    // They are hashed and compared but not dereferenced.
    for (int i = 0; i < 1000; ++i)
        wrappers.emplace(reinterpret_cast<const Object*>(static_cast<uintptr_t>(i) * 64 + 4096), nullptr);
    // With this entry present, find in the loop succeeds and its result can be dereferenced
    // without a check against end().
    wrappers.emplace(fixture.object, fixture.wrapper);
    const Object* object = fixture.object;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(object);
        benchmark::DoNotOptimize(wrappers.find(object)->second);
    }
}
BENCHMARK(BM_UnorderedMapWrapperLookupReference);
} // namespace
