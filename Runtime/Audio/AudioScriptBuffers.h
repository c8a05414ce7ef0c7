#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Scripting/ScriptingObject.h"

// The managed float arrays script filters read and write their blocks through, kept between calls so
// that a block of the usual size allocates nothing: the filter array holds one DSP buffer of the most
// channels the mixer hands a unit, the sample array 4096 samples. A script filter holds the filter
// lock for the whole time it uses a held array, so at most one runs at a time; initialisation takes
// both locks, so it never replaces an array in use. Made again at every scene load, not at a restart.
class AudioScriptBuffers
{
public:
    static constexpr int32_t kSampleArrayLength = 4096;

    AudioScriptBuffers();
    ~AudioScriptBuffers();
    AudioScriptBuffers(const AudioScriptBuffers&) = delete;
    AudioScriptBuffers& operator=(const AudioScriptBuffers&) = delete;

    void Initialize();

    // The held array when it has exactly `length` elements; otherwise a new array of `length` whose
    // first elements are copied from the held one. The caller holds the array's lock.
    ScriptingArray* GetFilterArray(size_t length) const { return Get(m_Filter, length); }
    ScriptingArray* GetSampleArray(size_t length) const { return Get(m_Samples, length); }
    int32_t GetFilterCount() const { return m_Filter.count; }
    int32_t GetSampleCount() const { return m_Samples.count; }
    Mutex& GetFilterLock() { return m_FilterLock; }
    Mutex& GetSampleLock() { return m_SampleLock; }

private:
    struct HeldArray
    {
        ScriptingArray* array = nullptr;
        ScriptingGCHandle handle = kScriptingGCHandleNone;
        int32_t count = 0;
    };
    static ScriptingArray* Get(const HeldArray& held, size_t length);
    static void Replace(HeldArray& held, int32_t count);

    HeldArray m_Samples;
    HeldArray m_Filter;
    Mutex m_FilterLock;
    Mutex m_SampleLock;
};
