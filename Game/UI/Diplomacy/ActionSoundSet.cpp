/*
 * Maps each action sound to its clip and plays it on the set's source, with the latest set to wake
 * reachable through GetCurrent.
 */
#include "Game/UI/Diplomacy/ActionSoundSet.h"

#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"

namespace Game
{
VantoEngine::AudioClip* ActionSoundSet::ClipOf(ActionSound sound) const
{
    switch (sound)
    {
    case ActionSound::Open:
        return openClip;
    case ActionSound::Confirm:
        return confirmClip;
    case ActionSound::Denied:
        return deniedClip;
    case ActionSound::Press:
        return pressClip;
    case ActionSound::Declaration:
        return declarationClip;
    // None, or a value outside the enum, ends up with no clip.
    case ActionSound::None:
        break;
    }
    return nullptr;
}

void ActionSoundSet::Play(ActionSound sound)
{
    // Recorded before the clip and source are tested, so a sound that cannot play still counts as
    // asked for.
    lastSound = static_cast<int32_t>(sound);
    VantoEngine::AudioClip* clip = ClipOf(sound);
    if (VantoEngine::IsAlive(source) && VantoEngine::IsAlive(clip))
        source->PlayOneShot(clip);
}

ActionSoundSet* ActionSoundSet::GetCurrent()
{
    return VantoEngine::IsAlive(s_Current) ? s_Current : nullptr;
}

void ActionSoundSet::Awake()
{
    s_Current = this;
}

void ActionSoundSet::OnDestroy()
{
    // If B woke after A, destroying A leaves B current. Destroying B leaves none, even while A
    // lives, until another set wakes.
    if (s_Current == this)
        s_Current = nullptr;
}

SCRIPTRT_CLASS(ActionSoundSet, "Game.dll", "Game", "ActionSoundSet", VantoEngine::NovaBehaviour)
{
    using Self = ActionSoundSet;
    c.AddField("source", &Self::source);
    c.AddField("openClip", &Self::openClip);
    c.AddField("confirmClip", &Self::confirmClip);
    c.AddField("deniedClip", &Self::deniedClip);
    c.AddField("pressClip", &Self::pressClip);
    c.AddField("declarationClip", &Self::declarationClip);
    c.AddField("lastSound", &Self::lastSound);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
