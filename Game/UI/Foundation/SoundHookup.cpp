/*
 * Start launches a coroutine that looks for ready settings, waits at most one frame, and then
 * hooks up the root that the virtual HookupRoot names. The settings found are only recorded; the
 * hookup does not depend on them.
 */
#include "Game/UI/Foundation/SoundHookup.h"

#include "Game/Data/FloatSettings.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
void SoundHookup::Start()
{
    StartCoroutine(WaitForSettings());
}

FloatSettings* SoundHookup::ReadySettings()
{
    GameSession* session = GameSession::GetCurrent();
    FloatSettings* found = session != nullptr ? session->GetFloatSettings() : nullptr;
    // Settings that exist but aren't ready count as none, so the caller has one null test for
    // both.
    return VantoEngine::IsAlive(found) && found->GetReadyFlag() ? found : nullptr;
}

scriptrt::Enumerator SoundHookup::WaitForSettings()
{
    settings = ReadySettings();
    if (settings == nullptr)
    {
        // Once: settings that are still not ready after a frame would keep the buttons silent forever.
        co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
        settings = ReadySettings();
    }
    HookUp();
}

void SoundHookup::HookUp()
{
    VantoEngine::GameObject* root = HookupRoot();
    if (!VantoEngine::IsAlive(root))
        return;
    FloatSettings::AddClickSoundsA(root);
}

VantoEngine::GameObject* SoundHookup::HookupRoot()
{
    return get_gameObject();
}

VantoEngine::GameObject* SoundHookupOnTarget::HookupRoot()
{
    // The target is read when the hookup runs, so one assigned during the waited frame still
    // counts. A destroyed target becomes null, and HookUp then adds nothing.
    found = VantoEngine::IsAlive(target) ? target : nullptr;
    return found != nullptr ? found->get_gameObject() : nullptr;
}

SCRIPTRT_CLASS(SoundHookup, "Game.dll", "Game", "SoundHookup", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&SoundHookup::Start>("Start");
}

SCRIPTRT_CLASS(SoundHookupOnTarget, "Game.dll", "Game", "SoundHookupOnTarget", SoundHookup)
{
    c.AddField("target", &SoundHookupOnTarget::target);
}
} // namespace Game
