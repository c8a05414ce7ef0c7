/*
 * Puts a nation's name and flag on a badge and takes the map camera to a nation's capital. The
 * badge asks its widget base for the nation on each refresh and click, while the focus button
 * keeps one of its own, found by name in the session's world registry. Both get the camera from
 * the session at the moment of the click, so neither holds on to one between clicks.
 */
#include "Game/UI/Hud/NationBadge.h"

#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A free function, because FromFunction takes the function as a template argument and the button
// as its target.
void NationFocusButtonClicked(NationFocusButton* focusButton)
{
    focusButton->OnClick();
}
} // namespace

void NationBadge::Refresh()
{
    if (!ShowsNation(usePlayerNation))
        return;
    Nation* nation = GetNation();
    if (!VantoEngine::IsAlive(nation))
        return;
    // Stored before the check: a nation without a definition sets the field to null, while the
    // label and the flag keep what they last showed.
    definition = nation->GetDefinition();
    if (definition == nullptr)
        return;
    if (VantoEngine::IsAlive(label))
        label->set_text(definition->displayName);
    if (VantoEngine::IsAlive(flagImage))
        flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
}

void NationBadge::FocusCapital()
{
    Nation* nation = GetNation();
    ProvinceView* capital = VantoEngine::IsAlive(nation) ? nation->GetCapitalView() : nullptr;
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    if (!VantoEngine::IsAlive(capital) || camera == nullptr)
        return;
    camera->MoveTo(capital->GetAnchorPosition());
    camera->SelectProvinceView(capital);
}

void NationFocusButton::Start()
{
    button = GetComponent<VantoEngine::UI::Button>();
    if (!VantoEngine::IsAlive(button))
        return;
    auto* click = VantoEngine::EventAction<>::FromFunction<&NationFocusButtonClicked>(this);
    // Removing has to come before adding; the other way round it would take off the listener just
    // added.
    button->get_onClick()->RemoveListener(click);
    button->get_onClick()->AddListener(click);
}

void NationFocusButton::OnClick()
{
    Nation* target = GetFocusNation();
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    if (camera != nullptr && VantoEngine::IsAlive(target))
    {
        ProvinceView* capital = target->GetCapitalView();
        // The selection is made even when the nation has no capital view, so the call can pass
        // null; just the move below needs a live view, as it reads the anchor.
        camera->SelectProvinceView(capital);
        if (VantoEngine::IsAlive(capital))
            camera->MoveTo(capital->GetAnchorPosition());
    }
    // Outside the camera check, so the window closes even if there was no nation or camera to
    // focus.
    if (VantoEngine::IsAlive(windowToClose))
        windowToClose->Hide();
}

void NationFocusButton::SetNationByName(scriptrt::String* name)
{
    Nation* current = GetFocusNation();
    // A current nation without a definition has no key to compare, so it goes on to the lookup.
    if (VantoEngine::IsAlive(current) && current->GetDefinition() != nullptr &&
        scriptrt::StringEquals(current->GetDefinition()->key, name))
        return;
    GameSession* session = GameSession::GetCurrent();
    WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    if (Nation* found = registry != nullptr ? registry->FindNationByName(name) : nullptr)
    {
        // Goes through the virtual setter, as the read above goes through the virtual getter, so a
        // subclass can keep the nation elsewhere.
        SetFocusNation(found);
        return;
    }
    // Also reached without a session or a registry, when no name can be looked up.
    GameLog::Warning(scriptrt::StringToUTF8(ScreenText::Fill(kUnknownNationFormat, ScreenText::Chars(name),
                                                             ScreenText::Chars(get_gameObject()->get_name()))));
}

SCRIPTRT_CLASS(NationBadge, "Game.dll", "Game", "NationBadge", ShownNationWidget)
{
    c.AddField("flagImage", &NationBadge::flagImage);
    c.AddMethod<&NationBadge::FocusCapital>("FocusCapital");
}

SCRIPTRT_CLASS(NationFocusButton, "Game.dll", "Game", "NationFocusButton", VantoEngine::NovaBehaviour)
{
    c.AddField("windowToClose", &NationFocusButton::windowToClose);
    c.AddMethod<&NationFocusButton::Start>("Start");
    c.AddMethod<&NationFocusButton::OnClick>("OnClick");
}
} // namespace Game
