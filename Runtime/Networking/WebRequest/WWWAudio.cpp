/*
 * Forwards what an audio clip asks of its stream to the web request behind it, and works out the
 * one value the request does not give, the whole size.
 */
#include "Runtime/Networking/WebRequest/WWWAudio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Networking/WebRequest/WWW.h"

WWWAudio::WWWAudio(WWW& www) : m_WWW(www)
{
    m_WWW.Retain();
}

WWWAudio::~WWWAudio()
{
    // The clip is cleared before the reference goes, since the release may be the last one.
    m_WWW.SetAudioClip(nullptr);
    m_WWW.Release();
}

bool WWWAudio::IsDone()
{
    return m_WWW.IsDone();
}

void WWWAudio::LockPartialData()
{
    m_WWW.LockPartialData();
}

void WWWAudio::UnlockPartialData()
{
    m_WWW.UnlockPartialData();
}

uint32_t WWWAudio::GetExpectedTotalSize()
{
    return ExpectedTotalSize(m_WWW.GetPartialSize(), m_WWW.GetProgress());
}

const uint8_t* WWWAudio::GetPartialData()
{
    return m_WWW.GetPartialData();
}

size_t WWWAudio::GetPartialSize()
{
    return m_WWW.GetPartialSize();
}

uint32_t WWWAudio::ExpectedTotalSize(size_t arrived, float progress)
{
    // A progress of 0 (or none at all) would make the quotient infinite, which no integer holds.
    constexpr double kLargest = double(std::numeric_limits<uint32_t>::max());
    double expected = double(arrived);
    if (std::isfinite(progress) && progress > 0.0f && progress < 1.0f)
        expected = double(float(arrived) / progress);
    // The lower bound is capped too, as clamp needs its bounds in order. 250 bytes at progress
    // 0.25 give 1000.
    return uint32_t(std::clamp(expected, std::min(double(arrived), kLargest), kLargest));
}
