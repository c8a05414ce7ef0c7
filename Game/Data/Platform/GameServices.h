#pragma once

// The platform's game-services package (sign-in, leaderboards, achievement entries) as the game calls
// it. This platform has none: the instance stays unset unless something installs one (tests install a
// recording stand-in), and every caller tests it.

#include <cstdint>
#include <string>

namespace Game
{
// One entry of the game-services settings: the identifier the game knows and the platform's own.
struct GameServiceEntry
{
    std::string name;
    std::string title;
    std::string platformId;
};

class GameServices
{
public:
    virtual ~GameServices() = default;

    static GameServices* GetInstance() { return s_Instance; }
    // Not owned; the installer keeps it alive while it is set.
    static void SetInstance(GameServices* services) { s_Instance = services; }

    virtual bool IsConnected() const = 0;
    virtual void SignIn() = 0;
    // The connection state as a number of the package's own (for the log).
    virtual int32_t GetState() const = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ReportScore(const std::string& leaderboardId, int64_t score) = 0;
    virtual void ReportScore(const GameServiceEntry& entry, int64_t score) = 0;
    // The settings' entry of the name, or null.
    virtual const GameServiceEntry* FindAchievementInfo(const std::string& name) const = 0;
    // The package's achievements: an unlock with its completion in percent (the Android service takes
    // none: a negative percentage), the reset of every achievement, and the platform's achievement screen.
    virtual void UnlockAchievement(const std::string& achievementId, double percent) = 0;
    virtual void ResetAchievements() = 0;
    virtual void ShowAchievements() = 0;

private:
    static inline GameServices* s_Instance = nullptr;
};
} // namespace Game
