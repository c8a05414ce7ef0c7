// The control factory: the hierarchies it builds (sizes, tints, texts, layers, the dropdown's template
// and the scroll view's content), and each control answering a finger fed to the engine's touch table.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/TextRendering/FontTestSupport.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Controls/TouchControlTestSupport.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace controlfactorytests
{
using VantoEngine::Color;
using VantoEngine::GameObject;
using VantoEngine::RectTransform;
using VantoEngine::Vector2;
using VantoEngine::UI::ControlFactory;

// A global, because the listener is bound as a plain function given as a template argument and so
// cannot capture a counter of the test's own.
int s_FactoryClicks = 0;

void FactoryClicked()
{
    ++s_FactoryClicks;
}

// Compares channel by channel with non-fatal checks, so one failure still reports the other
// channels; `what` names the part being compared.
void ExpectColor(Color expected, Color actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.r, actual.r) << what;
    EXPECT_FLOAT_EQ(expected.g, actual.g) << what;
    EXPECT_FLOAT_EQ(expected.b, actual.b) << what;
    EXPECT_FLOAT_EQ(expected.a, actual.a) << what;
}

class ControlFactoryTest : public controltests::TouchControlTest
{
protected:
    void SetUp() override
    {
        TouchControlTest::SetUp();
        // The counter outlives a single test, so without this reset a click from one test would be
        // counted in the next one run in the same process.
        s_FactoryClicks = 0;
    }
    // The control on the canvas, centred on the screen.
    GameObject* Placed(GameObject* root)
    {
        // No position is set after attaching, so the control keeps the place its root was built
        // with, and the touch tests can aim at kScreenCentre.
        ControlFactory::AttachToParent(root, m_Canvas);
        return root;
    }
    // The path starts below `parent`, whose own name is left out, and joins the levels with '/'.
    // Returns null when no child matches.
    static GameObject* Child(GameObject* parent, const char* path)
    {
        VantoEngine::Transform* found = parent->get_transform()->Find(scriptrt::StringNew(path));
        return found != nullptr ? found->get_gameObject() : nullptr;
    }
    // Touches are given as offsets from this point, which are therefore offsets from the middle of
    // the placed control.
    static constexpr Vector2 kScreenCentre{400.0f, 300.0f};
};

TEST_F(ControlFactoryTest, AButtonIsTallWhiteTintedAndHoldsACentredTextInTheTextColour)
{
    // Opened before the button is made, because the label is later expected to have a font.
    ScopedBuiltinResourcesFile resources;
    std::string error;
    ASSERT_TRUE(resources.Open(error)) << error;
    GameObject* root = Placed(ControlFactory::CreateButton({}));
    EXPECT_EQ("Button", scriptrt::StringToUTF8(root->get_name()));
    EXPECT_FLOAT_EQ(160.0f, RectOf(root)->get_rect().get_width());
    EXPECT_FLOAT_EQ(30.0f, RectOf(root)->get_rect().get_height());
    auto* image = root->GetComponent<VantoEngine::UI::Image>();
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(VantoEngine::UI::ImageType::Sliced, image->get_type());
    ExpectColor(ControlFactory::kSelectableColor, image->get_color(), "the button's image");
    auto* button = root->GetComponent<VantoEngine::UI::Button>();
    ASSERT_NE(nullptr, button);
    // Pointer equality: the button must tint the image on its own root, not merely one that looks
    // alike.
    EXPECT_EQ(image, button->get_targetGraphic());
    ExpectColor(VantoEngine::UI::StateColors{}.m_NormalColor, button->get_colors().m_NormalColor,
                "the default colour block is kept");

    // Fatal on a mismatch, since the next line takes child 0 without a check.
    ASSERT_EQ(1, root->get_transform()->get_childCount());
    GameObject* label = root->get_transform()->GetChild(0)->get_gameObject();
    auto* text = label->GetComponent<VantoEngine::UI::Text>();
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("Button", scriptrt::StringToUTF8(text->get_text()));
    EXPECT_EQ(VantoEngine::TextAnchor::MiddleCenter, text->get_alignment());
    ExpectColor(ControlFactory::kTextColor, text->get_color(), "the label");
    // Pins the number itself, 50 / 255 = 0.19607843. The comparison above would pass for any value
    // of kTextColor, because the factory and the test share the constant.
    EXPECT_NEAR(0.19607843f, text->get_color().r, 1e-6f);
    EXPECT_NE(nullptr, text->get_font()) << "the default font";
    EXPECT_FLOAT_EQ(160.0f, RectOf(label)->get_rect().get_width()) << "the text fills the button";
    EXPECT_FLOAT_EQ(30.0f, RectOf(label)->get_rect().get_height());
}

TEST_F(ControlFactoryTest, AToggleStartsOnWithItsCheckMarkShown)
{
    GameObject* root = Placed(ControlFactory::CreateToggle({}));
    auto* toggle = root->GetComponent<VantoEngine::UI::Toggle>();
    EXPECT_TRUE(toggle->get_isOn());
    GameObject* check = Child(root, "Background/Checkmark");
    ASSERT_NE(nullptr, check);
    // The toggle drives two graphics: the check mark is the one shown and hidden with its state,
    // while the box around it is the target graphic that answers touches with a tint.
    EXPECT_EQ(check->GetComponent<VantoEngine::UI::Image>(), toggle->m_Graphic);
    EXPECT_EQ(Child(root, "Background")->GetComponent<VantoEngine::UI::Image>(), toggle->get_targetGraphic());
    TouchFrame();
    // Read from the canvas renderer and not from the image's colour, because the toggle hides its
    // mark through the renderer's alpha.
    EXPECT_FLOAT_EQ(1.0f, toggle->m_Graphic->get_canvasRenderer()->GetColor().a);
}

TEST_F(ControlFactoryTest, ADropdownShowsTheFirstOfThreeAndOpensAListShrunkToThem)
{
    GameObject* root = Placed(ControlFactory::CreateDropdown({}));
    auto* dropdown = root->GetComponent<VantoEngine::UI::Dropdown>();
    EXPECT_EQ(3, dropdown->get_options()->Count());
    EXPECT_EQ(0, dropdown->get_value());
    EXPECT_EQ("Option A", scriptrt::StringToUTF8(dropdown->get_captionText()->get_text()));
    EXPECT_EQ("Option A", scriptrt::StringToUTF8(dropdown->get_itemText()->get_text()));
    GameObject* templateObject = dropdown->get_template()->get_gameObject();
    // The template is only a pattern for the list, so it must stay inactive both before and after
    // opening.
    EXPECT_FALSE(templateObject->get_activeSelf());
    EXPECT_FLOAT_EQ(150.0f, dropdown->get_template()->get_rect().get_height());
    dropdown->Show();
    ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Dropdown));
    EXPECT_EQ(3, dropdown->m_Items->Count());
    // Three entries of 20 units with a margin of 4 above and 4 below: 3 x 20 + 2 x 4 = 68.
    EXPECT_FLOAT_EQ(68.0f, RectOf(dropdown->m_Dropdown)->get_rect().get_height()) << "shrunk from 150";
    EXPECT_FALSE(templateObject->get_activeSelf());
}

TEST_F(ControlFactoryTest, AScrollViewsContentIs300TallAndHangsFromTheTop)
{
    GameObject* root = Placed(ControlFactory::CreateScrollView({}));
    auto* scroll = root->GetComponent<VantoEngine::UI::ScrollRect>();
    RectTransform* content = scroll->get_content();
    ASSERT_NE(nullptr, content);
    EXPECT_FLOAT_EQ(300.0f, content->get_rect().get_height());
    // With both vertical anchors and the pivot at 1, the content's top edge stays fixed to its
    // parent's top and a change of height moves only the bottom edge: going from 300 to 400 adds
    // 100 units below.
    EXPECT_FLOAT_EQ(1.0f, content->get_anchorMin().y);
    EXPECT_FLOAT_EQ(1.0f, content->get_anchorMax().y);
    EXPECT_FLOAT_EQ(1.0f, content->get_pivot().y);
    EXPECT_EQ(Child(root, "Scrollbar Vertical")->GetComponent<VantoEngine::UI::Scrollbar>(), scroll->m_VerticalBar);
    EXPECT_EQ(VantoEngine::UI::ScrollbarDirection::Upward, scroll->m_VerticalBar->get_direction());
    EXPECT_EQ(Child(root, "Scrollbar Horizontal")->GetComponent<VantoEngine::UI::Scrollbar>(), scroll->m_HorizontalBar);
}

// Every object a factory makes takes the layer of the object the control is attached to, the
// dropdown's inactive template and its scrollbar too.
TEST_F(ControlFactoryTest, EveryChildTakesTheLayerOfTheParentItIsAttachedTo)
{
    // Pairs each operation with a label for failure messages. A new control operation is covered
    // by this test only once it has a row here.
    const struct
    {
        const char* name;
        GameObject* (*create)(ControlFactory::Resources);
    } rows[] = {
        {"panel", &ControlFactory::CreatePanel},
        {"button", &ControlFactory::CreateButton},
        {"text", &ControlFactory::CreateText},
        {"image", &ControlFactory::CreateImage},
        {"raw image", &ControlFactory::CreateRawImage},
        {"slider", &ControlFactory::CreateSlider},
        {"scrollbar", &ControlFactory::CreateScrollbar},
        {"toggle", &ControlFactory::CreateToggle},
        {"input field", &ControlFactory::CreateInputField},
        {"dropdown", &ControlFactory::CreateDropdown},
        {"scroll view", &ControlFactory::CreateScrollView},
    };
    GameObject* parent = MakeRectObject("Layered", m_Canvas);
    // Set before the loop, because a control takes the layer its parent has at the moment of
    // attaching.
    parent->set_layer(5);
    for (const auto& row : rows)
    {
        GameObject* root = row.create({});
        ControlFactory::AttachToParent(root, parent);
        // A std::function because the walk calls itself, which a lambda held in an auto variable
        // cannot do by name. It captures by reference, so it must not outlive this pass of the
        // loop.
        std::function<void(VantoEngine::Transform*)> walk = [&](VantoEngine::Transform* transform)
        {
            EXPECT_EQ(5, transform->get_gameObject()->get_layer())
                << row.name << ": " << scriptrt::StringToUTF8(transform->get_gameObject()->get_name());
            // Goes through children by index without asking whether they are active, which is how
            // the dropdown's template gets checked too.
            for (int32_t i = 0; i < transform->get_childCount(); ++i)
                walk(transform->GetChild(i));
        };
        walk(root->get_transform());
    }
}

TEST_F(ControlFactoryTest, ATappedButtonFiresOnce)
{
    GameObject* root = Placed(ControlFactory::CreateButton({}));
    // Added before the tap, since a click raised earlier would find no listener to count it.
    root->GetComponent<VantoEngine::UI::Button>()->get_onClick()->AddListener(
        VantoEngine::EventAction<>::FromFunction<&FactoryClicked>());
    Settle();
    Tap(kScreenCentre);
    // Exactly one: neither the press and the release counting separately nor a lost click would
    // pass.
    EXPECT_EQ(1, s_FactoryClicks);
}

TEST_F(ControlFactoryTest, ATappedToggleFlipsAndHidesItsCheckMark)
{
    GameObject* root = Placed(ControlFactory::CreateToggle({}));
    auto* toggle = root->GetComponent<VantoEngine::UI::Toggle>();
    Settle();
    Tap(kScreenCentre);
    EXPECT_FALSE(toggle->get_isOn());
    // Ten frames of 0.05 give the fade half a second to finish; read straight after the tap, the
    // alpha could still be on its way from 1 to 0.
    for (int i = 0; i < 10; ++i)
        TouchFrame(0.05);
    EXPECT_FLOAT_EQ(0.0f, toggle->m_Graphic->get_canvasRenderer()->GetColor().a);
}

TEST_F(ControlFactoryTest, ATappedSliderJumpsToTheTappedValue)
{
    GameObject* root = Placed(ControlFactory::CreateSlider({}));
    auto* slider = root->GetComponent<VantoEngine::UI::Slider>();
    Settle();
    // The handle slides over the middle 140 of the 160 units.
    Tap({kScreenCentre.x - 70.0f + 0.75f * 140.0f, kScreenCentre.y});
    // The tap lands at x = 400 - 70 + 105 = 435, which is 105 of 140 units along the handle's
    // path, so 0.75. Measuring over the full 160 units would give 115 / 160, about 0.72, and fail.
    EXPECT_NEAR(0.75f, slider->get_value(), 1e-4f);
}

TEST_F(ControlFactoryTest, ATapOnAScrollbarsTrackPagesTowardsIt)
{
    GameObject* root = Placed(ControlFactory::CreateScrollbar({}));
    auto* scrollbar = root->GetComponent<VantoEngine::UI::Scrollbar>();
    Settle();
    // Establishes the starting end, without which a value above 0 after the tap would not prove
    // that the tap moved it.
    EXPECT_FLOAT_EQ(0.0f, scrollbar->get_value());
    Tap({kScreenCentre.x + 70.0f, kScreenCentre.y});
    // The two strict bounds together tell a page from its neighbours: 0 would mean the tap was
    // ignored, and 1 that the handle jumped to the end.
    EXPECT_GT(scrollbar->get_value(), 0.0f);
    EXPECT_LT(scrollbar->get_value(), 1.0f) << "one page, not a jump to the end";
}

TEST_F(ControlFactoryTest, AScrollViewDragsItsContent)
{
    GameObject* root = Placed(ControlFactory::CreateScrollView({}));
    auto* scroll = root->GetComponent<VantoEngine::UI::ScrollRect>();
    // With inertia on, the content could glide on after the release; switched off, its movement
    // comes from the drag alone.
    scroll->set_inertia(false);
    Settle();
    // Taken after settling, so that any shift made while the view settles is not mistaken for
    // dragging.
    const float before = scroll->get_content()->get_anchoredPosition().y;
    Drag(kScreenCentre, {kScreenCentre.x, kScreenCentre.y + 60.0f}, 6);
    // Asks for only half of the finger's 60 units, so the test still passes if part of the travel
    // is used up before the drag takes hold.
    EXPECT_GT(scroll->get_content()->get_anchoredPosition().y, before + 30.0f) << "the content follows the finger";
}

TEST_F(ControlFactoryTest, AnInputFieldDrivesItsTextAndFadedItalicPrompt)
{
    GameObject* root = Placed(ControlFactory::CreateInputField({}));
    auto* field = root->GetComponent<VantoEngine::UI::InputField>();
    ASSERT_NE(nullptr, field);
    auto* text = Child(root, "Text")->GetComponent<VantoEngine::UI::Text>();
    auto* prompt = Child(root, "Placeholder")->GetComponent<VantoEngine::UI::Text>();
    EXPECT_EQ(text, field->get_textComponent());
    EXPECT_EQ(prompt, field->get_placeholder());
    EXPECT_EQ("", scriptrt::StringToUTF8(text->get_text()));
    // With rich text off, markup that a user types appears as the characters typed instead of
    // styling the text.
    EXPECT_FALSE(text->get_richText());
    EXPECT_EQ(VantoEngine::FontStyle::Italic, prompt->get_fontStyle());
    // Starts from the shared text colour and changes only the alpha, so the prompt is expected to
    // follow if that colour is altered.
    Color faded = ControlFactory::kTextColor;
    faded.a = 0.5f;
    ExpectColor(faded, prompt->get_color(), "the prompt");
    // Both sizes derive from the 160 x 30 field: 160 - 10 - 10 = 140 wide and 30 - 6 - 7 = 17
    // high.
    EXPECT_FLOAT_EQ(140.0f, RectOf(text->get_gameObject())->get_rect().get_width()) << "inset 10 on each side";
    EXPECT_FLOAT_EQ(17.0f, RectOf(prompt->get_gameObject())->get_rect().get_height()) << "inset 6 below, 7 above";
}

TEST_F(ControlFactoryTest, ATappedInputFieldTakesTheFocus)
{
    ScopedBuiltinResourcesFile resources; // a field without a font takes no focus
    std::string error;
    ASSERT_TRUE(resources.Open(error)) << error;
    eventsystemtests::EngineInputScope input; // the field reads the engine's input once focused
    TextRendering::InitializeFontEngine();
    // Declared before `swap` and so destroyed after it, since locals go in reverse order; the
    // device outlives the object that installs it.
    TextRendering::FontTextureDevice device; // the font's glyph texture
    GfxDeviceTestSwap swap;
    swap.Install(device);
    // Both capabilities are fixed here so that the glyph texture does not depend on values left by
    // whatever ran earlier.
    GetGraphicsCaps().maxTextureSize = 4096;
    GetGraphicsCaps().usesCPUFontTextureUpdates = false;
    GameObject* root = Placed(ControlFactory::CreateInputField({}));
    auto* field = root->GetComponent<VantoEngine::UI::InputField>();
    Settle();
    Tap(kScreenCentre);
    // Selection and focus are separate steps: the tap alone makes the root the selected object,
    // while the field counts as focused only after its late update.
    EXPECT_EQ(root, m_EventSystem->get_selectedObject());
    // Called by hand on this one behaviour, through its native object, instead of running another
    // whole frame.
    static_cast<::NovaBehaviour*>(field->GetNativePtr())->LateUpdate(); // focus comes with the late update
    EXPECT_TRUE(field->get_isFocused());
    // The fixture's own teardown runs only after this body's locals are gone, which would be too
    // late for objects that use them.
    DestroyGameObjects(); // before the resources and the device go
    // Comes after the destruction, so whatever the objects release still meets the device they
    // were drawn with.
    swap.Restore();
}

TEST_F(ControlFactoryTest, ATappedDropdownOpensItsList)
{
    GameObject* root = Placed(ControlFactory::CreateDropdown({}));
    auto* dropdown = root->GetComponent<VantoEngine::UI::Dropdown>();
    Settle();
    // Opens the list through a touch, where the earlier dropdown test calls Show directly; this
    // also covers the path from the finger to the control.
    Tap(kScreenCentre);
    ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Dropdown));
    EXPECT_EQ(3, dropdown->m_Items->Count());
    // Entry 0 is on because a new dropdown's value is 0.
    EXPECT_TRUE((*dropdown->m_Items)[0]->get_toggle()->get_isOn());
}

// A tool that builds screens has no clock: making a dropdown must start no timed fade, and its list's
// chosen entry still shows its check mark once open.
TEST_F(ControlFactoryTest, ADropdownIsMadeWithoutStartingAFade)
{
    // The baseline is taken before creation and compared as a difference, so coroutines already
    // running do not matter.
    const int32_t live = Coroutine::GetLiveCount();
    GameObject* root = Placed(ControlFactory::CreateDropdown({}));
    // Checked before any frame runs or the list opens, because opening it may properly start a
    // fade of its own.
    EXPECT_EQ(live, Coroutine::GetLiveCount());
    auto* dropdown = root->GetComponent<VantoEngine::UI::Dropdown>();
    Settle();
    Tap(kScreenCentre);
    ASSERT_TRUE(VantoEngine::IsAlive(dropdown->m_Dropdown));
    TouchFrame();
    // One frame after the tap the mark must already be at full alpha, so it cannot depend on a
    // fade that needs several frames.
    EXPECT_FLOAT_EQ(1.0f, (*dropdown->m_Items)[0]->get_toggle()->m_Graphic->get_canvasRenderer()->GetColor().a);
}
} // namespace controlfactorytests
