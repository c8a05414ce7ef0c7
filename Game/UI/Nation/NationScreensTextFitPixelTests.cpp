// The Nation tab's screens (overview, economy, budget and the rest) at the reference size: with the
// engine's font (OpenGL ES on Mesa headless; the test skips without a context), every caption that
// shows a text of the tables, in either sample table, fits its label on one line (else it is cut where
// the label ends, as "Höchs" for "Höchste" was).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace nationscreenstextfitpixeltests
{
using NationScreensTextFitPixelTest = Game::Testing::HudPixelTest;

// Measured in the label's own font (the session here has no font of its own to put on it).
bool Fits(VantoEngine::UI::Text* label, const std::string& text)
{
    label->AssignDefaultFont();
    label->set_text(scriptrt::StringNew(text.c_str()));
    const float width =
        VantoEngine::CheckedCast<VantoEngine::RectTransform>(label->get_transform())->get_rect().get_width();
    return label->get_preferredWidth() <= width + 0.5f;
}

TEST_F(NationScreensTextFitPixelTest, EveryCaptionOfTheNationTabsScreensFitsItsLabelInBothTables)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    StartSessionWithPlayer();
    BuildHud();
    Game::CategoryTabButton* nationTab = (*m_Hud.categoryMenu->GetTabButtons())[0];
    ASSERT_NE(nullptr, nationTab->contentObjects);
    std::vector<Game::LocalizedText*> captions;
    for (int32_t i = 0; i < nationTab->contentObjects->Count(); ++i)
    {
        VantoEngine::GameObject* screen = (*nationTab->contentObjects)[i];
        if (screen == nullptr)
            continue;
        scriptrt::TypedArray<Game::LocalizedText*>* found = screen->GetComponentsInChildren<Game::LocalizedText>(true);
        for (size_t j = 0; j < found->Length(); ++j)
            captions.push_back((*found)[j]);
    }
    ASSERT_GT(captions.size(), 20u) << "the overview, economy and budget screens hold captions";
    ASSERT_FALSE(Fits(captions[0]->text, std::string(200, 'W'))) << "the labels measure their text";
    for (const char* table : {"English.tsv", "German.tsv"})
    {
        const std::map<std::string, std::string> texts = screentestsupport::SampleTableTexts(table);
        std::vector<std::string> cut;
        for (Game::LocalizedText* caption : captions)
        {
            const auto text = texts.find(scriptrt::StringToUTF8(caption->key));
            ASSERT_NE(texts.end(), text) << table << " lacks " << scriptrt::StringToUTF8(caption->key);
            if (!Fits(caption->text, text->second))
                cut.push_back(
                    text->first + " " + std::to_string(caption->text->get_preferredWidth()) + " > " +
                    std::to_string(VantoEngine::CheckedCast<VantoEngine::RectTransform>(caption->text->get_transform())
                                       ->get_rect()
                                       .get_width()));
        }
        EXPECT_TRUE(cut.empty()) << table << " cut: " << ::testing::PrintToString(cut);
    }
}
} // namespace nationscreenstextfitpixeltests

namespace nationscreenstextfitpixeltests
{
// The Overview's traits, a line each over the rest of its second page, all show inside the label: eight
// traits, as long as the longest German civilisation names, and a name too long for one line, which wraps.
TEST_F(NationScreensTextFitPixelTest, EveryTraitOfTheOverviewShowsInsideItsArea)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    StartSessionWithPlayer();
    BuildHud();
    Game::CategoryTabButton* nationTab = (*m_Hud.categoryMenu->GetTabButtons())[0];
    ASSERT_NE(nullptr, nationTab->contentObjects);
    VantoEngine::UI::Text* traits = nullptr;
    for (int32_t i = 0; i < nationTab->contentObjects->Count() && traits == nullptr; ++i)
    {
        VantoEngine::GameObject* screen = (*nationTab->contentObjects)[i];
        VantoEngine::Transform* found =
            screen != nullptr ? screen->get_transform()->Find(scriptrt::StringNew("IdentityPage/Traits/Names"))
                              : nullptr;
        if (found != nullptr)
            traits = found->get_gameObject()->GetComponent<VantoEngine::UI::Text>();
    }
    ASSERT_NE(nullptr, traits) << "the Overview's second page holds the traits";
    traits->AssignDefaultFont();
    const VantoEngine::Rect area =
        VantoEngine::CheckedCast<VantoEngine::RectTransform>(traits->get_transform())->get_rect();
    const auto shows = [&](const std::string& text)
    {
        traits->set_text(scriptrt::StringNew(text.c_str()));
        return traits->get_preferredHeight() <= area.get_height() + 0.5f;
    };
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += (i == 0 ? "" : "\n") + std::string("Hochlandbewohnerschaft ") + std::to_string(i);
    EXPECT_TRUE(shows(eight)) << traits->get_preferredHeight() << " > " << area.get_height();
    EXPECT_TRUE(shows("Hochland\n" + std::string(60, 'W'))) << traits->get_preferredHeight();
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "Hochland\n";
    EXPECT_FALSE(shows(many)) << "the label measures its lines";
}
} // namespace nationscreenstextfitpixeltests
