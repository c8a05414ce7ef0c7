/*
 * Turns the game's service requests into text lines that a test can compare in order. Constructing
 * one makes it the instance the game code finds, so no other wiring is needed. Tests set its
 * public flag and entries to steer the answers; the queries leave no line.
 */
#pragma once

// A game-services stand-in that records what the game asks of it, one line per call, and answers
// from a connection flag and a table of settings entries. Installed for the fixture's lifetime.

#include <map>
#include <string>
#include <vector>

#include "Game/Data/Platform/GameServices.h"

namespace gameservicestestsupport
{
class RecordingGameServices final : public Game::GameServices
{
public:
    RecordingGameServices() { SetInstance(this); }
    ~RecordingGameServices() override { SetInstance(nullptr); }
    RecordingGameServices(const RecordingGameServices&) = delete;
    RecordingGameServices& operator=(const RecordingGameServices&) = delete;

    // Clearing this does not stop calls from being recorded; holding back a report without a
    // connection is the reporters' work.
    bool connected = true;
    std::map<std::string, Game::GameServiceEntry> entries; // by name
    std::vector<std::string> calls;

    bool IsConnected() const override { return connected; }
    void SignIn() override { calls.push_back("sign in"); }
    int32_t GetState() const override { return connected ? 2 : 0; }
    void ShowLeaderboards() override { calls.push_back("show leaderboards"); }
    void ReportScore(const std::string& leaderboardId, int64_t score) override
    {
        calls.push_back("score " + leaderboardId + " " + std::to_string(score));
    }
    void ReportScore(const Game::GameServiceEntry& entry, int64_t score) override
    {
        // The extra word tells the overloads apart: "score entry entry-0 10" here, "score board-0
        // 10" above.
        calls.push_back("score entry " + entry.platformId + " " + std::to_string(score));
    }
    const Game::GameServiceEntry* FindAchievementInfo(const std::string& name) const override
    {
        const auto found = entries.find(name);
        // Points into the map, so it holds until that entry is erased.
        return found != entries.end() ? &found->second : nullptr;
    }
    void UnlockAchievement(const std::string& achievementId, double percent) override
    {
        // 50 percent is recorded as "50.000000", the six decimals of std::to_string; a negative
        // value leaves the identifier alone.
        calls.push_back("unlock " + achievementId + (percent >= 0.0 ? " " + std::to_string(percent) : ""));
    }
    void ResetAchievements() override { calls.push_back("reset achievements"); }
    void ShowAchievements() override { calls.push_back("show achievements"); }
};
} // namespace gameservicestestsupport
