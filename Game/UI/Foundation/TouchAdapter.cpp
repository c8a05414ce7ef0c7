/*
 * Switches a list of behaviours on or off once, at start, by whether the session uses touch input,
 * and can destroy the object that holds them. Start gathers the input mode, platform code and
 * editor flag; Adapt decides from these and the two scene flags, without reading the session
 * itself.
 */
#include "Game/UI/Foundation/TouchAdapter.h"

#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void TouchAdapter::Construct()
{
    if (desktopBehaviours == nullptr)
        desktopBehaviours = scriptrt::List<VantoEngine::Behaviour*>::New();
}

void TouchAdapter::Start()
{
    const GameSession* session = GameSession::GetCurrent();
    if (session == nullptr)
        return;
    Adapt(session->UsesTouchInput(), static_cast<int32_t>(VantoEngine::Application::get_platform()),
          VantoEngine::Application::get_isEditor());
}

void TouchAdapter::Adapt(bool touch, int32_t platform, bool isEditor)
{
    bool enable = !touch;
    // The stay-on-phone case outranks removal: clearing removeWhenUnused makes the return further
    // down skip the destroy. Touch on platform 8 with keepOnPhone set therefore ends with the
    // behaviours enabled and the object kept.
    if (touch && keepOnPhone && (platform == kPhonePlatform || isEditor))
    {
        removeWhenUnused = false;
        get_gameObject()->SetActive(true);
        enable = true;
    }
    // A null list and destroyed behaviours in it are passed over.
    for (int32_t i = 0; desktopBehaviours != nullptr && i < desktopBehaviours->Count(); ++i)
        if (VantoEngine::Behaviour* behaviour = (*desktopBehaviours)[i]; VantoEngine::IsAlive(behaviour))
            behaviour->set_enabled(enable);
    if (!removeWhenUnused)
        return;
    get_gameObject()->SetActive(enable);
    if (!enable)
        VantoEngine::Object::Destroy(get_gameObject());
}

SCRIPTRT_CLASS(TouchAdapter, "Game.dll", "Game", "TouchAdapter", VantoEngine::NovaBehaviour)
{
    c.AddField("desktopBehaviours", &TouchAdapter::desktopBehaviours);
    c.AddField("removeWhenUnused", &TouchAdapter::removeWhenUnused);
    c.AddField("keepOnPhone", &TouchAdapter::keepOnPhone);
    c.AddMethod<&TouchAdapter::Construct>(".ctor");
    c.AddMethod<&TouchAdapter::Start>("Start");
}
} // namespace Game
