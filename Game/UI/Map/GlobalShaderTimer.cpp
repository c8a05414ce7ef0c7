/*
 * Sums the scaled frame time in Update and publishes it under the property id that Start looked
 * up.
 */
#include "Game/UI/Map/GlobalShaderTimer.h"

#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void GlobalShaderTimer::Start()
{
    // Looked up once, so that Update passes a number; a null name is replaced first.
    propertyId = VantoEngine::Shader::PropertyToID(propertyName != nullptr ? propertyName : scriptrt::StringNew(""));
}

void GlobalShaderTimer::Update()
{
    // Summed per frame, so a new speed changes the rate without a jump in the value.
    elapsed += speed * VantoEngine::Time::get_deltaTime();
    VantoEngine::Shader::SetGlobalFloat(propertyId, elapsed);
}

SCRIPTRT_CLASS(GlobalShaderTimer, "Game.dll", "Game", "GlobalShaderTimer", VantoEngine::NovaBehaviour)
{
    using Self = GlobalShaderTimer;
    c.AddField("propertyName", &Self::propertyName);
    c.AddField("speed", &Self::speed);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
