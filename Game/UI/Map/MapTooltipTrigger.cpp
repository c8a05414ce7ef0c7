/*
 * Shows the shared tooltip as soon as the pointer enters, while leaving only arms a timer that
 * Update runs down before hiding. The panel's anchor decides who may hide it: Show sets it to this
 * object, and Hide and OnDisable compare it first. A derived class supplies HasTooltip and
 * FillTooltip, since the base reports no tooltip.
 */
#include "Game/UI/Map/MapTooltipTrigger.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Settings/Time.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/EventSystem/PointerEventData.h"

namespace Game
{
void MapTooltipTrigger::HandlePointerEnter()
{
    countdown = hideDelay;
    counting = false;
    // The countdown is already cancelled here, so re-entry stops a pending hide even when
    // HasTooltip is now false.
    if (HasTooltip())
        Show();
}

void MapTooltipTrigger::HandlePointerExit()
{
    countdown = hideDelay;
    counting = true;
}

void MapTooltipTrigger::Update()
{
    if (!counting)
        return;
    // With a delay of 0.1 and frames of 0.04 seconds the values run 0.06, 0.02, -0.02, so the
    // third frame hides. A delay of 0 still waits for the next Update.
    countdown -= VantoEngine::Time::get_deltaTime();
    if (countdown <= 0.0f)
    {
        Hide();
        counting = false;
    }
}

void MapTooltipTrigger::Show()
{
    FillTooltip();
    TooltipPanel& panel = Checked::Ref(NationComponent::GetTooltipPanel(), "the tooltip panel");
    panel.ShowAt(GetScreenPosition());
    panel.SetAnchor(get_gameObject());
}

void MapTooltipTrigger::Hide()
{
    TooltipPanel* panel = NationComponent::GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return;
    VantoEngine::GameObject* anchor = panel->GetAnchor();
    // A panel without an anchor is hidden too; only another object's anchor stops this.
    if (anchor != nullptr && anchor != get_gameObject())
        return;
    panel->Hide();
    panel->SetAnchor(nullptr);
}

void MapTooltipTrigger::OnDisable()
{
    TooltipPanel* panel = NationComponent::GetTooltipPanel();
    // Stricter than Hide: a panel with no anchor stays up when this object is disabled.
    if (VantoEngine::IsAlive(panel) && panel->GetAnchor() == get_gameObject())
        Hide();
}

VantoEngine::Vector3 MapTooltipTrigger::GetScreenPosition()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    MapCameraController& controller = Checked::Ref(session.GetMapCamera(), "the map camera controller");
    VantoEngine::Camera& camera = Checked::Ref(controller.GetCamera(), "the map camera");
    return camera.WorldToScreenPoint(get_transform()->get_position());
}

scriptrt::String* MapTooltipTrigger::FormatSigned(int32_t value)
{
    const std::string number = std::to_string(value);
    // Zero and losses keep their own text, as "0" or "-7"; 3 goes through the gain format and
    // becomes "+3".
    if (value <= 0)
        return scriptrt::StringNew(number.c_str());
    return ScreenText::Fill(ScreenText::Utf16(Keys::kTooltipGainFormat), ScreenText::Utf16(number));
}

SCRIPTRT_CLASS(MapTooltipTrigger, "Game.dll", "Game", "MapTooltipTrigger", MapPointerTarget)
{
    using Self = MapTooltipTrigger;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Interface(VantoEngine::UI::IPointerEnterReceiver::StaticClass());
    c.Interface(VantoEngine::UI::IPointerExitReceiver::StaticClass());
    c.AddField("hideDelay", &Self::hideDelay);
    c.AddMethod<&Self::Update>("Update", kHook);
    c.AddMethod<&Self::OnDisable>("OnDisable", kHook);
    c.AddMethod<&Self::OnPointerEnter>("OnPointerEnter", kHook);
    c.AddMethod<&Self::OnPointerExit>("OnPointerExit", kHook);
}
} // namespace Game
