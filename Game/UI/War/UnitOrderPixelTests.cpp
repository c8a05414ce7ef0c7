// The unit order window of the built HUD drawn by the engine on OpenGL ES (Mesa headless) at the
// reference size, for a type the player cannot order one unit of for want of action points: the glyphs
// of the action-point figure are drawn in the theme's short colour and none in the text colour, while
// the pool figure (a type without pool cost) keeps the text colour. The test skips without an OpenGL ES
// context.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Game/UI/War/UnitOrderWindow.h"
#include "Game/UI/War/WarTheme.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Graphics/Text.h"

namespace unitorderpixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;
using uilibrarytests::PixelRGB;

class UnitOrderPixelTest : public Game::Testing::HudPixelTest
{
protected:
    void TearDown() override
    {
        if (m_Pixels.Valid())
        {
            m_Updated.clear();
            m_Hud.Destroy();
            m_Hud = {};
            DestroyGameObjects();
            for (::Object* object : m_FontObjects)
                DestroyAndFreeObject(object);
        }
        HudPixelTest::TearDown();
    }
    // The labels drawn in the test font, pixel for pixel.
    void UseTestFont(std::initializer_list<VantoEngine::UI::Text*> labels)
    {
        TextRendering::InitializeFontEngine();
        GetGraphicsCaps().usesCPUFontTextureUpdates = true;
        TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(m_UIShader);
        m_FontObjects = pixelFont.objects;
        auto* font = static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font));
        for (VantoEngine::UI::Text* label : labels)
            label->set_font(font);
    }

    struct Ink
    {
        int like = 0;   // pixels within the tolerance of the colour looked for
        int unlike = 0; // pixels within the tolerance of the colour that must not show
    };
    // Within the label's rectangle on the screen.
    Ink Count(VantoEngine::UI::Text* label, PixelRGB wanted, PixelRGB unwanted)
    {
        constexpr int kTolerance = 12;
        const auto near = [](PixelRGB a, PixelRGB b) {
            return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
                   std::abs(a.b - b.b) <= kTolerance;
        };
        const VantoEngine::Rect rect = Game::Testing::ScreenDriver::ScreenRect(label->get_gameObject());
        Ink ink;
        for (int y = static_cast<int>(rect.get_y()) + 1; y < static_cast<int>(rect.get_yMax()) - 1; ++y)
            for (int x = static_cast<int>(rect.get_x()) + 1; x < static_cast<int>(rect.get_xMax()) - 1; ++x)
            {
                const PixelRGB pixel = m_Pixels.Pixel(x, y);
                ink.like += near(pixel, wanted) ? 1 : 0;
                ink.unlike += near(pixel, unwanted) ? 1 : 0;
            }
        return ink;
    }

    std::vector<::Object*> m_FontObjects;
};

TEST_F(UnitOrderPixelTest, OnlyTheShortResourcesFigureIsDrawnInTheShortColour)
{
    VANTO_START_UI_PIXEL_DEVICE();
    Game::Nation* player = StartSessionWithPlayer();
    BuildHud();
    Game::DefinitionDatabase* database = worldtestsupport::NewSmallDatabase();
    Game::UnitType* type = (*database->unitTypes)[0];
    type->primaryCost = 5; // the player has no action points
    type->budgetRequirement = 0;
    Game::NationModuleHost* host = Game::NationModuleHost::New(player, database, nullptr);
    auto* window = VantoEngine::TryCast<Game::UnitOrderWindow>(m_Hud.panels->GetUnitOrderWindow());
    ASSERT_NE(nullptr, window);
    UseTestFont({window->actionPointLabel, window->poolLabel});
    window->Show(host, host->FindItem(type), false);
    window->Update();
    m_Driver->Frames(2);
    ASSERT_EQ(0, window->maximum);
    Draw();

    const PixelRGB shortInk = OpaquePixel(Theme::kUnitOrderShortColour);
    const PixelRGB textInk = OpaquePixel(Theme::kTextColour);
    const Ink points = Count(window->actionPointLabel, shortInk, textInk);
    EXPECT_GT(points.like, 0) << "the action-point figure in the short colour";
    EXPECT_EQ(0, points.unlike) << "and nothing of it in the text colour";
    const Ink pool = Count(window->poolLabel, textInk, shortInk);
    EXPECT_GT(pool.like, 0) << "the pool figure in the text colour";
    EXPECT_EQ(0, pool.unlike) << "a resource without cost is never short";
}
} // namespace unitorderpixeltests
