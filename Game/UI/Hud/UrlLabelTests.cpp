#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/WebAddress.h"
#include "Game/UI/Hud/UrlLabel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
// "Read the rules here or there": "rules" (5 … 9) and "there" (23 … 27) link.
constexpr const char* kLinkedText = "Read the rules here or there";
constexpr int32_t kRulesStart = 5;
constexpr int32_t kThereStart = 23;

// A linked label on the HUD's canvas in a font of fixed metrics, its taps through the real event system.
class UrlLabelTest : public hudtestsupport::HudTest
{
protected:
    void TearDown() override
    {
        HudTest::TearDown();
        if (m_Font != nullptr)
            DestroyAndFreeObject(m_Font);
    }

    void MakeLabel(const char* rulesAddress, const char* thereAddress)
    {
        StartHud();
        VantoEngine::GameObject* canvas = Game::Testing::ScreenDriver::Find("HudCanvas");
        ASSERT_NE(nullptr, canvas);
        m_Text = Game::Authoring::Label("Linked", canvas->get_transform(), {200.0f, 300.0f, 400.0f, 40.0f}, "");
        m_Font = TextRendering::MakeFixedMetricsFont(kMemTest);
        m_Text->set_font(static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(m_Font)));
        m_Text->set_text(scriptrt::StringNew(kLinkedText));
        m_Text->set_raycastTarget(true);
        VantoEngine::GameObject* holder = m_Text->get_gameObject();
        auto* label = holder->AddComponent<WidgetKit::KitLabel>();
        label->links = scriptrt::List<WidgetKit::KitLink*>::New();
        label->links->Add(WidgetKit::KitLink::New(kRulesStart, 5, scriptrt::StringNew(rulesAddress)));
        label->links->Add(WidgetKit::KitLink::New(kThereStart, 5, scriptrt::StringNew(thereAddress)));
        holder->AddComponent<Game::UrlLabel>();
        m_Driver->Frames(2); // laid out and drawn
        ClearOpenedURLs();
    }

    // The screen point over the middle of the printed character (the canvas draws a unit a pixel).
    VantoEngine::Vector2 CharacterPoint(int32_t index) const
    {
        // As the label lays the text out for its lookup.
        m_Text->GetComponent<WidgetKit::KitLabel>()->GetCharacterIndexAt({0.0f, 0.0f}, nullptr);
        VantoEngine::TextGenerator* generator = m_Text->get_cachedTextGenerator();
        const VantoEngine::UICharInfo character = (*generator->get_characters())[index];
        const VantoEngine::UILineInfo line = (*generator->get_lines())[0];
        const float scale = m_Text->get_pixelsPerUnit();
        const VantoEngine::Vector3 pivot = m_Text->get_rectTransform()->get_position();
        return {pivot.x + (character.cursorPos.x + character.charWidth / 2.0f) / scale,
                pivot.y + (line.topY - static_cast<float>(line.height) / 2.0f) / scale};
    }

    VantoEngine::UI::Text* m_Text = nullptr;
    ::Object* m_Font = nullptr;
};

TEST_F(UrlLabelTest, ATapOnALinkedSpanOpensItsAddressAndATapBesideEveryLinkOpensNothing)
{
    MakeLabel("https://nations.vanto.org/rules", "http://nations.vanto.org/there");
    struct Case
    {
        int32_t character;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {kRulesStart, {"https://nations.vanto.org/rules"}},     // the span's first character
        {kRulesStart + 4, {"https://nations.vanto.org/rules"}}, // and its last
        {kRulesStart + 5, {}},                                  // the space after it
        {0, {}},                                                // unlinked text
        {kThereStart + 2, {}},                                  // a plain web address is refused
    };
    for (const Case& c : cases)
    {
        ClearOpenedURLs();
        m_Driver->TapAt(CharacterPoint(c.character));
        EXPECT_EQ(c.opened, GetOpenedURLs()) << "character " << c.character;
    }
    ClearOpenedURLs();
    m_Driver->TapAt({150.0f, 320.0f}); // beside the label
    EXPECT_TRUE(GetOpenedURLs().empty());
}

// The addresses come with the text: only web addresses open; anything else is refused and said so.
TEST_F(UrlLabelTest, ALinkThatIsNoWebAddressIsRefusedWithAWarning)
{
    MakeLabel("file:///etc/passwd", "");
    for (int32_t character : {kRulesStart + 1, kThereStart + 1})
    {
        LogCapture log;
        m_Driver->TapAt(CharacterPoint(character));
        EXPECT_TRUE(GetOpenedURLs().empty()) << character;
        EXPECT_EQ(character == kRulesStart + 1 ? 1u : 0u,
                  log.CountOf("UrlLabel: not a web address, not opened: file:///etc/passwd"))
            << "an empty link opens nothing and says nothing";
    }
    for (const char* address :
         {"javascript:alert(1)", "httpx://a", "http://nations.vanto.org/", "https:/a", "HTTPS://Nations.Vanto.org/"})
        EXPECT_EQ(std::string(address) == "HTTPS://Nations.Vanto.org/",
                  Game::IsOpenableWebAddress(scriptrt::StringNew(address)))
            << address;
}
} // namespace
