/*
 * Wires a button's click to opening the address held in scene data. Awake attaches a free function
 * that calls OpenLink, which tests the address before handing it to the platform, and OnDestroy
 * takes the listeners off again.
 */
#include "Game/UI/Title/WebLinkButton.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/WebAddress.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"

namespace Game
{
namespace
{
void WebLinkClicked(WebLinkButton* button)
{
    button->OpenLink();
}
} // namespace

VantoEngine::UI::Button* WebLinkButton::GetButton()
{
    return GetComponent<VantoEngine::UI::Button>();
}

void WebLinkButton::Awake()
{
    Checked::Ref(GetButton(), "the link's button")
        .get_onClick()
        ->AddListener(VantoEngine::EventAction<>::FromFunction<&WebLinkClicked>(this));
}

void WebLinkButton::OnDestroy()
{
    // The button may already be destroyed at teardown, so a missing one is passed over here.
    // RemoveAllListeners is not limited to the listener added in Awake.
    if (VantoEngine::UI::Button* button = GetButton(); VantoEngine::IsAlive(button))
        button->get_onClick()->RemoveAllListeners();
}

bool WebLinkButton::OpenLink()
{
    if (!IsOpenableWebAddress(linkAddress))
    {
        // A null address is not converted and shows in the warning as an empty pair of quotes.
        const std::string text = Keys::kWebLinkRefusedWarning + std::string("\"") +
                                 (linkAddress != nullptr ? scriptrt::StringToUTF8(linkAddress) : std::string()) + "\"";
        VantoEngine::Debug::LogWarning(scriptrt::StringNew(text.c_str()));
        return false;
    }
    VantoEngine::Application::OpenURL(linkAddress);
    return true;
}

SCRIPTRT_CLASS(WebLinkButton, "Game.dll", "Game", "WebLinkButton", VantoEngine::NovaBehaviour)
{
    c.AddField("linkAddress", &WebLinkButton::linkAddress);
    c.AddMethod<&WebLinkButton::Awake>("Awake");
    c.AddMethod<&WebLinkButton::OnDestroy>("OnDestroy");
}
} // namespace Game
