#pragma once

// The two ways of reporting a score to the platform's leaderboards: straight with the board's
// platform identifier, or through the game-services settings' entry of its game identifier. Both are
// stateless; without a connection a report is dropped (its log line stays) and showing the boards
// starts the sign-in instead.

#include <cstdint>

namespace Game
{
class LeaderboardRecord;

class ILeaderboardReporter
{
public:
    virtual ~ILeaderboardReporter() = default;
    virtual void Report(const LeaderboardRecord& board, int32_t score) const = 0;
    virtual void Show() const;

    // The game services exist and are connected.
    static bool IsAvailable();
    static void SignIn();
};

class DirectLeaderboardReporter final : public ILeaderboardReporter
{
public:
    void Report(const LeaderboardRecord& board, int32_t score) const override;
};

class LookupLeaderboardReporter final : public ILeaderboardReporter
{
public:
    void Report(const LeaderboardRecord& board, int32_t score) const override;
};
} // namespace Game
