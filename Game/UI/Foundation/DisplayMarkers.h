#pragma once

// Markers without behaviour that designer data and lookups find objects by: a plain one, one that names
// an object beside it, and the attribute that marks a displayed field.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Object;
} // namespace VantoEngine

namespace Game
{
class DisplayMarker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DisplayMarker)
};

class ObjectMarker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ObjectMarker)
public:
    // Scene data.
    VantoEngine::Object* target = nullptr;

    VantoEngine::Object* GetTarget() const { return target; }
};

class DisplayFieldAttribute : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(DisplayFieldAttribute)
};
} // namespace Game
