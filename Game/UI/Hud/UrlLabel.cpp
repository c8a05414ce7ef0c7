/*
 * A click hands its position and camera to OpenLinkAt, which asks the kit label on the same object
 * for the link there and opens it only once IsOpenableWebAddress has accepted it.
 */
#include "Game/UI/Hud/UrlLabel.h"

#include <string>

#include "Game/Model/Base/GameLog.h"
#include "Game/UI/Foundation/WebAddress.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"

namespace Game
{
namespace
{
// The refused address is appended to this text.
constexpr const char* kUrlLabelRefused = "UrlLabel: not a web address, not opened: ";
} // namespace

void UrlLabel::OnPointerClick(VantoEngine::UI::PointerEventData* data)
{
    if (data != nullptr)
        OpenLinkAt(data->get_position(), data->get_pressCamera());
}

bool UrlLabel::OpenLinkAt(VantoEngine::Vector2 screenPoint, VantoEngine::Camera* camera)
{
    auto* label = GetComponent<WidgetKit::KitLabel>();
    if (!VantoEngine::IsAlive(label))
        return false;
    scriptrt::String* address = label->GetUrlAtPosition(screenPoint, camera);
    // No link under the point, or an empty one, counts as a miss and gives no warning.
    if (address == nullptr || address->Length() == 0)
        return false;
    // This check must stay before OpenURL, since the address comes from the label's text.
    if (!IsOpenableWebAddress(address))
    {
        GameLog::Warning(kUrlLabelRefused + scriptrt::StringToUTF8(address));
        return false;
    }
    VantoEngine::Application::OpenURL(address);
    return true;
}

SCRIPTRT_CLASS(UrlLabel, "Game.dll", "Game", "UrlLabel", VantoEngine::NovaBehaviour)
{
    c.Interface(VantoEngine::UI::IPointerClickReceiver::StaticClass());
    c.AddMethod<&UrlLabel::OnPointerClick>("OnPointerClick", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
