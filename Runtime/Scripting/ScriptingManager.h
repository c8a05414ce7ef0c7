#pragma once

// The global manager that knows the game's managed assemblies (manager slot 5): it starts the
// scripting runtime, opens the assemblies it names when the global managers load, maps engine
// classes to managed classes and back, holds the script method caches per class and the list of
// script assets, and hooks managed stack traces into the log. Main thread.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObject.h"

struct NovaScriptCache;

class ScriptingManager : public GlobalGameManager
{
public:
    explicit ScriptingManager(MemLabelIdentifier label);
    ~ScriptingManager() override;

    // Script assets by instance ID, sorted, without duplicates.
    ScriptList& GetScripts() { return m_Scripts; }
    const ScriptList& GetScripts() const { return m_Scripts; }
    const CoreScriptingClasses& GetCoreClasses() const { return m_CoreClasses; }

    // The managed class that stands for a native type (its own or its nearest base's), or null.
    ScriptingClass* GetManagedClassForNativeType(const TypeRecord& type) const;
    // The native type of a managed class that bears its name (or one of the message-data pairs); null when absent.
    const TypeRecord* GetNativeTypeForManagedClass(const ScriptingClass* klass) const;
    // A new object of `klass` (no constructor); null for null.
    ScriptingObject* CreateInstance(ScriptingClass* klass) const;

    // Script-cache registry. Find: null when none. Insert: registers `cache` unless the class has one
    // and returns the registered one. Release: drops the map's reference when it is the last one.
    NovaScriptCache* FindScriptCache(const ScriptingClass* klass) const;
    NovaScriptCache* InsertScriptCache(NovaScriptCache* cache);
    void ReleaseScriptCache(NovaScriptCache* cache);

    // Rebuilds the class table and the native type map from the engine image (the first loaded one).
    void RebuildClassTables();

protected:
    ScriptList m_Scripts;
    CoreScriptingClasses m_CoreClasses;

private:
    struct NativeTypePair
    {
        const ScriptingClass* klass;
        const TypeRecord* type;
    };
    using CacheMap =
        std::map<const ScriptingClass*, NovaScriptCache*, std::less<const ScriptingClass*>,
                 stl_allocator<std::pair<const ScriptingClass* const, NovaScriptCache*>, kMemScriptManager>>;

    CacheMap m_ScriptCaches;
    dynamic_array<NativeTypePair> m_NativeTypes{kMemScriptManager}; // sorted by class
};

class NovaManager final : public ScriptingManager
{
public:
    using AssemblyNames = std::vector<EngineString, stl_allocator<EngineString, kMemScriptManager>>;

    explicit NovaManager(MemLabelIdentifier label);
    ~NovaManager() override;
    const TypeRecord* GetType() const override;
    // Opens the named assemblies, installs the unhandled-exception catcher, runs the after-load
    // callbacks, fills the core classes, builds the class tables and installs the stack-trace hook.
    void AwakeFromLoad(int32_t awakeMode) override;

    AssemblyNames& GetAssemblyNames() { return m_AssemblyNames; }
    // Position of `image` among the opened assemblies; 0xFFFFFFFF when absent.
    uint32_t GetAssemblyIndex(const ScriptingImage* image) const;
    // Null past the end and for assemblies that could not be opened; 0 is the engine assembly.
    ScriptingImage* GetAssemblyImage(uint32_t index) const;
    uint32_t GetAssemblyCount() const { return static_cast<uint32_t>(m_AssemblyImages.size()); }

    VANTO_DECLARE_TRANSFERS;

private:
    AssemblyNames m_AssemblyNames;
    dynamic_array<ScriptingImage*> m_AssemblyImages{kMemScriptManager};
};

// Null before the global managers are loaded.
NovaManager* GetNovaManagerPtr();
NovaManager& GetNovaManager();

// Registers every native binding, then starts the runtime with its folders and command line. True.
bool InitializeScriptingRuntime(const char* configDirectory, const char* dataDirectory, int argumentCount,
                                const char* const* arguments);
// Removes the stack-trace hook and shuts the runtime down.
void ShutdownScriptingRuntime();

// The engine assembly's "AttributeHelperEngine" answers these for a managed class; an exception or a
// missing helper gives null, null and 0 (not logged).
struct ManagedAttributeManager
{
    static ScriptingClass* GetParentTypeDisallowingMultipleInclusion(ScriptingClass* klass);
    static ScriptingArray* GetRequiredComponents(ScriptingClass* klass);
    static int32_t GetDefaultExecutionOrderFor(ScriptingClass* klass);
};
