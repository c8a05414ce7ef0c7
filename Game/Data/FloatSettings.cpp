#include "Game/Data/FloatSettings.h"

#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"

namespace Game
{
void FloatSettings::PlayMusic(VantoEngine::AudioClip* music)
{
    currentMusic = music;
    if (!VantoEngine::IsAlive(musicSource))
        return;
    musicSource->Stop();
    musicSource->set_clip(music);
    if (VantoEngine::IsAlive(music))
        musicSource->Play();
}

SCRIPTRT_CLASS(FloatSettings, "Game.dll", "Game", "FloatSettings", VantoEngine::NovaBehaviour)
{
    using Self = FloatSettings;
    c.AddField("musicSource", &Self::musicSource);
    c.AddField("warMusic", &Self::warMusic);
    c.AddField("normalMusic", &Self::normalMusic);
}
} // namespace Game
