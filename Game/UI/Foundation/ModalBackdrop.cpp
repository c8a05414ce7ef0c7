#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/DrawOrder.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Hud/HudCounterButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"

namespace Game
{
void ModalBackdrop::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetModalBackdrop(this);
    sortOrder = kSortOrder;
}

void ModalBackdrop::OnShowing()
{
    if (HudCounterButton* button = HudCounterButton::GetInstance())
        button->SetInteractable(false);
    get_transform()->SetAsFirstSibling();
    // The nation choice lies under every window of its canvas: the backdrop dims it too.
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* choice = VantoEngine::IsAlive(panels) ? panels->GetNationChoiceWindow() : nullptr;
    // It may stand in its set's holder: the canvas child holding it goes under the backdrop.
    VantoEngine::Transform* held =
        VantoEngine::IsAlive(choice) ? DrawOrder::CanvasChildOf(choice->get_transform()) : nullptr;
    if (held != nullptr && held->get_parent() == get_transform()->get_parent())
        held->SetAsFirstSibling();
    DrawOrder::KeepUnderWindowsFirst(get_transform()->get_parent());
    SetHigherCanvasesUnder(true);
}

void ModalBackdrop::OnHiding()
{
    if (HudCounterButton* button = HudCounterButton::GetInstance())
        button->SetInteractable(true);
    SetHigherCanvasesUnder(false);
    ReleaseTimeButtons();
}

void ModalBackdrop::SetHigherCanvasesUnder(bool under)
{
    PanelManager* panels = PanelManager::GetInstance();
    VantoEngine::Transform* parent = get_transform()->get_parent();
    auto* own = VantoEngine::IsAlive(parent) ? parent->GetComponent<VantoEngine::Canvas>() : nullptr;
    if (!VantoEngine::IsAlive(panels) || !VantoEngine::IsAlive(own))
        return;
    // The registry's second and third canvases draw over the windows' own, in that order: while the
    // backdrop is up they draw under it, in the same order, and go back over it once it hides.
    const int32_t order = own->get_sortingOrder();
    int32_t step = 1;
    for (VantoEngine::GameObject* higher : {panels->GetSecondCanvas(), panels->GetThirdCanvas()})
    {
        auto* drawn = VantoEngine::IsAlive(higher) ? higher->GetComponent<VantoEngine::Canvas>() : nullptr;
        if (VantoEngine::IsAlive(drawn))
            drawn->set_sortingOrder(under ? order - kHigherCanvasCount - 1 + step : order + step);
        ++step;
    }
}

void ModalBackdrop::BeforeOpen()
{
    if (TooltipPanel* panel = TooltipPanel::GetInstance())
        panel->Hide();
}

void ModalBackdrop::Open()
{
    BeforeOpen();
    ++openCount;
    if (!IsShown())
        ShowWithCallback(nullptr);
}

void ModalBackdrop::Close()
{
    if (openCount <= 0)
    {
        Hide();
        return;
    }
    if (--openCount == 0)
        Hide();
}

bool ModalBackdrop::OpenForWindow(GameWindowBase* window)
{
    BeforeOpen();
    PanelManager* panels = PanelManager::GetInstance();
    if (!VantoEngine::IsAlive(panels) || !VantoEngine::IsAlive(window))
        return false;
    if (window != panels->GetEventWindow() && window != panels->GetNationRecordWindow() &&
        window != panels->GetWarNoticeWindow())
        return false;
    ++openCount;
    if (!IsShown())
        ShowWithCallback(nullptr);
    // Held until the backdrop hides, beside the window's own hold.
    HoldTimeButtons();
    return true;
}

SCRIPTRT_CLASS(ModalBackdrop, "Game.dll", "Game", "ModalBackdrop", GameWindowBase) {}
} // namespace Game
