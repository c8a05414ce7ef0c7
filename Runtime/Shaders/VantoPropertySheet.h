#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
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

    static const char* GetTypeString() { return "VantoPropertySheet"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

// One stored entry of a saved map.
template <typename Value> struct SavedPropertyEntry
{
    FastPropertyName first;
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
template <typename Value> struct SavedPropertyEntries
{
    std::vector<SavedPropertyEntry<Value>, stl_allocator<SavedPropertyEntry<Value>, kMemSerialization>> entries;

    static const char* GetTypeString() { return "map"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
        {
            transfer.BeginArrayTransfer("Array", "Array", 0);
            SavedPropertyEntry<Value> element;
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

// Writes are in name order (byte-wise), whatever the ids; reads keep the first of two equal names.
template <typename TransferFunction, typename Map>
void TransferSavedMap(TransferFunction& transfer, Map& map, const char* name)
{
    using Value = typename Map::mapped_type;
    SavedPropertyEntries<Value> stored;
    if constexpr (!kIsReadingTransfer<TransferFunction> && !std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        stored.entries.reserve(map.size());
        for (const auto& [key, value] : map)
            stored.entries.push_back(SavedPropertyEntry<Value>{key, value});
        SortSavedEntriesByName(stored.entries);
    }
    TransferSavedPropertyField(transfer, stored, name);
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (!DidReadLastField(transfer))
            return;
        map.clear();
        for (const SavedPropertyEntry<Value>& entry : stored.entries)
            map.emplace(entry.first, entry.second);
    }
}
} // namespace SavedPropertyDetail

template <typename TransferFunction> void VantoPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kVersion);
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        for (auto& [name, texEnv] : m_TexEnvs)
            transfer.Transfer(texEnv.m_Texture, "m_Texture");
    }
    else
    {
        SavedPropertyDetail::TransferSavedMap(transfer, m_TexEnvs, "m_TexEnvs");
        SavedPropertyDetail::TransferSavedMap(transfer, m_Floats, "m_Floats");
        SavedPropertyDetail::TransferSavedMap(transfer, m_Colors, "m_Colors");
    }
}
