/*
 * Shows what lobbying gained with each council member who is neither the proposer nor a yes vote.
 * Rows are created once at the start, one per seat, and ShowResult then reuses them by index,
 * hiding those it has no use for. Filling a row also uses up the member's lobbying record, so a
 * result is meant to be read once. The clock is held from ShowResult until OnClose.
 */
#include "Game/UI/Council/LobbyResultWindow.h"

#include <algorithm>
#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void LobbyResultRow::SetRow(Nation* nation, LobbyBonus* record)
{
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    // Without a definition the name and the flag stay as they were; the result and the gain are
    // still written.
    if (definition != nullptr)
    {
        if (nameLabel != nullptr)
            nameLabel->set_text(definition->displayName);
        if (flagImage != nullptr)
            flagImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    }
    // A missing record and a step of zero count alike as not influenced.
    const bool influenced = record != nullptr && record->step != 0.0f;
    if (resultLabel != nullptr)
        resultLabel->set_text(CouncilScreenText::Display(influenced ? kInfluencedKey : kNotInfluencedKey));
    // The cast drops the fraction, so a step of 7.9 is shown as 7. Members not influenced get zero
    // per cent.
    if (gainLabel != nullptr)
        gainLabel->set_text(
            influenced
                ? ScreenText::Fill(kGainFormat, ScreenText::Utf16(std::to_string(static_cast<int64_t>(record->step))))
                : CouncilScreenText::Percent(0.0f));
    // The step is cleared in the scoring's own record, after the labels have used it. Calling
    // SetRow again with the same record would show the member as not influenced.
    if (influenced)
        record->step = 0.0f;
}

void LobbyResultWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetLobbyResultWindow(this);
}

void LobbyResultWindow::OnStart()
{
    // The seat count is read at every step: a council that grows meanwhile gets its rows.
    for (int32_t i = 0;; ++i)
    {
        const ResolutionManager* council = ResolutionManager::GetCurrent();
        if (council == nullptr || i >= council->SeatCount)
            break;
        CreateRow();
    }
}

void LobbyResultWindow::CreateRow()
{
    // With no prefab or no live parent no row is made; the loop in OnStart still ends, as it
    // counts seats and not rows.
    if (rowPrefab == nullptr || !VantoEngine::IsAlive(rowParent))
        return;
    LobbyResultRow* row = VantoEngine::Object::Instantiate(rowPrefab, rowParent->get_transform(), false);
    // Sets the clone to full size, whatever scale it took from the template.
    row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    rows.push_back(row);
}

void LobbyResultWindow::ShowResult(Resolution* resolution)
{
    // Without a resolution or its manager the window isn't shown and the clock isn't held.
    ResolutionManager* council = resolution != nullptr ? resolution->GetManager() : nullptr;
    if (council == nullptr)
        return;
    VoteScoring* scoring = resolution->GetScoring();
    const GameList<Nation*>& members = council->Members;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Rows and members may differ in number: with 5 rows and 3 members, rows 3 and 4 get null
        // and are hidden. Members beyond the last row aren't listed.
        Nation* member = i < members.size() ? members[i] : nullptr;
        const bool shown = member != nullptr && member != resolution->Proposer && !resolution->HasVotedYes(member);
        NationComponent::SetActiveIfChanged(rows[i]->get_gameObject(), shown);
        // Only shown rows are filled, so the record of a member left out keeps its step.
        if (shown)
            rows[i]->SetRow(member, scoring != nullptr ? scoring->FindLobbyBonus(member) : nullptr);
    }
    Show();
    // One hold, however often the window is shown while up; only the close gives it back.
    HoldClock();
}

void LobbyResultWindow::OnClose()
{
    // Hiding the window by another path would skip this release, so closing has to come through
    // here.
    ReleaseClock();
    Hide();
}

SCRIPTRT_CLASS(LobbyResultRow, "Game.dll", "Game", "LobbyResultRow", NationComponent)
{
    using Self = LobbyResultRow;
    c.AddField("flagImage", &Self::flagImage);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("resultLabel", &Self::resultLabel);
    c.AddField("gainLabel", &Self::gainLabel);
}

SCRIPTRT_CLASS(LobbyResultWindow, "Game.dll", "Game", "LobbyResultWindow", GameWindowBase)
{
    using Self = LobbyResultWindow;
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("rowParent", &Self::rowParent);
    c.AddMethod<&Self::OnClose>("OnClose");
}
} // namespace Game
