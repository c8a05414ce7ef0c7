#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/GameManager.h"

class Shader;

// A transfer flag under which the name map is stored only when the mapper preloads its shaders.
constexpr uint32_t kTransferOmitsShaderNameMap = 0x2000000;

// Shaders by name: the stored map from shader reference to name, and the lookup index from name to
// references, rebuilt by every read of the map. Names compare byte-wise, so lookups are exact.
class NameToObjectMap
{
public:
    // Keyed by instance identifier; a reference already present keeps its name.
    using ObjectToName = std::map<int32_t, EngineString, std::less<int32_t>,
                                  stl_allocator<std::pair<const int32_t, EngineString>, kMemShader>>;
    // Equal names stay in insertion order.
    using NameToObject = std::multimap<EngineString, int32_t, std::less<>,
                                       stl_allocator<std::pair<const EngineString, int32_t>, kMemShader>>;

    // Among the entries of exactly this name, the last loaded one that is not wholly hidden, else the first
    // loaded one; null when none loads.
    Shader* Find(const EngineString& name) const;
    void RebuildNameIndex();
    // Keeps the existing name of a reference already present.
    void Insert(int32_t instanceID, const EngineString& name);

    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }
    ObjectToName& GetObjectToName() { return m_ObjectToName; }
    const NameToObject& GetNameToObject() const { return m_NameToObject; }

    static const char* GetTypeString() { return "NameToObjectMap"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

// The project-wide shader name map (manager slot 4), read with the global managers.
class ScriptMapper final : public GlobalGameManager
{
public:
    explicit ScriptMapper(MemLabelIdentifier label);
    ~ScriptMapper() override;
    const TypeRecord* GetType() const override;

    // The shader of that exact name; after a miss, the shader of the name an old built-in name was replaced
    // by. Null, silently, when neither is found.
    Shader* FindShader(const EngineString& name) const;

    NameToObjectMap& GetShaders() { return m_Shaders; }
    bool GetPreloadShaders() const { return m_PreloadShaders; }
    void SetPreloadShaders(bool preload) { m_PreloadShaders = preload; }

    VANTO_DECLARE_TRANSFERS;

private:
    NameToObjectMap m_Shaders;
    bool m_PreloadShaders = false;
};

// Null before the global managers are read.
ScriptMapper* GetScriptMapper();

// The current name of an old built-in shader name, null for any other name.
const char* GetUpgradedShaderName(const char* name);
