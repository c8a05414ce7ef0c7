#pragma once

// A world description (the sample's or a generated one) played in the test's own process as the
// headless player plays its bundle (LiveGameTestSupport.h), and the same description played by the
// player from the data tool's bundle, for comparing the two.

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Testing/LogCapture.h"
#include "Testing/ProgramRun.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"

namespace describedgametestsupport
{
using livegametestsupport::SampleDescription;
using livegametestsupport::SampleFolder;

// The sample's description with a generated world of `nations` nations of `provinces` provinces each;
// empty (a test failure reported) for arguments the generator refuses.
inline std::string GeneratedDescription(int32_t nations, int32_t provinces, uint32_t seed)
{
    std::string error;
    const std::string description = livegametestsupport::GeneratedDescription(nations, provinces, seed, error);
    EXPECT_EQ("", error);
    return description;
}

// The hash lines the player prints for `days` days (one every `every` days, and day 0) of the bundle
// vanto-data writes from the sample's description with `toolOptions`, under seed 7 and the job workers;
// the whole output in `output` when given.
inline std::vector<std::string> PlayerHashes(const std::vector<std::string>& toolOptions, int32_t days, int32_t every,
                                             const char* workers, std::string& error, std::string* output = nullptr)
{
    TemporaryFolder folder;
    if (!folder.Create("describedgame"))
    {
        error = "no temporary folder";
        return {};
    }
    ScopedEnvironment config("XDG_CONFIG_HOME");
    config.Set(folder.GetPath().c_str());
    ScopedEnvironment saves("VANTO_SAVE_FOLDER");
    saves.Set((folder.GetPath() + "/saves").c_str());
    const std::string bundle = folder.GetPath() + "/bundle";
    std::vector<std::string> tool = {VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR};
    tool.insert(tool.end(), toolOptions.begin(), toolOptions.end());
    tool.insert(tool.end(), {VANTO_SAMPLE_WORLD_DESCRIPTION, bundle});
    const ProgramRun written = RunProgram(tool, folder.GetPath());
    if (written.exitCode != 0)
    {
        error = written.err;
        return {};
    }
    const ProgramRun played = RunProgram({VANTO_PLAYER_PROGRAM, bundle, "--seed", "7", "--job-workers", workers,
                                          "--step", "0.5", "--frames", std::to_string(days + 1000), "--", "--days",
                                          std::to_string(days), "--hash-every", std::to_string(every)},
                                         folder.GetPath());
    std::vector<std::string> hashes;
    // Every output line naming a hash, also one that does not start its line, for a run that lost some.
    std::string hashLines;
    std::istringstream lines(played.out);
    for (std::string line; std::getline(lines, line);)
    {
        // The whole state's lines; each is followed by its saved state's line.
        if (line.rfind("day ", 0) == 0 && line.find(" saved hash ") == std::string::npos)
            hashes.push_back(line);
        if (line.find(" hash ") != std::string::npos)
            hashLines += line.substr(0, 300) + "\n";
    }
    const size_t expectedHashes = static_cast<size_t>(days / every) + 1;
    if (played.exitCode != 0)
        error = played.err;
    else if (played.out.find("HeadlessPlay: played " + std::to_string(days) + " days\n") == std::string::npos)
        // A run cut short says how it ended, so a rare short run can be told from a wrong hash.
        error = "the player exited 0 without playing " + std::to_string(days) + " days; its output ends:\n" +
                played.out.substr(played.out.size() - std::min<size_t>(played.out.size(), 2000)) + "\nits errors:\n" +
                played.err.substr(0, 2000);
    else if (hashes.size() != expectedHashes)
        // A whole run that printed a wrong number of hash lines shows what became of them.
        error = "the player played " + std::to_string(days) + " days but printed " + std::to_string(hashes.size()) +
                " of " + std::to_string(expectedHashes) + " hash lines; its lines naming a hash:\n" + hashLines +
                "its errors:\n" + played.err.substr(0, 2000);
    if (output != nullptr)
        *output = played.out;
    return hashes;
}

class DescribedGameTest : public gamesessiontests::GameSessionTest
{
protected:
    void TearDown() override
    {
        m_Game.Stop();
        GameSessionTest::TearDown();
    }

    // The description played up to the start of its new game (LiveGame::Start), frames passing as the
    // fixture lets them.
    std::string StartGame(const std::string& description, const std::string& folder, int32_t seed)
    {
        const std::string error = m_Game.Start(description, folder, seed, [this] { Frame(); });
        m_Session = m_Game.GetSession();
        return error;
    }
    void PlayDays(int32_t days) { m_Game.PlayDays(days); }
    uint64_t Hash() const { return m_Game.Hash(); }
    // The generator's state as the game's first new game was prepared, and the title's New game after it.
    VantoEngine::Random::State GetNewGameDraws() const { return m_Game.GetNewGameDraws(); }
    std::string StartNewGameFromTitle(const VantoEngine::Random::State& draws)
    {
        return m_Game.StartNewGameFromTitle(draws);
    }
    void StopGame() { m_Game.Stop(); }

    Game::GameSession* m_Session = nullptr;

private:
    livegametestsupport::LiveGame m_Game;
};
} // namespace describedgametestsupport
