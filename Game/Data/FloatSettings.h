#pragma once

// The game's music as the screens switch it: the war music while the war window shows, the normal music
// otherwise, and whether the normal music may play. One per scene (the HUD's or the session's); playing
// a piece stops the one that plays first. Without a source nothing sounds, but the piece chosen is kept,
// so that a screen test hears what a window asked for. Main thread only.

#include "Game/Model/Session/SceneSingleton.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AudioClip;
class AudioSource;
} // namespace VantoEngine

namespace Game
{
class FloatSettings : public VantoEngine::NovaBehaviour, public SceneSingleton<FloatSettings>
{
    SCRIPTRT_MANAGED_CLASS(FloatSettings)
public:
    // Scene data.
    VantoEngine::AudioSource* musicSource = nullptr;
    VantoEngine::AudioClip* warMusic = nullptr;
    VantoEngine::AudioClip* normalMusic = nullptr;
    // State.
    bool normalMusicAllowed = true;
    VantoEngine::AudioClip* currentMusic = nullptr;

    VantoEngine::AudioClip* GetWarMusic() const { return warMusic; }
    VantoEngine::AudioClip* GetNormalMusic() const { return normalMusic; }
    bool IsNormalMusicAllowed() const { return normalMusicAllowed; }
    void SetNormalMusicAllowed(bool value) { normalMusicAllowed = value; }
    // Stops the music that plays and plays the piece (none: silence).
    void PlayMusic(VantoEngine::AudioClip* music);
    VantoEngine::AudioClip* GetCurrentMusic() const { return currentMusic; }
};
} // namespace Game
