/*
 * Links one tile to the helpers of its water object: Start looks them up, and each draw of the
 * tile passes its transform and the drawing camera on to those that were found.
 */
#include "Game/Map/Water/WaterPatch.h"

#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Map/Water/WaterMirrorRenderer.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace Game
{
void WaterPatch::Start()
{
    FindWaterHelpers();
}

void WaterPatch::FindWaterHelpers()
{
    VantoEngine::Transform* parent = get_transform()->get_parent();
    VantoEngine::GameObject* holder = VantoEngine::IsAlive(parent) ? parent->get_gameObject() : get_gameObject();
    // A helper that is already set and alive is kept; only an unset or destroyed one is looked up.
    if (!VantoEngine::IsAlive(mirror))
        mirror = holder->GetComponent<WaterMirrorRenderer>();
    if (!VantoEngine::IsAlive(controller))
        controller = holder->GetComponent<WaterMaterialController>();
}

void WaterPatch::OnWillRenderObject()
{
    VantoEngine::Camera* camera = VantoEngine::Camera::get_current();
    // Checked at every draw, as either helper may be absent or destroyed while the tile lives on.
    if (VantoEngine::IsAlive(mirror))
        mirror->OnTileRendered(get_transform(), camera);
    if (VantoEngine::IsAlive(controller))
        controller->OnTileRendered(get_transform(), camera);
}

SCRIPTRT_CLASS(WaterPatch, "Game.dll", "Game", "WaterPatch", VantoEngine::NovaBehaviour)
{
    using Self = WaterPatch;
    c.AddField("mirror", &Self::mirror);
    c.AddField("controller", &Self::controller);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnWillRenderObject>("OnWillRenderObject");
}
} // namespace Game
