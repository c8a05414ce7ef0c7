/*
 * Enables, disables and queries global shader keywords, wrapping each C string in a new managed
 * string for the engine's calls.
 */
#include "Game/Map/Water/WaterKeywords.h"

#include "ScriptingAPI/Graphics/Shader.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::WaterKeywords
{
void SetPair(const char* on, const char* off)
{
    VantoEngine::Shader::EnableKeyword(scriptrt::StringNew(on));
    VantoEngine::Shader::DisableKeyword(scriptrt::StringNew(off));
}

bool IsOn(const char* keyword)
{
    return VantoEngine::Shader::IsKeywordEnabled(scriptrt::StringNew(keyword));
}
} // namespace Game::WaterKeywords
