// A screen of factory controls on a 160 x 120 overlay canvas drawn by the engine on OpenGL ES (Mesa
// headless): a panel behind everything, then a dropdown, a button, a toggle and a slider, each image
// tinted a colour of its own over flat white sprites. The centre of each image shows its tint (blended
// over the background for the translucent panel), and the dropdown's open list, a canvas sorted over
// the root, covers the button and the toggle beneath it. Skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>

#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/ControlTestSupport.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace controlfactorypixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::Color;
using VantoEngine::GameObject;
using VantoEngine::UI::ControlFactory;
using VantoEngine::UI::Image;

constexpr Color kFactoryButtonTint{1.0f, 0.5f, 0.25f, 1.0f};
constexpr Color kFactoryCheckTint{0.2f, 0.8f, 0.4f, 1.0f};
constexpr Color kFactoryTrackTint{0.3f, 0.3f, 0.9f, 1.0f};
// The list's entries: the factory's item background.
constexpr PixelRGB kFactoryEntryPixel{245, 245, 245};

class ControlFactoryPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    ControlFactoryPixelTest() : UIPixelTest("ControlFactoryPixelTests.dll", 160, 120) {}
    void SetUp() override
    {
        UIPixelTest::SetUp();
        controltests::LoadUIAssembly();
        m_Time.SetMaximumTimestep(1.0f);
    }
    // The control on the canvas, its centre at the screen point.
    GameObject* Put(GameObject* root, float x, float y)
    {
        ControlFactory::AttachToParent(root, m_Canvas->get_gameObject());
        static_cast<VantoEngine::RectTransform*>(root->get_transform())->set_anchoredPosition({x - 80.0f, y - 60.0f});
        return root;
    }
    // A flat white image tinted `tint` and shown in the normal state, over `under`.
    static PixelRGB Tinted(Color tint, PixelRGB under = uilibrarytests::kUIPixelBackground)
    {
        const auto channel = [&](float c, int below)
        { return static_cast<int>(std::lround(c * 255.0f * tint.a + below * (1.0f - tint.a))); };
        return {channel(tint.r, under.r), channel(tint.g, under.g), channel(tint.b, under.b)};
    }
};

TEST_F(ControlFactoryPixelTest, EachControlShowsItsTintAndTheOpenListCoversTheControlsBeneath)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ControlFactory::Resources resources;
    VantoEngine::Sprite* white = Flat(PixelRGB{255, 255, 255});
    resources.standard = white;
    resources.background = white;
    resources.knob = white;
    resources.checkmark = white;
    resources.dropdownArrow = white;
    resources.mask = white;

    // The panel fills the canvas, behind the rest.
    ControlFactory::AttachToParent(ControlFactory::CreatePanel(resources), m_Canvas->get_gameObject());
    auto* dropdown =
        Put(ControlFactory::CreateDropdown(resources), 80.0f, 105.0f)->GetComponent<VantoEngine::UI::Dropdown>();
    GameObject* button = Put(ControlFactory::CreateButton(resources), 80.0f, 70.0f);
    button->GetComponent<Image>()->set_color(kFactoryButtonTint);
    GameObject* toggle = Put(ControlFactory::CreateToggle(resources), 80.0f, 40.0f);
    toggle->GetComponent<VantoEngine::UI::Toggle>()->m_Graphic->set_color(kFactoryCheckTint);
    GameObject* slider = Put(ControlFactory::CreateSlider(resources), 80.0f, 15.0f);
    slider->get_transform()->GetChild(0)->GetComponent<Image>()->set_color(kFactoryTrackTint);
    Frame(0.05);

    Draw();
    const PixelRGB panel = Tinted(ControlFactory::kPanelColor);
    ExpectPixel(60, 105, Tinted(ControlFactory::kSelectableColor), 1, "the dropdown's caption background");
    ExpectPixel(80, 70, Tinted(kFactoryButtonTint), 1, "the button");
    ExpectPixel(10, 40, Tinted(kFactoryCheckTint), 1, "the toggle's check mark over its box");
    ExpectPixel(120, 15, Tinted(kFactoryTrackTint), 1, "the slider's track");
    ExpectPixel(120, 40, panel, 1, "the panel beside the toggle's label");
    ExpectPixel(80, 52, panel, 1, "the panel between the button and the toggle");

    dropdown->Show();
    for (int i = 0; i < 5; ++i)
        Frame(0.05); // past the list's fade in
    Draw();
    // The list hangs 2 units into the dropdown's bottom edge (90) and shrank to three entries of 20 under
    // 4 units of margin: entries from 88 down to 28, its background below them to 24.
    ExpectPixel(80, 70, kFactoryEntryPixel, 1, "the first entry over the button");
    ExpectPixel(80, 40, kFactoryEntryPixel, 1, "the third entry over the toggle's label");
    ExpectPixel(80, 26, Tinted(ControlFactory::kSelectableColor), 1, "the list's own background");
    ExpectPixel(120, 15, Tinted(kFactoryTrackTint), 1, "the slider below the list");
    ExpectPixel(60, 105, Tinted(ControlFactory::kSelectableColor), 1, "the caption above it");
}
} // namespace controlfactorypixeltests
