#pragma once

// How a component registers a field that loads with scenes: a private field marked serialized, and,
// where older data stored it under another key, that former name too. A name is a constant with
// linkage (`constexpr char k...[] = "..."`).

#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "Shims/ScriptRuntime/Metadata.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::UI
{
inline scriptrt::Field& MarkSerialized(scriptrt::Field& field)
{
    field.attributes.push_back({SerializeField::StaticClass(), nullptr});
    return field;
}

template <const char* FormerName> scriptrt::Field& MarkSerialized(scriptrt::Field& field)
{
    MarkSerialized(field);
    field.attributes.push_back({FormerlySerializedAsAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                    return FormerlySerializedAsAttribute::New(scriptrt::StringNew(FormerName));
                                }});
    return field;
}
} // namespace VantoEngine::UI
