#pragma once

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Objects/NamedObject.h"

// A named asset that holds text ("m_Script") and a path text ("m_PathName").
class TextAsset : public NamedObject
{
public:
    explicit TextAsset(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;

    const EngineString& GetScript() const { return m_Script; }
    // Stores the text; true.
    virtual bool SetScript(const EngineString& text);
    const EngineString& GetPathName() const { return m_PathName; }
    void SetPathName(const char* path) { m_PathName = path; }
    // The managed class name a script asset names; empty for plain text.
    virtual const EngineString& GetScriptClassName() const;

    VANTO_DECLARE_TRANSFERS;

private:
    EngineString m_Script;
    EngineString m_PathName;
};
