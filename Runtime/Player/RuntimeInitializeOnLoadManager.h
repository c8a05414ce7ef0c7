#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/GameManager.h"

class AwakeFromLoadQueue;

// The build's table of static methods to run around the first scene's wake-up: manager 19, loaded
// by the start without graphics.
class RuntimeInitializeOnLoadManager final : public GlobalGameManager
{
public:
    template <class T> using Vector = std::vector<T, stl_allocator<T, kMemManager>>;

    struct ClassInfo
    {
        int32_t m_AssemblyNameIndex = 0; // into m_AssemblyNames
        int32_t m_NamespaceIndex = 0;    // into m_NamespaceNames
        EngineString m_ClassName;
        int32_t m_NumOfMethods = 0;
        int32_t m_MethodIndex = 0;
        bool m_IsVantoClass = false;

        static const char* GetTypeString() { return "ClassInfo"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };

    struct ClassMethodInfo
    {
        int32_t m_ClassIndex = 0; // into m_ClassInfos
        EngineString m_MethodName;
        int32_t m_OrderNumber = 0;

        static const char* GetTypeString() { return "ClassMethodInfo"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };

    explicit RuntimeInitializeOnLoadManager(MemLabelIdentifier label) : GlobalGameManager(label) {}
    // The class's hooks: the scene loader's callbacks around a loaded scene's wake-up run the methods.
    static void InitializeClass();
    static void CleanupClass();
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t) override {}

    Vector<EngineString> m_AssemblyNames;
    Vector<EngineString> m_NamespaceNames;
    Vector<ClassInfo> m_ClassInfos;
    Vector<ClassMethodInfo> m_ClassMethodInfos;
    // Indices into m_ClassMethodInfos, in calling order.
    Vector<int32_t> m_BeforeVantoMethodExecutionOrders;
    Vector<int32_t> m_AfterVantoMethodExecutionOrders;
    Vector<int32_t> m_BeforeMethodExecutionOrders;
    Vector<int32_t> m_AfterMethodExecutionOrders;

    VANTO_DECLARE_TRANSFERS;
};

// Runs the listed static methods of manager 19 without arguments, the engine's list before the
// game's: the before-awake lists or the after-awake ones. Classes and methods the loaded assemblies
// lack, and indices outside the tables, are skipped; an exception is logged and the run goes on.
void ExecuteInitializeOnLoadMethods(bool beforeAwake);
// The scene loader's callbacks around a loaded scene's wake-up (scene handle, its loaded objects,
// load mode): only load modes 2 (the first scene at start-up) and 4 run the methods.
void OnSceneLoadedBeforeAwake(int32_t sceneHandle, const AwakeFromLoadQueue& objects, int32_t loadMode);
void OnSceneLoadedAfterAwake(int32_t sceneHandle, const AwakeFromLoadQueue& objects, int32_t loadMode);
