/*
 * Both callbacks pass the same two keyword names to WaterKeywords::SetPair in opposite order, and
 * Awake runs one of them by the component's enabled flag. The component holds no state of its own,
 * so the keyword pair is the only record of the last call. The class block at the end registers
 * the three methods by name.
 */
#include "Game/Map/Water/WaterVertexWaveSwitch.h"

#include "Game/Map/Water/WaterKeywords.h"
#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Map/Water/WaterNames.h"
#include "ScriptingAPI/Core/ClassAttributes.h"

namespace Game
{
void WaterVertexWaveSwitch::Awake()
{
    if (get_enabled())
        OnEnable();
    else
        OnDisable();
}

void WaterVertexWaveSwitch::OnEnable()
{
    WaterKeywords::SetPair(WaterNames::kVertexWavesOn, WaterNames::kVertexWavesOff);
}

void WaterVertexWaveSwitch::OnDisable()
{
    WaterKeywords::SetPair(WaterNames::kVertexWavesOff, WaterNames::kVertexWavesOn);
}

SCRIPTRT_CLASS(WaterVertexWaveSwitch, "Game.dll", "Game", "WaterVertexWaveSwitch", VantoEngine::NovaBehaviour)
{
    using Self = WaterVertexWaveSwitch;
    c.Attribute(VantoEngine::RequiredComponents::StaticClass(), []
                { return VantoEngine::RequiredComponents::New(VantoEngine::SystemTypeOf<WaterMaterialController>()); });
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
}
} // namespace Game
