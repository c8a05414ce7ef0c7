#pragma once

// The headless day driver: advances the game by exactly one day, synchronously, so that a run is a
// function of the world data, the seed and the inputs. One day is the clock's day step (date, the
// daily groups in list order, their members last-joined first), then each interval group's ticks of
// one day at normal speed, computed once when the driver takes the clock over. The game coroutines
// due by then run in the frame that called the driver: the player calls it once per frame under a
// fixed frame step (`vanto --step`), tests and benchmarks call it directly.

#include <cstdint>

#include "Game/Model/Base/GameList.h"

namespace Game
{
class GameClock;
class GameSession;
class TimeGroup;

class DayDriver
{
public:
    // Takes the clock over: its day loop counts no more days, its interval loops end, and a paused
    // clock runs at normal speed (entry 1 of the speed table; the clock's scene data has it).
    explicit DayDriver(GameClock& clock);

    // One game day (the runtime's null-reference error once the clock is destroyed); false, with no day
    // played, in the frame a saved game was loaded in (GameClock::AreDaysHeld): the day waits for the
    // next frame, once the loaded objects have started.
    bool AdvanceDay();

    // Ticks of the group in one day at normal speed (0 for a daily group or one the clock lacks).
    double GetTicksPerDay(const TimeGroup* group) const;
    // The run of one group's ticks of a day under way: its id, 0 outside one. Between two ticks of one
    // run nothing runs but the group's members' ticks, so a member may take over what it found at its
    // last tick of the run when no other member ticked since (TimeGroup::GetMemberTicks).
    static uint64_t GetTickRun() { return s_TickRun; }

    // The state hash of the session's model (the canonical walk of GameSession::AddToStateHash).
    static uint64_t ComputeStateHash(const GameSession& session);
    // The same walk over only what a saved game carries: a game and its loaded save hash alike.
    static uint64_t ComputeSavedStateHash(const GameSession& session);

private:
    struct IntervalTicks
    {
        TimeGroup* group = nullptr;
        double perDay = 0.0;
        // Ticks earned but not yet run: a group slower than a day ticks every few days.
        double owed = 0.0;
    };

    static inline uint64_t s_TickRun = 0;
    static inline uint64_t s_TickRuns = 0;

    GameClock* m_Clock = nullptr;
    GameList<IntervalTicks> m_Intervals;
};
} // namespace Game
