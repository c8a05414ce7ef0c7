// The shared tooltip panel over pooled lines made from a prefab: what it shows, its pool, its colours,
// its place against the screen's edges, its owner's disappearance, the drag guard, and the multi-line
// component's separators and viewport.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Foundation/MultiLineTooltip.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/TooltipTextSource.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace tooltippaneltests
{
using Game::TooltipLine;
using Game::TooltipPanel;
using VantoEngine::GameObject;
using VantoEngine::Vector3;

// Builds the panel from prefabs made in code, so a test that calls Panel() starts with empty pools
// and no header.
class TooltipPanelTest : public screentestsupport::ScreenTest
{
protected:
    // The panel's size. The edge test derives its expected positions from both constants, so they
    // move along with a change here.
    static constexpr float kPanelWidth = 120.0f;
    static constexpr float kPanelHeight = 40.0f;

    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Canvas = ScreenCanvas();
    }

    // The panel with a line prefab of a label and an icon, and a separator prefab.
    TooltipPanel* Panel()
    {
        GameObject* prefab = Keep(Game::Authoring::RectObject("LinePrefab", nullptr));
        // Deactivated before the component is added, so the prefab itself is not woken. Its copies
        // can start inactive too, which is why the panel has to activate what it takes from the
        // pool.
        prefab->SetActive(false);
        auto* line = prefab->AddComponent<TooltipLine>();
        line->SetLabel(Game::Authoring::Label("Text", prefab->get_transform(), {20, 0, 100, 20}, ""));
        line->icon = Game::Authoring::Panel("Icon", prefab->get_transform(), {0, 0, 20, 20}, {1, 1, 1, 1});
        GameObject* separator = Keep(Game::Authoring::RectObject("SeparatorPrefab", nullptr));
        separator->SetActive(false);
        GameObject* panelObject = Game::Authoring::RectObject("Tooltip", m_Canvas->get_transform());
        Game::Authoring::Place(panelObject, {0, 0, kPanelWidth, kPanelHeight});
        // The prefab fields can be filled after AddComponent, because the panel's SetUp does not
        // read them; they are first needed when a header, line or separator is made.
        auto* panel = panelObject->AddComponent<TooltipPanel>();
        panel->linePrefab = line;
        // One prefab serves for both header and lines. Each is a separate copy, so a text set on
        // the header does not reach a line.
        panel->headerPrefab = line;
        panel->separatorPrefab = separator;
        return panel;
    }

    // Converts the label's text to UTF-8, so expectations can be written as ordinary string
    // literals.
    static std::string Text(TooltipLine* line) { return scriptrt::StringToUTF8(line->GetLabel()->get_text()); }

    GameObject* m_Canvas = nullptr;
};

// ShowAt refuses while usedLineCount is 0, and the header is not counted. After one added line the
// very same call shows the panel.
TEST_F(TooltipPanelTest, AHeaderAloneIsNeverShown)
{
    Session();
    TooltipPanel* panel = Panel();
    panel->ShowText(scriptrt::StringNew("Header"));
    panel->ShowAt({100.0f, 100.0f, 0.0f});
    EXPECT_FALSE(panel->IsShown());
    panel->AddLine(scriptrt::StringNew("Line"), nullptr, false);
    panel->ShowAt({100.0f, 100.0f, 0.0f});
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(0, panel->headerLine->get_transform()->GetSiblingIndex()) << "the header comes first";
}

// Follows the pool by object identity and by count: the first fill makes three lines, the second
// ShowText sets the used count to 0 while the pool keeps all three, and the next line is the same
// object as made[0].
TEST_F(TooltipPanelTest, ThePoolGrowsOnDemandAndAfterAClearIsReusedFromTheFirstLine)
{
    Session();
    TooltipPanel* panel = Panel();
    EXPECT_EQ(nullptr, panel->GetFirstLine());
    EXPECT_EQ(nullptr, panel->GetLastLine());
    // A null text is a valid way to start a fill: it clears the pool and leaves the header
    // inactive.
    panel->ShowText(nullptr);
    std::vector<TooltipLine*> made;
    for (const char* text : {"one", "two", "three"})
        made.push_back(panel->AddLine(scriptrt::StringNew(text), nullptr, false));
    EXPECT_EQ(3, panel->lines->Count());
    EXPECT_EQ(made[2], panel->GetLastLine());

    panel->ShowText(nullptr);
    EXPECT_EQ(0, panel->GetLineCount());
    EXPECT_FALSE(made[1]->get_gameObject()->get_activeSelf()) << "cleared lines are deactivated";
    EXPECT_EQ(made[0], panel->AddLine(scriptrt::StringNew("again"), nullptr, false));
    EXPECT_EQ(3, panel->lines->Count()) << "the pool never shrinks";
    // With one line in use the first and the last line coincide, although the pool still holds
    // three.
    EXPECT_EQ(made[0], panel->GetLastLine());
    EXPECT_EQ(made[0], panel->GetFirstLine());
}

// All lines here belong to one fill of a new panel, so no checked line carries a colour, text or
// icon from earlier use.
TEST_F(TooltipPanelTest, LinesTakeTheirColourTextAndIcon)
{
    Session();
    TooltipPanel* panel = Panel();
    panel->ShowText(nullptr);
    TooltipLine* marked = panel->AddLine(scriptrt::StringNew("Deficit"), nullptr, true);
    TooltipLine* normal = panel->AddLine(scriptrt::StringNew("Income"), nullptr, false);
    EXPECT_EQ(TooltipPanel::HighlightLineColor, marked->GetLabel()->get_color());
    EXPECT_EQ(TooltipPanel::NormalLineColor, normal->GetLabel()->get_color());
    EXPECT_FALSE(normal->GetIcon()->get_gameObject()->get_activeSelf()) << "no icon: the icon object hides";

    struct Case
    {
        TooltipLine* line;
        const char* text;
    };
    scriptrt::String* fixed = scriptrt::StringNew("F1");
    scriptrt::String* whole = scriptrt::StringNew("F0");
    // The braced list makes all four lines, in order, before the first check runs. Signed 1.5 with
    // "F1" gives "+" and "1.5", 0.25 as a percent with "F0" gives "25%", and the unsigned -2
    // brings its own minus; the text then follows after one space.
    for (const Case& c :
         {Case{panel->AddNumberLine(3, scriptrt::StringNew("Units"), nullptr), "3 Units"},
          Case{panel->AddValueLine(scriptrt::StringNew("Tax"), nullptr, true, false, fixed, 1.5f), "+1.5 Tax"},
          Case{panel->AddValueLine(scriptrt::StringNew("Tax"), nullptr, false, true, whole, 0.25f), "25% Tax"},
          Case{panel->AddValueLine(scriptrt::StringNew("Tax"), nullptr, false, false, fixed, -2.0f), "-2.0 Tax"}})
        EXPECT_EQ(c.text, Text(c.line));
}

// Takes one panel through fills of 5, 0, 3, 2 and finally 8 lines. The pool stays at 5 until a
// fill needs more than it holds.
TEST_F(TooltipPanelTest, RefillingTheTooltipShowsOnlyTheNewLinesInCallOrderOverThePool)
{
    Session();
    TooltipPanel* panel = Panel();
    panel->ShowText(scriptrt::StringNew("Heading"));
    for (const char* text : {"a", "b", "c", "d", "e"})
        panel->AddLine(scriptrt::StringNew(text), nullptr, false);
    EXPECT_EQ(5, panel->lines->Count());

    // An empty string takes the same path as null in ShowText, so the header goes inactive without
    // its label being written.
    panel->ShowText(scriptrt::StringNew(""));
    EXPECT_EQ(0, panel->GetLineCount());
    EXPECT_TRUE(screentestsupport::ShownTooltipLines(panel).empty()) << "an empty heading hides all five lines";
    EXPECT_FALSE(panel->headerLine->get_gameObject()->get_activeSelf());
    EXPECT_EQ("Heading", Text(panel->headerLine)) << "the hidden heading keeps its text";

    // A heading with text switches the same header object back on; it is not made a second time.
    panel->ShowText(scriptrt::StringNew("Second"));
    TooltipLine* first = panel->AddLine(scriptrt::StringNew("one"), nullptr, false);
    EXPECT_EQ((*panel->lines)[0], first) << "the first pooled line is reused";
    panel->AddLine(scriptrt::StringNew("two"), nullptr, false);
    panel->AddLine(scriptrt::StringNew("three"), nullptr, false);
    EXPECT_TRUE(panel->headerLine->get_gameObject()->get_activeSelf());
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), screentestsupport::ShownTooltipLines(panel));

    panel->ShowText(scriptrt::StringNew("Third"));
    panel->AddLine(scriptrt::StringNew("x"), nullptr, false);
    panel->AddLine(scriptrt::StringNew("y"), nullptr, false);
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), screentestsupport::ShownTooltipLines(panel))
        << "the third line stays inactive";
    EXPECT_FALSE((*panel->lines)[2]->get_gameObject()->get_activeSelf());

    // Continues the fill that holds x and y. Indices 2 to 4 come from the pool and 5 to 7 are new,
    // which gives 2 + 6 = 8 lines in use.
    for (const char* text : {"3", "4", "5", "6", "7", "8"})
        panel->AddLine(scriptrt::StringNew(text), nullptr, false);
    EXPECT_EQ(8, panel->GetLineCount());
    EXPECT_EQ(8, panel->lines->Count()) << "only the three missing lines are made";

    // Called on its own, without the ShowText that would also decide whether the header is shown.
    panel->Clear();
    EXPECT_EQ(0, panel->GetLineCount());
    EXPECT_TRUE(screentestsupport::ShownTooltipLines(panel).empty());
    EXPECT_TRUE(panel->headerLine->get_gameObject()->get_activeSelf()) << "a clear keeps the heading";
}

// Follows one pooled line through three fills: with a live sprite, with none, and with a destroyed
// one. Icon state and colour have to be written each time, or the second fill would still show the
// first one's icon and white text.
TEST_F(TooltipPanelTest, AReusedLineShowsAnIconOnlyWhileItCarriesOne)
{
    Session();
    TooltipPanel* panel = Panel();
    VantoEngine::Sprite* sprite = Game::Authoring::HudBuilder::FlatSprite();
    panel->ShowText(nullptr);
    TooltipLine* line = panel->AddLine(scriptrt::StringNew("Ore"), sprite, false);
    EXPECT_EQ(TooltipPanel::NormalLineColor, line->GetLabel()->get_color());
    EXPECT_TRUE(line->GetIcon()->get_gameObject()->get_activeSelf());
    EXPECT_EQ(sprite, line->GetIcon()->get_sprite());

    panel->ShowText(nullptr);
    EXPECT_EQ(line, panel->AddLine(scriptrt::StringNew("Loss"), nullptr, true));
    EXPECT_EQ(TooltipPanel::HighlightLineColor, line->GetLabel()->get_color());
    EXPECT_FALSE(line->GetIcon()->get_gameObject()->get_activeSelf()) << "the reused line hides its old icon";

    panel->ShowText(nullptr);
    // Fetched before the sprite is destroyed, because the texture is reached through the sprite.
    VantoEngine::Texture2D* texture = sprite->get_texture();
    VantoEngine::Object::DestroyImmediate(sprite);
    VantoEngine::Object::DestroyImmediate(texture);
    // The pointer is still not null here, so a plain null check in AddColouredLine would show the
    // icon; IsAlive is what rejects it.
    panel->AddLine(scriptrt::StringNew("Gone"), sprite, false);
    EXPECT_FALSE(line->GetIcon()->get_gameObject()->get_activeSelf()) << "a destroyed sprite is no icon";
}

// Each case pairs the point given to ShowAt with the place where the panel must end. The first and
// fourth points fit and stay, the second is moved left, the third up, and the last in both
// directions.
TEST_F(TooltipPanelTest, ThePanelStaysInsideTheScreenAtItsRightAndBottomEdges)
{
    Session();
    TooltipPanel* panel = Panel();
    panel->ShowText(nullptr);
    panel->AddLine(scriptrt::StringNew("Line"), nullptr, false);
    struct Case
    {
        Vector3 anchor;
        Vector3 placed;
    };
    // The largest x at which the whole panel still fits. It holds as long as the panel's width
    // enters the edge test unscaled.
    const float right = static_cast<float>(kScreenWidth) - kPanelWidth;
    for (const Case& c : {Case{{400, 300, 0}, {400, 300, 0}}, Case{{790, 300, 0}, {right, 300, 0}},
                          Case{{400, 10, 0}, {400, kPanelHeight, 0}}, Case{{0, 600, 0}, {0, 600, 0}},
                          Case{{799, 0, 0}, {right, kPanelHeight, 0}}})
    {
        // ShowAt stores the point and the update moves the panel. The panel stays shown from the
        // first case on, so the later cases also prove that a visible tooltip follows a new point.
        panel->ShowAt(c.anchor);
        panel->UpdateTooltipTimer();
        EXPECT_EQ(c.placed, panel->get_transform()->get_position())
            << "anchored at " << c.anchor.x << ", " << c.anchor.y;
    }
}

// Runs the same steps for two ways of losing an owner. A switched-off owner is alive but inactive,
// while a destroyed one fails IsAlive with its raw pointer still set, so both halves of the
// update's condition are reached.
TEST_F(TooltipPanelTest, TheTooltipOfAnOwnerThatIsSwitchedOffOrDestroyedDisappears)
{
    Session();
    TooltipPanel* panel = Panel();
    for (bool destroy : {false, true})
    {
        GameObject* owner = Game::Authoring::RectObject("Owner", m_Canvas->get_transform());
        panel->ShowText(nullptr);
        panel->AddLine(scriptrt::StringNew("Line"), nullptr, false);
        panel->ShowAt({100, 100, 0});
        // ShowAt sets no anchor. Without this call the update would leave the panel shown whatever
        // became of the owner.
        panel->SetAnchor(owner);
        // A first update with the owner still active shows that the later change hides the panel,
        // and not the update as such.
        panel->UpdateTooltipTimer();
        ASSERT_TRUE(panel->IsShown());
        if (destroy)
            VantoEngine::Object::DestroyImmediate(owner);
        else
            owner->SetActive(false);
        panel->UpdateTooltipTimer();
        EXPECT_FALSE(panel->IsShown()) << (destroy ? "destroyed" : "switched off");
        // The switched-off owner is still alive, so null proves that the anchor was dropped along
        // with hiding the panel.
        EXPECT_EQ(nullptr, panel->GetAnchor());
    }
}

// Meets all three conditions of the drag test: the button is held, it was not pressed in this
// frame, and the mouse is away from lastMousePosition. No update has run yet, so that field still
// has its initial value.
TEST_F(TooltipPanelTest, NoTooltipPopsUpWhileTheLeftButtonDrags)
{
    Session();
    TooltipPanel* panel = Panel();
    panel->ShowText(nullptr);
    panel->AddLine(scriptrt::StringNew("Line"), nullptr, false);
    SetLeftButton(true);
    m_Input->ClearFrameState(); // held, not pressed this frame
    SetMouse(50.0f, 60.0f);
    panel->ShowAt({100, 100, 0});
    EXPECT_FALSE(panel->IsShown()) << "the mouse moved since the last frame";
    // The mouse stays where it is, so releasing the button is by itself enough to let the same
    // ShowAt call through.
    SetLeftButton(false);
    panel->ShowAt({100, 100, 0});
    EXPECT_TRUE(panel->IsShown());
}

// The "---" line becomes a separator only when a line precedes it. "Army", "---", "Navy" gives two
// lines and one separator; with the marker first, it stays as ordinary text and no separator is
// shown.
TEST_F(TooltipPanelTest, AMultiLineTooltipPutsASeparatorForTheMarkerAfterAFirstLine)
{
    Session(true);
    TooltipPanel* panel = Panel();
    struct Case
    {
        const char* text;
        std::vector<std::string> lines;
        int separators;
    };
    for (const Case& c : {Case{"Army\n---\nNavy", {"Army", "Navy"}, 1}, Case{"---\nNavy", {"---", "Navy"}, 0}})
    {
        // Each case has its own holder but fills the same panel, so the second case also shows
        // that lines and separators of the first do not linger.
        GameObject* holder = Game::Authoring::RectObject("Lines", m_Canvas->get_transform());
        auto* tooltip = holder->AddComponent<Game::MultiLineTooltip>();
        tooltip->SetTooltipText(scriptrt::StringNew(c.text));
        tooltip->RefreshLines();
        tooltip->ShowTooltip();
        std::vector<std::string> shown;
        for (int32_t i = 0; i < panel->GetLineCount(); ++i)
            shown.push_back(Text((*panel->lines)[i]));
        EXPECT_EQ(c.lines, shown) << c.text;
        int active = 0;
        // Counts active separators and not pooled ones, since the separator made by the first case
        // remains in the pool during the second.
        for (int32_t i = 0; i < panel->separators->Count(); ++i)
            active += (*panel->separators)[i]->get_activeSelf() ? 1 : 0;
        EXPECT_EQ(c.separators, active) << c.text;
        if (c.separators == 1)
        {
            // Compares places among the panel's children, because lines and separators live in two
            // pools and a pool index says nothing about the position on screen.
            EXPECT_EQ((*panel->lines)[0]->get_transform()->GetSiblingIndex() + 1,
                      (*panel->separators)[0]->get_transform()->GetSiblingIndex())
                << "right after the first line";
        }
        EXPECT_TRUE(panel->IsShown());
        EXPECT_FALSE(tooltip->usePlayerNation) << "it follows the focused nation";
    }
}

// The two-key tooltip takes its text from the current text table under the key its bool chooses, and
// its lines follow.
TEST_F(TooltipPanelTest, ATwoKeyTooltipShowsTheTextOfTheKeyItsBoolChooses)
{
    Session(true);
    GameObject* tableObject = Keep(GameObject::New(scriptrt::StringNew("Texts")));
    tableObject->SetActive(false); // not woken: it loads no language
    auto* table = tableObject->AddComponent<Game::TextTable>();
    // Filled by hand, because the inactive table has loaded nothing of its own.
    table->texts = Game::TextDictionary::New();
    table->texts->Add(scriptrt::StringNew("tip.on"), scriptrt::StringNew("Open\nNow"));
    table->texts->Add(scriptrt::StringNew("tip.off"), scriptrt::StringNew("Closed"));
    Game::TextTable* previous = Game::TextTable::GetInstance();
    Game::TextTable::SetInstance(table);
    GameObject* holder = Game::Authoring::RectObject("Switch", m_Canvas->get_transform());
    auto* tooltip = holder->AddComponent<Game::TwoKeyTooltip>();
    tooltip->keyWhenSet = scriptrt::StringNew("tip.on");
    tooltip->keyWhenClear = scriptrt::StringNew("tip.off");
    // True comes twice, so the way back from one line to two is covered as well. The single line
    // break in the text of "tip.on" is what makes two lines.
    for (const bool set : {true, false, true})
    {
        tooltip->SelectKey(set);
        EXPECT_EQ(scriptrt::StringToUTF8(tooltip->tooltipKey), set ? "tip.on" : "tip.off");
        EXPECT_EQ(scriptrt::StringToUTF8(tooltip->GetTooltipText()), set ? "Open\nNow" : "Closed");
        ASSERT_NE(tooltip->tooltipLines, nullptr);
        EXPECT_EQ(tooltip->tooltipLines->Length(), set ? 2u : 1u) << "the lines follow the text";
    }
    Game::TextTable::SetInstance(previous);
}

// A tooltip text source's key becomes the table's text at start; plain text no table holds stays
// (trimmed), and without a table the configured text stays as it is.
TEST_F(TooltipPanelTest, ATooltipTextSourceTakesTheTablesTextForItsKeyAtStart)
{
    GameObject* tableObject = Keep(GameObject::New(scriptrt::StringNew("Texts")));
    tableObject->SetActive(false); // not woken: it loads no language
    auto* table = tableObject->AddComponent<Game::TextTable>();
    table->texts = Game::TextDictionary::New();
    table->texts->Add(scriptrt::StringNew("tip.source"), scriptrt::StringNew("From the table"));
    Game::TextTable* previous = Game::TextTable::GetInstance();
    const auto started = [this](const char* text)
    {
        // Each call makes a new source, so a text replaced by one call cannot carry over into the
        // next.
        GameObject* holder = Game::Authoring::RectObject("Source", m_Canvas->get_transform());
        auto* source = holder->AddComponent<Game::TooltipTextSource>();
        source->text = scriptrt::StringNew(text);
        LogCapture quiet; // a key no table holds is reported
        // Called directly, so the result can be read at once without running a frame.
        source->Start();
        return scriptrt::StringToUTF8(source->GetText());
    };
    // Has to run before SetInstance: with no live table, Start leaves the text untouched, leading
    // space included.
    EXPECT_EQ(" tip.source", started(" tip.source")) << "no table";
    Game::TextTable::SetInstance(table);
    EXPECT_EQ("From the table", started("tip.source"));
    EXPECT_EQ("Plain words", started(" Plain words "));
    Game::TextTable::SetInstance(previous);
}

// The item tooltip's bar holds what is left of the item's way (all of it before the start, half way
// through the preparation, none once completed) and its tooltip is the item's description, one line.
TEST_F(TooltipPanelTest, AnItemProgressTooltipShowsTheItemsRemainingWayAndItsDescription)
{
    Session(true);
    TooltipPanel* panel = Panel();
    Game::ItemNode* node = Game::ItemNode::New();
    node->description = scriptrt::StringNew("Roads across the north");
    Game::NationItemEntry* item = Game::NationItemEntry::NewTemplate(node);
    const int32_t today = Game::ItemOrder::Today();
    Game::ItemOrder* order = Game::ItemOrder::New();
    // Ordered two days ago and starting in two days, so 2 of 4 days have passed and half the way
    // is left, the 0.5 of the running case. Both days are relative to Today(), so the ratio holds
    // on whatever day the test runs.
    order->orderedDay = today - 2;
    order->startDay = today + 2;
    order->state = Game::ItemOrderState::Preparing;
    GameObject* holder = Game::Authoring::RectObject("Item", m_Canvas->get_transform());
    auto* tooltip = holder->AddComponent<Game::ItemProgressTooltip>();
    tooltip->bar = Game::Authoring::Panel("Bar", holder->get_transform(), {0, 0, 50, 8}, {1, 1, 1, 1});
    struct Case
    {
        int32_t status;
        Game::ItemOrder* order;
        float fill;
    };
    // The idle and completed cases carry no order, so 1 and 0 must follow from the status alone.
    // One item and one tooltip serve all three, so each SetRecord has to replace the fill left by
    // the case before.
    for (const Case& c : {Case{Game::NationItemEntry::kStatusIdle, nullptr, 1.0f},
                          Case{Game::NationItemEntry::kStatusRunning, order, 0.5f},
                          Case{Game::NationItemEntry::kStatusCompleted, nullptr, 0.0f}})
    {
        item->status = c.status;
        item->SetOperation(c.order);
        tooltip->SetRecord(item);
        EXPECT_FLOAT_EQ(tooltip->bar->get_fillAmount(), c.fill) << "status " << c.status;
    }
    // The loop leaves the item completed and its bar empty, yet the description is still shown.
    tooltip->ShowTooltip();
    EXPECT_TRUE(panel->IsShown());
    // Asserted and not just expected, because the next check indexes the first line.
    ASSERT_EQ(panel->GetLineCount(), 1);
    EXPECT_EQ(Text((*panel->lines)[0]), "Roads across the north");
}

// Keeps the row and its view active throughout and moves only the row, so the panel can lose the
// tooltip for no other reason than the row's place.
TEST_F(TooltipPanelTest, AMultiLineTooltipScrolledOutOfItsViewportLosesTheTooltip)
{
    Session(true);
    TooltipPanel* panel = Panel();
    GameObject* view = Game::Authoring::RectObject("View", m_Canvas->get_transform());
    Game::Authoring::Place(view, {100, 100, 200, 200});
    auto* scroll = view->AddComponent<VantoEngine::UI::ScrollRect>();
    // The view serves as its own viewport, so the visible area is the rectangle just placed, from
    // 100 to 300 on both axes.
    scroll->set_viewport(VantoEngine::CheckedCast<VantoEngine::RectTransform>(view->get_transform()));
    GameObject* holder = Game::Authoring::RectObject("Row", view->get_transform());
    auto* tooltip = holder->AddComponent<Game::MultiLineTooltip>();
    tooltip->SetTooltipText(scriptrt::StringNew("Row tip"));
    // The row was created under the view before this. The check that follows confirms the link to
    // the view's ScrollRect, on which the rest of the test depends.
    tooltip->Start();
    ASSERT_EQ(scroll, tooltip->scrollView);

    // Both coordinates lie between 100 and 300. The later move changes only y, to 400, which is
    // past the upper edge.
    holder->get_transform()->set_position({150, 150, 0});
    tooltip->ShowTooltip();
    tooltip->UpdateTooltipTimer();
    EXPECT_TRUE(panel->IsShown()) << "inside the viewport";
    holder->get_transform()->set_position({150, 400, 0});
    // This is the tooltip component's own update and not the panel's, whose rule about inactive
    // anchors would not apply to a row that is still active.
    tooltip->UpdateTooltipTimer();
    EXPECT_FALSE(panel->IsShown()) << "scrolled out";
    EXPECT_EQ(nullptr, panel->GetAnchor());
}
} // namespace tooltippaneltests
