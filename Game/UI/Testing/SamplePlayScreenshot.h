#pragma once

// scripts/play on the sample at the canvases' reference size, a headless game past the title: the
// player's last picture, for the tests that check what the bundle the data tool wrote draws.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/UI/Authoring/Theme.h"
#include "Testing/PlayerScreenshot.h"
#include "Testing/ProgramRun.h"
#include "Testing/TemporaryFolder.h"

namespace Game::Testing
{
constexpr int kSampleShotWidth = static_cast<int>(Authoring::Theme::kReferenceWidth);
constexpr int kSampleShotHeight = static_cast<int>(Authoring::Theme::kReferenceHeight);
// Seconds of engine time a frame of the played sample.
constexpr const char* kSampleShotFrameStep = "0.02";

// Plays the sample in a folder of its own (named after `name`; preferences and saves of its own, whatever
// ran before) until `frames` frames after its first day, and reads the last picture: 0xRRGGBB pixels,
// the top row first. Fails the test (fatally) when the run or the picture fails. The engine's clock
// advances a fixed step a frame (kSampleShotFrameStep), so the camera's glide, the map's first colouring
// and every other timed look stand where they stand in every run, however loaded the machine.
// The same from the title on (no headless days, the generator seeded with 7 as the sample's playthrough
// is): the whole input script `steps` (Classes/InputScript.h, one step a line), the last frame read once it
// has run.
inline void PlaySampleScriptAndReadScreenshot(const char* name, const std::string& steps, std::vector<uint32_t>& pixels,
                                              bool pastTheTitle = false);
inline void PlaySampleAndReadScreenshot(const char* name, int frames, std::vector<uint32_t>& pixels)
{
    // Headless days ask for the game scene past the title; the script waits for the first of them.
    PlaySampleScriptAndReadScreenshot(name, "wait-day 0 600\nwait-frames " + std::to_string(frames) + "\n", pixels,
                                      true);
}

inline void PlaySampleScriptAndReadScreenshot(const char* name, const std::string& steps, std::vector<uint32_t>& pixels,
                                              bool pastTheTitle)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create(name));
    const std::filesystem::path repository =
        std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path().parent_path().parent_path().parent_path();
    const std::string build = std::filesystem::path(VANTO_GAME_ASSEMBLY_DIR).parent_path().string();
    const std::string shot = folder.GetPath() + "/shot.png";
    const std::string script = folder.GetPath() + "/toplay.txt";
    std::ofstream(script) << steps;
    std::vector<std::string> command = {"/usr/bin/env",
                                        "VANTO_PLAY_BUILD=" + build,
                                        "XDG_CONFIG_HOME=" + folder.GetPath() + "/config",
                                        "VANTO_SAVE_FOLDER=" + folder.GetPath() + "/saves",
                                        (repository / "scripts/play").string(),
                                        "--headless",
                                        "--step",
                                        kSampleShotFrameStep,
                                        "--input-script",
                                        script,
                                        "--screen-size",
                                        std::to_string(kSampleShotWidth) + "x" + std::to_string(kSampleShotHeight),
                                        "--screenshot",
                                        shot};
    if (pastTheTitle)
        command.insert(command.end(), {"--days", "100000"});
    else
        // The seed the sample's playthrough script is written for.
        command.insert(command.end(), {"--seed", "7"});
    const ProgramRun played = RunProgram(command, folder.GetPath());
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadPlayerScreenshot(shot, width, height, pixels)) << shot;
    ASSERT_EQ(kSampleShotWidth, width);
    ASSERT_EQ(kSampleShotHeight, height);
}

// A theme colour as the 0xRRGGBB pixel it draws opaque.
inline uint32_t OpaqueRGB(VantoEngine::Color colour)
{
    const auto channel = [](float value) { return static_cast<uint32_t>(std::lround(value * 255.0f)); };
    return channel(colour.r) << 16 | channel(colour.g) << 8 | channel(colour.b);
}

// Two pixels that differ by at most 2 in each channel (the rasteriser's rounding).
inline bool NearRGB(uint32_t expected, uint32_t drawn)
{
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>(expected >> shift & 0xff) - static_cast<int>(drawn >> shift & 0xff)) > 2)
            return false;
    return true;
}
} // namespace Game::Testing
