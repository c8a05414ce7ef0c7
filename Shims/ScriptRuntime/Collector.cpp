// The collector: start-up, threads, collection, finalisers and the liveness walk.

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/javaxfc.h>

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "Runtime/Core/Memory/SanitizerBuild.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/DelegateAsync.h"
#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/ThreadRegistration.h"

namespace scriptrt
{
struct Thread
{
    Domain* domain = nullptr;
    bool registeredHere = false; // this record registered the thread with the collector
};

namespace
{
std::atomic<bool> g_Initialized{false};
pthread_t g_MainThread;
thread_local Thread* t_Thread = nullptr;
thread_local bool t_EngineRegistered = false;
std::atomic<ErrorReporter> s_ErrorReporter{nullptr};

struct Settings
{
    int unhandledExceptionPolicy = 0;
    std::vector<std::string> arguments;
    std::string assemblyDirectory;
    std::string configDirectory;
};

Settings& GetSettings()
{
    static Settings* const settings = new Settings();
    return *settings;
}

// Registers the calling thread; true when this call did (false: already known, or refused).
bool RegisterWithCollector()
{
    GC_stack_base base;
    if (GC_get_stack_base(&base) != GC_SUCCESS)
        return false;
    return GC_register_my_thread(&base) == GC_SUCCESS;
}
} // namespace

bool IsMainThread()
{
    return g_Initialized.load(std::memory_order_acquire) && pthread_equal(pthread_self(), g_MainThread);
}

void Initialize(const char* rootDomainName)
{
    if (g_Initialized.load(std::memory_order_acquire))
        return;
    g_MainThread = pthread_self();
    GC_set_finalize_on_demand(1); // finalisers run on the main thread, when asked
    GC_INIT();
    GC_allow_register_threads();
#if defined(VANTO_THREAD_SANITIZER)
    // The collector stops threads with signals, which ThreadSanitizer holds back while a thread
    // waits inside an intercepted call: a thread waiting for the allocation lock, which the collecting
    // thread holds, never answers, and the collector aborts ("Signals delivery fails constantly").
    // ThreadSanitizer builds check the runtime's own concurrency with the heap growing instead.
    GC_disable();
#endif
    EnsureCoreLibrary();
    Registry& registry = GetRegistry();
    {
        std::lock_guard<std::recursive_mutex> lock(registry.mutex);
        registry.domain.name = rootDomainName != nullptr ? rootDomainName : "";
    }
    RegisterQueuedClasses();
    static Thread mainThread;
    mainThread.domain = &registry.domain;
    t_Thread = &mainThread;
    g_Initialized.store(true, std::memory_order_release);
}

bool CollectionEnabled()
{
#if defined(VANTO_THREAD_SANITIZER)
    return false;
#else
    return true;
#endif
}

bool IsInitialized()
{
    return g_Initialized.load(std::memory_order_acquire);
}

void Shutdown()
{
    WaitForAsyncDelegateCalls();
    if (!IsMainThread())
        return;
    RunPendingFinalizers();
    FinalizeAllObjects();
}

void SetUnhandledExceptionPolicy(int policy)
{
    GetSettings().unhandledExceptionPolicy = policy;
}

void SetCommandLineArguments(int count, const char* const* arguments)
{
    GetSettings().arguments.assign(arguments, arguments + count);
}

const std::vector<std::string>& GetCommandLineArguments()
{
    return GetSettings().arguments;
}

void SetDirectories(const char* assemblyDirectory, const char* configDirectory)
{
    GetSettings().assemblyDirectory = assemblyDirectory != nullptr ? assemblyDirectory : "";
    GetSettings().configDirectory = configDirectory != nullptr ? configDirectory : "";
}

void* OpenSharedObject(const char* path, int mode)
{
    // Through the collector: with threads it must not collect while a library is half loaded, since it
    // scans the data segments of every loaded library.
    return GC_dlopen(path, mode);
}

const std::string& GetAssemblyDirectory()
{
    return GetSettings().assemblyDirectory;
}

void SetErrorReporter(ErrorReporter reporter)
{
    s_ErrorReporter.store(reporter, std::memory_order_release);
}

void ReportRuntimeError(const char* message)
{
    if (ErrorReporter reporter = s_ErrorReporter.load(std::memory_order_acquire))
        reporter(message);
    else
        std::fprintf(stderr, "script runtime: %s\n", message);
}

// ---- Threads ---------------------------------------------------------------------------------------

Thread* ThreadCurrent()
{
    return t_Thread;
}

Thread* ThreadAttach(Domain* domain)
{
    if (t_Thread != nullptr)
        return t_Thread;
    if (!IsInitialized())
        return nullptr;
    Thread* thread = new Thread();
    thread->domain = domain;
    thread->registeredHere = RegisterWithCollector();
    t_Thread = thread;
    return thread;
}

void ThreadDetach(Thread* thread)
{
    if (thread == nullptr || thread != t_Thread || IsMainThread())
        return;
    if (thread->registeredHere)
        GC_unregister_my_thread();
    t_Thread = nullptr;
    delete thread;
}

void RegisterEngineThread()
{
    if (!IsInitialized() || t_EngineRegistered)
        return;
    t_EngineRegistered = RegisterWithCollector();
}

void UnregisterEngineThread()
{
    if (!t_EngineRegistered)
        return;
    // A thread that attached on top of the engine's registration detaches first.
    if (t_Thread != nullptr && !t_Thread->registeredHere)
    {
        delete t_Thread;
        t_Thread = nullptr;
    }
    GC_unregister_my_thread();
    t_EngineRegistered = false;
}

// ---- Collection ---------------------------------------------------------------------------------------

size_t RunPendingFinalizers()
{
    if (!IsMainThread())
        return 0;
    return static_cast<size_t>(GC_invoke_finalizers());
}

namespace
{
// Objects with finalisers that finalisers may make at the domain's end; beyond them the domain ends anyway.
constexpr size_t kDomainEndFinalizableBirths = 65536;
std::atomic<bool> g_DomainEnding{false};
size_t g_DomainEndBirths = 0; // main thread only
} // namespace

bool AdmitFinalizer()
{
    if (!g_DomainEnding.load(std::memory_order_acquire) || !IsMainThread())
        return true;
    if (++g_DomainEndBirths <= kDomainEndFinalizableBirths)
        return true;
    if (g_DomainEndBirths == kDomainEndFinalizableBirths + 1)
        ReportRuntimeError("finalisers keep making objects with finalisers at the domain's end; those made from "
                           "now on are not finalised");
    return false;
}

void FinalizeAllObjects()
{
    if (!IsMainThread())
        return;
    // Pass after pass, as finalisers may make objects with finalisers of their own (a bounded number).
    g_DomainEndBirths = 0;
    g_DomainEnding.store(true, std::memory_order_release);
    GC_finalize_all();
    g_DomainEnding.store(false, std::memory_order_release);
}

void CollectALittle()
{
    GC_collect_a_little();
    RunPendingFinalizers();
}

namespace
{
// Calls that have returned leave references in the stack below the caller; the collection's own frames
// then cover those bytes without writing them, and the conservative scan keeps their objects alive
// (and their finalisers pending) however unreachable they are. A full collection wipes that stretch
// first.
constexpr size_t kCollectorStackWipeBytes = 4096;

__attribute__((noinline)) void WipeDeadStack()
{
    volatile uintptr_t words[kCollectorStackWipeBytes / sizeof(uintptr_t)];
    for (volatile uintptr_t& word : words)
        word = 0;
}
} // namespace

void CollectFull()
{
    WipeDeadStack();
    GC_gcollect();
    RunPendingFinalizers();
}

size_t GetHeapSize()
{
    return GC_get_heap_size();
}

size_t GetAllocatedBytes()
{
    return GC_get_total_bytes();
}

// ---- Liveness walk ------------------------------------------------------------------------------------

struct LivenessState
{
    Class* filter = nullptr;
    LivenessReport report = nullptr;
    void* userData = nullptr;
    LivenessHook startWorld = nullptr;
    std::unordered_set<const void*> visited;
    // Every class an object may have, gathered on the first coroutine frame the walk meets.
    std::unordered_set<const Class*> classes;
    std::vector<ManagedObject*> pending;
    std::vector<ManagedObject*> batch;
};

namespace
{
void Flush(LivenessState& state)
{
    if (!state.batch.empty())
        state.report(state.batch.data(), state.batch.size(), state.userData);
    state.batch.clear();
}

void Push(LivenessState& state, ManagedObject* object)
{
    if (object != nullptr && state.visited.insert(object).second)
        state.pending.push_back(object);
}

void ScanValue(LivenessState& state, const uint8_t* value, const Class* valueClass);

void AddClass(std::unordered_set<const Class*>& classes, const Class* klass)
{
    if (!classes.insert(klass).second)
        return;
    for (const Class* arrayClass : klass->arrayClasses)
        AddClass(classes, arrayClass);
    for (const Class* constructed : klass->constructed)
        AddClass(classes, constructed);
    for (const Class* nested : klass->nestedTypes)
        AddClass(classes, nested);
}

// A frame word that is the start of a collector block whose class word names a class of this
// runtime is taken for a reference: frames have no field metadata, so they are read conservatively.
ManagedObject* FrameReference(const LivenessState& state, uintptr_t word)
{
    void* candidate = reinterpret_cast<void*>(word);
    if (word == 0 || GC_base(candidate) != candidate || GC_size(candidate) < sizeof(ManagedObject))
        return nullptr;
    // The class word is read raw: until it matches, the block is no object and no member may be called.
    static_assert(sizeof(ManagedObject) == 2 * sizeof(void*), "header: vtable word, class word");
    const Class* klass = nullptr;
    std::memcpy(&klass, static_cast<const uint8_t*>(candidate) + sizeof(void*), sizeof(klass));
    return state.classes.count(klass) != 0 ? static_cast<ManagedObject*>(candidate) : nullptr;
}

// The locals and arguments of a suspended enumerator body live in its frame.
void ScanCoroutineFrame(LivenessState& state, const void* frame)
{
    void* base = frame != nullptr ? GC_base(const_cast<void*>(frame)) : nullptr;
    if (base == nullptr)
        return;
    if (state.classes.empty())
    {
        Registry& registry = GetRegistry();
        std::lock_guard<std::recursive_mutex> lock(registry.mutex);
        for (const Image* image : registry.images)
            for (const Class* klass : image->classes)
                AddClass(state.classes, klass);
    }
    const size_t words = GC_size(base) / sizeof(uintptr_t);
    const auto* slots = static_cast<const uintptr_t*>(base);
    for (size_t i = 0; i < words; ++i)
        if (ManagedObject* object = FrameReference(state, slots[i]))
            Push(state, object);
}

// A slot holding a value of `type`: a reference is followed, a struct with references scanned.
void ScanSlot(LivenessState& state, const uint8_t* slot, const Class* type)
{
    if (IsReferenceClass(type) || type->byValue.code == kTypeString || type->byValue.code == kTypeObject)
        Push(state, *reinterpret_cast<ManagedObject* const*>(slot));
    else if (type->kind == ClassKind::ValueType && type->hasReferences)
        ScanValue(state, slot, type);
}

void ScanValue(LivenessState& state, const uint8_t* value, const Class* valueClass)
{
    for (const Field* field : valueClass->fields)
        if ((field->flags & kFieldStatic) == 0)
            ScanSlot(state, value + field->offset - 16, field->type->klass);
}

void ScanObject(LivenessState& state, ManagedObject* object)
{
    const Class* klass = object->GetClass();
    if (klass->kind == ClassKind::Array)
    {
        if (!klass->hasReferences)
            return;
        const Array* array = static_cast<const Array*>(object);
        const uint8_t* data = static_cast<const uint8_t*>(array->Data());
        const size_t size = ClassArrayElementSize(klass->elementClass);
        for (size_t i = 0; i < array->Length(); ++i)
            ScanSlot(state, data + i * size, klass->elementClass);
        return;
    }
    if (klass->IsValueType())
    {
        if (klass->hasReferences)
            ScanValue(state, reinterpret_cast<const uint8_t*>(object) + 16, klass);
        return;
    }
    for (const Class* current = klass; current != nullptr; current = current->parent)
        for (const Field* field : current->fields)
            if ((field->flags & kFieldStatic) == 0)
                ScanSlot(state, reinterpret_cast<const uint8_t*>(object) + field->offset, field->type->klass);
    if (klass == CoroutineEnumerator::StaticClass())
        ScanCoroutineFrame(state, static_cast<const CoroutineEnumerator*>(object)->frame);
}

void Drain(LivenessState& state)
{
    while (!state.pending.empty())
    {
        ManagedObject* object = state.pending.back();
        state.pending.pop_back();
        if (ClassIsSubclassOf(object->GetClass(), state.filter, false))
        {
            state.batch.push_back(object);
            if (state.batch.size() == kLivenessBatchSize)
                Flush(state);
        }
        ScanObject(state, object);
    }
}
} // namespace

LivenessState* LivenessBegin(Class* filter, size_t expectedCount, LivenessReport report, void* userData,
                             LivenessHook stopWorld, LivenessHook startWorld)
{
    if (report == nullptr)
        return nullptr;
    if (stopWorld != nullptr)
        stopWorld();
    // Paused: nothing is freed while the walk holds bare pointers outside the collector's sight.
    GC_disable();
    auto* state = new LivenessState();
    state->filter = filter;
    state->report = report;
    state->userData = userData;
    state->startWorld = startWorld;
    state->visited.reserve(expectedCount);
    state->batch.reserve(kLivenessBatchSize);
    return state;
}

void LivenessFromRoot(ManagedObject* root, LivenessState* state)
{
    if (state == nullptr)
        return;
    Push(*state, root);
    Drain(*state);
}

void LivenessFromStatics(LivenessState* state)
{
    if (state == nullptr)
        return;
    Registry& registry = GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    for (const Image* image : registry.images)
        for (const Class* klass : image->classes)
            for (const Field* field : klass->fields)
                if ((field->flags & kFieldStatic) != 0 && field->staticAddress != nullptr)
                {
                    ScanSlot(*state, static_cast<const uint8_t*>(field->staticAddress), field->type->klass);
                    Drain(*state);
                }
}

void LivenessEnd(LivenessState* state)
{
    if (state == nullptr)
        return;
    Flush(*state);
    LivenessHook startWorld = state->startWorld;
    delete state;
    GC_enable();
    if (startWorld != nullptr)
        startWorld();
}
} // namespace scriptrt
