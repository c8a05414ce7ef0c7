#pragma once

// A new game played without any screen: with `--days N` among the game's options (the arguments after
// "--" on the player's command line, read from the runtime's command line) the behaviour asks the scene
// flow for the game scene (past the title), waits for the session to prepare a new game, stands in for
// the nation-choice screen (the scenario's player nation, then the start of play), logs `day 0 hash H`
// for the game as it starts and advances one game day per frame with the day driver, logging
// `day D hash H` every K days (`--hash-every K`, default 1), each followed by `day D saved hash H`, the
// hash of only what a save carries (a game and its save loaded back print the same). After N days it asks the
// application to quit. With `--log-days` instead, a game started through the screens and played on the clock logs the
// same line whenever its day changes (from its first day in play, a loaded one too), so that a script of
// a person's input can wait for days. Otherwise it does nothing. The same options carry
// `--console-port N` (ConsoleServer), `--debug-cheats` (the session's developer keys) and `--debug-events`
// (the HUD's event test window on F9). With `--census` a game played for its days counts what happened in it
// (WorldCensus) and logs the counts at the end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Game/Model/Session/WorldCensus.h"
#include "Game/Model/Time/DayDriver.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class GameSession;

struct HeadlessPlayOptions
{
    bool headless = false; // --days was given
    int32_t days = 0;
    int32_t hashEvery = 1;
    int32_t consolePort = 0;  // --console-port N: the developer console's listener (developer builds)
    bool debugCheats = false; // --debug-cheats: the developer keys act
    bool logDays = false;     // --log-days: a game played on the clock logs its day lines too
    bool census = false;      // --census: the played days' counts, logged once they are played
    bool debugEvents = false; // --debug-events: F9 opens the event test window
};

class HeadlessPlay : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HeadlessPlay)
public:
    // Engine messages.
    void Awake();
    void Update();

    // The game's options among the process arguments (those after "--"). False, with the problem in
    // `error`, for an unknown option or a count that is not a whole number in 1 .. 2^31 - 1.
    static bool ParseOptions(const std::vector<std::string>& arguments, HeadlessPlayOptions& options,
                             std::string& error);
    // The line logged for a day: "day D hash H", H in 16 lower-case hexadecimal digits.
    static std::string FormatHashLine(int32_t day, uint64_t hash);
    // A day's second line: "day D saved hash H", the hash of what a save carries, so that a loaded
    // game's days can be matched with the saved game's.
    static std::string FormatSavedHashLine(int32_t day, uint64_t hash);

    int32_t GetDaysPlayed() const { return m_DaysPlayed; }
    bool IsPlaying() const { return m_Driver.has_value(); }

private:
    bool StartNewGame(GameSession& session);
    void LogClockDay();
    // The day's two lines: the whole state's hash, then the hash of what a save of it carries.
    void LogHashes(const GameSession& session);
    void Finish();

    HeadlessPlayOptions m_Options;
    std::optional<DayDriver> m_Driver;
    WorldCensus m_Census;
    int32_t m_DaysPlayed = 0;
    bool m_AskedForGame = false;
    int32_t m_LoggedDay = -1;
    bool m_Done = false;
};
} // namespace Game
