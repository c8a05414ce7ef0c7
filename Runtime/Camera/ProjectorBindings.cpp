// The natives of VantoEngine.Projector.

#include "Runtime/Camera/Projector.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Shaders/Material.h"

namespace
{
ScriptingObject* Projector_get_material(ScriptingObject* self)
{
    // A wrapper is asked for only once the material has resolved; otherwise the script reads null,
    // both for a projector without a material and for one whose stored identifier names something
    // that is not a material.
    Material* material = RequireNativeObject<Projector>(self)->GetMaterial();
    return material != nullptr ? GetOrCreateScriptingWrapper(material) : nullptr;
}

const InternalCallEntry kProjectorCalls[] = {
    {"get_material", reinterpret_cast<const void*>(&Projector_get_material)},
};
const InternalCallRegistrar s_ProjectorCalls("VantoEngine.Projector", kProjectorCalls);
} // namespace
