/*
 * Plays a new game without a player for a set number of days and logs state hashes along the way,
 * driven by the arguments that follow "--". Awake parses those arguments into m_Options, and
 * Update then does its work frame by frame: it waits for a session, starts the game once, and asks
 * m_Driver for one day per call. The presence of a value in m_Driver marks that the game has
 * started, and m_Done marks that the run is over. Without a day count nothing is played, but day
 * logging can still follow a game started in another way.
 */
#include "Game/Model/Session/HeadlessPlay.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "Game/Data/SceneFlow.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
void HeadlessLog(const std::string& text)
{
    VantoEngine::Debug::Log(scriptrt::StringNew(text.c_str()));
}

void HeadlessLogError(const std::string& text)
{
    VantoEngine::Debug::LogError(scriptrt::StringNew(text.c_str()));
}

// Accepts plain decimal digits from 1 to the int32_t maximum, and leaves value untouched on
// failure.
bool HeadlessParseCount(const std::string& text, int32_t& value)
{
    // strtoll would skip leading blanks and take a sign, so " 5" and "+5" are turned away here.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed < 1 || parsed > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

} // namespace

// Without a "--" the first loop stops at the end, the second never runs, and the defaults are
// returned as success. On failure, options may hold the values read before the bad argument. A
// repeated count takes its last value.
bool HeadlessPlay::ParseOptions(const std::vector<std::string>& arguments, HeadlessPlayOptions& options,
                                std::string& error)
{
    options = HeadlessPlayOptions{};
    size_t i = 0;
    while (i < arguments.size() && arguments[i] != "--")
        ++i;
    // Each option is a name and its count.
    for (++i; i < arguments.size(); i += 2)
    {
        const std::string& name = arguments[i];
        if (name == "--debug-cheats" || name == "--log-days" || name == "--debug-events" || name == "--census")
        {
            (name == "--log-days"       ? options.logDays
             : name == "--debug-events" ? options.debugEvents
             : name == "--census"       ? options.census
                                        : options.debugCheats) = true;
            // Cancels half of the loop's step of two: a switch at index 3 sets i to 2, and the
            // next pass reads index 4.
            --i; // a switch without a count
            continue;
        }
        int32_t* target = name == "--days"           ? &options.days
                          : name == "--hash-every"   ? &options.hashEvery
                          : name == "--console-port" ? &options.consolePort
                                                     : nullptr;
        if (target == nullptr)
        {
            error = "unknown game option \"" + name + "\"";
            return false;
        }
        if (i + 1 >= arguments.size() || !HeadlessParseCount(arguments[i + 1], *target))
        {
            error = name + (target == &options.consolePort ? " needs a port from 1 to 65535"
                                                           : " needs a whole number from 1 to 2147483647");
            return false;
        }
        // HeadlessParseCount allows any positive int32_t, so a port needs its own upper bound:
        // 70000 parses but is refused here.
        if (target == &options.consolePort && options.consolePort > 65535)
        {
            error = name + " needs a port from 1 to 65535";
            return false;
        }
        // Only --days turns headless play on; the |= keeps it on when further counts follow.
        options.headless |= target == &options.days;
    }
    return true;
}

// The hash is zero-padded to 16 hex digits, so day 3 with hash 255 gives "day 3 hash
// 00000000000000ff".
std::string HeadlessPlay::FormatHashLine(int32_t day, uint64_t hash)
{
    char line[64];
    std::snprintf(line, sizeof(line), "day %" PRId32 " hash %016" PRIx64, day, hash);
    return line;
}

std::string HeadlessPlay::FormatSavedHashLine(int32_t day, uint64_t hash)
{
    char line[64];
    std::snprintf(line, sizeof(line), "day %" PRId32 " saved hash %016" PRIx64, day, hash);
    return line;
}

void HeadlessPlay::Awake()
{
    std::string error;
    if (!ParseOptions(scriptrt::GetCommandLineArguments(), m_Options, error))
    {
        HeadlessLogError("HeadlessPlay: " + error + "; the game is not played headless");
        // Drops what was parsed before the error; otherwise "--days 5" followed by an unknown
        // option would still leave headless set.
        m_Options = HeadlessPlayOptions{};
    }
}

void HeadlessPlay::Update()
{
    if (m_Options.logDays && !m_Options.headless)
        LogClockDay();
    if (!m_Options.headless || m_Done)
        return;
    if (!m_Driver.has_value())
    {
        GameSession* session = GameSession::GetCurrent();
        // The scene flow prepares the new game once the session's start-up has completed and the game
        // scene has loaded: the title's New game is not waited for, the game scene is asked for at once.
        if (session == nullptr || session->GetGameState() != GameSession::kStatePreparing)
        {
            // m_AskedForGame limits this to one request, as Update comes back here each frame
            // until the session is preparing.
            if (!m_AskedForGame && session != nullptr && session->IsStartUpComplete() && SceneFlow::HasInstance())
            {
                m_AskedForGame = true;
                SceneFlow::GetInstance()->StartNewGameScene();
            }
            return;
        }
        if (!StartNewGame(*session))
        {
            Finish();
            return;
        }
        if (m_Options.census)
            m_Census.Observe(*session);
        // The new game as it starts, before its first day.
        LogHashes(*session);
    }
    // A day held by a load in this frame is played in the next.
    if (!m_Driver->AdvanceDay())
        return;
    ++m_DaysPlayed;
    GameSession* session = GameSession::GetCurrent();
    if (session == nullptr)
    {
        HeadlessLogError("HeadlessPlay: the session is gone after " + std::to_string(m_DaysPlayed) + " days");
        Finish();
        return;
    }
    if (m_Options.census)
        m_Census.Observe(*session);
    // With a hashEvery of 10, hashes follow days 10, 20 and so on; a run of 25 days logs none for
    // its last day.
    if (m_DaysPlayed % m_Options.hashEvery == 0)
        LogHashes(*session);
    if (m_DaysPlayed >= m_Options.days)
    {
        if (m_Options.census)
        {
            for (const std::string& line : m_Census.FormatWarLines())
                HeadlessLog(line);
            for (const std::string& line : m_Census.FormatCountLines())
                HeadlessLog(line);
        }
        HeadlessLog("HeadlessPlay: played " + std::to_string(m_DaysPlayed) + " days");
        Finish();
    }
}

// Update calls this each frame, and m_LoggedDay cuts that down to one pair of hash lines per day.
void HeadlessPlay::LogClockDay()
{
    GameSession* session = GameSession::GetCurrent();
    // A game left for the title logs its first day again once one is in play, whichever day it is.
    if (session == nullptr || session->GetGameState() != GameSession::kStatePlaying ||
        !VantoEngine::IsAlive(session->GetClock()))
    {
        m_LoggedDay = -1;
        return;
    }
    const int32_t day = session->GetClock()->GetDay();
    if (day == m_LoggedDay)
        return;
    m_LoggedDay = day;
    LogHashes(*session);
}

// The session's clock must exist, as it is dereferenced untested; LogClockDay and StartNewGame
// check it beforehand.
void HeadlessPlay::LogHashes(const GameSession& session)
{
    const int32_t day = session.GetClock()->GetDay();
    HeadlessLog(FormatHashLine(day, DayDriver::ComputeStateHash(session)));
    HeadlessLog(FormatSavedHashLine(day, DayDriver::ComputeSavedStateHash(session)));
}

bool HeadlessPlay::StartNewGame(GameSession& session)
{
    // What the nation-choice screen does with the new game's nation (chosen by the scenario's key list).
    if (!Nation::IsAlive(session.GetPlayerNation()))
    {
        HeadlessLogError("HeadlessPlay: the new game has no player's nation; nothing is played");
        return false;
    }
    session.StartPlayAs(session.GetPlayerNation());
    GameClock* clock = session.GetClock();
    // StartPlayAs gives no result that is used here, so success is read from the game state and
    // the clock.
    if (session.GetGameState() != GameSession::kStatePlaying || !VantoEngine::IsAlive(clock))
    {
        HeadlessLogError("HeadlessPlay: the new game did not start; nothing is played");
        return false;
    }
    // Filled only after both checks pass, since Update takes a filled m_Driver to mean that days
    // can be played.
    m_Driver.emplace(*clock);
    return true;
}

void HeadlessPlay::Finish()
{
    // Makes Update return early in any frame that still comes after the quit request.
    m_Done = true;
    VantoEngine::Application::Quit();
}

SCRIPTRT_CLASS(HeadlessPlay, "Game.dll", "Game", "HeadlessPlay", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&HeadlessPlay::Awake>("Awake");
    c.AddMethod<&HeadlessPlay::Update>("Update");
}
} // namespace Game
