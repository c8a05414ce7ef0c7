// The dropdown driven through the touch table and the standalone module: its value and options, the
// list it opens from a factory-made template (entries, navigation, shrinking, flipping), closing by the
// blocker or by choosing an entry, and the templates it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/TouchControlTestSupport.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/SystemEventData.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace dropdowntests
{
using VantoEngine::GameObject;
using VantoEngine::RectTransform;
using VantoEngine::Vector2;
using VantoEngine::UI::ControlFactory;
using VantoEngine::UI::Dropdown;
using VantoEngine::UI::DropdownItem;
using VantoEngine::UI::Toggle;

// Values received by the listener below, in the order they were fired. It is static because the
// listener is a plain function with no object to write to, so the fixture has to empty it around
// each test.
std::vector<int32_t> s_DropdownHeard;

void DropdownHeard(int32_t value)
{
    s_DropdownHeard.push_back(value);
}

// A null string reads as an empty one, so a caption expected to be "" passes whether its text is
// null or has no characters.
std::string Utf8(scriptrt::String* text)
{
    return text == nullptr ? std::string() : scriptrt::StringToUTF8(text);
}

// How the list a subclass makes goes wrong: it loses its entries (a copy whose behaviours were dropped), it
// is not made at all, or it is the plain copy again.
enum class ListFault
{
    NoItems,
    NoList,
    Mended,
};

// Overrides the step that makes the list, so opening goes wrong part of the way through, after the
// template has been accepted. The fault can be changed between two attempts on the same dropdown.
// With NoList the override returns before writing made, which then stays null on a new dropdown.
class FaultyListDropdown final : public Dropdown
{
    SCRIPTRT_MANAGED_CLASS(FaultyListDropdown)
public:
    GameObject* CreateDropdownList(GameObject* templateObject) override
    {
        if (fault == ListFault::NoList)
            return nullptr;
        made = Dropdown::CreateDropdownList(templateObject);
        if (fault == ListFault::NoItems)
        {
            // The true argument takes in inactive objects, so the entries are found whatever the
            // active state of the copy. Just the DropdownItem behaviours go, while their objects
            // stay, and they go at once, so the caller already receives a list without them.
            scriptrt::TypedArray<DropdownItem*>* items = made->GetComponentsInChildren<DropdownItem>(true);
            for (size_t i = 0; i < items->Length(); ++i)
                VantoEngine::Object::DestroyImmediate((*items)[i]);
        }
        return made;
    }
    ListFault fault = ListFault::NoItems;
    GameObject* made = nullptr; // the last list this made
};

// The empty body adds no fields or methods to those of Dropdown; fault and made are known to C++
// alone. The class still needs its own description to be added to an object as a component.
SCRIPTRT_CLASS(FaultyListDropdown, eventsystemtests::kEventSystemTestAssembly, "UITests", "FaultyListDropdown",
               Dropdown)
{
}

// Counts clicks on a button lying under the canvas area the blocker would cover; the test sets it
// back to zero for each fault.
int s_BeneathClicks = 0;

void BeneathClicked()
{
    ++s_BeneathClicks;
}

// Adds a listened-to dropdown and list helpers to the touch fixture. The record of heard values
// outlives a single test, so it is cleared on the way in and on the way out.
class DropdownTest : public controltests::TouchControlTest
{
protected:
    void SetUp() override
    {
        TouchControlTest::SetUp();
        s_DropdownHeard.clear();
    }
    void TearDown() override
    {
        s_DropdownHeard.clear();
        TouchControlTest::TearDown();
    }
    // A factory dropdown on the canvas at the point (canvas units from its centre), listened to, with the
    // options given (the factory's three when none are).
    Dropdown* Make(Vector2 at, std::vector<const char*> options = {})
    {
        GameObject* root = ControlFactory::CreateDropdown({});
        ControlFactory::AttachToParent(root, m_Canvas);
        RectOf(root)->set_anchoredPosition(at);
        auto* dropdown = root->GetComponent<Dropdown>();
        if (!options.empty())
        {
            // AddOptions appends, so the factory's three options have to go first; otherwise five
            // given names would make a list of eight.
            dropdown->ClearOptions();
            auto* texts = scriptrt::List<scriptrt::String*>::New();
            for (const char* option : options)
                texts->Add(scriptrt::StringNew(option));
            dropdown->AddOptions(texts);
        }
        // The listener is added last, so nothing that happens while the options are put in can
        // reach the record.
        dropdown->get_onValueChanged()->AddListener(VantoEngine::EventAction<int32_t>::FromFunction<&DropdownHeard>());
        return dropdown;
    }
    static RectTransform* ListRect(Dropdown* dropdown)
    {
        // Reads through m_Dropdown without a check, so call it with the list open.
        return static_cast<RectTransform*>(dropdown->m_Dropdown->get_transform());
    }
    // The objects named `name` among the children of the object.
    static int ChildrenNamed(GameObject* parent, const char* name)
    {
        // Looks at direct children and goes no deeper: the list is sought under the dropdown's
        // object, the blocker under the canvas. Tests that count after a destruction run a frame
        // first, so objects whose destruction was put off are no longer there.
        int count = 0;
        VantoEngine::Transform* transform = parent->get_transform();
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
            count += Utf8(transform->GetChild(i)->get_gameObject()->get_name()) == name ? 1 : 0;
        return count;
    }
    // Real time passes with the frames: past the fade, the list is destroyed.
    void PastTheFade()
    {
        // Four frames of 0.1 s make 0.4 s, well over the fade's 0.15 s. The time is split into
        // frames because the fade and the delayed destruction move on frame by frame.
        for (int i = 0; i < 4; ++i)
            TouchFrame(0.1);
    }
};

TEST_F(DropdownTest, TheValueIsClampedAndFiresOnlyWhenItChanges)
{
    Dropdown* dropdown = Make({0.0f, 0.0f});
    // Three options give the indexes 0 to 2, so 7 is held to 2 and, further down, -4 to 0. The
    // repeated 2 in between changes nothing, which leaves 2 and 0 as the values heard.
    dropdown->set_value(7);
    EXPECT_EQ(2, dropdown->get_value());
    EXPECT_EQ("Option C", Utf8(dropdown->get_captionText()->get_text()));
    dropdown->set_value(2);
    dropdown->set_value(-4);
    EXPECT_EQ(0, dropdown->get_value());
    EXPECT_EQ((std::vector<int32_t>{2, 0}), s_DropdownHeard) << "the same value fires nothing";
}

TEST_F(DropdownTest, AddingAndClearingOptionsFireNothingAndClearingEmptiesTheCaption)
{
    Dropdown* dropdown = Make({0.0f, 0.0f});
    dropdown->set_value(1);
    // Setting the value to 1 fired an event; dropping it here lets the final check speak for
    // adding, clearing and the last set_value alone.
    s_DropdownHeard.clear();
    auto* more = scriptrt::List<scriptrt::String*>::New();
    more->Add(scriptrt::StringNew("Option D"));
    dropdown->AddOptions(more);
    EXPECT_EQ(4, dropdown->get_options()->Count());
    dropdown->ClearOptions();
    EXPECT_EQ("", Utf8(dropdown->get_captionText()->get_text()));
    EXPECT_EQ(1, dropdown->get_value()) << "the value keeps its number";
    // The value is still 1, so 0 would be a real change. That nothing is heard therefore comes
    // from the empty option list and not from the rule that an equal value is silent.
    dropdown->set_value(0);
    EXPECT_TRUE(s_DropdownHeard.empty()) << "no options: setting the value does nothing";
}

// Opens by a tap and checks the entries as a whole: their order down the screen, the one toggle
// that is on, the selection, and the links between neighbours.
TEST_F(DropdownTest, FiveOptionsAtValueTwoOpenWithTheThirdOnAndSelectedAndNeighboursLinked)
{
    Dropdown* dropdown = Make({0.0f, 150.0f}, {"A", "B", "C", "D", "E"});
    dropdown->set_value(2);
    s_DropdownHeard.clear();
    Settle();
    Tap(ScreenCentreOf(RectOf(dropdown->get_gameObject())));
    ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Dropdown)) << "a tap opens the list";
    ASSERT_EQ(5, dropdown->m_Items->Count());
    // Screen y grows upwards, so going down the list each centre must have a smaller y than the
    // last. The huge starting value lets entry 0 pass, as nothing lies above it.
    float above = 1e9f;
    for (int32_t i = 0; i < 5; ++i)
    {
        DropdownItem* item = (*dropdown->m_Items)[i];
        EXPECT_EQ(i == 2, item->get_toggle()->get_isOn()) << i;
        // Builds the expected one-letter text from the index: 0 gives "A" and 4 gives "E".
        EXPECT_EQ(std::string(1, char('A' + i)), Utf8(item->get_text()->get_text())) << i;
        const float y = ScreenCentreOf(item->get_rectTransform()).y;
        EXPECT_LT(y, above) << "entry " << i << " sits below the one before";
        above = y;
    }
    EXPECT_EQ((*dropdown->m_Items)[2]->get_gameObject(), m_EventSystem->get_selectedObject());
    // Entry 2 has a neighbour on both sides, entries 1 and 3. The two ends are checked afterwards:
    // nothing above entry 0 and nothing below entry 4, so the links do not wrap round.
    Toggle* middle = (*dropdown->m_Items)[2]->get_toggle();
    VantoEngine::UI::Navigation links = middle->get_navigation();
    EXPECT_EQ(VantoEngine::UI::NavigationMode::ExplicitTargets, links.m_Mode);
    EXPECT_EQ((*dropdown->m_Items)[1]->get_toggle(), links.m_SelectOnUp);
    EXPECT_EQ((*dropdown->m_Items)[3]->get_toggle(), links.m_SelectOnDown);
    EXPECT_EQ(nullptr, (*dropdown->m_Items)[0]->get_toggle()->get_navigation().m_SelectOnUp);
    EXPECT_EQ(nullptr, (*dropdown->m_Items)[4]->get_toggle()->get_navigation().m_SelectOnDown);
    EXPECT_TRUE(s_DropdownHeard.empty()) << "opening fires nothing";
}

TEST_F(DropdownTest, AShortListShrinksToItsEntriesAndOpensBelowTheDropdown)
{
    // At 150 units above the canvas centre there is room below the dropdown, so the list keeps its
    // downward direction and the height can be checked apart from flipping.
    Dropdown* dropdown = Make({0.0f, 150.0f});
    dropdown->Show();
    ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Dropdown));
    // Three entries of 20 and the item's 4 units above and below, in place of the template's 150.
    EXPECT_FLOAT_EQ(68.0f, ListRect(dropdown)->get_rect().get_height());
    EXPECT_LT(ScreenCentreOf(ListRect(dropdown)).y, ScreenCentreOf(RectOf(dropdown->get_gameObject())).y);
}

TEST_F(DropdownTest, AListPastTheCanvasBottomOpensUpwards)
{
    // With the canvas running from 0 to 600, the dropdown's centre is at 300 - 270 = 30 and its
    // top at 45. Six entries make a list of 6 x 20 + 8 = 128 units, far more than the space
    // beneath. Flipped, it runs from 43 up to 171.
    Dropdown* dropdown = Make({0.0f, -270.0f}, {"A", "B", "C", "D", "E", "F"});
    dropdown->Show();
    ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Dropdown));
    RectTransform* list = ListRect(dropdown);
    // A pivot at the bottom edge makes the list grow upwards from its anchored position.
    EXPECT_FLOAT_EQ(0.0f, list->get_pivot().y) << "mirrored on the vertical axis";
    // GetWorldCorners fills an array of four, starting at the bottom left and going clockwise, so
    // index 0 gives the list's lower edge and index 1 its upper edge.
    scriptrt::TypedArray<VantoEngine::Vector3>* corners = scriptrt::NewArray<VantoEngine::Vector3>(4);
    list->GetWorldCorners(corners);
    const float dropdownTop = ScreenCentreOf(RectOf(dropdown->get_gameObject())).y + 15.0f;
    // The template hangs 2 units into the dropdown; mirrored, it rises from 2 units below its top.
    EXPECT_FLOAT_EQ(dropdownTop - 2.0f, (*corners)[0].y) << "the list opens above the dropdown";
    EXPECT_LE((*corners)[1].y, 600.0f) << "and it stays on the canvas";
    // The horizontal pivot is still in the middle, so the list was mirrored on one axis and left
    // alone on the other.
    EXPECT_FLOAT_EQ(0.0f, list->get_pivot().x - 0.5f) << "nothing leaves the canvas sideways";
}

TEST_F(DropdownTest, ATapOnTheBlockerClosesTheListAndSelectsTheDropdownAgain)
{
    Dropdown* dropdown = Make({0.0f, 150.0f});
    Settle();
    Tap(ScreenCentreOf(RectOf(dropdown->get_gameObject())));
    ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Blocker));
    // Kept aside so the same list object can be checked both during the fade and after it,
    // whatever the dropdown does with its own pointer.
    GameObject* list = dropdown->m_Dropdown;
    Settle();
    // A point near the bottom left corner, away from the dropdown and its list, so the blocker is
    // what takes the tap.
    Tap({50.0f, 50.0f});
    EXPECT_FALSE(VantoEngine::IsAlive(dropdown->m_Blocker)) << "the blocker goes at once";
    EXPECT_EQ(dropdown->get_gameObject(), m_EventSystem->get_selectedObject());
    EXPECT_TRUE(VantoEngine::IsAlive(list)) << "the list fades out first";
    PastTheFade();
    EXPECT_FALSE(VantoEngine::IsAlive(list));
    // The entries are dropped together with the list at the end of the fade, not when it starts to
    // close.
    EXPECT_EQ(0, dropdown->m_Items->Count());
    EXPECT_TRUE(s_DropdownHeard.empty());
}

TEST_F(DropdownTest, ChoosingAnotherEntryFiresOnceAndClosesAndTheCurrentOneClosesSilently)
{
    Dropdown* dropdown = Make({0.0f, 150.0f});
    Settle();
    // The dropdown does not move, so the point worked out here serves for the second opening as
    // well.
    const Vector2 caption = ScreenCentreOf(RectOf(dropdown->get_gameObject()));
    Tap(caption);
    Settle();
    Tap(ScreenCentreOf((*dropdown->m_Items)[1]->get_rectTransform()));
    EXPECT_EQ((std::vector<int32_t>{1}), s_DropdownHeard);
    EXPECT_EQ(1, dropdown->get_value());
    EXPECT_EQ("Option B", Utf8(dropdown->get_captionText()->get_text()));
    EXPECT_FALSE(VantoEngine::IsAlive(dropdown->m_Blocker));
    PastTheFade();
    EXPECT_FALSE(VantoEngine::IsAlive(dropdown->m_Dropdown));

    Settle();
    Tap(caption);
    ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Dropdown));
    Settle();
    // Entry 1 is already on, and a tap on a toggle that is on would switch it off. The dropdown
    // has to put it back on and close all the same, though the value stays 1 and no event follows.
    Tap(ScreenCentreOf((*dropdown->m_Items)[1]->get_rectTransform()));
    EXPECT_EQ((std::vector<int32_t>{1}), s_DropdownHeard) << "the current entry fires nothing";
    EXPECT_FALSE(VantoEngine::IsAlive(dropdown->m_Blocker)) << "but closes the list";
    // Read before the fade has passed, while m_Items still holds the entries.
    EXPECT_TRUE((*dropdown->m_Items)[1]->get_toggle()->get_isOn()) << "and stays on";
}

TEST_F(DropdownTest, AnEntryTakesTheSelectionOnHoverAndACancelOnItClosesTheList)
{
    Dropdown* dropdown = Make({0.0f, 150.0f});
    dropdown->Show();
    GameObject* second = (*dropdown->m_Items)[1]->get_gameObject();
    // Runs the pointer-enter handler on the entry directly, without going through the touch table.
    // The entry is named as the target, so the pointer's position plays no part.
    VantoEngine::UI::EventDispatch::Execute(second, controltests::PointerAt(m_EventSystem, {}),
                                            VantoEngine::UI::EventDispatch::get_pointerEnterCall());
    EXPECT_EQ(second, m_EventSystem->get_selectedObject());
    // The cancel is sent to the entry, not to the dropdown, so it has to find its way up through
    // DropdownItem::OnCancel to Hide.
    VantoEngine::UI::EventDispatch::Execute(second, VantoEngine::UI::SystemEventData::New(m_EventSystem),
                                            VantoEngine::UI::EventDispatch::get_cancelCall());
    EXPECT_FALSE(VantoEngine::IsAlive(dropdown->m_Blocker));
    EXPECT_EQ(dropdown->get_gameObject(), m_EventSystem->get_selectedObject());
    EXPECT_TRUE(s_DropdownHeard.empty());
}

// Covers the two states in which Show must do nothing: with a list open, and with one still
// fading. Hide removes the blocker at once but m_Dropdown stays set until the fade ends, and that
// is what holds off a new list.
TEST_F(DropdownTest, ShowTwiceOpensOneListAndShowWhileClosingOpensNone)
{
    Dropdown* dropdown = Make({0.0f, 150.0f});
    dropdown->Show();
    dropdown->Show();
    GameObject* root = dropdown->get_gameObject();
    EXPECT_EQ(1, ChildrenNamed(root, VantoEngine::UI::kDropdownListName));
    EXPECT_EQ(1, ChildrenNamed(m_Canvas, VantoEngine::UI::kDropdownBlockerName));
    EXPECT_EQ(3, dropdown->m_Items->Count());
    dropdown->Hide();
    dropdown->Show();
    EXPECT_FALSE(VantoEngine::IsAlive(dropdown->m_Blocker)) << "the closing list still counts as open";
    PastTheFade();
    dropdown->Show();
    EXPECT_TRUE(VantoEngine::IsAlive(dropdown->m_Blocker)) << "once it is gone the list opens again";
}

// Each faulty template logs its own message once per attempt, with the template (or, without one, the
// dropdown) as context; the list never opens and the template is left inactive.
TEST_F(DropdownTest, AFaultyTemplateLogsOncePerAttemptAndNeverOpens)
{
    enum class Fault
    {
        // None means that the dropdown is given no template, not that the template is in order.
        None,
        NoToggle,
        // Shares its message with NoToggle: the item must lie below the template, so a toggle on
        // the template's own object does not count.
        ToggleOnTemplate,
        ParentNotRect,
        TextOutside,
        ImageOutside,
    };
    const struct
    {
        Fault fault;
        const char* message;
    } rows[] = {
        {Fault::None, VantoEngine::UI::kDropdownNoTemplate},
        {Fault::NoToggle, VantoEngine::UI::kDropdownNoItemToggle},
        {Fault::ToggleOnTemplate, VantoEngine::UI::kDropdownNoItemToggle},
        {Fault::ParentNotRect, VantoEngine::UI::kDropdownItemParentNotRect},
        {Fault::TextOutside, VantoEngine::UI::kDropdownItemTextOutside},
        {Fault::ImageOutside, VantoEngine::UI::kDropdownItemImageOutside},
    };
    for (const auto& row : rows)
    {
        GameObject* root = MakeRectObject("Faulty", m_Canvas);
        auto* dropdown = AddBehaviour<Dropdown>(root);
        GameObject* templateObject = MakeRectObject("Template", root);
        GameObject* item = nullptr;
        switch (row.fault)
        {
        case Fault::None:
        case Fault::NoToggle:
            break;
        case Fault::ToggleOnTemplate:
            AddBehaviour<Toggle>(templateObject);
            break;
        case Fault::ParentNotRect:
        {
            // Made without a rectangle, so it has a plain transform. The item below it does have
            // one, which leaves its parent as the sole thing to refuse.
            GameObject* plain = GameObject::New(scriptrt::StringNew("Plain"));
            plain->get_transform()->SetParent(templateObject->get_transform(), false);
            AddBehaviour<Toggle>(MakeRectObject("Item", plain));
            break;
        }
        case Fault::TextOutside:
        case Fault::ImageOutside:
            // The item is valid here. The text or image is then put on "Outside", a sibling of the
            // item under the same template, so it is neither the item's object nor below it.
            item = MakeRectObject("Item", templateObject);
            AddBehaviour<Toggle>(item);
            break;
        }
        if (row.fault == Fault::TextOutside)
            dropdown->set_itemText(AddBehaviour<VantoEngine::UI::Text>(MakeRectObject("Outside", templateObject)));
        if (row.fault == Fault::ImageOutside)
            dropdown->set_itemImage(AddBehaviour<VantoEngine::UI::Image>(MakeRectObject("Outside", templateObject)));
        if (row.fault != Fault::None)
            dropdown->set_template(RectOf(templateObject));

        // The context is the template's RectTransform, not its GameObject; the two have different
        // instance IDs.
        const int32_t context =
            row.fault == Fault::None ? dropdown->GetInstanceID() : RectOf(templateObject)->GetInstanceID();
        // The second attempt shows that a refused template is checked again, neither taken as
        // valid nor passed over in silence. A new capture for each attempt keeps the expected
        // count at 1.
        for (int attempt = 1; attempt <= 2; ++attempt)
        {
            LogCapture log;
            dropdown->Show();
            ASSERT_EQ(1u, log.Count()) << row.message << " attempt " << attempt;
            EXPECT_EQ(row.message, log.Messages()[0].text) << "attempt " << attempt;
            EXPECT_EQ(context, log.Messages()[0].instanceID) << row.message;
        }
        EXPECT_FALSE(VantoEngine::IsAlive(dropdown->m_Dropdown)) << row.message;
        // Without a template the dropdown never learns of templateObject and leaves it active, so
        // that row is excused.
        EXPECT_TRUE(row.fault == Fault::None || !templateObject->get_activeSelf()) << row.message;
        VantoEngine::Object::DestroyImmediate(root);
    }
}
// Handed over through a static because the listener below is a plain function. It is set just
// before the taps and set to null after them.
GameObject* s_DoomedDropdown = nullptr;

// Destroys inside the event call, so control returns through the dropdown's and the toggle's own
// functions after their objects have gone. A deferred Destroy would not bring that about.
void DestroyDoomedDropdownAtOnce(int32_t)
{
    VantoEngine::Object::DestroyImmediate(s_DoomedDropdown);
}

// A cancel while the list fades out (the dropdown has the selection again) hides it a second time: the
// list that opens after the first fade must not be destroyed when the second one ends.
TEST_F(DropdownTest, HidingAClosingListAgainLeavesTheNextListOpen)
{
    Dropdown* dropdown = Make({0.0f, 150.0f});
    Settle();
    const Vector2 caption = ScreenCentreOf(RectOf(dropdown->get_gameObject()));
    Tap(caption);
    Settle();
    // Starts the first closing. Counting the timed frames alone, its 0.15 s fade is still running
    // at 0.1, when the cancel below hides the list again, and is over at 0.2. A second delayed
    // destruction would fall due at about 0.25, by which time the reopened list may be in its
    // place.
    Tap({50.0f, 50.0f});
    ASSERT_EQ(dropdown->get_gameObject(), m_EventSystem->get_selectedObject());
    TouchFrame(0.1);
    VantoEngine::UI::EventDispatch::Execute(dropdown->get_gameObject(),
                                            VantoEngine::UI::SystemEventData::New(m_EventSystem),
                                            VantoEngine::UI::EventDispatch::get_cancelCall());
    TouchFrame(0.1);
    ASSERT_FALSE(VantoEngine::IsAlive(dropdown->m_Dropdown)) << "the first fade has run";
    Settle();
    Tap(caption);
    GameObject* reopened = dropdown->m_Dropdown;
    ASSERT_TRUE(VantoEngine::IsAlive(reopened));
    // Another 0.3 s, enough to take any destruction started by the cancel past its 0.15 s delay.
    for (int i = 0; i < 3; ++i)
        TouchFrame(0.1);
    EXPECT_TRUE(VantoEngine::IsAlive(reopened)) << "the list opened after the fade stays open";
    // Destroying a list also empties m_Items, so three entries show that the late destruction did
    // not run on this list.
    EXPECT_EQ(3, dropdown->m_Items->Count());
    EXPECT_TRUE(VantoEngine::IsAlive(dropdown->m_Blocker));
}

// The blocker lies on the root canvas, outside the dropdown: a dropdown destroyed or switched off with its
// list open must not leave it there catching every tap.
TEST_F(DropdownTest, ADropdownDestroyedOrSwitchedOffWhileOpenTakesItsBlockerAndListAlong)
{
    Dropdown* dropdown = Make({0.0f, 150.0f});
    Settle();
    const Vector2 caption = ScreenCentreOf(RectOf(dropdown->get_gameObject()));
    Tap(caption);
    ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Blocker));
    GameObject* blocker = dropdown->m_Blocker;
    GameObject* root = dropdown->get_gameObject();

    // Switching off reaches OnDisable while the dropdown lives on; the frame that follows lets
    // deferred destruction finish before the blocker is checked.
    root->SetActive(false);
    TouchFrame();
    EXPECT_FALSE(VantoEngine::IsAlive(blocker)) << "switched off";
    EXPECT_EQ(0, ChildrenNamed(m_Canvas, VantoEngine::UI::kDropdownBlockerName));
    root->SetActive(true);
    Settle();
    Tap(caption);
    // A closing list counts as open, so reopening works only if switching off also cleared the old
    // list out of m_Dropdown.
    EXPECT_TRUE(VantoEngine::IsAlive(dropdown->m_Dropdown)) << "switched on again, it opens";
    EXPECT_EQ(1, ChildrenNamed(root, VantoEngine::UI::kDropdownListName));

    // The second opening made a new blocker, so the pointer is taken again before the dropdown
    // itself is destroyed.
    blocker = dropdown->m_Blocker;
    VantoEngine::Object::Destroy(root);
    TouchFrame();
    EXPECT_FALSE(VantoEngine::IsAlive(blocker)) << "destroyed";
    Settle();
    Tap({50.0f, 50.0f});
    EXPECT_EQ(0, ChildrenNamed(m_Canvas, VantoEngine::UI::kDropdownBlockerName));
}

// A value listener that destroys the dropdown at once, while the chosen entry's toggle is still firing.
TEST_F(DropdownTest, AValueListenerDestroyingTheDropdownEndsTheChoiceCleanly)
{
    Dropdown* dropdown = Make({0.0f, 150.0f});
    // Added after the listener from Make, which has already recorded the value by the time this
    // one destroys the dropdown.
    dropdown->get_onValueChanged()->AddListener(
        VantoEngine::EventAction<int32_t>::FromFunction<&DestroyDoomedDropdownAtOnce>());
    s_DoomedDropdown = dropdown->get_gameObject();
    Settle();
    Tap(ScreenCentreOf(RectOf(dropdown->get_gameObject())));
    // Taken now because the dropdown will be gone when the blocker is checked.
    GameObject* blocker = dropdown->m_Blocker;
    Settle();
    {
        LogCapture log;
        Tap(ScreenCentreOf((*dropdown->m_Items)[2]->get_rectTransform()));
        // Looks for exception messages alone, so other log lines do not fail the test.
        for (const auto& message : log.Messages())
            EXPECT_EQ(std::string::npos, std::string(message.text).find("Exception")) << message.text;
    }
    s_DoomedDropdown = nullptr;
    EXPECT_EQ((std::vector<int32_t>{2}), s_DropdownHeard);
    TouchFrame();
    EXPECT_FALSE(VantoEngine::IsAlive(blocker));
    EXPECT_EQ(0, ChildrenNamed(m_Canvas, VantoEngine::UI::kDropdownBlockerName));
    // Gives a delayed destruction time to come due with its dropdown already gone.
    PastTheFade();
}
// A factory template with one of its parts taken away: without the viewport there is no item and the list
// never opens; without any other part the list still opens and an entry is still chosen by a tap.
TEST_F(DropdownTest, AFactoryTemplateMissingOnePartOpensOrRefusesCleanly)
{
    const struct
    {
        const char* part;
        bool opens;
    } rows[] = {
        {"Scrollbar", true},
        {"Viewport/Content/Item/Item Label", true},
        {"Viewport/Content/Item/Item Checkmark", true},
        {"Viewport/Content/Item/Item Background", true},
        {"Viewport", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.part);
        s_DropdownHeard.clear();
        Dropdown* dropdown = Make({0.0f, 150.0f});
        // The path is relative to the template. The item sits at Viewport/Content/Item, so taking
        // away the viewport takes the item with its toggle, while the other rows leave that toggle
        // in place.
        VantoEngine::Transform* part = dropdown->get_template()->Find(scriptrt::StringNew(row.part));
        ASSERT_NE(nullptr, part);
        VantoEngine::Object::DestroyImmediate(part->get_gameObject());
        Settle();
        {
            LogCapture log;
            Tap(ScreenCentreOf(RectOf(dropdown->get_gameObject())));
            size_t refusals = 0;
            // rfind with position 0 tests whether the message starts with the text. Refusals are
            // counted apart from other messages, which may appear without failing the row.
            for (const auto& message : log.Messages())
                refusals += message.text.rfind(VantoEngine::UI::kDropdownNoItemToggle, 0) == 0 ? 1 : 0;
            EXPECT_EQ(row.opens ? 0u : 1u, refusals);
        }
        // Stops the test on a mismatch, since the steps below read the open list's entries.
        ASSERT_EQ(row.opens, VantoEngine::IsAlive(dropdown->m_Dropdown));
        if (row.opens)
        {
            ASSERT_EQ(3, dropdown->m_Items->Count());
            Settle();
            Tap(ScreenCentreOf((*dropdown->m_Items)[1]->get_rectTransform()));
            EXPECT_EQ((std::vector<int32_t>{1}), s_DropdownHeard);
            EXPECT_FALSE(VantoEngine::IsAlive(dropdown->m_Blocker));
        }
        EXPECT_FALSE(dropdown->get_template()->get_gameObject()->get_activeSelf());
        VantoEngine::Object::DestroyImmediate(dropdown->get_gameObject());
    }
}

// A list without entries raises the runtime's null-reference error, as reading its item would; the event
// system logs it against the dropdown and goes on. Nothing is left half-open: no list, no blocker over the
// canvas, and once the list is mended the dropdown opens again.
TEST_F(DropdownTest, AListWithoutEntriesRaisesOnceAndLeavesNothingOpen)
{
    for (const ListFault fault : {ListFault::NoItems, ListFault::NoList})
    {
        SCOPED_TRACE(fault == ListFault::NoItems ? "no items" : "no list");
        s_BeneathClicks = 0;
        GameObject* root = ControlFactory::CreateDropdown({});
        ControlFactory::AttachToParent(root, m_Canvas);
        RectOf(root)->set_anchoredPosition({0.0f, 150.0f});
        auto* factoryMade = root->GetComponent<Dropdown>();
        // The template and item parts are read before the factory's component is destroyed, as its
        // replacement starts with none of them. Immediate destruction means the object never
        // carries two dropdowns at once.
        RectTransform* listTemplate = factoryMade->get_template();
        VantoEngine::UI::Text* itemText = factoryMade->get_itemText();
        VantoEngine::UI::Image* itemImage = factoryMade->get_itemImage();
        VantoEngine::Object::DestroyImmediate(factoryMade);
        auto* dropdown = root->AddComponent<FaultyListDropdown>();
        dropdown->set_template(listTemplate);
        dropdown->set_itemText(itemText);
        dropdown->set_itemImage(itemImage);
        auto* texts = scriptrt::List<scriptrt::String*>::New();
        for (const char* option : {"A", "B", "C"})
            texts->Add(scriptrt::StringNew(option));
        dropdown->AddOptions(texts);
        dropdown->fault = fault;

        GameObject* beneath = ControlFactory::CreateButton({});
        ControlFactory::AttachToParent(beneath, m_Canvas);
        // As far below the centre as the dropdown is above it, so the list does not cover the
        // button, but a blocker over the canvas would.
        RectOf(beneath)->set_anchoredPosition({0.0f, -150.0f});
        beneath->GetComponent<VantoEngine::UI::Button>()->get_onClick()->AddListener(
            VantoEngine::EventAction<>::FromFunction<&BeneathClicked>());

        Settle();
        const Vector2 caption = ScreenCentreOf(RectOf(root));
        {
            LogCapture log;
            Tap(caption);
            ASSERT_EQ(1u, log.Count());
            EXPECT_EQ(0u, log.Messages()[0].text.rfind(
                              "NullReferenceException: Object reference not set to an instance of an object", 0))
                << log.Messages()[0].text;
            EXPECT_EQ(dropdown->GetInstanceID(), log.Messages()[0].instanceID);
        }
        TouchFrame();
        EXPECT_FALSE(VantoEngine::IsAlive(dropdown->m_Blocker));
        EXPECT_EQ(0, ChildrenNamed(m_Canvas, VantoEngine::UI::kDropdownBlockerName));
        // Compares the pointer itself with null: a pointer left to a destroyed list would fail
        // here even though IsAlive would be false for it.
        EXPECT_EQ(nullptr, dropdown->m_Dropdown);
        EXPECT_EQ(0, ChildrenNamed(root, VantoEngine::UI::kDropdownListName));
        EXPECT_FALSE(VantoEngine::IsAlive(dropdown->made)) << "the list made is destroyed";
        EXPECT_FALSE(listTemplate->get_gameObject()->get_activeSelf());

        Settle();
        // A blocker left over the canvas would take this tap and the button would count nothing.
        Tap(ScreenCentreOf(RectOf(beneath)));
        EXPECT_EQ(1, s_BeneathClicks) << "a tap elsewhere reaches the button beneath";

        // Uses the same dropdown again, so this also shows that the failed opening left no state
        // behind that would stop the next one.
        dropdown->fault = ListFault::Mended;
        Settle();
        Tap(caption);
        ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Dropdown)) << "mended, the list opens";
        EXPECT_EQ(3, dropdown->m_Items->Count());
        EXPECT_TRUE(VantoEngine::IsAlive(dropdown->m_Blocker));
        VantoEngine::Object::DestroyImmediate(root);
        VantoEngine::Object::DestroyImmediate(beneath);
        TouchFrame();
    }
}
} // namespace dropdowntests
