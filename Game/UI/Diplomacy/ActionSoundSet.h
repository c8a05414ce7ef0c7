#pragma once

// The sounds of the map's action rings (scene data of the HUD): opening a ring, a usable button's
// confirm, a refused button's denial, a press. The set that woke last is the current one; a sound
// without a clip or a set without a source plays nothing. The last sound asked for is kept, so that
// a screen test hears what a click played.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AudioClip;
class AudioSource;
} // namespace VantoEngine

namespace Game
{
enum class ActionSound : int32_t
{
    None = 0,
    Open = 1,
    Confirm = 2,
    Denied = 3,
    Press = 4,
    Declaration = 5,
};

class ActionSoundSet : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ActionSoundSet)
public:
    // Scene data.
    VantoEngine::AudioSource* source = nullptr;
    VantoEngine::AudioClip* openClip = nullptr;
    VantoEngine::AudioClip* confirmClip = nullptr;
    VantoEngine::AudioClip* deniedClip = nullptr;
    VantoEngine::AudioClip* pressClip = nullptr;
    VantoEngine::AudioClip* declarationClip = nullptr;
    // State.
    int32_t lastSound = 0; // an ActionSound

    void Play(ActionSound sound);
    ActionSound GetLastSound() const { return static_cast<ActionSound>(lastSound); }
    void ForgetLastSound() { lastSound = 0; }

    static ActionSoundSet* GetCurrent();
    void Awake();
    void OnDestroy();

private:
    VantoEngine::AudioClip* ClipOf(ActionSound sound) const;
    static inline ActionSoundSet* s_Current = nullptr;
};
} // namespace Game
