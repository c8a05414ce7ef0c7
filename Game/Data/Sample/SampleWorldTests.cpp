// The sample world's description is written into a bundle by the data tool with the game assembly
// and opened by the player headless: the templates and definitions arrive as the scene's data, and a
// template kind out of range is refused where the data enters.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Testing/TemporaryFolder.h"

namespace sampleworldtests
{
struct SampleRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string SampleWorldRead(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class SampleWorldTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("sampleworld")); }

    // Runs the program with its output in files of the test's folder.
    SampleRun Run(std::vector<std::string> arguments)
    {
        const std::string outPath = m_Folder.GetPath() + "/stdout";
        const std::string errPath = m_Folder.GetPath() + "/stderr";
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        SampleRun result;
        const pid_t child = fork();
        if (child == 0)
        {
            const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
                _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        result.out = SampleWorldRead(outPath);
        result.err = SampleWorldRead(errPath);
        return result;
    }

    SampleRun WriteAndPlay(const std::string& description)
    {
        const std::string bundle = m_Folder.GetPath() + "/bundle";
        const SampleRun written =
            Run({VANTO_DATA_PROGRAM, "--assembly-dir", VANTO_GAME_ASSEMBLY_DIR, description, bundle});
        EXPECT_EQ(0, written.exitCode) << written.err;
        EXPECT_TRUE(std::ifstream(bundle + "/Data/Managed/Game.so").good());
        return Run({VANTO_PLAYER_PROGRAM, bundle, "--frames", "5", "--seed", "5"});
    }

    TemporaryFolder m_Folder;
};

TEST_F(SampleWorldTest, SampleBundleIsWrittenAndOpensHeadless)
{
    const SampleRun played = WriteAndPlay(VANTO_SAMPLE_WORLD_DESCRIPTION);
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_EQ("", played.err);
    EXPECT_NE(std::string::npos, played.out.find("vanto: the generator is seeded with 5\n"));
    EXPECT_NE(std::string::npos, played.out.find("vanto: loaded Assets/Scenes/Sample.vanto with 2 root game objects\n"))
        << played.out;
    EXPECT_EQ(std::string::npos, played.out.find("NationModuleTemplates")) << "every sample template is valid";
    EXPECT_NE(std::string::npos, played.out.find("vanto: ran 5 frames"));
}

TEST_F(SampleWorldTest, TemplateKindOutOfRangeInTheDataIsRefusedWhenTheSceneLoads)
{
    std::string description = SampleWorldRead(VANTO_SAMPLE_WORLD_DESCRIPTION);
    const size_t kind = description.find("\"kind\": 28,");
    ASSERT_NE(std::string::npos, kind);
    description.replace(kind, 11, "\"kind\": 40,");
    const std::string path = m_Folder.GetPath() + "/damaged.json";
    std::ofstream(path) << description;

    const SampleRun played = WriteAndPlay(path);
    EXPECT_EQ(0, played.exitCode) << played.err;
    EXPECT_NE(std::string::npos,
              played.out.find("NationModuleTemplates \"Module Templates\": template 27: kind 40 is not a module kind "
                              "(0..28); the template is ignored"))
        << played.out;
}
} // namespace sampleworldtests
