/*
 * Converts each text to a runtime string and passes it to the engine's log at one of three
 * severities.
 */
#include "Game/Model/Base/GameLog.h"

#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::GameLog
{
void Info(const std::string& text)
{
    VantoEngine::Debug::Log(scriptrt::StringNew(text.c_str()));
}

void Warning(const std::string& text)
{
    VantoEngine::Debug::LogWarning(scriptrt::StringNew(text.c_str()));
}

void Error(const std::string& text)
{
    VantoEngine::Debug::LogError(scriptrt::StringNew(text.c_str()));
}

// The result lets a caller warn and leave in one condition: if (WarnIfNull(view, "no view"))
// return;
bool WarnIfNull(const void* object, const char* message)
{
    if (object != nullptr)
        return false;
    VantoEngine::Debug::LogWarning(scriptrt::StringNew(message));
    return true;
}
} // namespace Game::GameLog
