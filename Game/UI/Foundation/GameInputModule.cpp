/*
 * Adds two rules to each press: a repeated tap may lose its click, and a selection may be dropped.
 * FilterPress compares the previous press with what lies at its spot now, and only then records
 * the new press for the next comparison. The record is shared by all pointers.
 */
#include "Game/UI/Foundation/GameInputModule.h"

#include "UILibrary/Controls/InputField.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystem.h"

namespace Game
{
void GameInputModule::FilterPress(VantoEngine::UI::PointerEventData* eventData, VantoEngine::GameObject* pressed,
                                  int32_t tapCount)
{
    // The check must come before the two fields are overwritten, since it needs the previous
    // press. It only ever withdraws the click; a first tap (count 1) is not checked.
    if (tapCount >= 2 && !LastPressSpotUnchanged(eventData))
        eventData->set_clickEligible(false);
    m_LastPressed = pressed;
    m_LastPressPosition = eventData->get_position();
    DropSelectionWithoutNavigation(eventData);
}

void GameInputModule::DropSelectionWithoutNavigation(VantoEngine::UI::PointerEventData* eventData)
{
    VantoEngine::UI::EventSystem* events = m_EventSystem;
    if (!VantoEngine::IsAlive(events) || events->get_navigationEventsEnabled())
        return;
    VantoEngine::GameObject* selected = events->get_selectedObject();
    // An input field is recognised on the selected object itself, not on its parents or children.
    if (!VantoEngine::IsAlive(selected) || selected->GetComponent<VantoEngine::UI::InputField>() != nullptr)
        return;
    events->SetSelectedGameObject(nullptr, eventData);
}

bool GameInputModule::LastPressSpotUnchanged(VantoEngine::UI::PointerEventData* eventData)
{
    using VantoEngine::UI::EventDispatch;
    // The event data is borrowed for a ray at the old spot, so its real position is kept here and
    // put back before returning.
    const VantoEngine::Vector2 position = eventData->get_position();
    eventData->set_position(m_LastPressPosition);
    VantoEngine::UI::RaycastResultList* cache = RaycastResultCache();
    m_EventSystem->CollectRaycastResults(eventData, cache);
    // The hit is copied out before the shared cache is cleared, so no result of this extra ray
    // stays in it.
    VantoEngine::GameObject* hit = FirstHit(cache).m_GameObject;
    cache->Clear();
    eventData->set_position(position);
    // The object a press there goes to, found as a press finds it.
    VantoEngine::GameObject* pressed = EventDispatch::GetEventHandler<VantoEngine::UI::IPointerDownReceiver>(hit);
    if (pressed == nullptr)
        pressed = EventDispatch::GetEventHandler<VantoEngine::UI::IPointerClickReceiver>(hit);
    // Example: a first tap on a button opens a window over it. The ray at the old spot now finds
    // the window's object, not the button, and the second tap loses its click.
    return VantoEngine::Object::op_Equality(pressed, m_LastPressed);
}

SCRIPTRT_CLASS(GameInputModule, "Game.dll", "Game", "GameInputModule", VantoEngine::UI::StandaloneInputModule)
{
    using Self = GameInputModule;
    c.AddField("m_LastPressed", &Self::m_LastPressed, scriptrt::kFieldPrivateNotSerialized);
}
} // namespace Game
