#pragma once

// The attributes that script classes carry. The engine reads four of them through the queries of
// AttributeHelperEngine (DisallowMultipleInclusion, RequiredComponents, EditorScript,
// DefaultExecutionOrder) and finds a few by name (AssemblyIsEditorAssembly, ImageEffectOpaque,
// ImageEffectTransformsToLDR); the rest are markers for editing tools that nothing reads at run time.
//
// A class declares them in its registration, in order; an attribute with arguments gives the factory
// that builds it:
//     c.Attribute(DisallowMultipleInclusion::StaticClass());
//     c.Attribute(RequiredComponents::StaticClass(),
//                 [] { return RequiredComponents::New(VantoEngine::SystemTypeOf<Transform>()); });

#include <cstdint>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
// At most one instance of the class (the most basic class that carries it) per game object.
class DisallowMultipleInclusion : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(DisallowMultipleInclusion)
};

// The component types (System.Type objects, each may be null) that must be present with the class.
class RequiredComponents : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(RequiredComponents)
public:
    static RequiredComponents* New(scriptrt::ManagedObject* type0);
    static RequiredComponents* New(scriptrt::ManagedObject* type0, scriptrt::ManagedObject* type1);
    static RequiredComponents* New(scriptrt::ManagedObject* type0, scriptrt::ManagedObject* type1,
                                   scriptrt::ManagedObject* type2);
    void Construct(scriptrt::ManagedObject* type0);
    void Construct(scriptrt::ManagedObject* type0, scriptrt::ManagedObject* type1);
    void Construct(scriptrt::ManagedObject* type0, scriptrt::ManagedObject* type1, scriptrt::ManagedObject* type2);

    scriptrt::ManagedObject* m_Type0 = nullptr;
    scriptrt::ManagedObject* m_Type1 = nullptr;
    scriptrt::ManagedObject* m_Type2 = nullptr;
};

// The class runs its behaviour methods in edit mode too.
class EditorScript : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(EditorScript)
};

// The class's default position in the execution order of behaviours.
class DefaultExecutionOrder : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(DefaultExecutionOrder)
public:
    static DefaultExecutionOrder* New(int32_t order);
    void Construct(int32_t order);
    int32_t get_order() const { return m_Order; }

private:
    int32_t m_Order = 0;
};

// The entry of a behaviour class in the add-component menu: a path of entries separated by "/" ("UI/Button")
// and its order among them. Nothing in the player reads it.
class ComponentMenuEntry final : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(ComponentMenuEntry)
public:
    static ComponentMenuEntry* New(scriptrt::String* menuPath);
    static ComponentMenuEntry* New(scriptrt::String* menuPath, int32_t order);
    void Construct(scriptrt::String* menuPath);
    void Construct(scriptrt::String* menuPath, int32_t order);

    scriptrt::String* m_MenuPath = nullptr;
    int32_t m_Order = 0;
};

// Marks a method of a component class as a command of the component's menu in editing tools.
class ComponentCommandMenuItem : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(ComponentCommandMenuItem)
public:
    static constexpr int32_t kDefaultPriority = 1000000;
    static ComponentCommandMenuItem* New(scriptrt::String* menuItem);
    static ComponentCommandMenuItem* New(scriptrt::String* menuItem, bool validate);
    static ComponentCommandMenuItem* New(scriptrt::String* menuItem, bool validate, int32_t priority);
    void Construct(scriptrt::String* menuItem);
    void Construct(scriptrt::String* menuItem, bool validate);
    void Construct(scriptrt::String* menuItem, bool validate, int32_t priority);

    scriptrt::String* menuItem = nullptr;
    bool validate = false;
    int32_t priority = 0;
};

// Marks an assembly as editor-only; the engine looks the class up by name.
class AssemblyIsEditorAssembly : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(AssemblyIsEditorAssembly)
};

// Markers of image-effect scripts; the engine finds both classes by name and tests scripts for them.
class ImageEffectOpaque : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(ImageEffectOpaque)
};
class ImageEffectTransformsToLDR : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(ImageEffectTransformsToLDR)
};

// Markers for editing tools on classes and fields.
class HideInInspector : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(HideInInspector)
};
class InspectorHeading : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(InspectorHeading)
public:
    static InspectorHeading* New(scriptrt::String* heading);
    void Construct(scriptrt::String* heading);
    scriptrt::String* heading = nullptr;
};
class InspectorNote : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(InspectorNote)
public:
    static InspectorNote* New(scriptrt::String* note);
    void Construct(scriptrt::String* note);
    scriptrt::String* note = nullptr;
};
class InspectorIntegerMarker : public scriptrt::Attribute
{
    SCRIPTRT_MANAGED_CLASS(InspectorIntegerMarker)
public:
    void Construct(); // sets the value to 1
    int32_t value = 0;
};
} // namespace VantoEngine
