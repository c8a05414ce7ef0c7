/*
 * Compares a platform code with a list and destroys the component's object on a match. Start
 * passes in the running platform's code, while RemoveOn takes it as a parameter, so the decision
 * can be run for another platform.
 */
#include "Game/UI/Foundation/PlatformRemover.h"

#include <string>

#include "Game/Model/Base/GameLog.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void PlatformRemover::Construct()
{
    // An existing list is kept, which lets AddPlatform call this again without losing codes.
    if (platforms == nullptr)
        platforms = scriptrt::List<int32_t>::New();
}

void PlatformRemover::Start()
{
    RemoveOn(static_cast<int32_t>(VantoEngine::Application::get_platform()));
}

bool PlatformRemover::RemoveOn(int32_t platform)
{
    VantoEngine::GameObject* holder = get_gameObject();
    const std::string name = scriptrt::StringToUTF8(holder->get_name());
    GameLog::Info(name + " starts on platform " + std::to_string(platform));
    for (int32_t i = 0; platforms != nullptr && i < platforms->Count(); ++i)
    {
        if ((*platforms)[i] != platform)
            continue;
        GameLog::Info(name + " is removed on this platform");
        // Gone at once, so that nothing of this frame finds it.
        VantoEngine::Object::DestroyImmediate(holder);
        // The loop must end here: this component goes with its holder, so platforms may not be
        // read again.
        return true;
    }
    return false;
}

void PlatformRemover::AddPlatform(int32_t platform)
{
    Construct();
    for (int32_t i = 0; i < platforms->Count(); ++i)
        if ((*platforms)[i] == platform)
            return;
    platforms->Add(platform);
}

SCRIPTRT_CLASS(PlatformRemover, "Game.dll", "Game", "PlatformRemover", VantoEngine::NovaBehaviour)
{
    c.AddField("platforms", &PlatformRemover::platforms);
    c.AddMethod<&PlatformRemover::Construct>(".ctor");
    c.AddMethod<&PlatformRemover::Start>("Start");
}
} // namespace Game
