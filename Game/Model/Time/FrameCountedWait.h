#pragma once

// A wait of game seconds summed from the times of the frames since it began. The engine's timed wait
// ends at an absolute time of its clock, and how that sum rounds depends on how long the run had
// lasted before: a wait of a whole number of frames (0.5 s of 0.02 s frames) ends on one frame in one
// run and on the next in another whose load took a few frames more. The frames' own times end it alike
// in every run whose frames last alike. Frame times are floats: 25 frames of 0.02 s fall a hair short
// of 0.5 s, and a day at that speed lasts 26 frames, two of the relations' 13-frame ticks, in every run
// and in a game loaded from its save alike.

#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
class FrameCountedWait
{
public:
    FrameCountedWait() = default;
    explicit FrameCountedWait(float seconds) : m_Seconds(seconds) {}
    // A wait part of which has gone by (one put back from a save).
    FrameCountedWait(double seconds, double elapsed) : m_Seconds(seconds), m_Elapsed(elapsed) {}

    // Counts the frame just begun; true while the wait goes on.
    bool CountFrame()
    {
        m_Elapsed += VantoEngine::Time::get_deltaTime();
        return m_Elapsed < m_Seconds;
    }

    double GetSeconds() const { return m_Seconds; }
    double GetElapsed() const { return m_Elapsed; }
    bool operator==(const FrameCountedWait&) const = default;

private:
    double m_Seconds = 0.0;
    double m_Elapsed = 0.0;
};
} // namespace Game
