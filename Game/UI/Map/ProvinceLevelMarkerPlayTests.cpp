// The province level markers in the played sample on its first day, in a game started from the title
// (seed 7) and in one played headless: the marker of each province with a level record shows below its
// label, whole and in its level's colour, over the province. The label tilts toward the camera, which
// takes the parts below its name under the ground, where the scenery's depth would hide them; a game
// played headless installs no window's hooks, but its map binds the markers to the records as a
// windowed game's does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Game/UI/Map/MapTheme.h"
#include "Game/UI/Testing/SamplePlayScreenshot.h"

namespace provincelevelmarkerplaytests
{
namespace Theme = Game::Authoring::Theme;

constexpr int kWidth = Game::Testing::kSampleShotWidth;
constexpr int kHeight = Game::Testing::kSampleShotHeight;

std::filesystem::path SampleFolder()
{
    return std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path();
}

// The first level of the sample's chain, where every record starts: its colour and the count of records.
struct SampleLevels
{
    VantoEngine::Color firstColour{};
    int records = 0;
};

// The fields of the scene's province manager, wherever the description nests its object.
const rapidjson::Value* FindLevelFields(const rapidjson::Value& value)
{
    if (value.IsObject())
    {
        if (value.HasMember("provinceLevels") && value.HasMember("levelProvinces"))
            return &value;
        for (const auto& member : value.GetObject())
            if (const rapidjson::Value* found = FindLevelFields(member.value))
                return found;
    }
    else if (value.IsArray())
        for (const rapidjson::Value& item : value.GetArray())
            if (const rapidjson::Value* found = FindLevelFields(item))
                return found;
    return nullptr;
}

SampleLevels ReadSampleLevels()
{
    std::ifstream file(VANTO_SAMPLE_WORLD_DESCRIPTION);
    std::stringstream text;
    text << file.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    SampleLevels found;
    const rapidjson::Value* fields = document.HasParseError() ? nullptr : FindLevelFields(document);
    if (fields == nullptr || (*fields)["provinceLevels"].Empty())
        return found;
    const rapidjson::Value& colour = (*fields)["provinceLevels"][0]["colour"];
    found.firstColour = {colour["r"].GetFloat(), colour["g"].GetFloat(), colour["b"].GetFloat(),
                         colour["a"].GetFloat()};
    found.records = static_cast<int>((*fields)["levelProvinces"].Size());
    return found;
}

// The bounding box of each 4-connected patch of pixels matching `colour`, and how many pixels it holds.
struct Patch
{
    int left = kWidth;
    int top = kHeight;
    int right = -1;
    int bottom = -1;
    int pixels = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

std::vector<Patch> FindPatches(const std::vector<uint32_t>& pixels, uint32_t colour)
{
    std::vector<bool> seen(pixels.size(), false);
    std::vector<Patch> patches;
    for (size_t start = 0; start < pixels.size(); ++start)
    {
        if (seen[start] || !Game::Testing::NearRGB(colour, pixels[start]))
            continue;
        Patch patch;
        std::vector<size_t> open = {start};
        seen[start] = true;
        while (!open.empty())
        {
            const size_t at = open.back();
            open.pop_back();
            const int x = static_cast<int>(at % kWidth);
            const int y = static_cast<int>(at / kWidth);
            patch.left = std::min(patch.left, x);
            patch.right = std::max(patch.right, x);
            patch.top = std::min(patch.top, y);
            patch.bottom = std::max(patch.bottom, y);
            ++patch.pixels;
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps)
            {
                const int nx = x + step[0];
                const int ny = y + step[1];
                if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight)
                    continue;
                const size_t next = static_cast<size_t>(ny * kWidth + nx);
                if (!seen[next] && Game::Testing::NearRGB(colour, pixels[next]))
                {
                    seen[next] = true;
                    open.push_back(next);
                }
            }
        }
        patches.push_back(patch);
    }
    return patches;
}

// The playthrough's first stage (title, nation choice, start of play), then paused.
std::string FirstDayFromTheTitle()
{
    std::ifstream playthrough(SampleFolder() / "PlayThrough.txt");
    std::string steps;
    bool started = false;
    for (std::string line; !started && std::getline(playthrough, line);)
    {
        steps += line + "\n";
        started = line.starts_with("wait-day 0 ");
    }
    return started ? steps + "tap HudCanvas/TimeBar/Pause\nwait-frames 60\n" : std::string();
}

// A game started from the title and one played headless with --days (which installs no window's hooks,
// but draws the same map).
enum class Start
{
    FromTheTitle,
    Headless,
};

class ProvinceLevelMarkerPlayTest : public testing::TestWithParam<Start>
{
};

TEST_P(ProvinceLevelMarkerPlayTest, EachLevelRecordsMarkerShowsWholeBelowItsLabelOnTheFirstDay)
{
    const SampleLevels levels = ReadSampleLevels();
    ASSERT_GT(levels.records, 0) << "the sample names no province with a level record";
    std::vector<uint32_t> pixels;
    if (GetParam() == Start::FromTheTitle)
    {
        const std::string steps = FirstDayFromTheTitle();
        ASSERT_FALSE(steps.empty()) << "the playthrough no longer waits for the first day";
        ASSERT_NO_FATAL_FAILURE(Game::Testing::PlaySampleScriptAndReadScreenshot("levelmarkerplay", steps, pixels));
    }
    else
        ASSERT_NO_FATAL_FAILURE(Game::Testing::PlaySampleAndReadScreenshot("levelmarkerdays", 2, pixels));

    // The sample's level provinces (Juniper Vale among them) all lie in the first day's view. Each marker is
    // a square quad of a white sprite tinted opaque: a whole square of exactly the level's colour, a few
    // pixels a side at the opening zoom (other things of that colour, a unit's icon, are no such square),
    // which a marker sunk under the scenery, or one the province's fill is drawn over, does not show.
    const uint32_t colour = Game::Testing::OpaqueRGB(levels.firstColour);
    int squares = 0;
    for (const Patch& patch : FindPatches(pixels, colour))
    {
        if (patch.Width() < 6 || std::abs(patch.Width() - patch.Height()) > 1 ||
            patch.pixels * 10 < patch.Width() * patch.Height() * 9)
            continue;
        ++squares;
        // The first war mode shows on the first day: the first icon strip lies below the marker, laid out
        // in the card's units, which the marker's side gives in pixels. Its first cell's icon (a unit type's,
        // drawn light) covers a good part of its square there.
        const float unit = static_cast<float>(patch.Width()) / Theme::kLevelMarkerSize;
        const float middleX = (static_cast<float>(patch.left + patch.right) * 0.5f) + Theme::kStripLeft * unit;
        const float middleY = (static_cast<float>(patch.top + patch.bottom) * 0.5f) +
                              (Theme::kStripFirstDrop - Theme::kLevelMarkerDrop) * unit;
        const float half = Theme::kStripIconSize * 0.5f * unit + 2.0f;
        int light = 0;
        for (int y = static_cast<int>(middleY - half); y <= static_cast<int>(middleY + half); ++y)
            for (int x = static_cast<int>(middleX - half); x <= static_cast<int>(middleX + half); ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
                    if (const uint32_t drawn = pixels[static_cast<size_t>(y * kWidth + x)];
                        (drawn >> 16 & 0xff) >= 0xd0 && (drawn >> 8 & 0xff) >= 0xd0 && (drawn & 0xff) >= 0xd0)
                        ++light;
        const float icon = Theme::kStripIconSize * unit;
        EXPECT_GE(static_cast<float>(light) * 10.0f, icon * icon)
            << "no strip cell's icon below the level marker at (" << patch.left << ", " << patch.top << ")";
    }
    EXPECT_EQ(levels.records, squares) << "level markers shown in the level's colour";
}

INSTANTIATE_TEST_SUITE_P(Starts, ProvinceLevelMarkerPlayTest, testing::Values(Start::FromTheTitle, Start::Headless),
                         [](const testing::TestParamInfo<Start>& info)
                         { return info.param == Start::FromTheTitle ? "FromTheTitle" : "Headless"; });
} // namespace provincelevelmarkerplaytests
