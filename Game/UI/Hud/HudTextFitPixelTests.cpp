// The HUD's labels whose texts are long in German, at the reference size with the engine's font (OpenGL ES
// on Mesa headless; the test skips without a context): the figure bar's nation cell fits every sample
// nation's name beside the flag, and the fade speed caption its text, in either sample table (they were
// cut as "Königre" and "Fenster-Animationst").

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace hudtextfitpixeltests
{
using HudTextFitPixelTest = Game::Testing::HudPixelTest;

// The label's preferred width for the text, in its own font, against the label's width.
struct Measure
{
    float preferred;
    float width;
};

Measure MeasureIn(VantoEngine::UI::Text* label, const std::string& text)
{
    label->AssignDefaultFont();
    label->set_text(scriptrt::StringNew(text.c_str()));
    return {label->get_preferredWidth(),
            VantoEngine::CheckedCast<VantoEngine::RectTransform>(label->get_transform())->get_rect().get_width()};
}

// A sample nation's name key: "nation." and one word in lower case ("nation.nameOfProvince" is a format).
bool IsNationNameKey(const std::string& key)
{
    constexpr std::string_view kPrefix = "nation.";
    if (key.rfind(kPrefix, 0) != 0 || key.size() == kPrefix.size())
        return false;
    return std::all_of(key.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), key.end(),
                       [](char c) { return c >= 'a' && c <= 'z'; });
}

TEST_F(HudTextFitPixelTest, TheNationCellAndTheFadeSpeedCaptionFitTheirLongestTextsInBothTables)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    StartSessionWithPlayer();
    BuildHud();
    VantoEngine::GameObject* name = Game::Testing::ScreenDriver::Find("HudCanvas/FigureBar/Nation/Value");
    // The caption lies on the windows' canvas, which the scene instantiates from its prefab.
    ASSERT_NE(nullptr, m_Hud.mainCanvasPrefab);
    VantoEngine::Transform* caption =
        m_Hud.mainCanvasPrefab->get_transform()->Find(scriptrt::StringNew("UnderWindows/TweenSpeedCaption"));
    ASSERT_NE(nullptr, name);
    ASSERT_NE(nullptr, caption);
    auto* nameLabel = name->GetComponent<VantoEngine::UI::Text>();
    auto* captionLabel = caption->GetComponent<VantoEngine::UI::Text>();
    ASSERT_TRUE(nameLabel != nullptr && captionLabel != nullptr);
    const Measure wide = MeasureIn(nameLabel, std::string(100, 'W'));
    ASSERT_GT(wide.preferred, wide.width) << "the labels measure their text";

    for (const char* table : {"English.tsv", "German.tsv"})
    {
        const std::map<std::string, std::string> texts = screentestsupport::SampleTableTexts(table);
        std::vector<std::string> cut;
        int names = 0;
        const auto check = [&](VantoEngine::UI::Text* label, const std::string& key, const std::string& text)
        {
            const Measure measure = MeasureIn(label, text);
            if (measure.preferred > measure.width + 0.5f)
                cut.push_back(key + " " + std::to_string(measure.preferred) + " > " + std::to_string(measure.width));
        };
        for (const auto& [key, text] : texts)
            if (IsNationNameKey(key))
            {
                ++names;
                check(nameLabel, key, text);
            }
        EXPECT_GE(names, 8) << table << ": the sample's nations";
        const auto speed = texts.find("hud.tween.speed");
        ASSERT_NE(texts.end(), speed) << table;
        check(captionLabel, speed->first, speed->second);
        EXPECT_TRUE(cut.empty()) << table << " cut: " << ::testing::PrintToString(cut);
    }
}
} // namespace hudtextfitpixeltests
