#include "Runtime/Shaders/Shader.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Shaders/ShaderPlatformBlob.h"

Shader::Shader(MemLabelIdentifier label) : NamedObject(label), m_ParsedForm(std::make_unique<SerializedShader>()) {}

Shader::~Shader() = default;

const TypeRecord* Shader::GetType() const
{
    return &TypeOf::Shader;
}

void Shader::ReleaseParsedForm()
{
    m_ParsedForm.reset();
    m_ProgramBlob.clear_dealloc();
}

int GetShaderBlobRendererKind()
{
    const GfxDevice* device = GetUncheckedRealGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNull;
}

template <class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    // A read starts from a fresh parsed form and no program data: what the stored shader lacks keeps its
    // default, never what an earlier read left.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        m_ParsedForm = std::make_unique<SerializedShader>();
        m_ProgramBlob.clear_dealloc();
    }
    if (m_ParsedForm == nullptr)
        m_ParsedForm = std::make_unique<SerializedShader>();
    transfer.Transfer(*m_ParsedForm, "m_ParsedForm");

    // The blob arrays live only for this transfer; a written shader stores them empty.
    ShaderPlatformBlobTable table;
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        transfer.TransferSTLStyleArray(table.platforms, "platforms");
        transfer.TransferSTLStyleArray(table.offsets, "offsets");
        transfer.TransferSTLStyleArray(table.compressedLengths, "compressedLengths");
        transfer.TransferSTLStyleArray(table.decompressedLengths, "decompressedLengths");
        transfer.TransferSTLStyleArray(table.compressedBlob, "compressedBlob");
        transfer.Align();
    }
    if constexpr (kIsReadingTransfer<TransferFunction>)
        DecompressShaderProgramBlob(table, GetShaderBlobRendererKind(), m_ProgramBlob);

    transfer.TransferSTLStyleArray(m_Dependencies, "m_Dependencies");
    // What is written has been baked: its names resolve among its dependencies.
    bool baked = kIsReadingTransfer<TransferFunction> ? m_ShaderIsBaked : true;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_ShaderIsBaked = baked;
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(Shader);

VANTO_REGISTER_CLASS(Shader, Shader);
