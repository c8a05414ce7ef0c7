#pragma once

#include "Runtime/Core/Strings/ConstantString.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/TransferMacros.h"

// Abstract base of every asset that carries a user-visible name, stored as "m_Name" after the
// EditorExtension fields. Subclasses transfer this part first.
class NamedObject : public EditorExtension
{
public:
    // Starts unnamed.
    explicit NamedObject(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override;
    // Never null; "" when unnamed.
    const char* GetName() const override { return m_Name.c_str(); }
    // An equal name changes nothing; a new one is stored with the object's own label.
    void SetName(const char* name) override;

    VANTO_DECLARE_TRANSFERS;

private:
    ConstantString m_Name;
};
