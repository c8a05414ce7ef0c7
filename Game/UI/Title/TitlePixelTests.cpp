// The built title screen at 1024 x 768 drawn by the engine on OpenGL ES (Mesa headless): on a desktop
// build without saves the shown buttons fill the column's cells from the top, each at its computed
// rectangle, with the title's background in the gaps and below the last one; the options window's kind
// of slider shows its fill, track and handle in the theme's colours. The tests skip without an OpenGL ES
// context.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "Game/UI/Title/TitleTheme.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Testing/TemporaryFolder.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace titlepixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;
using uilibrarytests::PixelRGB;

constexpr int kWidth = static_cast<int>(Theme::kReferenceWidth);
constexpr int kHeight = static_cast<int>(Theme::kReferenceHeight);

class TitlePixelTest : public uilibrarytests::UIPixelTest
{
protected:
    TitlePixelTest() : UIPixelTest("Game.dll", kWidth, kHeight, VantoEngine::UI::kUIAssembly) {}

    void SetUp() override
    {
        UIPixelTest::SetUp();
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
        // A player who has chosen a language: the main panel shows at once.
        VantoEngine::PlayerPrefs::SetInt(FirstRunKey(), 0);
    }

    void TearDown() override
    {
        m_Title.Destroy();
        if (m_ProgramWhite.has_value())
            VantoEngine::UI::Graphic::s_WhiteTexture = *m_ProgramWhite;
        if (VantoEngine::IsAlive(m_SessionObject))
            VantoEngine::Object::DestroyImmediate(m_SessionObject);
        m_Driver.reset();
        VantoEngine::PlayerPrefs::DeleteKey(FirstRunKey());
        UIPixelTest::TearDown();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
    }

    static scriptrt::String* FirstRunKey() { return scriptrt::StringNew(Game::Keys::kFirstRunPreference); }

    // A desktop session (mouse input) whose save folder is empty, then the title built and started.
    void OpenTitle()
    {
        ASSERT_TRUE(m_Folder.Create("titlepixels"));
        m_SessionObject = VantoEngine::GameObject::New(scriptrt::StringNew("Session"));
        m_SessionObject->SetActive(false);
        auto* session = m_SessionObject->AddComponent<Game::GameSession>();
        session->MakeCurrent();
        session->SetMouseInput(true);
        session->SetSaveGames(Game::SaveGameManager::New(m_Folder.GetPath(), "autosave"));
        // The background's white texture is the program's; here it is this device's, for this test only.
        m_ProgramWhite = VantoEngine::UI::Graphic::s_WhiteTexture;
        VantoEngine::UI::Graphic::s_WhiteTexture =
            static_cast<VantoEngine::Texture2D*>(GetOrCreateScriptingWrapper(m_Pixels.Builtins().GetWhiteTexture()));
        m_Title = Game::Authoring::MenuBuilder::BuildTitle();
        m_Title.Activate();
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(0.02); }, *m_Input, kWidth, kHeight);
        m_Driver->Frames(2);
    }

    // A point inside the cell, clear of its centred caption.
    void ExpectCell(int place, VantoEngine::Color colour, const std::string& what)
    {
        const VantoEngine::Rect rect = Theme::TitleButtonRect(place);
        ExpectPixel(static_cast<int>(rect.get_x()) + 4, static_cast<int>(rect.get_y()) + 4, OpaquePixel(colour), 2,
                    what);
        ExpectPixel(static_cast<int>(rect.get_xMax()) - 4, static_cast<int>(rect.get_yMax()) - 4, OpaquePixel(colour),
                    2, what);
    }

    TemporaryFolder m_Folder;
    std::unique_ptr<InputManager> m_Input;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
    Game::Authoring::MenuObjects m_Title;
    VantoEngine::GameObject* m_SessionObject = nullptr;
    std::optional<VantoEngine::Texture2D*> m_ProgramWhite;
};

TEST_F(TitlePixelTest, TheShownButtonsFillTheColumnsCellsFromTheTop)
{
    VANTO_START_UI_PIXEL_DEVICE();
    OpenTitle();
    Draw();
    // Continue and load (no saves), leaderboards and the web page (no touch) are hidden: new game,
    // options, notice, credits and quit take the first five cells.
    for (const char* name : {"NewGame", "Options", "Notice", "Credits", "Quit"})
        ASSERT_TRUE(m_Title.screen->get_transform()
                        ->Find(scriptrt::StringNew((std::string("MainPanel/") + name).c_str()))
                        ->get_gameObject()
                        ->get_activeSelf())
            << name;
    for (int place = 0; place < 5; ++place)
        ExpectCell(place, Theme::kButtonColour, "shown button " + std::to_string(place));
    ExpectCell(5, Theme::kTitleBackgroundColour, "below the last shown button");
    for (int gap = 0; gap < 4; ++gap)
    {
        const VantoEngine::Rect above = Theme::TitleButtonRect(gap);
        ExpectPixel(static_cast<int>(above.get_center().x),
                    static_cast<int>(above.get_y() - Theme::kTitleButtonGap / 2.0f),
                    OpaquePixel(Theme::kTitleBackgroundColour), 2, "the gap under button " + std::to_string(gap));
    }
}

TEST_F(TitlePixelTest, AThemedSliderShowsItsFillTrackAndHandleApart)
{
    VANTO_START_UI_PIXEL_DEVICE();
    OpenTitle();
    // The options window's volume slider, over the title.
    const VantoEngine::Rect at{16.0f, 16.0f, Theme::kOptionsDropdownWidth, Theme::kOptionsSliderHeight};
    VantoEngine::UI::Slider* slider =
        Game::Authoring::ThemedSlider("Volume", m_Title.screen->get_transform(), at, m_Title.flatSprite);
    slider->Set(0.25f, false);
    m_Driver->Frames(1);
    Draw();
    // A quarter filled: the fill left of the handle, the track right of it, the handle between (the factory
    // drew all three white, so the handle vanished on its track).
    using Game::Testing::ScreenDriver;
    const VantoEngine::Rect track = ScreenDriver::ScreenRect(slider->get_gameObject());
    const VantoEngine::Vector2 handle = ScreenDriver::ScreenCentre(slider->get_handle()->get_gameObject());
    const int y = static_cast<int>(track.get_center().y);
    ExpectPixel(static_cast<int>(track.get_x() + track.get_width() * 0.1f), y, OpaquePixel(Theme::kSliderFillColour), 2,
                "the fill");
    ExpectPixel(static_cast<int>(track.get_x() + track.get_width() * 0.9f), y, OpaquePixel(Theme::kSliderTrackColour),
                2, "the track");
    ExpectPixel(static_cast<int>(handle.x), static_cast<int>(handle.y), OpaquePixel(Theme::kSliderHandleColour), 2,
                "the handle");
}
} // namespace titlepixeltests
