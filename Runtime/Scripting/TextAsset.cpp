#include "Runtime/Scripting/TextAsset.h"

#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
constexpr uint32_t kScriptTextMetaFlags = 0x4000001;
constexpr uint32_t kPathNameMetaFlags = 1;
} // namespace

const TypeRecord* TextAsset::GetType() const
{
    return &TypeOf::TextAsset;
}

bool TextAsset::SetScript(const EngineString& text)
{
    m_Script = text;
    return true;
}

const EngineString& TextAsset::GetScriptClassName() const
{
    static const EngineString* const s_Empty = new EngineString();
    return *s_Empty;
}

template <class TransferFunction> void TextAsset::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.TransferString(m_Script, "m_Script", kScriptTextMetaFlags);
    transfer.Align();
    transfer.TransferString(m_PathName, "m_PathName", kPathNameMetaFlags);
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(TextAsset);

VANTO_REGISTER_CLASS(TextAsset, TextAsset);
