// The program task manager's screens: the task-completed window, the drop question on the popup
// window (kind 29; its close keeps the task), and the program's item in the programs window refreshed after its task
// changed.

#include "Game/Data/Keys.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Projects/ProgramsWindow.h"
#include "Game/UI/Projects/TaskCompletedWindow.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
namespace
{
void ProjectsShowTaskCompleted(ScenarioObjective* task, NationalProgram* program)
{
    if (TaskCompletedWindow* window = TaskCompletedWindow::Registered())
        window->ShowTask(task, program);
}

void ProjectsAnswerDrop(ProgramObjectiveManager* tasks, bool confirmed)
{
    if (tasks != nullptr && tasks == ProgramObjectiveManager::GetCurrent())
        tasks->AnswerDrop(confirmed);
}

void ProjectsConfirmDrop(ProgramObjectiveManager* tasks)
{
    ProjectsAnswerDrop(tasks, true);
}

void ProjectsKeepTask(ProgramObjectiveManager* tasks)
{
    ProjectsAnswerDrop(tasks, false);
}

void ProjectsAskDrop(scriptrt::String* title, scriptrt::String* message)
{
    ProgramObjectiveManager* tasks = ProgramObjectiveManager::GetCurrent();
    PopupWindow::ShowChoice(Action<&ProjectsConfirmDrop>(tasks), Action<&ProjectsKeepTask>(tasks), title, message,
                            Keys::kProgramDropStyle, kModelMessagesPause, nullptr);
}

// A program's task changed: the item that shows it shows it again; the list is rebuilt (only while the
// window is up) for a program no item shows yet.
void ProjectsRefreshProgram(NationalProgram* program)
{
    auto* view = program != nullptr ? dynamic_cast<ProgramListItem*>(program->GetListItemView()) : nullptr;
    if (VantoEngine::IsAlive(view) && view->GetItem() == program)
        view->Refresh();
    else if (ProgramsWindow* window = ProgramsWindow::Registered())
        window->RefreshListIfActive();
}
} // namespace

void InstallProjects()
{
    ProgramObjectiveManager::Screens = {&ProjectsShowTaskCompleted, &ProjectsAskDrop, &ProjectsRefreshProgram};
}

void ClearProjects()
{
    ProgramObjectiveManager::Screens = {};
}
} // namespace Game::ScreenHooks
