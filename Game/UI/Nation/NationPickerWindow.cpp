/*
 * Asks the user to choose among nations and returns the choice through a plain function pointer
 * and a context. Open stores the request, clears old picks and fills a pool of rows; a tap then
 * goes from the row to Toggle, which edits the picked list, repaints the row and updates the
 * confirm button. Confirm and Cancel both end in Close, which drops the callback, so one Open
 * leads to at most one call.
 */
#include "Game/UI/Nation/NationPickerWindow.h"

#include <algorithm>

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Nation/NationFlagLabel.h"
#include "Game/UI/Nation/NationPickerTheme.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Graphic.h"

namespace Game
{
void NationPickerRow::OnClick()
{
    if (picker != nullptr)
        picker->Toggle(this);
}

void NationPickerRow::ShowPicked(bool picked)
{
    if (background != nullptr)
        background->set_color(picked ? Authoring::Theme::kNationPickerPickedColour
                                     : Authoring::Theme::kNationPickerRowColour);
}

void NationPickerWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationPickerWindow(this);
}

void NationPickerWindow::Open(const GameList<Nation*>& candidates, Picked callback, void* context, int32_t pickLimit,
                              GameWindowBase* windowToShowAgain)
{
    onPicked = callback;
    pickedContext = context;
    // A negative limit becomes 0, which Toggle reads as no limit.
    limit = std::max(0, pickLimit);
    showAgain = windowToShowAgain;
    picked.clear();
    // The pool grows but does not shrink: after 5 candidates, an opening with 3 reuses three rows
    // and hides two.
    if (rowPrefab != nullptr && VantoEngine::IsAlive(rowParent))
        while (rows.size() < candidates.size())
        {
            NationPickerRow* row = VantoEngine::Object::Instantiate(rowPrefab, rowParent->get_transform(), false);
            row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
            row->picker = this;
            rows.push_back(row);
        }
    for (size_t i = 0; i < rows.size(); ++i)
    {
        NationPickerRow* row = rows[i];
        // A null candidate leaves the row at its index hidden, with shown cleared so that Toggle
        // ignores it.
        const bool used = i < candidates.size() && candidates[i] != nullptr;
        NationComponent::SetActiveIfChanged(row->get_gameObject(), used);
        row->shown = used ? candidates[i] : nullptr;
        if (!used)
            continue;
        if (row->flag != nullptr)
            row->flag->SetNation(candidates[i]);
        // A reused row may still have the picked colour from the last opening.
        row->ShowPicked(false);
    }
    RefreshConfirm();
    DrawOrder::BringToFront(get_transform());
    Show();
}

void NationPickerWindow::Toggle(NationPickerRow* row)
{
    if (row == nullptr || row->shown == nullptr)
        return;
    // Dropping is tried first, so it works at the limit too. With a limit of 1 and one nation
    // picked, tapping another is refused, not swapped in. The colour is then read back from the
    // list, so a refused row stays unpicked.
    const auto at = std::find(picked.begin(), picked.end(), row->shown);
    if (at != picked.end())
        picked.erase(at);
    else if (limit == 0 || static_cast<int32_t>(picked.size()) < limit)
        picked.push_back(row->shown);
    row->ShowPicked(std::find(picked.begin(), picked.end(), row->shown) != picked.end());
    RefreshConfirm();
}

void NationPickerWindow::RefreshConfirm()
{
    if (confirmButton != nullptr)
        confirmButton->set_interactable(!picked.empty());
}

void NationPickerWindow::Confirm()
{
    if (picked.empty())
        return;
    // These are held in locals because Close clears onPicked, and a callback that calls Open again
    // would clear picked. The opener's window is already shown again when the callback runs.
    const GameList<Nation*> chosen = picked;
    const Picked callback = onPicked;
    void* context = pickedContext;
    Close();
    if (callback != nullptr)
        callback(chosen, context);
}

void NationPickerWindow::Cancel()
{
    Close();
}

void NationPickerWindow::Close()
{
    // The field is cleared before anything is shown, so a later Close cannot bring back a window
    // from an earlier opening.
    GameWindowBase* again = showAgain;
    onPicked = nullptr;
    showAgain = nullptr;
    Hide();
    if (again != nullptr && VantoEngine::IsAlive(again))
        again->Show();
}

SCRIPTRT_CLASS(NationPickerRow, "Game.dll", "Game", "NationPickerRow", NationComponent)
{
    c.AddField("flag", &NationPickerRow::flag);
    c.AddField("background", &NationPickerRow::background);
    c.AddMethod<&NationPickerRow::OnClick>("OnClick");
}

SCRIPTRT_CLASS(NationPickerWindow, "Game.dll", "Game", "NationPickerWindow", GameWindowBase)
{
    using Self = NationPickerWindow;
    c.AddField("rowParent", &Self::rowParent);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("confirmButton", &Self::confirmButton);
    c.AddMethod<&Self::Confirm>("Confirm");
    c.AddMethod<&Self::Cancel>("Cancel");
}
} // namespace Game
