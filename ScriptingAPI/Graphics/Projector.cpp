/*
 * Forwards the material getter to the engine through one internal call and registers the sealed
 * class and its method with the script runtime.
 */
#include "ScriptingAPI/Graphics/Projector.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<Material*(Projector*)> s_ProjectorGetMaterial("VantoEngine.Projector::get_material()");
} // namespace

Material* Projector::get_material()
{
    return s_ProjectorGetMaterial(this);
}

SCRIPTRT_CLASS(Projector, "VantoEngine.dll", "VantoEngine", "Projector", Behaviour)
{
    c.Sealed();
    c.AddMethod<&Projector::get_material>("get_material");
}
} // namespace VantoEngine
