// The sound tweens: the volume and pitch of an audio source eased to their ends (entries as 2-vectors,
// x the volume, y the pitch: 0 start, 1 end, 2 current), and the playback of a clip, which sets up its
// source, plays the clip once and lasts the clip's length at the source's pitch.

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRoutines.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::AudioSource;
using VantoEngine::Vector2;

// "audio_source" when given (it must hold a source), else the object's own; null when neither is.
AudioSource* TweenAudioSource(TweenEngine& tween)
{
    if (TweenArguments::Contains(tween.arguments, TweenKey::AudioSource))
    {
        auto* given = TweenArguments::ReadObject<AudioSource>(tween.arguments, TweenKey::AudioSource);
        if (given == nullptr)
            TweenArguments::RaiseWrongKind(TweenKey::AudioSource, AudioSource::StaticClass(), nullptr);
        return given;
    }
    auto* own = tween.GetComponent<AudioSource>();
    return VantoEngine::IsAlive(own) ? own : nullptr;
}

bool PrepareAudio(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector2>& targets = *(tween.pairTargets = scriptrt::NewArray<Vector2>(3));
    AudioSource* source = TweenAudioSource(tween);
    if (source == nullptr)
    {
        GameLog::Error(Keys::kTweenSoundWithoutSourceText);
        tween.DisposeTween();
        return false;
    }
    tween.audioSource = source;
    targets[0] = targets[1] = Vector2{source->get_volume(), source->get_pitch()};
    targets[1].x = TweenArguments::ReadFloat(tween.arguments, TweenKey::Volume, targets[1].x);
    targets[1].y = TweenArguments::ReadFloat(tween.arguments, TweenKey::Pitch, targets[1].y);
    return true;
}

// Without a source of its own the object is given one that does not play on waking.
bool PrepareClipPlayback(TweenEngine& tween)
{
    AudioSource* source = TweenAudioSource(tween);
    if (source == nullptr)
    {
        source = tween.get_gameObject()->AddComponent<AudioSource>();
        Checked::Ref(source, "The added audio source").set_playOnAwake(false);
    }
    tween.audioSource = source;
    auto* clip = TweenArguments::ReadObject<VantoEngine::AudioClip>(tween.arguments, TweenKey::AudioClip);
    if (clip == nullptr)
        TweenArguments::RaiseWrongKind(TweenKey::AudioClip, VantoEngine::AudioClip::StaticClass(), nullptr);
    source->set_clip(clip);
    if (TweenArguments::Contains(tween.arguments, TweenKey::Pitch))
        source->set_pitch(TweenArguments::ReadFloat(tween.arguments, TweenKey::Pitch, 1.0f));
    if (TweenArguments::Contains(tween.arguments, TweenKey::Volume))
        source->set_volume(TweenArguments::ReadFloat(tween.arguments, TweenKey::Volume, 1.0f));
    tween.duration = clip->get_length() / source->get_pitch();
    // The tween only runs out the clip's time: the clip is started here, once, when the tween starts.
    source->Play();
    return true;
}

// The volume is set before the pitch, on every step.
void StepAudio(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector2>& targets = Checked::Ref(tween.pairTargets, "The tween's sound targets");
    AudioSource& source = Checked::Ref(tween.audioSource, "The tween's audio source");
    targets[2].x = tween.Ease(targets[0].x, targets[1].x);
    targets[2].y = tween.Ease(targets[0].y, targets[1].y);
    source.set_volume(targets[2].x);
    source.set_pitch(targets[2].y);
    if (tween.percentage == 1.0f)
    {
        source.set_volume(targets[1].x);
        source.set_pitch(targets[1].y);
    }
}

void StepClipPlayback(TweenEngine&) {}

const TweenRoutineBinding s_AudioTargets{TweenPreparation::Audio, &PrepareAudio};
const TweenRoutineBinding s_ClipPlaybackTargets{TweenPreparation::ClipPlayback, &PrepareClipPlayback};
const TweenRoutineBinding s_AudioStep{TweenStep::Audio, &StepAudio};
const TweenRoutineBinding s_ClipPlaybackStep{TweenStep::ClipPlayback, &StepClipPlayback};
} // namespace
} // namespace Game
