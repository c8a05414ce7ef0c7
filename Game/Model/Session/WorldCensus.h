#pragma once

// A read-only count of what happened in a played game, taken after each day (`--census` among the game's
// options): wars declared (and of them on the player's side), wars ended (and of them by an accepted
// peace), provinces that changed hands between nations (a rebel nation's gains and losses are the
// rebellion's, not counted), bloc changes (a nation joining, leaving or founding a bloc), rebellions,
// contests, national programs and missions started. It reads the model and changes nothing, so a game
// played with it hashes as one played without it.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Game/Model/Base/GameList.h"

namespace Game
{
class Bloc;
class Contest;
class GameSession;
class War;

class WorldCensus
{
public:
    struct Count
    {
        const char* name;
        int32_t value;
    };

    // The game's state after a day (the first call takes the state the game starts from).
    void Observe(const GameSession& session);

    // The counts in their fixed order, named as printed.
    std::vector<Count> GetCounts() const;
    // "census NAME N", one line per count.
    std::vector<std::string> FormatCountLines() const;
    // One line per war seen: "census-war DAY ATTACKER on DEFENDER ended DAY HOW moved N" (HOW: peace,
    // terms, front, settled; "ended - running" without the count for a war still running), N the
    // provinces that changed hands between the named nations on the day it ended; a rebellion's defender
    // named as "rebels"; a war on the player in a bloc, which the bloc's leader defends, names the player
    // after the leader ("on LEADER for PLAYER").
    std::vector<std::string> FormatWarLines() const;

private:
    struct WarEntry
    {
        int32_t startDay = 0;
        int32_t endDay = -1;
        std::string attacker;
        std::string defender;
        std::string defendedFor; // the player, when the defender is its bloc's leader
        std::string ending = "running";
        bool rebellion = false;
        int32_t provincesMoved = 0; // on the day it ended, between its named nations
    };

    void ObserveWars(const GameSession& session, int32_t day);
    void ObserveOwners(const GameSession& session);
    void ObserveBlocs(const GameSession& session);
    void ObserveStarts(const GameSession& session);
    static std::string HowEnded(const War& war);

    bool m_Started = false;
    int32_t m_WarsDeclared = 0;
    int32_t m_WarsOnPlayer = 0;
    int32_t m_WarsEnded = 0;
    int32_t m_ProvincesMoved = 0;
    int32_t m_Peaces = 0;
    int32_t m_BlocChanges = 0;
    int32_t m_Rebellions = 0;
    int32_t m_Contests = 0;
    int32_t m_Programs = 0;
    int32_t m_Missions = 0;

    // The wars running after the last day, each with its entry's index; held so that an ended war can
    // still be asked how it ended.
    GameList<War*> m_Running;
    std::vector<size_t> m_RunningEntries;
    std::vector<WarEntry> m_Wars;
    // Province key to its owner's key.
    std::map<std::string, std::string> m_Owners;
    // The provinces that changed hands on the last day, each as its former and new owner's keys.
    std::vector<std::pair<std::string, std::string>> m_MovedToday;
    // Every bloc seen (held, so that no later bloc takes its place), and each nation's bloc as an index
    // into that list (-1 none).
    GameList<Bloc*> m_Blocs;
    std::map<std::string, int32_t> m_NationBlocs;
    GameList<Contest*> m_RunningContests;
    std::vector<int32_t> m_ProgramStates;
    std::vector<int32_t> m_MissionStates;
};
} // namespace Game
