/*
 * Keeps the map between shader objects and their names and answers lookups by name. The stored
 * side maps instance IDs to names; a second index from name to instance ID is derived from it and
 * must be rebuilt after every change, as lookups read only the index. Several shaders may share a
 * name, and Find settles which one wins. ScriptMapper wraps the map as a manager object, retries a
 * failed lookup with the name that replaced an old built-in one, and decides whether the map is
 * stored at all.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include <cstring>
#include <vector>

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Both pointers refer to string literals, so a name returned from the table stays valid for the
// whole run and needs no freeing.
struct ShaderNameUpgrade
{
    const char* oldName;
    const char* currentName;
};
// Old built-in shader names and the names that replaced them; some old names begin with a space.
constexpr ShaderNameUpgrade kShaderNameUpgrades[] = {
    {"Diffuse", "Legacy Shaders/Diffuse"},
    {"Bumped Specular", "Legacy Shaders/Bumped Specular"},
    {"Bumped Diffuse", "Legacy Shaders/Bumped Diffuse"},
    {"VertexLit", "Legacy Shaders/VertexLit"},
    {"Parallax Specular", "Legacy Shaders/Parallax Specular"},
    {"Parallax Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"Specular", "Legacy Shaders/Specular"},
    {"Diffuse Detail", "Legacy Shaders/Diffuse Detail"},
    {"Decal", "Legacy Shaders/Decal"},
    {"Reflective/Bumped Diffuse", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/VertexLit", "Legacy Shaders/Reflective/VertexLit"},
    {"Reflective/Parallax Specular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Reflective/Parallax Diffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"Reflective/Specular", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Diffuse", "Legacy Shaders/Reflective/Diffuse"},
    {"Reflective/Bumped VertexLit", "Legacy Shaders/Reflective/Bumped VertexLit"},
    {"Reflective/Bumped Specular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"Reflective/Bumped Unlit", "Legacy Shaders/Reflective/Bumped Unlit"},
    {"Self-Illumin/Bumped Diffuse", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/Parallax Specular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {"Self-Illumin/Parallax Diffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"Self-Illumin/Specular", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Diffuse", "Legacy Shaders/Self-Illumin/Diffuse"},
    {"Self-Illumin/Bumped Specular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"Self-Illumin/VertexLit", "Legacy Shaders/Self-Illumin/VertexLit"},
    {"Transparent/Bumped Diffuse", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Transparent/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Transparent/Parallax Specular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Transparent/Parallax Diffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"Transparent/Specular", "Legacy Shaders/Transparent/Specular"},
    {"Transparent/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Transparent/Bumped Specular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"Transparent/Cutout/VertexLit", "Legacy Shaders/Transparent/Cutout/VertexLit"},
    {"Transparent/Cutout/Soft Edge Unlit", "Legacy Shaders/Transparent/Cutout/Soft Edge Unlit"},
    {"Transparent/Cutout/Specular", "Legacy Shaders/Transparent/Cutout/Specular"},
    {"Transparent/Cutout/Diffuse", "Legacy Shaders/Transparent/Cutout/Diffuse"},
    {"Transparent/Cutout/Bumped Specular", "Legacy Shaders/Transparent/Cutout/Bumped Specular"},
    {"Transparent/Cutout/Bumped Diffuse", "Legacy Shaders/Transparent/Cutout/Bumped Diffuse"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
    {"RenderFX/Skybox", "Skybox/6 Sided"},
    {" VertexLit", "Legacy Shaders/VertexLit"},
    {" Diffuse", "Legacy Shaders/Diffuse"},
    {" Glossy", "Legacy Shaders/Specular"},
    {" Bumped", "Legacy Shaders/Bumped Diffuse"},
    {" BumpedSpecular", "Legacy Shaders/Bumped Specular"},
    {"ParallaxBump/Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"ParallaxBump/Specular", "Legacy Shaders/Parallax Specular"},
    {"Alpha/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Alpha/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Alpha/Glossy", "Legacy Shaders/Transparent/Specular"},
    {"Alpha/Bumped", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Bumped", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Self-Illumin/Glossy", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Legacy Shaders/Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Legacy Shaders/Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
};

// Every bit of these hide flags makes an entry lose to a later one of the same name.
constexpr uint32_t kWhollyHiddenShaderFlags = 61;

// One stored entry of the name map.
struct ScriptMapperPair
{
    // The reference is the key and the name the value, so two shaders with one name make two
    // separate entries.
    PPtr<Shader> first;
    StringElement second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // These field names and their order, like the "pair" type name, belong to the stored
        // layout; changing them changes what existing data is read as.
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};
using ScriptMapperPairs = std::vector<ScriptMapperPair, stl_allocator<ScriptMapperPair, kMemSerialization>>;
} // namespace

// Scans the table for an exact match: letter case and leading spaces count, so "Diffuse" and "
// Diffuse" are separate rows. Returns null for a name without a replacement. `name` must not be
// null, since strcmp reads it. No replacement is itself an old name in the table, so one lookup is
// enough.
const char* GetUpgradedShaderName(const char* name)
{
    for (const ShaderNameUpgrade& row : kShaderNameUpgrades)
    {
        if (std::strcmp(row.oldName, name) == 0)
            return row.currentName;
    }
    return nullptr;
}

// Leaves the name index alone, so a caller adding many entries can rebuild once at the end. Until
// RebuildNameIndex runs, Find does not see the new entry.
void NameToObjectMap::Insert(int32_t instanceID, const EngineString& name)
{
    m_ObjectToName.emplace(instanceID, name);
}

void NameToObjectMap::RebuildNameIndex()
{
    m_NameToObject.clear();
    // The hint is the end of the range of equal names, so shaders sharing a name stay in the order
    // of m_ObjectToName. Find depends on that order when it picks between them.
    for (const auto& [instanceID, name] : m_ObjectToName)
        m_NameToObject.emplace_hint(m_NameToObject.upper_bound(name), name, instanceID);
}

// Among shaders of one name, the last that is not wholly hidden wins; if all are wholly hidden,
// the first one is kept. With A visible, B wholly hidden and C visible, in that order, the result
// goes A, A, C. Returns null when no entry resolves to a shader.
Shader* NameToObjectMap::Find(const EngineString& name) const
{
    Shader* result = nullptr;
    const auto [begin, end] = m_NameToObject.equal_range(name);
    for (auto it = begin; it != end; ++it)
    {
        // An entry whose object cannot be resolved, or is not a Shader, gives null here and is
        // skipped, so a stale entry does not block a usable one of the same name.
        Shader* shader = dynamic_cast<Shader*>(ResolvePPtr(it->second));
        if (shader == nullptr)
            continue;
        // All bits of the mask must be set to count as wholly hidden: 61 is 32 + 16 + 8 + 4 + 1,
        // so flags of 60 still let a later shader replace the earlier one. The null test lets even
        // a hidden shader be the result when nothing came before it.
        if (result == nullptr || (shader->GetHideFlags() & kWhollyHiddenShaderFlags) != kWhollyHiddenShaderFlags)
            result = shader;
    }
    return result;
}

// Works on a temporary list of pairs, because a map's keys cannot be changed in place. Transfers
// that do not read fill the list from the map first; reading and remapping then rebuild the map
// from the list. Only the ID-to-name side is stored.
template <class TransferFunction> void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    ScriptMapperPairs pairs;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
    {
        for (const auto& [instanceID, name] : m_ObjectToName)
            pairs.push_back(ScriptMapperPair{PPtr<Shader>(instanceID), StringElement{name}});
    }
    StoredMap<ScriptMapperPairs> stored{pairs};
    transfer.Transfer(stored, "m_ObjectToName");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        // When the field was not read, the current map and its index stay as they are instead of
        // being emptied.
        if (!DidReadLastField(transfer))
            return;
        m_ObjectToName.clear();
        for (const ScriptMapperPair& pair : pairs)
            Insert(pair.first.GetInstanceID(), pair.second.text);
        // The index is not part of the stored data, so it has to be derived again or lookups would
        // answer from the old entries.
        RebuildNameIndex();
    }
    else if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        // The remapped references keep their names; the map is ordered by the new references, and the index
        // follows them.
        m_ObjectToName.clear();
        // The remapper is not a reading transfer, so the pairs were filled from the map above and
        // had their references replaced by the transfer; entering them again files each name under
        // its new instance ID.
        for (const ScriptMapperPair& pair : pairs)
            Insert(pair.first.GetInstanceID(), pair.second.text);
        RebuildNameIndex();
    }
}

ScriptMapper::ScriptMapper(MemLabelIdentifier label) : GlobalGameManager(label) {}

ScriptMapper::~ScriptMapper() = default;

const TypeRecord* ScriptMapper::GetType() const
{
    return &TypeOf::ScriptMapper;
}

// Tries the name as given before its replacement, so a shader that really is called "Diffuse" is
// preferred to "Legacy Shaders/Diffuse". Returns null when neither is found.
Shader* ScriptMapper::FindShader(const EngineString& name) const
{
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    if (const char* upgraded = GetUpgradedShaderName(name.c_str()))
        return m_Shaders.Find(EngineString(upgraded));
    return nullptr;
}

// The map is left out only when the transfer asks for that and m_PreloadShaders is false. With the
// flag bit clear, or with preloading on, it is transferred.
template <class TransferFunction> void ScriptMapper::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    // A reader decides with the flag it held before the read, as the flag follows the map.
    if ((transfer.GetFlags() & kTransferOmitsShaderNameMap) == 0 || m_PreloadShaders)
        transfer.Transfer(m_Shaders, "m_Shaders");
    // Stays after the map, since the order of fields is part of the stored layout and the
    // condition above relies on the value held before this line.
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
}

// Transfer is a template whose body exists only in this source file, so its instances have to be
// made here.
VANTO_IMPLEMENT_TRANSFERS(ScriptMapper);

// The cast is unchecked, so the slot must hold a ScriptMapper or null; an empty slot gives null.
ScriptMapper* GetScriptMapper()
{
    return static_cast<ScriptMapper*>(GetManagerByIndex(ManagerContext::kScriptMapper));
}

VANTO_REGISTER_CLASS(ScriptMapper, ScriptMapper);
