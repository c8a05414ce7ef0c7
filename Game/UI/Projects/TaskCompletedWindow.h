#pragma once

// The program task screens. TaskCompletedWindow announces a completed task: its name, its description
// filled with its arguments, its reward and its program's icon, whose tooltip names the program; completions that
// arrive while it is up wait in arrival order and follow one by one through CloseAndNext. In front over the modal
// backdrop, holding the clock while up (CompletedNoticeWindow). TaskView is a program item's task block: the drawn
// task's name, description, reward and drop penalty, or a waiting text while the program has none. Tasks are drawn on
// the clock's daily step (the task manager's), never by these views, so a run stays the same with or without them. Main
// thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/CompletedNoticeWindow.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace Packages::TextMesh
{
class MeshText;
} // namespace Packages::TextMesh

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationalProgram;
class ScenarioObjective;
class TooltipText;

class TaskCompletedWindow : public CompletedNoticeWindow
{
    SCRIPTRT_MANAGED_CLASS(TaskCompletedWindow)
public:
    // Scene data.
    Packages::TextMesh::MeshText* taskNameLabel = nullptr;
    Packages::TextMesh::MeshText* descriptionLabel = nullptr;
    Packages::TextMesh::MeshText* rewardLabel = nullptr;
    VantoEngine::UI::Image* programIcon = nullptr;
    // On the icon: its tooltip names the program.
    TooltipText* programTooltip = nullptr;
    // State.
    ScenarioObjective* currentTask = nullptr;
    NationalProgram* currentProgram = nullptr;

    void RegisterWithPanelManager() override;
    // Queued while a task is shown; else its texts filled and the window shown.
    void ShowTask(ScenarioObjective* task, NationalProgram* program);
    // Hidden, then the next waiting task shown.
    void CloseAndNext();
    // Hidden other than by its close (a load closing the game's windows): the tasks it held go with it.
    void OnHiding() override;

    ScenarioObjective* GetCurrentTask() const { return currentTask; }
    NationalProgram* GetCurrentProgram() const { return currentProgram; }
    size_t GetPendingCount() const { return pendingTasks.size(); }

    static TaskCompletedWindow* Registered();
    // The task's description filled with its arguments; `failed` tells a format the arguments do not fit.
    static scriptrt::String* FormatDescription(const ScenarioObjective& task, bool& failed);

private:
    GameList<ScenarioObjective*> pendingTasks;
    GameList<NationalProgram*> pendingPrograms;
};

class TaskView : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(TaskView)
public:
    // Scene data.
    scriptrt::String* waitingKey = nullptr;
    Packages::TextMesh::MeshText* nameLabel = nullptr;
    Packages::TextMesh::MeshText* descriptionLabel = nullptr;
    Packages::TextMesh::MeshText* rewardLabel = nullptr;
    Packages::TextMesh::MeshText* penaltyLabel = nullptr;
    VantoEngine::GameObject* taskBlock = nullptr;
    VantoEngine::GameObject* waitingBlock = nullptr;
    VantoEngine::UI::Text* waitingLabel = nullptr;
    // State.
    ScenarioObjective* shownTask = nullptr;

    void SetUp() override;
    // No task: the waiting block. A description its arguments do not fit is logged with every argument
    // and shown unfilled.
    void ShowTask(ScenarioObjective* task);
    void SetShown(bool hasTask);
    // The waiting text; from one day on through the reward's form (the count itself is not shown).
    void ShowWaiting(int32_t days);
};
} // namespace Game
