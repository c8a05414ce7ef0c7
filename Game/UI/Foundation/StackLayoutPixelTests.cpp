// A row of three coloured kit widgets lined up by the stack layout on a 64 x 64 overlay canvas drawn by
// the engine on OpenGL ES (Mesa headless): each widget's centre pixel shows its colour where the layout
// put it (the first at the stack's top-left corner, each later one `spacing` past its predecessor, tops
// aligned), and the gaps between them show the background. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <string>

#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/StackLayout.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace stacklayoutpixeltests
{
using uilibrarytests::OpaquePixel;
using uilibrarytests::PixelRGB;
namespace Theme = Game::Authoring::Theme;

class StackLayoutPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    StackLayoutPixelTest() : UIPixelTest("Game.dll", 64, 64, VantoEngine::UI::kUIAssembly) {}
};

TEST_F(StackLayoutPixelTest, ARowOfThreeWidgetsShowsEachAtItsComputedPlace)
{
    VANTO_START_UI_PIXEL_DEVICE();
    constexpr float kLeft = 4.0f;
    constexpr float kTop = 60.0f;
    constexpr int32_t kSpacing = 4;
    struct Child
    {
        float width;
        float height;
        PixelRGB colour;
    };
    const Child children[] = {{10.0f, 12.0f, OpaquePixel(Theme::kButtonColour)},
                              {14.0f, 16.0f, OpaquePixel(Theme::kToggleOnColour)},
                              {8.0f, 8.0f, OpaquePixel(Theme::kSliderFillColour)}};
    VantoEngine::GameObject* holder = Place("Stack", m_Canvas->get_gameObject(), kLeft, kTop - 30.0f, 50.0f, 30.0f);
    holder->AddComponent<WidgetKit::KitWidget>();
    auto* stack = holder->AddComponent<Game::StackLayout>();
    stack->horizontal = true;
    stack->spacing = kSpacing;
    // At least the placed size: the container keeps its top where it was placed (its pivot is its bottom).
    stack->minWidth = 50;
    stack->minHeight = 30;
    // Each made somewhere else on the canvas: only the layout brings it into the row.
    for (const Child& child : children)
    {
        VantoEngine::UI::Image* image =
            MakeImage("Child", holder, 0.0f, 0.0f, child.width, child.height, Flat(child.colour));
        image->get_gameObject()->AddComponent<WidgetKit::KitWidget>();
    }
    stack->Relayout();
    Draw();

    float left = kLeft;
    for (const Child& child : children)
    {
        const int x = static_cast<int>(left + child.width / 2.0f);
        const int y = static_cast<int>(kTop - child.height / 2.0f);
        ExpectPixel(x, y, child.colour, 2, "a widget's centre at x " + std::to_string(x));
        const int gap = static_cast<int>(left + child.width + kSpacing / 2.0f);
        ExpectPixel(gap, static_cast<int>(kTop) - 2, uilibrarytests::kUIPixelBackground, 2,
                    "the gap after it at x " + std::to_string(gap));
        ExpectPixel(x, static_cast<int>(kTop + 2.0f), uilibrarytests::kUIPixelBackground, 2, "nothing above the top");
        left += child.width + static_cast<float>(kSpacing);
    }
}
} // namespace stacklayoutpixeltests
