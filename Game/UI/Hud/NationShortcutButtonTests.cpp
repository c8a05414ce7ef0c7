// The nation badge that glides the map camera to a capital, and the unit bonus tooltip of a province,
// over the map and the HUD of the map view tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/NationShortcutButton.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Map/UnitBonusTooltipTrigger.h"
#include "UILibrary/Graphics/Text.h"

namespace nationshortcutbuttontests
{
using Game::NationShortcutButton;
using Game::UnitBonusTooltipTrigger;
using screentestsupport::Utf8;

// Runs each test over a freshly built map; the helpers make components on inactive objects and
// bonus records for a region.
class NationShortcutButtonTest : public mapviewtestsupport::MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        BuildMap(true, false, true);
    }

    // The object is switched off before the component is added, so the component does not wake and
    // a test can fill its fields or call its methods directly. Keep registers the object with the
    // fixture.
    template <class T> T* Asleep(const char* name)
    {
        VantoEngine::GameObject* holder = Keep(Game::Authoring::RectObject(name, nullptr));
        holder->SetActive(false);
        return holder->AddComponent<T>();
    }

    // ObjectNew hands back the general object type, hence the cast to the entry type whose class
    // was passed in.
    static Game::UnitBonusEntry* Bonus(const char* type, int32_t value)
    {
        auto* entry = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
        entry->unitTypeKey = scriptrt::StringNew(type);
        entry->value = value;
        return entry;
    }
};

TEST_F(NationShortcutButtonTest, ABadgeGlidesToItsNationsCapitalAndOneWithoutACapitalDoesNothing)
{
    auto* badge = Asleep<NationShortcutButton>("Badge");
    Game::Nation* capitalLess = Nation("Wanderers");
    LookAt({0.0f, 0.0f, 0.0f});
    // Taken after LookAt, so the first half of the test compares with a settled destination.
    const VantoEngine::Vector3 start = Camera()->GetDestination();

    // The nation without a capital goes first: the destination has to stay at the start before a
    // real capital is allowed to change it.
    badge->SetNation(capitalLess);
    badge->OnClick();
    EXPECT_FLOAT_EQ(start.x, Camera()->GetDestination().x);
    EXPECT_FLOAT_EQ(start.z, Camera()->GetDestination().z);

    // The click reads the capital from the nation, so setting it there is enough; the badge itself
    // needs just the nation.
    m_Owner->SetCapitalView(View(3, 6));
    badge->SetNation(m_Owner);
    badge->OnClick();
    const VantoEngine::Vector3 anchor = View(3, 6)->GetAnchorPosition();
    EXPECT_FLOAT_EQ(anchor.x, Camera()->GetDestination().x);
    EXPECT_FLOAT_EQ(anchor.z, Camera()->GetDestination().z);
    EXPECT_EQ(nullptr, Camera()->GetSelectedView()) << "nothing is selected";
}

// The flag image and the mesh text stay unset here, so the setters also have to pass over absent
// parts.
TEST_F(NationShortcutButtonTest, TheContentSettersFillTheNameAndBothDetailTexts)
{
    auto* badge = Asleep<NationShortcutButton>("Badge");
    VantoEngine::GameObject* holder = badge->get_gameObject();
    badge->SetLabel(Game::Authoring::Label("Name", holder->get_transform(), {0, 0, 80, 20}, ""));
    badge->detailText = Game::Authoring::Label("Detail", holder->get_transform(), {0, 20, 80, 20}, "");
    badge->SetContent(scriptrt::StringNew("North"), nullptr);
    EXPECT_EQ("North", Utf8(badge->GetLabel()->get_text()));
    // The two-argument setter must not write the detail; it is still the empty text the label was
    // made with.
    EXPECT_EQ("", Utf8(badge->detailText->get_text()));
    badge->SetContent(scriptrt::StringNew("South"), nullptr, scriptrt::StringNew("12 provinces"));
    EXPECT_EQ("South", Utf8(badge->GetLabel()->get_text()));
    EXPECT_EQ("12 provinces", Utf8(badge->detailText->get_text()));
}

TEST_F(NationShortcutButtonTest, TheBonusTooltipNamesTheRegionAndListsEveryNonZeroBonusSigned)
{
    Game::Province* province = View(1, 1)->GetProvince();
    Game::ProvinceAttributeA* region = province->GetRegion();
    ASSERT_NE(nullptr, region);
    region->displayName = scriptrt::StringNew("Highlands");
    auto* trigger = Asleep<UnitBonusTooltipTrigger>("Trigger");
    // Without a province there is nothing to show, so the tooltip is offered once SetProvince has
    // run.
    EXPECT_FALSE(trigger->HasTooltip());
    trigger->SetProvince(province);
    EXPECT_TRUE(trigger->HasTooltip());

    // The order of this list decides the order of the tooltip lines, which the last expectation
    // relies on.
    auto* types = scriptrt::List<Game::UnitType*>::New();
    for (const char* key : {"infantry", "cavalry", "guns"})
    {
        Game::UnitType* type = worldtestsupport::NewRecord<Game::UnitType>(key);
        type->displayName = scriptrt::StringNew(key);
        types->Add(type);
    }
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    // Looked up rather than written out, so the expected lines follow whatever the text table
    // holds for the two keys.
    const std::string attack = Utf8(Game::TextTable::LookUp(Game::Keys::kUnitBonusAttackKey));
    const std::string defence = Utf8(Game::TextTable::LookUp(Game::Keys::kUnitBonusDefenceKey));

    // A region without bonuses: its name and one empty line.
    trigger->FillTooltipFor(types);
    EXPECT_EQ("Highlands", Utf8(panel->headerLine->GetLabel()->get_text()));
    EXPECT_EQ(std::vector<std::string>{""}, screentestsupport::ShownTooltipLines(panel));

    region->attackBonuses = scriptrt::List<Game::UnitBonusEntry*>::New();
    // A zero entry must give no line: infantry has 0 in attack and -2 in defence, so it appears
    // once, with the defence text.
    region->attackBonuses->Add(Bonus("infantry", 0));
    region->attackBonuses->Add(Bonus("cavalry", 3));
    region->defenceBonuses = scriptrt::List<Game::UnitBonusEntry*>::New();
    region->defenceBonuses->Add(Bonus("infantry", -2));
    trigger->FillTooltipFor(types);
    // Infantry comes before cavalry although its bonus is in the defence list, so lines go by unit
    // type and not by list. Guns have no entry and get no line, and the empty line of the first
    // fill is gone.
    EXPECT_EQ((std::vector<std::string>{"infantry -2 " + defence, "cavalry +3 " + attack}),
              screentestsupport::ShownTooltipLines(panel));
}
} // namespace nationshortcutbuttontests
