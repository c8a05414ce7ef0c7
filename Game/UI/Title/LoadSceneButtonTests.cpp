// The scene button, clicked through the event system on the HUD's canvas: a name loads that scene at
// once as the only scene; no name, or an empty one, loads nothing. The engine's scene load is doubled,
// so nothing is loaded in the test's process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Title/LoadSceneButton.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Scenes/AsyncOperation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"

namespace loadscenebuttontests
{
// The bare name is the key for finding and replacing the registered function; the form with
// parameter types below is what ResolveAgain takes.
constexpr const char* kLoadName = "VantoEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal";
constexpr const char* kLoadSignature = "VantoEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal("
                                       "System.String,System.Int32,System.Boolean,System.Boolean)";

// At namespace scope because RecordLoad is registered as a plain function pointer and has no
// fixture to write to.
std::vector<std::string> s_Loads;

// Stands in for the engine's load and writes its arguments as one line: "Menu", -1, false, true
// becomes "Menu -1 single next-frame". The parameters must keep the order and types of
// kLoadSignature, as the cast to void* at registration removes the compiler's check. The null
// result is harmless here because the button ignores it.
VantoEngine::AsyncOperation* RecordLoad(scriptrt::String* name, int32_t index, bool additive, bool nextFrame)
{
    s_Loads.push_back((name != nullptr ? scriptrt::StringToUTF8(name) : std::string("(null)")) + " " +
                      std::to_string(index) + (additive ? " additive" : " single") +
                      (nextFrame ? " next-frame" : " in-background"));
    return nullptr;
}

class LoadSceneButtonTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        s_Loads.clear();
        // Fetched before the double takes over the name; afterwards the lookup could no longer
        // give TearDown the function to put back.
        m_RealLoad = scriptrt::FindInternalCall(kLoadName);
        scriptrt::AddInternalCall(kLoadName, reinterpret_cast<void*>(&RecordLoad));
        // Comes after the registration, so that resolving the signature again finds the double.
        VantoEngine::Binding::InternalCallSlot::ResolveAgain(kLoadSignature);
    }

    void TearDown() override
    {
        // Null means nothing was registered under the name before the test, so there is nothing to
        // restore.
        if (m_RealLoad != nullptr)
            scriptrt::AddInternalCall(kLoadName, m_RealLoad);
        VantoEngine::Binding::InternalCallSlot::ResolveAgain(kLoadSignature);
        HudTest::TearDown();
    }

    void* m_RealLoad = nullptr;
};

TEST_F(LoadSceneButtonTest, AClickLoadsTheNamedSceneAtOnceAndWithoutANameNothing)
{
    StartHud();
    VantoEngine::GameObject* canvas = Game::Testing::ScreenDriver::Find("HudCanvas");
    ASSERT_NE(nullptr, canvas);
    VantoEngine::UI::Button* button =
        Game::Authoring::PushButton("SceneButton", canvas->get_transform(), {400, 300, 120, 60}, {1, 1, 1, 1});
    auto* scene = button->get_gameObject()->AddComponent<Game::LoadSceneButton>();
    Game::Authoring::Bind(button, scene, "OnClick");
    Driver().Frame();
    struct Case
    {
        scriptrt::String* name;
        std::vector<std::string> loads;
    };
    // Null and empty names both expect an empty list; the last case proves that the click does
    // reach the button.
    for (const Case& c : {Case{nullptr, {}}, Case{scriptrt::StringNew(""), {}},
                          Case{scriptrt::StringNew("Menu"), {"Menu -1 single next-frame"}}})
    {
        // Each case compares the loads of its own tap only.
        s_Loads.clear();
        scene->sceneName = c.name;
        Driver().Tap(button->get_gameObject());
        EXPECT_EQ(c.loads, s_Loads) << (c.name != nullptr ? scriptrt::StringToUTF8(c.name) : "(null)");
    }
}
} // namespace loadscenebuttontests
