#pragma once

// What the screens' tests share: the UI library's canvas fixture over the game assembly, the engine's
// input manager, a session that is current without starting a game (its clock with the windows' time
// group), and the screen objects made with the scene builder's helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace screentestsupport
{
// A managed text as UTF-8; empty for none.
inline std::string Utf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

// The texts of one sample text table ("English.tsv") by key: every line after the header row whose text
// is not empty.
inline std::map<std::string, std::string> SampleTableTexts(const char* file)
{
    const std::filesystem::path path =
        std::filesystem::path(VANTO_SAMPLE_WORLD_DESCRIPTION).parent_path() / "Text" / file;
    std::ifstream input(path);
    EXPECT_TRUE(input.good()) << path;
    std::map<std::string, std::string> texts;
    std::string line;
    std::getline(input, line);
    while (std::getline(input, line))
    {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos && tab + 1 < line.size())
            texts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return texts;
}

// The texts of the tooltip's active body lines, in pool order.
inline std::vector<std::string> ShownTooltipLines(const Game::TooltipPanel* panel)
{
    std::vector<std::string> shown;
    for (int32_t i = 0; i < panel->lines->Count(); ++i)
        if ((*panel->lines)[i]->get_gameObject()->get_activeSelf())
            shown.push_back(Utf8((*panel->lines)[i]->GetLabel()->get_text()));
    return shown;
}

// The button's caption stands out from the face its window coloured: windows tint a usable button white,
// and a light caption on it leaves a blank button.
inline void ExpectLegibleCaption(VantoEngine::UI::Button* button, const std::string& what)
{
    auto luminance = [](VantoEngine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const VantoEngine::Color face = button->get_targetGraphic()->get_color();
    VantoEngine::UI::Text* caption = button->GetComponentInChildren<VantoEngine::UI::Text>();
    ASSERT_NE(nullptr, caption) << what;
    EXPECT_GT(std::fabs(luminance(face) - luminance(caption->get_color())), 0.4f) << what;
}

class ScreenTest : public uilibrarytests::UICanvasEngineTest
{
protected:
    // The headless screen of the screens' tests.
    static constexpr int32_t kScreenWidth = 800;
    static constexpr int32_t kScreenHeight = 600;
    static constexpr float kScreenDpi = 160.0f;

    ScreenTest() : UICanvasEngineTest("Game.dll", VantoEngine::UI::kUIAssembly) {}

    void SetUp() override
    {
        UICanvasEngineTest::SetUp();
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
        m_SavedScreen = GetScreenManagerPtr();
        m_Screen.SetScreenSize(kScreenWidth, kScreenHeight);
        m_Screen.SetDPI(kScreenDpi);
        SetScreenManager(&m_Screen);
    }

    void TearDown() override
    {
        DestroyMade();
        // The panel registry and the tooltips make the scene's display settings when none exist.
        if (Game::DisplaySettings::HasInstance())
            VantoEngine::Object::DestroyImmediate(Game::DisplaySettings::GetInstance()->get_gameObject());
        UICanvasEngineTest::TearDown();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
        SetScreenManager(m_SavedScreen);
    }

    // Objects made through the API (not tracked by the fixture) go with the test.
    VantoEngine::GameObject* Keep(VantoEngine::GameObject* gameObject)
    {
        m_Made.push_back(gameObject);
        return gameObject;
    }
    void DestroyMade()
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
        m_Made.clear();
    }

    // A current session that starts no game, with a clock whose windows' time group exists. Touch
    // input unless `mouse` (this player answers as the phone platform).
    Game::GameSession* Session(bool mouse = false)
    {
        VantoEngine::GameObject* groupObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Group")));
        groupObject->SetActive(false);
        auto* group = groupObject->AddComponent<Game::TimeGroup>();
        group->id = Game::GameWindowBase::kTimeGroupId;
        VantoEngine::GameObject* clockObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Clock")));
        clockObject->SetActive(false);
        auto* clock = clockObject->AddComponent<Game::GameClock>();
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        clock->groupPrefabs->Add(group);
        clockObject->SetActive(true);
        VantoEngine::GameObject* sessionObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Session")));
        sessionObject->SetActive(false); // its start-up would start a game
        auto* session = sessionObject->AddComponent<Game::GameSession>();
        session->clock = clock;
        session->MakeCurrent();
        session->SetMouseInput(mouse);
        return session;
    }

    // A nation on an inactive object (not awake): enough to be focused or be the player's.
    Game::Nation* Nation(const char* name)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
        holder->SetActive(false);
        return holder->AddComponent<Game::Nation>();
    }

    // The windows' time group of the session's clock.
    static Game::TimeGroup* WindowGroup(Game::GameSession* session)
    {
        return session->GetClock()->FindGroup(Game::GameWindowBase::kTimeGroupId);
    }

    // A root canvas made by the scene builder's helper, kept for the test.
    VantoEngine::GameObject* ScreenCanvas(const char* name = "Canvas") { return Keep(Game::Authoring::Canvas(name)); }

    void SetMouse(float x, float y) { m_Input->mousePosition = Vector2f(x, y); }
    void SetLeftButton(bool held) { m_Input->SetKeyState(kMouseButtonKeyCode, held); }

    std::unique_ptr<InputManager> m_Input;
    ShellScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
    // On the collected heap: once something else destroys a kept object, this list alone holds its
    // wrapper, and the liveness check at teardown must not read a wrapper the collector has freed.
    Game::GameList<VantoEngine::GameObject*> m_Made;
};
} // namespace screentestsupport
