// The nation percent label in the played sample: the chosen fraction of the player's or the focused
// nation times 100 with the label's decimals and the percent sign; nothing changes without a label.

#include <string>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Nation/NationLevelTestSupport.h"
#include "Game/UI/Nation/NationPercentLabel.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Text.h"

namespace nationpercentlabeltests
{
using screentestsupport::Utf8;
using NationPercentLabelTest = nationleveltestsupport::NationLevelTest;

// The percent component sits on the holder, while the kit label joins the text on its own child
// object. The label field is still null while the component is being added, so a Refresh run from
// OnEnable at that moment returns early; the tests call Refresh themselves afterwards.
Game::NationPercentLabel* MakeLabel(VantoEngine::GameObject* holder)
{
    VantoEngine::UI::Text* text = Game::Authoring::InertLabel("Percent", holder->get_transform(), {0, 0, 80, 20});
    auto* percent = holder->AddComponent<Game::NationPercentLabel>();
    percent->label = text->get_gameObject()->AddComponent<WidgetKit::KitLabel>();
    return percent;
}

TEST_F(NationPercentLabelTest, ShowsTheChosenFractionWithItsDecimals)
{
    Clock()->Pause();
    Game::NationPercentLabel* percent = MakeLabel(Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Holder"))));
    EXPECT_TRUE(percent->usePlayer);
    EXPECT_EQ(1, percent->decimals);
    // The 0.125 row without decimals pins the rounding of a half: 12.5 becomes 13, where rounding
    // to even would give 12. The -3 row shows a negative count acting as 0, so 33.3 reads as 33%.
    const struct
    {
        float ratio;
        int32_t decimals;
        const char* text;
    } cases[] = {{0.125f, 1, "12.5%"},  {0.125f, 0, "13%"},  {0.5f, 2, "50.00%"},
                 {-0.25f, 1, "-25.0%"}, {0.333f, -3, "33%"}, {0.0f, 1, "0.0%"}};
    percent->readsDebtRatio = true;
    for (const auto& c : cases)
    {
        m_Player->GetStateSet()->SetLastRatio(c.ratio);
        percent->decimals = c.decimals;
        percent->Refresh();
        EXPECT_EQ(c.text, Utf8(percent->label->get_text())) << c.ratio << " " << c.decimals;
    }

    // The other variant reads the economic ratio, not the debt ratio.
    m_Player->GetStateSet()->SetLastRatio(7.0f);
    // The debt ratio left at 7 would read as 700.000%, which makes a label still using it stand
    // out from the economic figure.
    percent->readsDebtRatio = false;
    percent->decimals = 3;
    percent->Refresh();
    std::u16string expected;
    // The fraction is widened to double before the multiplication, as Refresh does, so that both
    // sides agree to the third decimal.
    scriptrt::AppendFormattedNumber(expected, static_cast<double>(m_Player->GetEconomicRatio()) * 100.0, true, u"F3");
    EXPECT_EQ(scriptrt::StringToUTF8(scriptrt::StringNewUTF16(expected.data(), expected.size())) + "%",
              Utf8(percent->label->get_text()));
}

TEST_F(NationPercentLabelTest, WithoutUsePlayerItFollowsTheFocusedNation)
{
    Clock()->Pause();
    Game::Nation* other = nullptr;
    // The loop has no break, so the last match wins. A capital view is required because the camera
    // below selects a nation through a province view.
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        if (nation != m_Player && Game::Nation::IsAlive(nation) && nation->GetCapitalView() != nullptr)
            other = nation;
    ASSERT_NE(nullptr, other);
    // A map camera whose selected province the other nation owns.
    VantoEngine::GameObject* cameraObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Camera")));
    // The object is switched off before the controller is added, since the test needs it just to
    // carry selectedView.
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<Game::MapCameraController>();
    camera->selectedView = other->GetCapitalView();
    // The session's own camera is remembered and put back below, so the session does not keep
    // pointing at this test's camera.
    Game::MapCameraController* previous = m_Session->GetMapCamera();
    m_Session->SetMapCamera(camera);
    // Different ratios tell the two nations apart: 10.0% can come from the player here and 40.0%
    // from the other nation.
    m_Player->GetStateSet()->SetLastRatio(0.1f);
    other->GetStateSet()->SetLastRatio(0.4f);

    Game::NationPercentLabel* percent = MakeLabel(Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Holder"))));
    percent->readsDebtRatio = true;
    percent->Refresh();
    EXPECT_EQ("10.0%", Utf8(percent->label->get_text())) << "usePlayer reads the player";
    percent->usePlayer = false;
    percent->Refresh();
    EXPECT_EQ("40.0%", Utf8(percent->label->get_text())) << "the focused nation";
    m_Session->SetMapCamera(previous);

    // A destroyed label is left alone.
    VantoEngine::Object::DestroyImmediate(percent->label->get_gameObject());
    // The label pointer is still not null here although its object is destroyed, so Refresh has to
    // stop at its IsAlive check. There is no expectation: the test passes if the call returns.
    percent->Refresh();
}
} // namespace nationpercentlabeltests
