#include "Game/UI/Hud/UrlLabel.h"

#include <string>
#include <string_view>

#include "Game/Model/Base/GameLog.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"

namespace Game
{
namespace
{
constexpr const char* kUrlLabelRefused = "UrlLabel: not a web address, not opened: ";

bool UrlLabelStartsWithScheme(std::u16string_view address, std::u16string_view scheme)
{
    if (address.size() < scheme.size())
        return false;
    for (size_t i = 0; i < scheme.size(); ++i)
    {
        char16_t c = address[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != scheme[i])
            return false;
    }
    return true;
}
} // namespace

bool UrlLabel::IsWebAddress(const scriptrt::String* address)
{
    const std::u16string_view chars = ScreenText::Chars(address);
    return UrlLabelStartsWithScheme(chars, u"https://") || UrlLabelStartsWithScheme(chars, u"http://");
}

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
    if (address == nullptr || address->Length() == 0)
        return false;
    if (!IsWebAddress(address))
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
