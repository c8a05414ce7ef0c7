#pragma once

// Runtime-internal state shared by the runtime's source files.

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Shims/ScriptRuntime/Metadata.h"

namespace scriptrt
{
struct Domain
{
    std::string name;
};

struct Registry
{
    // Recursive: registering a class registers its base and member classes on the way.
    std::recursive_mutex mutex;
    std::vector<Image*> images; // in registration order; images[0] is the core library
    std::vector<Class* (*)()> queued;
    size_t queuedRegistered = 0; // queued[0, queuedRegistered) have been registered
    std::unordered_map<std::string, void*> internalCalls;
    bool coreRegistering = false;
    bool coreRegistered = false;
    Domain domain;
};

Registry& GetRegistry();
Image* FindOrCreateImage(const char* name);
// Registers the core library (mscorlib.dll) once; CoreClass calls it on first use.
void EnsureCoreLibrary();
void RegisterCoreLibrary();                            // CoreLibrary.cpp
void RegisterCollections();                            // Collections.cpp
void RegisterDelegates();                              // Delegates.cpp
void RegisterAsyncDelegates(Class* multicastDelegate); // DelegateAsync.cpp
void RegisterCoroutines();                             // Coroutine.cpp
void RegisterStackTraces();                            // StackTrace.cpp
// Registers the classes queued since the last call (at start-up, and after an assembly was loaded).
void RegisterQueuedClasses();
const std::string& GetAssemblyDirectory(); // as SetDirectories gave it; empty when none
// dlopen as the collector needs it done (Collector.cpp); null on failure, dlerror() tells why.
void* OpenSharedObject(const char* path, int mode);
// To the reporter SetErrorReporter installed, else to standard error.
void ReportRuntimeError(const char* message);
// To the domain's UnhandledException subscribers; without any, or when one throws, to the reporter
// SetUnhandledExceptionReporter installed, else as a runtime error.
void ReportUnhandledException(ManagedObject* exception);
// A class that derives from `base` (classes only, no interfaces).
bool ClassHasParent(const Class* klass, const Class* base);
bool IsReferenceClass(const Class* klass);
bool IsMainThread();
// Whether a new object gets its finaliser (Collector.cpp): always, except once the objects that finalisers
// made at the domain's end pass a bound, so that finalisers that keep making finalisable objects cannot
// keep the domain from ending.
bool AdmitFinalizer();
} // namespace scriptrt
