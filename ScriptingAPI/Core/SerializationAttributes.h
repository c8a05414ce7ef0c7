#pragma once

// Attributes the engine finds by name on script classes, fields and methods: the field serialiser's
// (SerializeField, SerializePrivateVariables, FormerlySerializedAs, PreferBinarySerialization), the
// animator's, the legacy networking's, the run-on-load manager's and the native callbacks' marker; and
// two that carry data for editing tools only (FloatRange, InferenceRule).

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
// A non-public field the serialiser stores.
class SerializeField final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(SerializeField)
};

// The older class-wide form: every private field of the class (the serialiser warns about it).
class SerializePrivateVariables final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(SerializePrivateVariables)
};

// VantoEngine.Serialization.FormerlySerializedAsAttribute: the name the field was stored under before.
class FormerlySerializedAsAttribute final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(FormerlySerializedAsAttribute)
public:
    static FormerlySerializedAsAttribute* New(scriptrt::String* oldName);
    void Construct(scriptrt::String* oldName) { m_oldName = oldName; }
    scriptrt::String* get_oldName() { return m_oldName; }

    scriptrt::String* m_oldName = nullptr;
};

// A class the serialiser stores in binary form.
class PreferBinarySerialization final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(PreferBinarySerialization)
};

// A state-machine behaviour class shared between animators.
class SharedBetweenAnimatorsAttribute final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(SharedBetweenAnimatorsAttribute)
};

// A method the legacy networking may call remotely.
class RPC final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(RPC)
};

// A static method the run-on-load manager calls; the load-time choice is the engine's value.
class RunOnLoadAttribute final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(RunOnLoadAttribute)
public:
    int32_t get_loadType() { return m_LoadType; }
    void set_loadType(int32_t value) { m_LoadType = value; }

    int32_t m_LoadType = 0;
};

// A static method native code calls back through a function pointer. The type argument is not kept.
class NativeCallbackAttribute final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(NativeCallbackAttribute)
public:
    void Construct(scriptrt::ManagedObject*) {}
};

// The lower and upper bound of a number field in the editor.
class FloatRangeAttribute final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(FloatRangeAttribute)
public:
    static FloatRangeAttribute* New(float min, float max);
    void Construct(float min, float max)
    {
        this->min = min;
        this->max = max;
    }

    float min = 0.0f;
    float max = 0.0f;
};

// The rules InferenceRuleAttribute names (tools read them; nothing does at run time).
enum class InferenceRule : int32_t
{
    None = 0,
    TextureToCubemap = 1,
    TextureToMaterial = 2,
};

// The name of a rule; ToString gives it back.
class InferenceRuleAttribute final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(InferenceRuleAttribute)
public:
    static InferenceRuleAttribute* New(scriptrt::String* rule);
    void Construct(InferenceRule rule);
    void Construct(scriptrt::String* rule) { m_Rule = rule; }
    scriptrt::String* ToString() { return m_Rule; }

    scriptrt::String* m_Rule = nullptr;
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::InferenceRule)
