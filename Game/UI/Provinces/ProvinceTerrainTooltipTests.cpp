// The construction window's terrain square on the built HUD, hovered through the event system: the
// terrain of the shown province's info, its modifiers per unit type in the database's order, launcher
// line first, and nothing at all once the window shows no province.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Map/MapTooltipTrigger.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"
#include "Game/UI/Provinces/ProvinceTerrainTooltip.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace provinceterraintooltiptests
{
using Game::Testing::ScreenDriver;

// One line of the panel as the tests compare it: the label's text and the icon's sprite, null when
// no icon is displayed. Sprites are compared by address, so the expected lines take theirs from
// the unit types themselves.
struct Line
{
    std::string text;
    VantoEngine::Sprite* icon = nullptr;
    bool operator==(const Line&) const = default;
};

// It must sit in the namespace of Line, where gtest finds it by argument-dependent lookup. Without
// it a failed comparison would print raw bytes instead of the text and icon.
std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << '"' << line.text << "\" icon " << line.icon;
}

// Entries keep the order they are written in, zeros included, so a test can hand over a list
// ordered differently from the database's.
scriptrt::List<Game::UnitBonusEntry*>* Modifiers(std::initializer_list<std::pair<const char*, int32_t>> entries)
{
    auto* list = scriptrt::List<Game::UnitBonusEntry*>::New();
    for (const auto& [key, value] : entries)
    {
        auto* entry = static_cast<Game::UnitBonusEntry*>(scriptrt::ObjectNew(Game::UnitBonusEntry::StaticClass()));
        // An entry names its unit type by key and not by pointer, which lets a test use a key such
        // as "ghost" that belongs to no type.
        entry->unitTypeKey = scriptrt::StringNew(key);
        entry->value = value;
        list->Add(entry);
    }
    return list;
}

class ProvinceTerrainTooltipTest : public mapviewtestsupport::MapViewTest
{
protected:
    // The session's unit types, in the order the lines must follow.
    void BeforeHudBuilt() override
    {
        Game::DefinitionDatabase* database = worldtestsupport::NewSmallDatabase();
        // The small database's own types are dropped so that the indices are fixed for Type(): 0
        // is armour, 1 infantry, 2 air.
        database->unitTypes->Clear();
        for (auto [key, name, icon] : {std::tuple{"armour", "Armour", Game::Authoring::Icon::Armour},
                                       std::tuple{"infantry", "Infantry", Game::Authoring::Icon::Infantry},
                                       std::tuple{"air", "Air", Game::Authoring::Icon::Air}})
        {
            auto* type = worldtestsupport::NewRecord<Game::UnitType>(key);
            type->displayName = scriptrt::StringNew(name);
            type->icon = Game::Authoring::IconSprite(icon);
            database->unitTypes->Add(type);
        }
        m_Session->SetDefinitionDatabase(database);
    }

    void SetUp() override
    {
        MapViewTest::SetUp();
        BuildMap(true, false, true);
        m_Session->SetPlayerNation(m_Owner);
        // A desktop mouse: the pointer's entry shows the tooltip (a finger's landing would toggle it).
        m_Session->SetMouseInput(true);
        m_Mill = worldtestsupport::NewRecord<Game::BuildingDefinition>("mill");
    }

    Game::Province* Shown() const { return View(2, 3)->GetProvince(); }
    Game::UnitType* Type(int32_t index) const { return (*m_Session->GetDefinitionDatabase()->unitTypes)[index]; }

    // A terrain of that name as the shown province's info terrain.
    Game::ProvinceAttributeA* GiveTerrain(const char* name) const
    {
        // The record replaces the terrain on the province's info itself, so call this before the
        // hover that is to show it. The bonus lists stay as a new record has them, and a test that
        // needs modifiers fills them through the returned pointer.
        auto* terrain = worldtestsupport::NewRecord<Game::ProvinceAttributeA>(name);
        terrain->displayName = scriptrt::StringNew(name);
        Shown()->GetInfo()->terrain = terrain;
        return terrain;
    }

    Game::ProvinceConstructionWindow* Window() const
    {
        return static_cast<Game::ProvinceConstructionWindow*>(m_Hud.panels->GetProvinceConstructionWindow());
    }

    // The window settled, the pointer off it, then onto the terrain square.
    void HoverTerrain()
    {
        m_Driver->Frames(30);
        // The trip to the corner matters when a test hovers twice: the pointer has to leave the
        // square before moving back onto it counts as a new entry and rebuilds the lines.
        m_Driver->HoverAt({2.0f, 2.0f});
        m_Driver->Frames(2);
        m_Driver->HoverAt(ScreenDriver::ScreenCentre(Window()->terrainTooltip->get_gameObject()));
        m_Driver->Frames(2);
    }

    // Reads the one shared panel, whoever filled it last. A panel without a header line gives an
    // empty string.
    static std::string Header()
    {
        Game::TooltipLine* header = Game::TooltipPanel::GetInstance()->headerLine;
        return header != nullptr ? scriptrt::StringToUTF8(header->GetLabel()->get_text()) : std::string();
    }
    static std::vector<Line> Lines()
    {
        std::vector<Line> lines;
        Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
        // The bound is the panel's line count and not the size of its list, so entries of the list
        // beyond that count are never compared.
        for (int32_t i = 0; i < panel->GetLineCount(); ++i)
        {
            Game::TooltipLine* line = (*panel->lines)[i];
            VantoEngine::UI::Image* icon = line->GetIcon();
            // An icon whose object is switched off counts as no icon, even if its image still
            // holds a sprite.
            lines.push_back(
                {scriptrt::StringToUTF8(line->GetLabel()->get_text()),
                 icon != nullptr && icon->get_gameObject()->get_activeSelf() ? icon->get_sprite() : nullptr});
        }
        return lines;
    }
    // Composes the text at the moment of the call from the format, the type's name, the signed
    // value and the caption in the current text table. The result therefore follows the language
    // in force, and the tests don't depend on any wording.
    static std::string Expected(const Game::UnitType* type, int32_t value, const char* captionKey)
    {
        return scriptrt::StringToUTF8(
            Game::ScreenText::Fill(Game::Keys::kUnitBonusLineFormat, Game::ScreenText::Chars(type->displayName),
                                   Game::ScreenText::Chars(Game::MapTooltipTrigger::FormatSigned(value)),
                                   Game::ScreenText::Chars(Game::TextTable::LookUp(scriptrt::StringNew(captionKey)))));
    }

    Game::BuildingDefinition* m_Mill = nullptr;
};

TEST_F(ProvinceTerrainTooltipTest, HoveringListsTheModifiersInTheDatabasesOrderLauncherFirstAndSkipsUnknownKeysAndZeros)
{
    Game::ProvinceAttributeA* terrain = GiveTerrain("Hills");
    // The terrain's lists in another order than the database's, with a key no unit type has and a 0.
    terrain->attackBonuses = Modifiers({{"infantry", 2}, {"ghost", 5}, {"armour", 3}, {"air", 0}});
    terrain->defenceBonuses = Modifiers({{"infantry", -1}, {"ghost", -4}});
    Window()->ShowNew(Shown(), m_Mill);
    ASSERT_TRUE(Window()->IsShown());
    // Opening the window is what hands the province to the tooltip. The tests never set one by
    // hand, they only take it away.
    ASSERT_EQ(Shown(), Window()->terrainTooltip->GetProvince());

    HoverTerrain();
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    ASSERT_TRUE(panel->IsShown()) << "the hover showed the panel";
    // The panel is shared, so its anchor tells whose tooltip it is showing.
    EXPECT_EQ(Window()->terrainTooltip->get_gameObject(), panel->GetAnchor());
    EXPECT_EQ("Hills", Header());
    // The database's order is armour, infantry, air. Armour has 3 for the launcher and nothing
    // opposing, so it gives one line; infantry has 2 and -1, so it gives two, launcher first.
    // Air's 0 and both "ghost" entries give none, which leaves three lines.
    const std::vector<Line> expected = {
        {Expected(Type(0), 3, Game::Keys::kUnitBonusAttackKey), Type(0)->icon},
        {Expected(Type(1), 2, Game::Keys::kUnitBonusAttackKey), Type(1)->icon},
        {Expected(Type(1), -1, Game::Keys::kUnitBonusDefenceKey), Type(1)->icon},
    };
    EXPECT_EQ(expected, Lines());
    // Expected() takes its numbers from FormatSigned, so the comparison above says nothing about
    // how they look. Here the finished text itself is searched.
    EXPECT_NE(std::string::npos, expected[2].text.find("-1")) << "a loss as a plain number";
    EXPECT_NE(expected[1].text, Expected(Type(1), -2, Game::Keys::kUnitBonusAttackKey)) << "a gain carries its sign";
}

TEST_F(ProvinceTerrainTooltipTest, ATerrainWithoutModifiersShowsItsNameOverOneEmptyLine)
{
    // No bonus list is set here, so this also covers a terrain whose lists were never filled.
    GiveTerrain("Plain");
    Window()->ShowNew(Shown(), m_Mill);
    HoverTerrain();
    ASSERT_TRUE(Game::TooltipPanel::GetInstance()->IsShown());
    EXPECT_EQ("Plain", Header());
    EXPECT_EQ((std::vector<Line>{{"", nullptr}}), Lines());
}

TEST_F(ProvinceTerrainTooltipTest, WithoutAProvinceHoveringLeavesThePanelAsItWas)
{
    GiveTerrain("Hills")->attackBonuses = Modifiers({{"infantry", 2}});
    Window()->ShowNew(Shown(), m_Mill);
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    // The window stays open and only its tooltip loses the province, so the square is still there
    // to be hovered.
    Window()->terrainTooltip->SetProvince(nullptr);
    // Marker content that belongs to somebody else: if the hover touched the panel, the heading,
    // the line or the anchor would change.
    panel->ShowText(scriptrt::StringNew("Before"));
    panel->AddLine(scriptrt::StringNew("kept"), nullptr, false);
    HoverTerrain();
    EXPECT_EQ("Before", Header());
    EXPECT_EQ((std::vector<Line>{{"kept", nullptr}}), Lines());
    EXPECT_NE(Window()->terrainTooltip->get_gameObject(), panel->GetAnchor());

    // Showing the window again gives the tooltip its province back, so the null found at the end
    // comes from the hiding and not from the SetProvince(nullptr) above.
    Window()->ShowNew(Shown(), m_Mill);
    Window()->Hide();
    m_Driver->Frames(30);
    EXPECT_EQ(nullptr, Window()->terrainTooltip->GetProvince()) << "a hidden window explains no province";
}
} // namespace provinceterraintooltiptests

namespace provinceterraintooltiptests
{
// The captions are looked up at every hover: another language between two hovers shows at the second.
TEST_F(ProvinceTerrainTooltipTest, AChangeOfLanguageShowsAtTheNextHover)
{
    GiveTerrain("Hills")->attackBonuses = Modifiers({{"air", 4}});
    Window()->ShowNew(Shown(), m_Mill);
    HoverTerrain();
    // The first hover has to succeed in the first language, or the second would not show that an
    // existing text is replaced.
    ASSERT_EQ((std::vector<Line>{{Expected(Type(2), 4, Game::Keys::kUnitBonusAttackKey), Type(2)->icon}}), Lines());

    Game::TextTable* previous = Game::TextTable::GetInstance();
    VantoEngine::GameObject* tableObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Texts")));
    tableObject->SetActive(false); // not woken: it loads no language
    auto* table = tableObject->AddComponent<Game::TextTable>();
    // A table that was never woken has loaded nothing, so its dictionary is made by hand and holds
    // just the attack caption, the one this terrain's single line needs.
    table->texts = Game::TextDictionary::New();
    table->texts->Add(scriptrt::StringNew(Game::Keys::kUnitBonusAttackKey), scriptrt::StringNew("Angriff"));
    Game::TextTable::SetInstance(table);
    HoverTerrain();
    const std::vector<Line> lines = Lines();
    // The former table goes back before the assertions, because a failed ASSERT leaves the test at
    // once and the substitute would stay in force for the tests after it.
    Game::TextTable::SetInstance(previous);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].text.find("Angriff")) << lines[0].text;
}

// Closing the window under a shown tooltip takes the tooltip away with it.
TEST_F(ProvinceTerrainTooltipTest, HidingTheWindowUnderTheTooltipHidesTheTooltip)
{
    GiveTerrain("Hills")->attackBonuses = Modifiers({{"infantry", 2}});
    Window()->ShowNew(Shown(), m_Mill);
    HoverTerrain();
    Game::TooltipPanel* panel = Game::TooltipPanel::GetInstance();
    ASSERT_TRUE(panel->IsShown());
    Window()->Hide();
    m_Driver->Frames(30);
    // The panel may be shown for another owner. Only a panel that is both shown and still anchored
    // to the terrain square fails.
    EXPECT_FALSE(panel->IsShown() && panel->GetAnchor() == Window()->terrainTooltip->get_gameObject());
}
} // namespace provinceterraintooltiptests
