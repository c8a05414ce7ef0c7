// The Economy screen's category rows in the played sample: each row's "i" opens its component's full card
// (its lines and the extra about the stage) and its "?" the short simple card, through taps on the real
// buttons; the cards are the HUD's, in the sample's texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "Game/UI/Hud/InfoLineItem.h"
#include "Game/UI/Nation/NationLevelTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace categorycardbuttonstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

class CategoryCardButtonsTest : public nationleveltestsupport::NationLevelTest
{
protected:
    static Game::InfoCardWindow* Cards() { return Game::InfoCardWindow::Find(); }

    // The captions of the active items under the container, in order.
    static std::vector<std::string> CaptionsUnder(GameObject* container)
    {
        std::vector<std::string> captions;
        VantoEngine::Transform* transform = container->get_transform();
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
        {
            auto* item = transform->GetChild(i)->GetComponent<Game::InfoLineItem>();
            if (item != nullptr && item->get_gameObject()->get_activeSelf())
                captions.push_back(Utf8(item->captionText->get_text()));
        }
        return captions;
    }
    static std::string Text(const std::string& key) { return Utf8(Game::TextTable::LookUp(key.c_str())); }

    // The row's button tapped; the card window shown over the screen, then closed again.
    void TapAndCheck(GameObject* economy, const char* row, const char* button, const std::string& category,
                     const std::vector<std::string>& lines, const std::vector<std::string>& extras)
    {
        VantoEngine::Transform* found =
            economy->get_transform()->Find(scriptrt::StringNew((std::string(row) + "/" + button).c_str()));
        ASSERT_NE(nullptr, found) << row << "/" << button;
        Driver().Tap(found->get_gameObject());
        ASSERT_TRUE(Driver().RunUntil([] { return Cards()->IsShown(); }, 10, "the card window shown"));
        Driver().Frame();
        EXPECT_EQ(Text("card.category." + category + ".title"), Utf8(Cards()->titleLabel->get_text()))
            << row << "/" << button;
        EXPECT_EQ(lines, CaptionsUnder(Cards()->lineContainer)) << row << "/" << button;
        EXPECT_EQ(extras, CaptionsUnder(Cards()->extraContainer)) << row << "/" << button;
        Cards()->Hide();
        ASSERT_TRUE(Driver().RunUntil([] { return !Cards()->IsShown(); }, 60, "the card window closed"));
    }
};

TEST_F(CategoryCardButtonsTest, EachCategoryRowOpensItsFullCardAndItsSimpleCard)
{
    Clock()->Pause();
    GameObject* economy = OpenEconomy();
    ASSERT_NE(nullptr, Cards()) << "the registry holds the card window";
    const std::vector<std::string> full = {Text("card.category.what"), Text("card.category.raises"),
                                           Text("card.category.lowers")};
    const std::vector<std::string> extras = {Text("card.category.stage")};
    const struct
    {
        const char* row;
        const char* category;
    } rows[] = {{"FirstCategory", "first"}, {"SecondCategory", "second"}, {"ThirdCategory", "third"}};
    for (const auto& r : rows)
    {
        TapAndCheck(economy, r.row, "FullCard", r.category, full, extras);
        TapAndCheck(economy, r.row, "SimpleCard", r.category, {Text("card.category.what")}, {});
    }
}
} // namespace categorycardbuttonstests
