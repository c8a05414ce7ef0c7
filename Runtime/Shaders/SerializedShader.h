/*
 * Gives each record one Transfer template that serves reading and writing alike, so the order and
 * names of its calls define the stored form. A transfer enters at SerializedShader and descends
 * through the sub-shaders to their passes. The pass is the one record with work around its fields:
 * it rebuilds its name table before a write and resolves names after a read. Enumerations and
 * strings go through two shared helpers, so that they are stored the same way throughout.
 */
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Serialize/StringElement.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Shaders/SerializedPassNames.h"
#include "Runtime/Shaders/SerializedShaderState.h"
#include "Runtime/Shaders/SerializedSubProgram.h"
#include "Runtime/Shaders/SerializedTagMap.h"

// Named only in a type comparison in SerializedPass::Transfer, so a declaration is enough.
class StreamWriter;

// The parsed form of a shader asset: properties with defaults, sub-shaders, their passes with render
// state and GPU sub-programs, fallback and dependency names. The sub-programs point into the program
// blob by index.

// Property types, as the default sheet is built from them.
enum SerializedPropertyType : int32_t
{
    // TransferShaderEnum stores these numbers as they are, so renumbering one changes the meaning
    // of shaders already stored.
    kSerializedPropertyColor = 0,
    kSerializedPropertyVector = 1,
    kSerializedPropertyFloat = 2,
    kSerializedPropertyRange = 3,
    kSerializedPropertyTexture = 4,
};

// The one flag bit the runtime reads: a vector or float property holds a colour.
constexpr uint32_t kSerializedPropertyFlagIsColor = 1u << 5;

// Texture dimensions of a property or a texture parameter.
enum SerializedTextureDimension : int32_t
{
    // Stored as plain ints too, through m_TexDim, so existing values have to stay put.
    kSerializedTexDimNone = 0,
    kSerializedTexDimAny = 1,
    kSerializedTexDim2D = 2,
    kSerializedTexDim3D = 3,
    kSerializedTexDimCube = 4,
    kSerializedTexDim2DArray = 5,
    kSerializedTexDimCubeArray = 6,
};

// Transfers a string field followed by its align.
template <typename TransferFunction>
void TransferAlignedShaderString(TransferFunction& transfer, EngineString& text, const char* name)
{
    // Text has any length, so the align brings the next field back to an aligned position. Reader
    // and writer both pass through here and so skip the same padding.
    transfer.TransferString(text, name);
    transfer.Align();
}

// Transfers an enumeration held in memory as its stored int.
template <typename TransferFunction, typename Enum>
void TransferShaderEnum(TransferFunction& transfer, Enum& value, const char* name)
{
    // Goes through a local int that starts from the current value, so a read that leaves it
    // untouched keeps the enumeration as it was. A number outside the listed ones is cast
    // unchanged, and code that switches on the value has to expect that.
    int32_t stored = static_cast<int32_t>(value);
    transfer.Transfer(stored, name);
    if constexpr (kIsReadingTransfer<TransferFunction>)
        value = static_cast<Enum>(stored);
}

// The default of a texture property, held as a name and a dimension, not as a reference to a
// texture.
struct SerializedTextureProperty
{
    EngineString m_DefaultName;
    SerializedTextureDimension m_TexDim = kSerializedTexDimAny;

    static const char* GetTypeString() { return "SerializedTextureProperty"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferAlignedShaderString(transfer, m_DefaultName, "m_DefaultName");
        TransferShaderEnum(transfer, m_TexDim, "m_TexDim");
    }
};

// One declared property. The numeric and the texture default are both stored whatever m_Type says,
// so the layout does not depend on the type.
struct SerializedProperty
{
    EngineString m_Name;
    EngineString m_Description;
    ShaderRecordVector<StringElement> m_Attributes;
    SerializedPropertyType m_Type = kSerializedPropertyColor;
    // A bit mask, to be tested with "&" and not compared whole: kSerializedPropertyFlagIsColor is
    // 32, so 32 and 33 both have it set and 31 does not.
    uint32_t m_Flags = 0;
    float m_DefValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    SerializedTextureProperty m_DefTexture;

    static const char* GetTypeString() { return "SerializedProperty"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferAlignedShaderString(transfer, m_Name, "m_Name");
        TransferAlignedShaderString(transfer, m_Description, "m_Description");
        transfer.TransferSTLStyleArray(m_Attributes, "m_Attributes");
        TransferShaderEnum(transfer, m_Type, "m_Type");
        transfer.Transfer(m_Flags, "m_Flags");
        // Four separate fields whose names include the brackets, not an array, so no element count
        // is stored.
        transfer.Transfer(m_DefValue[0], "m_DefValue[0]");
        transfer.Transfer(m_DefValue[1], "m_DefValue[1]");
        transfer.Transfer(m_DefValue[2], "m_DefValue[2]");
        transfer.Transfer(m_DefValue[3], "m_DefValue[3]");
        transfer.Transfer(m_DefTexture, "m_DefTexture");
    }
};

// A wrapper around one list, which gives the properties a level of their own in the stored form:
// m_PropInfo, then m_Props.
struct SerializedProperties
{
    ShaderRecordVector<SerializedProperty> m_Props;

    static const char* GetTypeString() { return "SerializedProperties"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(m_Props, "m_Props");
    }
};

// A named dependency and the shader that serves it.
struct SerializedShaderDependency
{
    EngineString from;
    EngineString to;

    static const char* GetTypeString() { return "SerializedShaderDependency"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferAlignedShaderString(transfer, from, "from");
        TransferAlignedShaderString(transfer, to, "to");
    }
};

// Stored as an int with each pass, so the values are fixed.
enum SerializedPassType : int32_t
{
    kSerializedPassNormal = 0,
    kSerializedPassUse = 1,
    kSerializedPassGrab = 2,
};

// One pass of a sub-shader. In memory the names on the parameter records and the keyword sets are
// what counts; the name table and the indices are derived from them for storage, so an edit to the
// table alone is lost at the next write.
struct SerializedPass
{
    // The name table, program mask and the six program slots (slot 0 has no stored field).
    SerializedPassPrograms m_Programs;
    SerializedPassType m_Type = kSerializedPassNormal;
    SerializedShaderState m_State;
    bool m_HasInstancingVariant = false;
    EngineString m_UseName;
    EngineString m_Name;
    EngineString m_TextureName;
    SerializedTagMap m_Tags;

    SerializedPass();
    SerializedPass(const SerializedPass&);
    // Being noexcept, this lets a container such as std::vector move passes when it grows;
    // otherwise it would copy them with all their programs.
    SerializedPass(SerializedPass&&) noexcept;
    SerializedPass& operator=(const SerializedPass&);
    SerializedPass& operator=(SerializedPass&&) noexcept;
    ~SerializedPass();

    // A use-pass's shader and pass names: m_UseName split at its last "/". False (both left empty) when
    // there is no "/" or nothing before it.
    bool SplitUseName(EngineString& shaderName, EngineString& passName) const;

    static const char* GetTypeString() { return "SerializedPass"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

// Passes resolve their own names as they are read, so nothing is left to do at this level.
struct SerializedSubShader
{
    ShaderRecordVector<SerializedPass> m_Passes;
    SerializedTagMap m_Tags;
    int32_t m_LOD = 0;

    static const char* GetTypeString() { return "SerializedSubShader"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(m_Passes, "m_Passes");
        transfer.Transfer(m_Tags, "m_Tags");
        transfer.Transfer(m_LOD, "m_LOD");
    }
};

// The root of the stored form. Declaring the copy members suppresses the implicit moves, so moving
// a SerializedShader copies it, sub-shaders and all.
struct SerializedShader
{
    SerializedProperties m_PropInfo;
    ShaderRecordVector<SerializedSubShader> m_SubShaders;
    EngineString m_Name;
    EngineString m_CustomEditorName;
    EngineString m_FallbackName;
    ShaderRecordVector<SerializedShaderDependency> m_Dependencies;
    bool m_DisableNoSubshadersMessage = false;

    SerializedShader();
    SerializedShader(const SerializedShader&);
    SerializedShader& operator=(const SerializedShader&);
    ~SerializedShader();

    static const char* GetTypeString() { return "SerializedShader"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PropInfo, "m_PropInfo");
        transfer.TransferSTLStyleArray(m_SubShaders, "m_SubShaders");
        TransferAlignedShaderString(transfer, m_Name, "m_Name");
        TransferAlignedShaderString(transfer, m_CustomEditorName, "m_CustomEditorName");
        TransferAlignedShaderString(transfer, m_FallbackName, "m_FallbackName");
        transfer.TransferSTLStyleArray(m_Dependencies, "m_Dependencies");
        transfer.Transfer(m_DisableNoSubshadersMessage, "m_DisableNoSubshadersMessage");
        // The bool before this takes less than an aligned unit, so whatever is stored after the
        // shader relies on this align.
        transfer.Align();
    }
};

template <typename TransferFunction> void SerializedPass::Transfer(TransferFunction& transfer)
{
    // Indexed by program kind. Slot 0 is null because it has no stored field, and the loop below
    // starts at 1 to avoid it.
    static const char* const kProgramNames[kSerializedProgramKindCount] = {nullptr,        "progVertex", "progFragment",
                                                                           "progGeometry", "progHull",   "progDomain"};
    // Writing changes the pass: the table and every index in its present programs are renewed
    // here, before the table goes out as the first field. The two writers are named one by one, so
    // any other transfer that does not read sees the table as it stands.
    if constexpr (std::is_same_v<TransferFunction, StreamWriter> || std::is_same_v<TransferFunction, JSONWrite>)
        RebuildPassNameTable(m_Programs);
    TransferSerializedNameIndices(transfer, m_Programs.m_NameIndices, "m_NameIndices");
    TransferShaderEnum(transfer, m_Type, "m_Type");
    transfer.Transfer(m_State, "m_State");
    transfer.Transfer(m_Programs.m_ProgramMask, "m_ProgramMask");
    // All five slots are transferred whatever the mask says. With a mask of 2 only the vertex
    // program is present, yet the other four fields are still stored; the mask decides only whose
    // names are indexed and resolved.
    for (int kind = 1; kind < kSerializedProgramKindCount; ++kind)
        transfer.Transfer(m_Programs.m_Programs[kind], kProgramNames[kind]);
    transfer.Transfer(m_HasInstancingVariant, "m_HasInstancingVariant");
    transfer.Align();
    TransferAlignedShaderString(transfer, m_UseName, "m_UseName");
    TransferAlignedShaderString(transfer, m_Name, "m_Name");
    TransferAlignedShaderString(transfer, m_TextureName, "m_TextureName");
    transfer.Transfer(m_Tags, "m_Tags");
    // Resolving needs the table, the mask and the programs together, so it has to wait until all
    // of them are read.
    if constexpr (kIsReadingTransfer<TransferFunction>)
        ResolvePassNames(m_Programs);
}
