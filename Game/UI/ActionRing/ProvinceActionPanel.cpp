/*
 * Keeps a tweened panel in step with the ring it holds and narrows which of the ring's buttons
 * show. The ring's opening and closing reach the panel as separate calls, and whatever cannot be
 * acted on during a fade is settled when that fade ends, through the pending flag or a fresh look
 * at the ring. While the ring is open, each late update applies the war and bloc rules again from
 * the current player and focused nation. The shortcuts turn a position into an item entry and hand
 * it to the item button's request code.
 */
#include "Game/UI/ActionRing/ProvinceActionPanel.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/ActionRing/ItemActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
Nation* ProvinceActionPanel::FocusedNation()
{
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    return camera != nullptr ? camera->GetFocusedNation() : nullptr;
}

Nation* ProvinceActionPanel::PlayerNation()
{
    const GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}

void ProvinceActionPanel::OnTweenFinished()
{
    // The base handler is skipped on this path, so the ring and the panel are not made inactive
    // between the fade out and the fade in.
    if (state == kClosing && pending)
    {
        pending = false;
        state = kHidden;
        // The ring opened again while the panel closed: it fades back in from where it stands.
        if (VantoEngine::IsAlive(ring) && ring->IsOpen())
            Open();
        return;
    }
    TweenedPanel::OnTweenFinished();
}

void ProvinceActionPanel::OnOpened()
{
    // A close while opening is ignored: the ring that closed meanwhile is followed now.
    if (VantoEngine::IsAlive(ring) && !ring->IsOpen())
        Close();
}

void ProvinceActionPanel::OnRingOpened()
{
    // In the opening and open states there is nothing to do: the panel is already on its way or
    // there.
    if (state == kHidden)
        Open();
    else if (state == kClosing)
        pending = true;
}

void ProvinceActionPanel::OnRingClosed()
{
    // Clearing the flag first cancels a remembered reopen. If the ring opens and closes again
    // during one fade out, the fade then ends through the base handler and the panel stays hidden.
    pending = false;
    Close();
}

void ProvinceActionPanel::CloseRing()
{
    if (VantoEngine::IsAlive(ring))
        ring->HideAll();
}

void ProvinceActionPanel::LateUpdate()
{
    if (VantoEngine::IsAlive(ring) && ring->IsOpen())
        RefreshButtons();
}

War* ProvinceActionPanel::GetWarWithFocused() const
{
    const GameSession* session = GameSession::GetCurrent();
    WarManager* wars = session != nullptr ? session->GetWarManager() : nullptr;
    Nation* player = PlayerNation();
    Nation* focused = FocusedNation();
    // A missing session, war manager or nation gives the same null as peace, so IsAtWarWithFocused
    // is false and the war button is hidden in those cases too.
    if (!VantoEngine::IsAlive(wars) || player == nullptr || focused == nullptr)
        return nullptr;
    return wars->FindWar(player, focused);
}

void ProvinceActionPanel::RefreshButtons()
{
    // The war button is only ever taken away here: the ring's own refresh shows it.
    if (VantoEngine::IsAlive(warButton) && !IsAtWarWithFocused())
        warButton->SetActive(false);
    if (VantoEngine::IsAlive(blocButton))
    {
        const Nation* player = PlayerNation();
        const Bloc* bloc = player != nullptr ? player->GetBloc() : nullptr;
        const bool member = bloc != nullptr && bloc->HasMember(FocusedNation());
        // Equal values mean the button is in the wrong state: active for a member, or inactive for
        // a non-member. Otherwise SetActive is not called, which matters because this runs every
        // frame while the ring is open.
        if (blocButton->get_activeSelf() == member)
            blocButton->SetActive(!member);
    }
}

int32_t ProvinceActionPanel::ShortcutOf(int32_t entry)
{
    // The result is a position in the table, not an offset from the first entry: 17 gives 3, 15
    // gives 4, and 12 gives -1.
    for (int32_t i = 0; i < 6; ++i)
        if (kRequestEntries[i] == entry)
            return i;
    return -1;
}

bool ProvinceActionPanel::RequestEntry(int32_t shortcut)
{
    const GameSession* session = GameSession::GetCurrent();
    // The range test comes before the table is indexed, so the -1 that ShortcutOf returns for an
    // unknown entry is refused here.
    if (session == nullptr || shortcut < 0 || shortcut >= 6)
        return false;
    return ItemActionButton::OpenRequest(session->GetItemRegistry(), kRequestEntries[shortcut], PlayerNation(),
                                         FocusedNation());
}

SCRIPTRT_CLASS(ProvinceActionPanel, "Game.dll", "Game", "ProvinceActionPanel", TweenedPanel)
{
    using Self = ProvinceActionPanel;
    c.AddField("warButton", &Self::warButton);
    c.AddField("blocButton", &Self::blocButton);
    c.AddField("ring", &Self::ring);
    c.AddMethod<&Self::CloseRing>("CloseRing");
    c.AddMethod<&Self::RefreshButtons>("RefreshButtons");
    c.AddMethod<&Self::LateUpdate>("LateUpdate");
    c.AddMethod<&Self::RequestFirst>("RequestFirst");
    c.AddMethod<&Self::RequestSecond>("RequestSecond");
    c.AddMethod<&Self::RequestThird>("RequestThird");
    c.AddMethod<&Self::RequestFourth>("RequestFourth");
    c.AddMethod<&Self::RequestFifth>("RequestFifth");
    c.AddMethod<&Self::RequestSixth>("RequestSixth");
}
} // namespace Game
