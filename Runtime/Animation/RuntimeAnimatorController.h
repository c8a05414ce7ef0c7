#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Objects/NamedObject.h"

namespace kinetra
{
struct ControllerConstant;
}

// The kind of asset an animator plays: a compiled controller and the texts behind its hashes.
class RuntimeAnimatorController : public NamedObject
{
public:
    explicit RuntimeAnimatorController(MemLabelIdentifier label) : NamedObject(label) {}
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "RuntimeAnimatorController"; }

    // Null while the asset holds no compiled controller.
    virtual const kinetra::ControllerConstant* GetControllerConstant() const = 0;
    // The text the hash was computed from; "" for a hash the asset does not know.
    virtual EngineString GetStringFromHash(uint32_t hash) const = 0;

    VANTO_DECLARE_TRANSFERS;
};
