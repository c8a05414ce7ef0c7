// The option chooser on the HUD of the played sample, drawn by the engine on OpenGL ES (Mesa headless) at
// the reference size: after a tap on the master toggle its mark and the chosen row's mark show in the
// theme's mark colour, an unchosen row in the row colour with no mark, over the chooser's own panel. The
// test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <memory>

#include "Game/Data/LiveGameTestSupport.h"
#include "Game/UI/Nation/NationOptionChooser.h"
#include "Game/UI/Nation/NationOptionToggle.h"
#include "Game/UI/Nation/NationTheme.h"
#include "Game/UI/Testing/SamplePixelTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace nationoptionchooserpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;

class NationOptionChooserPixelTest : public Game::Testing::SamplePixelTest
{
protected:
    // A point of the object's screen rectangle, at fractions of its width and height from its bottom left.
    static std::pair<int, int> At(VantoEngine::GameObject* object, float across, float up)
    {
        const VantoEngine::Rect rect = Game::Testing::ScreenDriver::ScreenRect(object);
        return {static_cast<int>(rect.get_x() + rect.get_width() * across),
                static_cast<int>(rect.get_y() + rect.get_height() * up)};
    }
};

TEST_F(NationOptionChooserPixelTest, TheChosenRowAndTheMasterShowTheirMarksInTheThemesColours)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ASSERT_EQ("", StartPausedSampleWithHud());
    VantoEngine::GameObject* object = Game::Testing::ScreenDriver::Find("HudCanvas/OptionChooser");
    ASSERT_NE(nullptr, object);
    auto* chooser = object->GetComponent<Game::NationOptionChooser>();
    ASSERT_EQ(3, chooser->rows->Count());
    m_Driver->Tap("HudCanvas/OptionChooser/Master");
    // Past the toggles' fade.
    m_Driver->Frames(20);
    ASSERT_TRUE(chooser->masterToggle->get_isOn());
    Draw();

    VantoEngine::GameObject* master = chooser->masterToggle->get_gameObject();
    VantoEngine::GameObject* chosen = (*chooser->rows)[0]->get_gameObject();
    VantoEngine::GameObject* other = (*chooser->rows)[1]->get_gameObject();
    const float markUp = Theme::kOptionMarkHeight / 2.0f / Theme::kOptionControlSize;
    const float rowEdge = Theme::kOptionInset / 2.0f / Theme::kOptionRowWidth;
    const struct
    {
        VantoEngine::GameObject* object;
        float across;
        float up;
        VantoEngine::Color colour;
        const char* what;
    } cases[] = {
        {master, 0.5f, 0.5f, Theme::kOptionMarkColour, "the master's mark"},
        {master, 0.05f, 0.5f, Theme::kToggleOffColour, "the master's box round its mark"},
        {chosen, 0.5f, markUp, Theme::kOptionMarkColour, "the chosen row's mark"},
        {other, 0.5f, markUp, Theme::kOptionRowColour, "an unchosen row: no mark"},
        {other, rowEdge, 0.5f, Theme::kOptionRowColour, "an unchosen row's face"},
        {object, 0.5f, Theme::kOptionInset / 2.0f / Theme::kOptionChooserHeight, Theme::kOptionChooserColour,
         "the chooser's panel"},
    };
    for (const auto& c : cases)
    {
        const auto [x, y] = At(c.object, c.across, c.up);
        ExpectPixel(x, y, OpaquePixel(c.colour), 3, c.what);
    }
}
} // namespace nationoptionchooserpixeltests
