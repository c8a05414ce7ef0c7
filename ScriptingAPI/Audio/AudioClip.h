#pragma once

// VantoEngine.AudioClip: a sound asset. A clip made from script callbacks holds a reader and a
// position callback; the engine asks them for samples through the two Invoke entries, on whatever
// thread its audio code runs (attached to the runtime). The clip keeps no state for them and takes no
// lock: each entry reads its field once.

#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
// VantoEngine.AudioClipLoadType and VantoEngine.AudioType, passed as their integers; the engine
// numbers them (0 is the unknown audio type, which the web request's short forms pass).
enum class AudioClipLoadType : int32_t
{
};
enum class AudioType : int32_t
{
};

class AudioClip final : public Object
{
    SCRIPTRT_MANAGED_CLASS(AudioClip)
public:
    // AudioClip.PCMReaderCallback(float[] data): fills the buffer it is given.
    class PCMReaderCallback final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(PCMReaderCallback)
    };
    // AudioClip.PCMSetPositionCallback(int position): the new position in samples.
    class PCMSetPositionCallback final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(PCMSetPositionCallback)
    };

    float get_length();
    int32_t get_samples();
    int32_t get_frequency();
    AudioClipLoadType get_loadType();
    bool UnloadAudioData();
    bool get_preloadAudioData();

    // Engine entries: invoke the callback when there is one, else do nothing.
    void InvokePCMReaderCallback_Internal(scriptrt::TypedArray<float>* data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);

    PCMReaderCallback* m_PCMReaderCallback = nullptr;
    PCMSetPositionCallback* m_PCMSetPositionCallback = nullptr;
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::AudioClipLoadType)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::AudioType)
