#pragma once

// A quick series of taps at one spot is one gesture to the player (the device counts it: the second
// tap of a double tap has a count of two). When a window closed after the series began, its later taps
// were aimed at that window: nothing else takes them, neither the window shown in its place (the next
// message in the same popup, the next event in the same event window) nor the map beneath. A tap of
// its own (a count of one) is never refused. Main thread only.

#include <cstdint>

namespace Game
{
class QuickTapGuard
{
public:
    // A game window's root went from shown to hidden this frame.
    static void NoteWindowClosed();
    // True while the touch of this frame belongs to a series that a window closed under; reads this
    // frame's presses first (once a frame, whoever asks first).
    static bool RefusesCurrentTap();
    // Reads this frame's presses (once a frame); the window queue calls it every frame, so a press is
    // seen even when nothing asks in its frame.
    static void Observe();
    // A new scene's screens start with no series.
    static void Reset();

private:
    static inline int32_t s_ObservedFrame = -1;
    static inline int32_t s_LastPressFrame = -1;
    static inline int32_t s_LastClosedFrame = -1;
    static inline bool s_Refused = false;
};
} // namespace Game
