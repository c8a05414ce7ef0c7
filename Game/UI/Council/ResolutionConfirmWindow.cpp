/*
 * Asks the player to confirm a resolution and passes the choice back to whoever asked.
 * ShowResolution stores the resolution, both answers and their context over the previous ones, so
 * the window serves one question at a time. Confirm and Cancel each call their stored answer, if
 * there is one, and then hide the window.
 */
#include "Game/UI/Council/ResolutionConfirmWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
// Allocated through the script runtime with its class, not with plain new, as the type is a
// managed object.
CostValueRow* CostValueRow::New(VantoEngine::GameObject* root, VantoEngine::UI::Text* text)
{
    auto* row = static_cast<CostValueRow*>(scriptrt::ObjectNew(StaticClass()));
    row->root = root;
    row->text = text;
    return row;
}

void CostValueRow::Set(int32_t value) const
{
    // At 0 the root is hidden and the text left as it was; a negative value counts as a cost and
    // is shown.
    NationComponent::SetActiveIfChanged(root, value != 0);
    if (text != nullptr && value != 0)
        text->set_text(ScreenText::Number(value));
}

void ResolutionConfirmWindow::RegisterWithPanelManager()
{
    // ProposalPanel finds this window through the panel manager, so it cannot ask for confirmation
    // before this has run.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetResolutionConfirmWindow(this);
}

void ResolutionConfirmWindow::ShowResolution(Resolution* shown, Answer confirm, Answer cancel, void* context)
{
    if (shown == nullptr)
        return;
    resolution = shown;
    onConfirm = confirm;
    onCancel = cancel;
    answerContext = context;
    if (nameText != nullptr)
        nameText->set_text(shown->Name);
    if (descriptionText != nullptr)
        descriptionText->set_text(shown->Description);
    const int32_t money = shown->GetTreasuryCost();
    const int32_t points = shown->GetPrimaryCost();
    // With money 200 and points 0 the block and the money row show while the points row hides
    // itself. With both 0 the rows are not touched, as the hidden block covers them.
    NationComponent::SetActiveIfChanged(costObject, money != 0 || points != 0);
    if (money != 0 || points != 0)
    {
        if (moneyRow != nullptr)
            moneyRow->Set(money);
        if (actionPointRow != nullptr)
            actionPointRow->Set(points);
    }
    // Over the window that asks, the council window among them.
    DrawOrder::BringToFront(get_transform());
    Show();
}

void ResolutionConfirmWindow::Confirm()
{
    // The answer runs before Hide, with the window still up, and may itself open another window,
    // as ProposalPanel's does with the nation picker.
    if (onConfirm != nullptr)
        onConfirm(resolution, answerContext);
    Hide();
}

void ResolutionConfirmWindow::Cancel()
{
    // An opener may pass no cancel answer; the window then simply closes.
    if (onCancel != nullptr)
        onCancel(resolution, answerContext);
    Hide();
}

SCRIPTRT_CLASS(CostValueRow, "Game.dll", "Game", "CostValueRow", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("root", &CostValueRow::root);
    c.AddField("text", &CostValueRow::text);
}

SCRIPTRT_CLASS(ResolutionConfirmWindow, "Game.dll", "Game", "ResolutionConfirmWindow", GameWindowBase)
{
    using Self = ResolutionConfirmWindow;
    c.AddField("nameText", &Self::nameText);
    c.AddField("descriptionText", &Self::descriptionText);
    c.AddField("costObject", &Self::costObject);
    c.AddField("moneyRow", &Self::moneyRow);
    c.AddField("actionPointRow", &Self::actionPointRow);
    c.AddMethod<&Self::Confirm>("Confirm");
    c.AddMethod<&Self::Cancel>("Cancel");
}
} // namespace Game
