#pragma once

// Attributes that only carry data for tools and the inspector: the game's and the engine's attribute
// tables construct them, and nothing in the player reads them except through reflection.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
// VantoEngine.PropertyAttribute: the base of the attributes that change how the inspector shows a field.
class PropertyAttribute : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(PropertyAttribute)
public:
    void Construct() {}
};

// Vertical space before a field in the inspector.
class InspectorSpaceAttribute final : public PropertyAttribute
{
    SCRIPTRT_MANAGED_CLASS(InspectorSpaceAttribute)
public:
    static InspectorSpaceAttribute* New();
    static InspectorSpaceAttribute* New(float height);
    void Construct();
    void Construct(float height);

    float height = 0.0f;
};

// A text field edited as a multi-line area.
class InspectorTextAreaAttribute final : public PropertyAttribute
{
    SCRIPTRT_MANAGED_CLASS(InspectorTextAreaAttribute)
public:
    static InspectorTextAreaAttribute* New();
    static InspectorTextAreaAttribute* New(int32_t minLines, int32_t maxLines);
    void Construct();
    void Construct(int32_t minLines, int32_t maxLines);

    int32_t minLines = 0;
    int32_t maxLines = 0;
};

// The description the inspector shows over a field.
class InspectorTooltipAttribute final : public PropertyAttribute
{
    SCRIPTRT_MANAGED_CLASS(InspectorTooltipAttribute)
public:
    static InspectorTooltipAttribute* New(scriptrt::String* tooltip);
    void Construct(scriptrt::String* tooltip);

    scriptrt::String* tooltip = nullptr;
};

// A data-less mark on members of the engine assembly.
class ApiMarkerAttribute final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(ApiMarkerAttribute)
public:
    static ApiMarkerAttribute* New();
    void Construct() {}
};

// The default value of an API method's parameter, as source text ("\"\"" for an empty text).
class ParameterDefaultText final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(ParameterDefaultText)
public:
    static ParameterDefaultText* New(scriptrt::String* text);
    void Construct(scriptrt::String* text) { value = text; }
    scriptrt::ManagedObject* get_value() { return value; }
    bool Equals(scriptrt::ManagedObject* other);
    int32_t GetHashCode();

    scriptrt::ManagedObject* value = nullptr;
};

// A field-less marker on members of the API.
class MemberMarker final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(MemberMarker)
public:
    static MemberMarker* New();
    void Construct() {}
};

// One integer hint on a script field.
class FieldIntegerHint final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(FieldIntegerHint)
public:
    static FieldIntegerHint* New(int32_t count);
    void Construct(int32_t value) { count = value; }

    int32_t count = 0;
};
} // namespace VantoEngine
