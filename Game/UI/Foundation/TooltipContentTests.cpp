// The small tooltip and label components over the built HUD's tooltip panel: written lines reused
// after a clear, the touch caption, a fixed text, the width follower and the localized text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Foundation/RectWidthFollower.h"
#include "Game/UI/Foundation/TooltipContent.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"

namespace tooltipcontenttests
{
using Game::TooltipContent;
using VantoEngine::GameObject;

using screentestsupport::Utf8;

// Supplies the built HUD's tooltip panel, the lines it currently shows, and a content component
// wired by hand.
class TooltipContentTest : public hudtestsupport::HudTest
{
protected:
    Game::TooltipPanel* Tooltip() const { return Panels()->GetTooltipPanel(); }

    std::vector<std::string> Shown() const { return screentestsupport::ShownTooltipLines(Tooltip()); }

    // A content component with a caption object and label, and the tooltip rect at height 30.
    TooltipContent* Content()
    {
        GameObject* holder = Keep(Game::Authoring::RectObject("Content", nullptr));
        // Kept inactive so that Start does not run before the fields below are set. The caption
        // test activates it later; the line test calls FillTooltip on it while it is still asleep.
        holder->SetActive(false);
        auto* content = holder->AddComponent<TooltipContent>();
        content->captionLabel = Game::Authoring::Label("Caption", holder->get_transform(), {0, 0, 50, 20}, "");
        content->captionObject = content->captionLabel->get_gameObject();
        content->tooltipRect = Game::Authoring::RectObject("TooltipRect", holder->get_transform());
        Game::Authoring::RectOf(content->tooltipRect)->set_anchoredPosition({0.0f, 30.0f});
        return content;
    }
};

// Fills three lines, clears, then adds a single one, so a fill that ran over the whole list would
// show "two" and "three" again after the new line.
TEST_F(TooltipContentTest, AfterAClearOnlyTheLinesAddedSinceAreShownThoughTheListKeepsTheOldOnes)
{
    StartHud();
    TooltipContent* content = Content();
    content->SetTitle(scriptrt::StringNew("Army"));
    for (const char* line : {"one", "two", "three"})
        content->AddLine(scriptrt::StringNew(line));
    ASSERT_TRUE(content->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), Shown());
    // The title goes to the panel's header line, which is why it is not among the lines of
    // Shown().
    EXPECT_EQ("Army", Utf8(Tooltip()->headerLine->GetLabel()->get_text()));

    content->Clear();
    content->AddValueLine(scriptrt::StringNew("Men"), scriptrt::StringNew("40"));
    ASSERT_TRUE(content->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Men: 40"}), Shown());
    EXPECT_FALSE(Tooltip()->headerLine->get_gameObject()->get_activeSelf()) << "a clear empties the title";
    EXPECT_EQ(3, content->lines->Count()) << "the slots are reused, not dropped";
    EXPECT_EQ("40", Utf8(content->captionText)) << "a value line's value is the caption";
}

// Runs the same set-up once with touch and once with a mouse, since Start reads the input mode
// only once.
TEST_F(TooltipContentTest, TheCaptionShowsWithTouchInputOnlyAndAnEmptyCaptionHidesIt)
{
    struct Case
    {
        bool mouse;
        bool captionShown;
        float rectY;
    };
    // Touch turns the rect's height of 30 into -30 and shows the caption; the mouse leaves the
    // height at 30 and hides the caption.
    for (const Case& c : {Case{false, true, -30.0f}, Case{true, false, 30.0f}})
    {
        StartHud(c.mouse);
        TooltipContent* content = Content();
        // Activating the holder and running a frame lets Start run, now that the session and all
        // the fields are in place.
        content->get_gameObject()->SetActive(true);
        Driver().Frame();
        EXPECT_EQ(c.captionShown, content->captionObject->get_activeSelf()) << (c.mouse ? "mouse" : "touch");
        EXPECT_EQ(c.rectY, Game::Authoring::RectOf(content->tooltipRect)->get_anchoredPosition().y);
        // The text checks need a visible caption, because Refresh is unforced and returns early on
        // a hidden one.
        if (c.captionShown)
        {
            content->SetCaption(scriptrt::StringNew("12"));
            content->Refresh();
            EXPECT_EQ("12", Utf8(content->captionLabel->get_text()));
            content->SetCaption(scriptrt::StringNew(""));
            // The caption is still visible here, so the refresh gets past its early return, writes
            // the empty text and then hides the object.
            content->Refresh();
            EXPECT_FALSE(content->captionObject->get_activeSelf()) << "an empty caption hides its object";
        }
        // The HUD and the made objects go before the next case, which starts a HUD with the other
        // input mode.
        m_Hud.Destroy();
        DestroyMade();
    }
}

// Covers the fixed-text component, the one TooltipContent removes from its own object at start.
TEST_F(TooltipContentTest, AFixedTextIsTheOnlyLineUnderNoHeadingAndAnEmptyOneShowsNothing)
{
    StartHud();
    GameObject* holder = Keep(Game::Authoring::RectObject("Fixed", nullptr));
    auto* fixed = holder->AddComponent<Game::TooltipText>();
    // Before a text is set the fill reports false, meaning there is nothing to show.
    EXPECT_FALSE(fixed->FillTooltip());
    fixed->text = scriptrt::StringNew("Rate");
    ASSERT_TRUE(fixed->FillTooltip());
    EXPECT_EQ((std::vector<std::string>{"Rate"}), Shown());
    EXPECT_FALSE(Tooltip()->headerLine->get_gameObject()->get_activeSelf());
}

// Update is called by hand after each move, so the test needs neither a HUD nor a frame.
TEST_F(TooltipContentTest, TheFollowerTakesItsWidthFromItsHeightAndCollapsesAtTheMiddle)
{
    GameObject* parent = ScreenCanvas();
    GameObject* holder = Game::Authoring::RectObject("Bar", parent->get_transform());
    auto* follower = holder->AddComponent<Game::RectWidthFollower>();
    follower->factor = 2.0f;
    follower->divisor = 4.0f;
    struct Case
    {
        float y;
        float width;
    };
    // The sign of the height must not matter: 10 and -10 both give a width of 10, and 0 gives 0.
    // The size delta's y is expected to be 0 each time.
    for (const Case& c : {Case{10.0f, 10.0f}, Case{-10.0f, 10.0f}, Case{0.0f, 0.0f}})
    {
        holder->get_transform()->set_localPosition({0.0f, c.y, 0.0f});
        follower->Update();
        EXPECT_EQ((VantoEngine::Vector2{c.width, 0.0f}), Game::Authoring::RectOf(holder)->get_sizeDelta()) << c.y;
    }
}
// Covers both places the component may find its text: on its own object, or on a child when its
// own object has none.
TEST_F(TooltipContentTest, ALocalizedTextFindsItsTextComponentAndUpperCasesWhenAsked)
{
    GameObject* parent = ScreenCanvas();
    struct Case
    {
        bool own;
        bool upper;
        const char* shown;
    };
    // The two options vary together: the own text keeps "army.size" as it is, while the child's
    // text is shown as "ARMY.SIZE".
    for (const Case& c : {Case{true, false, "army.size"}, Case{false, true, "ARMY.SIZE"}})
    {
        GameObject* holder = Game::Authoring::RectObject("Localized", parent->get_transform());
        holder->SetActive(false);
        VantoEngine::UI::Text* text =
            c.own ? holder->AddComponent<VantoEngine::UI::Text>()
                  : Game::Authoring::Label("Child", holder->get_transform(), {0, 0, 80, 20}, "");
        auto* localized = holder->AddComponent<Game::LocalizedText>();
        localized->key = scriptrt::StringNew("army.size");
        localized->upperCase = c.upper;
        // The holder stays inactive, so Start is called directly, after the key and the case
        // option are set.
        localized->Start();
        // The text field was never assigned here, so a match shows that Start found the component
        // itself.
        EXPECT_EQ(text, localized->text) << c.shown;
        EXPECT_EQ(c.shown, Utf8(text->get_text())) << "no table: the key stands for its text";
    }
}
} // namespace tooltipcontenttests
