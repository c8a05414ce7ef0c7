/*
 * Copies the forward axis of a light's transform into one vector property of the water material
 * each frame. Start finds the controller on the same object, and Update reads the material through
 * it every time, so a material swapped on the controller is used from the next update.
 */
#include "Game/Map/Water/WaterLightDirection.h"

#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Map/Water/WaterNames.h"
#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace Game
{
void WaterLightDirection::Start()
{
    controller = GetComponent<WaterMaterialController>();
}

void WaterLightDirection::Update()
{
    // Covers a controller that was destroyed or cleared after Start, and an Update that runs
    // without Start.
    if (!VantoEngine::IsAlive(controller))
        controller = GetComponent<WaterMaterialController>();
    // The component requirement guarantees a controller: one missing all the same fails here with a null reference.
    VantoEngine::Material* material = controller->waterMaterial;
    // Without a light or a material the property keeps its last value.
    if (!VantoEngine::IsAlive(lightSource) || !VantoEngine::IsAlive(material))
        return;
    const VantoEngine::Vector3 forward = lightSource->get_forward();
    material->SetVector(scriptrt::StringNew(WaterNames::kLightDirProperty), {forward.x, forward.y, forward.z, 0.0f});
}

SCRIPTRT_CLASS(WaterLightDirection, "Game.dll", "Game", "WaterLightDirection", VantoEngine::NovaBehaviour)
{
    using Self = WaterLightDirection;
    c.Attribute(VantoEngine::RequiredComponents::StaticClass(), []
                { return VantoEngine::RequiredComponents::New(VantoEngine::SystemTypeOf<WaterMaterialController>()); });
    c.AddField("lightSource", &Self::lightSource);
    c.AddField("controller", &Self::controller);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
