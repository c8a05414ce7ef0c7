#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/GfxDevice/ShaderPropertyNameTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

class ShaderPropertySheet;

// Saved maps keep their entries in ascending id order (signed: built-in ids come first).
inline bool operator<(FastPropertyName a, FastPropertyName b)
{
    return a.index < b.index;
}

inline constexpr char kSavedTextureClassName[] = "Texture";
using SavedTextureReference = PPtr<ClassNamed<kSavedTextureClassName>>;

// A saved texture property: the texture and its scale and offset.
struct VantoTexEnv
{
    Vector2f m_Scale{1.0f, 1.0f};
    Vector2f m_Offset{0.0f, 0.0f};
    SavedTextureReference m_Texture;

    static const char* GetTypeString() { return "VantoTexEnv"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

// A record field matched by its name alone in a type-tree-checked read, whatever its stored type name.
template <typename TransferFunction, typename T>
void TransferSavedPropertyField(TransferFunction& transfer, T& data, const char* name)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.BeginTransfer(name, TypeTreeTypeName<T>(), nullptr, true) == TypeTreeSafeReader::kNotFound)
            return;
        data.Transfer(transfer);
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(data, name);
}

template <typename TransferFunction> void VantoTexEnv::Transfer(TransferFunction& transfer)
{
    TransferSavedPropertyField(transfer, m_Texture, "m_Texture");
    TransferSavedPropertyField(transfer, m_Scale, "m_Scale");
    TransferSavedPropertyField(transfer, m_Offset, "m_Offset");
}

// A material's saved property values: textures with scale and offset, floats and colours, each map in
// ascending property id. The live sheet is rebuilt from it and the shader's defaults.
class VantoPropertySheet
{
public:
    // The most names never seen before one read may add to the process-wide property-name table, which never
    // forgets a name: a material names a few dozen; damaged bytes could name any number, and each damaged file
    // loaded would add its own. A read that would add more adds none and keeps only the entries of known names.
    static constexpr size_t kMaxNewNamesPerRead = 256;

    template <typename Value>
    using PropertyMap = std::map<FastPropertyName, Value, std::less<FastPropertyName>,
                                 stl_allocator<std::pair<const FastPropertyName, Value>, kMemNewDelete>>;
    using TexEnvMap = PropertyMap<VantoTexEnv>;
    using FloatMap = PropertyMap<float>;
    using ColorMap = PropertyMap<ColorRGBAf>;

    static constexpr int kVersion = 2;

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;

    // Get-or-insert: a new texture entry holds no texture, scale (1, 1) and offset (0, 0); a new float 0.
    VantoTexEnv& GetTexEnv(FastPropertyName name) { return m_TexEnvs[name]; }
    float& GetFloat(FastPropertyName name) { return m_Floats[name]; }
    ColorRGBAf& GetColor(FastPropertyName name) { return m_Colors[name]; }
    void Clear();

    // Adds an entry for every property of the sheet (the shader's defaults) that this record lacks; true
    // when any was added.
    bool AddMissingProperties(const ShaderPropertySheet& sheet);
    // Writes the values into the sheet for the properties it declares; others are skipped, never added.
    void AssignToSheet(ShaderPropertySheet& sheet) const;
    // Adds the other record's entries whose names this one lacks.
    void MergeMissingFrom(const VantoPropertySheet& other);

    // The count of new names the last read found when it refused them all (more than kMaxNewNamesPerRead); 0
    // otherwise.
    size_t GetNewNamesRefusedByLastRead() const { return m_NewNamesRefused; }

    static const char* GetTypeString() { return "VantoPropertySheet"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

private:
    template <typename TransferFunction> void ReadSavedMaps(TransferFunction& transfer);

    size_t m_NewNamesRefused = 0;
};

// A stored property name as a read finds it, before it becomes an id: the names of a whole record are looked at
// before any is registered.
struct SavedPropertyName
{
    EngineString name;
    // False when a type-tree-checked read found no name: the entry has no name, as a FastPropertyName left as it was.
    bool read = false;

    static const char* GetTypeString() { return "FastPropertyName"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(name, "name");
        transfer.Align();
        read = DidReadLastField(transfer);
    }
};

// One stored entry of a saved map; read with its name as a SavedPropertyName.
template <typename Value, typename Name = FastPropertyName> struct SavedPropertyEntry
{
    Name first;
    Value second{};

    static const char* GetTypeString() { return "pair"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferSavedPropertyField(transfer, first, "first");
        if constexpr (std::is_same_v<Value, float>)
            transfer.Transfer(second, "second");
        else
            TransferSavedPropertyField(transfer, second, "second");
    }
};

// A saved map's stored form: "map" holding an "Array" of "pair" entries.
template <typename Value, typename Name = FastPropertyName> struct SavedPropertyEntries
{
    using Entry = SavedPropertyEntry<Value, Name>;
    std::vector<Entry, stl_allocator<Entry, kMemSerialization>> entries;

    static const char* GetTypeString() { return "map"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
        {
            transfer.BeginArrayTransfer("Array", "Array", 0);
            Entry element;
            transfer.Transfer(element, "data");
            transfer.EndArrayTransfer();
        }
        else if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        {
            uint32_t count = 0;
            if (transfer.BeginArrayTransfer("Array", "Array", count) == TypeTreeSafeReader::kNotFound)
                return;
            entries.resize(count);
            for (uint32_t i = 0; i < count; ++i)
                TransferSavedPropertyField(transfer, entries[i], "data");
            transfer.EndArrayTransfer();
        }
        else
            transfer.TransferSTLStyleArray(entries);
    }
};

namespace SavedPropertyDetail
{
template <typename Entries> void SortSavedEntriesByName(Entries& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b)
                     { return std::strcmp(a.first.GetName(), b.first.GetName()) < 0; });
}

// Writes are in name order (byte-wise), whatever the ids.
template <typename TransferFunction, typename Map>
void WriteSavedMap(TransferFunction& transfer, Map& map, const char* name)
{
    using Value = typename Map::mapped_type;
    SavedPropertyEntries<Value> stored;
    if constexpr (!std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        stored.entries.reserve(map.size());
        for (const auto& [key, value] : map)
            stored.entries.push_back(SavedPropertyEntry<Value>{key, value});
        SortSavedEntriesByName(stored.entries);
    }
    TransferSavedPropertyField(transfer, stored, name);
}

// A map's stored entries with their names as text; false when a type-tree-checked read found no such field.
template <typename TransferFunction, typename Entries>
bool ReadSavedEntries(TransferFunction& transfer, Entries& stored, const char* name)
{
    TransferSavedPropertyField(transfer, stored, name);
    return DidReadLastField(transfer);
}

// Adds the stored names that would take a new index in the name table.
template <typename Entries> void CollectNewSavedNames(const Entries& stored, dynamic_array<std::string_view>& names)
{
    const ShaderPropertyNameTable& table = GetShaderPropertyNameTable();
    for (const auto& entry : stored.entries)
    {
        if (entry.first.read && !table.HasName(entry.first.name.c_str()))
            names.push_back(std::string_view(entry.first.name.c_str(), entry.first.name.size()));
    }
}

// The map becomes the stored entries; a name new to the table is registered only when `addNewNames`, and its entry
// is dropped otherwise. Of two entries with one name the first is kept.
template <typename Map, typename Entries> void FillSavedMap(Map& map, const Entries& stored, bool addNewNames)
{
    const ShaderPropertyNameTable& table = GetShaderPropertyNameTable();
    map.clear();
    for (const auto& entry : stored.entries)
    {
        FastPropertyName id;
        if (entry.first.read)
        {
            if (!addNewNames && !table.HasName(entry.first.name.c_str()))
                continue;
            id.Init(entry.first.name.c_str());
        }
        map.emplace(id, entry.second);
    }
}
} // namespace SavedPropertyDetail

template <typename TransferFunction> void VantoPropertySheet::ReadSavedMaps(TransferFunction& transfer)
{
    using namespace SavedPropertyDetail;
    SavedPropertyEntries<VantoTexEnv, SavedPropertyName> texEnvs;
    SavedPropertyEntries<float, SavedPropertyName> floats;
    SavedPropertyEntries<ColorRGBAf, SavedPropertyName> colors;
    const bool readTexEnvs = ReadSavedEntries(transfer, texEnvs, "m_TexEnvs");
    const bool readFloats = ReadSavedEntries(transfer, floats, "m_Floats");
    const bool readColors = ReadSavedEntries(transfer, colors, "m_Colors");

    dynamic_array<std::string_view> newNames(kMemTempAlloc);
    CollectNewSavedNames(texEnvs, newNames);
    CollectNewSavedNames(floats, newNames);
    CollectNewSavedNames(colors, newNames);
    std::sort(newNames.begin(), newNames.end());
    const size_t distinct = static_cast<size_t>(std::unique(newNames.begin(), newNames.end()) - newNames.begin());
    const bool addNewNames = distinct <= kMaxNewNamesPerRead;
    m_NewNamesRefused = addNewNames ? 0 : distinct;
    if (readTexEnvs)
        FillSavedMap(m_TexEnvs, texEnvs, addNewNames);
    if (readFloats)
        FillSavedMap(m_Floats, floats, addNewNames);
    if (readColors)
        FillSavedMap(m_Colors, colors, addNewNames);
}

template <typename TransferFunction> void VantoPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kVersion);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        for (auto& [name, texEnv] : m_TexEnvs)
            transfer.Transfer(texEnv.m_Texture, "m_Texture");
    }
    else if constexpr (kIsReadingTransfer<TransferFunction>)
        ReadSavedMaps(transfer);
    else
    {
        SavedPropertyDetail::WriteSavedMap(transfer, m_TexEnvs, "m_TexEnvs");
        SavedPropertyDetail::WriteSavedMap(transfer, m_Floats, "m_Floats");
        SavedPropertyDetail::WriteSavedMap(transfer, m_Colors, "m_Colors");
    }
}
