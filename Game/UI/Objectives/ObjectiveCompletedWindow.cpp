/*
 * Shows one completed objective at a time, with currentObjective and objectiveNation marking the
 * window as taken. ShowObjective fills and shows a free window or queues the request; Confirm
 * reports to the manager, frees the window and hands the oldest request back to ShowObjective.
 * OnHiding reads the same field to tell the two ways of closing apart: null after a confirm, still
 * set otherwise, and then the queue is dropped.
 */
#include "Game/UI/Objectives/ObjectiveCompletedWindow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Objectives/ObjectivesWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Switches the label's parent, so whatever else stands on the line goes with it. An amount of 0
// leaves the old text in place, out of sight on the hidden line.
void CompletedRewardLine(VantoEngine::UI::Text* label, int32_t amount)
{
    if (!VantoEngine::IsAlive(label))
        return;
    if (VantoEngine::Transform* parent = label->get_transform()->get_parent())
        NationComponent::SetActiveIfChanged(parent->get_gameObject(), amount != 0);
    if (amount != 0)
        label->set_text(ObjectiveSlot::RewardText(amount));
}
} // namespace

void ObjectiveCompletedWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetObjectiveCompletedWindow(this);
    PlaceInFront();
}

// Null when there is no panel manager, when its window is of another type or when the window has
// been destroyed, so a caller has one result to test.
ObjectiveCompletedWindow* ObjectiveCompletedWindow::Registered()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        panels != nullptr ? dynamic_cast<ObjectiveCompletedWindow*>(panels->GetObjectiveCompletedWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void ObjectiveCompletedWindow::ShowObjective(ScenarioObjective* objective, Nation* nation)
{
    if (currentObjective != nullptr && VantoEngine::IsAlive(objectiveNation))
    {
        pending.push_back({objective, nation});
        return;
    }
    currentObjective = objective;
    objectiveNation = nation;
    Fill();
    Show();
}

void ObjectiveCompletedWindow::Fill()
{
    if (currentObjective == nullptr)
        return;
    const ScenarioObjective& shown = *currentObjective;
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(!ScreenText::IsNullOrEmpty(shown.titleKey) ? TextTable::LookUp(shown.titleKey)
                                                                        : shown.title);
    if (VantoEngine::IsAlive(textLabel))
        textLabel->set_text(ObjectiveSlot::DescriptionOf(shown));
    CompletedRewardLine(rewardLabelA, shown.rewardAmount1);
    CompletedRewardLine(rewardLabelB, shown.rewardAmount2);
    CompletedRewardLine(rewardLabelC, shown.rewardAmount3);
    CompletedRewardLine(rewardLabelD, shown.rewardAmount4);
}

void ObjectiveCompletedWindow::Confirm()
{
    // With the nation gone the manager is not asked, but the window still closes and the queue
    // moves on.
    if (currentObjective != nullptr && VantoEngine::IsAlive(objectiveNation))
        if (ObjectiveManager* manager = ObjectiveManager::GetCurrent())
            manager->ConfirmCompletion(currentObjective);
    // Cleared before Hide, because OnHiding takes a set objective for a close without confirm and
    // would empty the queue. ShowObjective below also needs the window free, or it would queue the
    // request again.
    currentObjective = nullptr;
    objectiveNation = nullptr;
    Hide();
    if (!pending.empty())
    {
        // Copied before the erase, which removes the element. With two requests waiting, the first
        // is shown and the second stays queued.
        const Request next = pending.front();
        pending.erase(pending.begin());
        ShowObjective(next.objective, next.nation);
    }
}

void ObjectiveCompletedWindow::OnHiding()
{
    CompletedNoticeWindow::OnHiding();
    // Kept, they would come up over the next game after its first confirm.
    if (currentObjective == nullptr)
        return;
    currentObjective = nullptr;
    objectiveNation = nullptr;
    pending.clear();
}

SCRIPTRT_CLASS(ObjectiveCompletedWindow, "Game.dll", "Game", "ObjectiveCompletedWindow", CompletedNoticeWindow)
{
    using Self = ObjectiveCompletedWindow;
    c.AddField("titleLabel", &ObjectiveCompletedWindow::titleLabel);
    c.AddField("textLabel", &ObjectiveCompletedWindow::textLabel);
    c.AddField("rewardLabelA", &ObjectiveCompletedWindow::rewardLabelA);
    c.AddField("rewardLabelB", &ObjectiveCompletedWindow::rewardLabelB);
    c.AddField("rewardLabelC", &ObjectiveCompletedWindow::rewardLabelC);
    c.AddField("rewardLabelD", &ObjectiveCompletedWindow::rewardLabelD);
    c.AddMethod<&Self::Confirm>("Confirm");
}
} // namespace Game
