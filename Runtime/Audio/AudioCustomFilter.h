#pragma once

#include "Shims/AudioKit/Types.h"

class AudioListener;
class AudioSource;
class NovaBehaviour;
namespace scriptrt
{
struct Domain;
}

// The source path the script filters' failed kit calls are reported under.
inline constexpr const char* kAudioCustomFilterSourcePath = "Runtime/Audio/AudioCustomFilter";

// The filter of a script behaviour whose script has OnAudioFilterRead: a unit of the caller's whose
// read callback hands every block to the script on the mixer's thread (attached to the managed runtime
// for the call) and copies the script's result back. The unit joins the chain of the game object's
// source or listener like a built-in filter's, or plays as the sound of a source without a clip; a
// unit claimed by one of them is refused by the other. Owned by the behaviour; made, bypassed and
// released on the main thread.
class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(NovaBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the unit (bypassed) unless audio is disabled or it exists; a failure is reported and a
    // later call tries again.
    void Init();
    // Stops a source that plays the unit, then releases it.
    void Cleanup();
    // The filter is about to go: the mixer stops reaching it and its calls on other threads end first
    // (its own thread's call is the script destroying it). Outside the object registry's lock.
    void LetCallsEnd();
    audiokit::DSP* GetOrCreateDSP();
    audiokit::DSP* GetDSP() const { return m_DSP; }
    bool IsInScriptCallback() const { return m_InScriptCallback != 0; }

    // The unit's bypass across a restart of the kit.
    void SaveBypassState();
    void RestoreAfterReset();
    // Before the kit closes every filter saves its bypass and releases its unit; after it restarted
    // each makes its unit again with that bypass.
    static void SaveAndReleaseAll();
    static void RestoreAllAfterReset();

    // The live filter whose unit this is; null for other units and once the filter is gone.
    static AudioCustomFilter* OfUnit(audiokit::DSP* dsp);

    static audiokit::Result ReadCallback(audiokit::DSPState* state, float* in, float* out, unsigned length,
                                         int inChannels, int outChannels);

    AudioSource* m_PlayingSource = nullptr;
    AudioListener* m_Listener = nullptr;

private:
    struct UnitGate;
    void HandOverUnit();

    scriptrt::Domain* m_ScriptingDomain = nullptr;
    // The unit's user data: the mixer reaches the filter through it, so the filter can go while the
    // unit's release waits outside the object registry's lock.
    UnitGate* m_Gate = nullptr;
    audiokit::DSP* m_DSP = nullptr;
    NovaBehaviour* m_Behaviour = nullptr;
    unsigned char m_InScriptCallback = 0;
    bool m_SavedBypassState = true;
};
