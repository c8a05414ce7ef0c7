// The native of VantoEngine.GUIText: its material, made the GUI text's own on first use.
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/GUIText.h"

namespace
{
using TextRendering::GUIText;

// Bit 0: the copy is made without the edit-mode warning, which speaks of renderers.
constexpr uint32_t kGUITextMaterialInstanceFlags = 1;

Material* GUITextFallbackMaterial()
{
    const BuiltinResourceManager* resources = GetBuiltinResourceManager();
    Object* object = resources != nullptr ? resources->GetResource(&TypeOf::Material, "Font.mat") : nullptr;
    return object != nullptr ? static_cast<Material*>(object) : nullptr;
}

ScriptingObject* GUIText_get_material(ScriptingObject* self)
{
    GUIText* text = RequireNativeObject<GUIText>(self);
    Material* material = text->GetMaterial();
    if (material == nullptr)
        material = GUITextFallbackMaterial();
    Material* instance = Material::CreateInstance(material, *text, kGUITextMaterialInstanceFlags);
    if (instance != material)
        text->SetMaterial(instance);
    return instance != nullptr ? GetOrCreateScriptingWrapper(instance) : nullptr;
}

const InternalCallEntry kGUITextCalls[] = {
    {"get_material", reinterpret_cast<const void*>(&GUIText_get_material)},
};
const InternalCallRegistrar s_GUITextCalls("VantoEngine.GUIText", kGUITextCalls);
} // namespace
