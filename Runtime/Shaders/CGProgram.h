#pragma once

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Scripting/TextAsset.h"

// The text asset of shader program source. It is stored exactly as a text asset (its type tree names the
// root "TextAsset"); the two texts of its own are run-time only and start empty.
class CGProgram final : public TextAsset
{
public:
    explicit CGProgram(MemLabelIdentifier label) : TextAsset(label) {}
    const TypeRecord* GetType() const override;
    // The second text of its own, where a plain text asset answers a shared empty text.
    const EngineString& GetScriptClassName() const override { return m_ExtraText1; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override;

    const EngineString& GetExtraText0() const { return m_ExtraText0; }
    void SetExtraTexts(const EngineString& first, const EngineString& second)
    {
        m_ExtraText0 = first;
        m_ExtraText1 = second;
    }

private:
    EngineString m_ExtraText0;
    EngineString m_ExtraText1;
};
