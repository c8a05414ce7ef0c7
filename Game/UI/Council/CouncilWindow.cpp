#include "Game/UI/Council/CouncilWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void CouncilWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetRuleListPanel(this);
}

void CouncilWindow::OnShowing()
{
    FillInForce();
}

void CouncilWindow::FillInForce()
{
    if (!VantoEngine::IsAlive(inForceRows) || !VantoEngine::IsAlive(inForceRowPrefab))
        return;
    VantoEngine::Transform* rows = inForceRows->get_transform();
    // Taken off at once, so that the rows counted below are this filling's only.
    for (int32_t i = rows->get_childCount() - 1; i >= 0; --i)
    {
        VantoEngine::GameObject* row = rows->GetChild(i)->get_gameObject();
        row->get_transform()->SetParent(nullptr, false);
        VantoEngine::Object::Destroy(row);
    }
    const ResolutionManager* council = ResolutionManager::GetCurrent();
    int32_t shown = 0;
    if (council != nullptr)
        for (Resolution* resolution : council->InForce)
        {
            if (resolution == nullptr)
                continue;
            auto* row = static_cast<VantoEngine::GameObject*>(
                VantoEngine::Object::Instantiate(inForceRowPrefab->get_gameObject(), rows, false));
            row->SetActive(true);
            row->GetComponent<VantoEngine::UI::Text>()->set_text(resolution->Name);
            ++shown;
        }
    NationComponent::SetActiveIfChanged(noneLine, shown == 0);
}

int32_t CouncilWindow::GetRowCount() const
{
    return VantoEngine::IsAlive(inForceRows) ? inForceRows->get_transform()->get_childCount() : 0;
}

VantoEngine::UI::Text* CouncilWindow::GetRow(int32_t index) const
{
    return inForceRows->get_transform()->GetChild(index)->get_gameObject()->GetComponent<VantoEngine::UI::Text>();
}

SCRIPTRT_CLASS(CouncilWindow, "Game.dll", "Game", "CouncilWindow", GameWindowBase)
{
    using Self = CouncilWindow;
    c.AddField("inForceRows", &Self::inForceRows);
    c.AddField("inForceRowPrefab", &Self::inForceRowPrefab);
    c.AddField("noneLine", &Self::noneLine);
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
