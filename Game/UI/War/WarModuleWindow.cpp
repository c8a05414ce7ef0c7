/*
 * Builds the window's sub-panels from two prefab lists at start and from then on switches them
 * between the army's active and inactive state. InstantiatePrefabs fills the sub-panel list and
 * picks the special parts, which ApplyActive then relies on, so it has to run first. The army's
 * change event comes back through ModuleChanged to the same ApplyActive. Find reaches the window
 * only through the panel manager, so OnStart registers it before it asks for the markers to be
 * refreshed.
 */
#include "Game/UI/War/WarModuleWindow.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/War/WarMarkerLayer.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
namespace
{
void ModuleChanged(scriptrt::ManagedObject* window, ArmyModule*)
{
    static_cast<WarModuleWindow*>(window)->OnModuleChanged();
}
} // namespace

void WarModuleWindow::Construct()
{
    subPanels = scriptrt::List<NationComponent*>::New();
}

WarModuleWindow* WarModuleWindow::Find()
{
    PanelManager* panels = PanelManager::GetInstance();
    // A registered window of another type gives null through the cast, just as a missing or
    // destroyed one does.
    auto* window =
        VantoEngine::IsAlive(panels) ? dynamic_cast<WarModuleWindow*>(panels->GetWarModuleWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

ArmyModule* WarModuleWindow::ViewerArmy()
{
    Nation* viewer = GameSession::GetPlayerNationStatic();
    return Nation::IsAlive(viewer) ? ArmyModule::Of(viewer->GetKind24Module()) : nullptr;
}

void WarModuleWindow::RegisterWithPanelManager()
{
    if (PanelManager* panels = PanelManager::GetInstance())
        panels->SetWarModuleWindow(this);
}

void WarModuleWindow::OnStart()
{
    Hide();
    ArmyModule* army = ViewerArmy();
    // Kept so that OnDestroy unsubscribes from this very army; asking ViewerArmy again could give
    // another one by then.
    subscribedArmy = army;
    if (army != nullptr)
        army->AddChangedHandler(this, &ModuleChanged);
    InstantiatePrefabs(firstParent, firstPrefabs);
    InstantiatePrefabs(secondParent, secondPrefabs);
    ApplyActive(army != nullptr && army->IsActive());
    RegisterWithPanelManager();
    const GameSession* session = GameSession::GetCurrent();
    if (session != nullptr && VantoEngine::IsAlive(session->GetWarModuleHost()))
        WarModuleHost::RefreshAllMarkers();
}

void WarModuleWindow::OnDestroy()
{
    // The handler must go before the window does, or the army's next change would call into a
    // destroyed window.
    GameWindowBase::OnDestroy();
    if (subscribedArmy != nullptr)
        subscribedArmy->RemoveChangedHandler(this, &ModuleChanged);
    subscribedArmy = nullptr;
}

void WarModuleWindow::InstantiatePrefabs(VantoEngine::Transform* parent,
                                         scriptrt::List<VantoEngine::GameObject*>* prefabs)
{
    if (prefabs == nullptr)
        return;
    for (int32_t i = 0; i < prefabs->Count(); ++i)
    {
        VantoEngine::GameObject* prefab = (*prefabs)[i];
        if (!VantoEngine::IsAlive(prefab))
            continue;
        VantoEngine::GameObject* instance = VantoEngine::Object::Instantiate(prefab);
        instance->get_transform()->SetParent(parent, false);
        instance->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        // A clone takes over the sleeping state of its prefab, so it is woken here before its
        // panel is set up.
        instance->SetActive(true);
        if (auto* panel = instance->GetComponent<NationComponent>())
        {
            panel->SetUp();
            subPanels->Add(panel);
        }
        auto* role = instance->GetComponent<WarModulePanel>();
        const int32_t kind = role != nullptr ? role->role : WarModulePanel::kPlain;
        // The marker layer is a NationComponent as well and so may also stand in subPanels;
        // ApplyActive passes over it by this pointer.
        if (markerLayer == nullptr)
            markerLayer = instance->GetComponent<WarMarkerLayer>();
        if (inactivePanel == nullptr && kind == WarModulePanel::kInactiveState)
            inactivePanel = role;
        if (windowOwnerPanel == nullptr && kind == WarModulePanel::kWindowOwner)
            windowOwnerPanel = role;
        if (alwaysShownPanel == nullptr && kind == WarModulePanel::kAlwaysShown)
            alwaysShownPanel = role;
    }
}

void WarModuleWindow::ApplyActive(bool active)
{
    // Without an inactive-state panel there is nothing to switch to, so the visibilities stay as
    // they are, the always-shown panel's included.
    if (inactivePanel == nullptr)
        return;
    for (int32_t i = 0; i < subPanels->Count(); ++i)
    {
        NationComponent* panel = (*subPanels)[i];
        if (!VantoEngine::IsAlive(panel) || panel == static_cast<NationComponent*>(markerLayer))
            continue;
        // The inactive-state panel gets the opposite of the others: with active true a plain panel
        // gives true != false and shows, the inactive one true != true and hides; with active
        // false both results turn round.
        NationComponent::SetActiveIfChanged(panel->get_gameObject(), active != (panel == inactivePanel));
    }
    // After the loop, which has just hidden this panel too if the army is inactive.
    if (alwaysShownPanel != nullptr && !alwaysShownPanel->get_gameObject()->get_activeSelf())
        alwaysShownPanel->get_gameObject()->SetActive(true);
    if (!active)
        inactivePanel->Refresh();
}

void WarModuleWindow::OnModuleChanged()
{
    const ArmyModule* army = ViewerArmy();
    ApplyActive(army != nullptr && army->IsActive());
}

void WarModuleWindow::RefreshSubPanels()
{
    for (int32_t i = 0; i < subPanels->Count(); ++i)
    {
        NationComponent* panel = (*subPanels)[i];
        if (VantoEngine::IsAlive(panel) && panel->get_gameObject()->get_activeInHierarchy())
            panel->Refresh();
    }
}

void WarModuleWindow::HideOwnedWindow()
{
    if (windowOwnerPanel != nullptr && VantoEngine::IsAlive(windowOwnerPanel->ownedWindow))
        windowOwnerPanel->ownedWindow->Hide();
}

void WarModuleWindow::Update()
{
    if (!VantoEngine::IsAlive(layoutBehaviour))
        return;
    // The counter starts at 10, so the first frame passes at once. It is then set to 0, and the
    // ten frames that read 0 to 9 return here; the eleventh reads 10 and passes.
    if (frameCounter++ < kLayoutFrames)
        return;
    // Switching the behaviour off and on again is what makes it lay out anew; it ends enabled
    // whatever it was before.
    layoutBehaviour->set_enabled(false);
    layoutBehaviour->set_enabled(true);
    frameCounter = 0;
}

SCRIPTRT_CLASS(WarModulePanel, "Game.dll", "Game", "WarModulePanel", NationComponent)
{
    c.AddField("role", &WarModulePanel::role);
    c.AddField("ownedWindow", &WarModulePanel::ownedWindow);
}

SCRIPTRT_CLASS(WarModuleWindow, "Game.dll", "Game", "WarModuleWindow", GameWindowBase)
{
    using Self = WarModuleWindow;
    // Bound as the constructor, so subPanels exists before the methods that use it without a null
    // check.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::Hide>("Hide");
    c.AddField("firstParent", &Self::firstParent);
    c.AddField("firstPrefabs", &Self::firstPrefabs);
    c.AddField("secondParent", &Self::secondParent);
    c.AddField("secondPrefabs", &Self::secondPrefabs);
    c.AddField("layoutBehaviour", &Self::layoutBehaviour);
}
} // namespace Game
