/*
 * Reads and writes a skybox component's material through two internal calls, keeping no copy of it
 * on this side, and registers both accessors on the sealed Skybox class, whose managed base is
 * Behaviour.
 */
#include "ScriptingAPI/Graphics/Skybox.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<Material*(Skybox*)> s_SkyboxGetMaterial("VantoEngine.Skybox::get_material()");
const Binding::InternalCall<void(Skybox*, Material*)>
    s_SkyboxSetMaterial("VantoEngine.Skybox::set_material(VantoEngine.Material)");
} // namespace

Material* Skybox::get_material()
{
    return s_SkyboxGetMaterial(this);
}

void Skybox::set_material(Material* value)
{
    s_SkyboxSetMaterial(this, value);
}

SCRIPTRT_CLASS(Skybox, "VantoEngine.dll", "VantoEngine", "Skybox", Behaviour)
{
    c.Sealed();
    c.AddMethod<&Skybox::get_material>("get_material");
    c.AddMethod<&Skybox::set_material>("set_material");
}
} // namespace VantoEngine
