/*
 * Announces completed program tasks one at a time, and fills the task block of a program's item.
 * ShowTask on the window either shows a task or appends it to two parallel lists, and CloseAndNext
 * takes the next pair from their fronts. Whether currentTask is set decides both whether a new
 * task waits and whether hiding the window empties the lists, so the order in which it is cleared
 * matters. The window and TaskView share FormatDescription and the small text helpers, but each
 * handles a failed format in its own way.
 */
#include "Game/UI/Projects/TaskCompletedWindow.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A label that is absent or already destroyed is skipped, so a scene that leaves one out still
// shows the rest.
void TaskSetText(Packages::TextMesh::MeshText* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

// Puts the amount into the pattern as plain decimal digits, with the sign only when it is
// negative.
scriptrt::String* TaskAmount(const char* pattern, int32_t amount)
{
    return ScreenText::Fill(pattern, ScreenText::Utf16(std::to_string(amount)));
}

// A key wins over the literal text: with both set, the text is ignored. With neither, the result
// is an empty string rather than null.
scriptrt::String* TaskKeyOr(scriptrt::String* key, scriptrt::String* text)
{
    return !ScreenText::IsNullOrEmpty(key) ? TextTable::LookUp(key)
                                           : (text != nullptr ? text : scriptrt::StringNew(""));
}

// A null parameter keeps its slot as null, so later arguments stay at their own index. Of three
// parameters with the second null, the third is still argument 2.
VantoEngine::ObjectArray* TaskArguments(const ScenarioObjective& task)
{
    VantoEngine::ObjectArray* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(task.textParameters.size());
    for (size_t i = 0; i < task.textParameters.size(); ++i)
        (*arguments)[i] = task.textParameters[i] != nullptr ? task.textParameters[i]->GetDisplay() : nullptr;
    return arguments;
}
} // namespace

// The arguments are collected inside the try as well, so a managed exception from a parameter's
// GetDisplay also counts as a failure. On failure the caller gets the looked-up description with
// its placeholders unfilled. Other kinds of exception pass through.
scriptrt::String* TaskCompletedWindow::FormatDescription(const ScenarioObjective& task, bool& failed)
{
    scriptrt::String* description = TaskKeyOr(task.descriptionKey, task.description);
    failed = false;
    try
    {
        return scriptrt::FormatComposite(description, TaskArguments(task));
    }
    catch (const scriptrt::ManagedException&)
    {
        failed = true;
        return description;
    }
}

// Puts the window into the panel manager's slot, which is where Registered() looks for it.
void TaskCompletedWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetTaskCompletedWindow(this);
    PlaceInFront();
}

// Gives null when there is no panel manager, when the slot is empty or holds another type, and
// when the window has been destroyed, so callers have to test the result.
TaskCompletedWindow* TaskCompletedWindow::Registered()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = panels != nullptr ? dynamic_cast<TaskCompletedWindow*>(panels->GetTaskCompletedWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void TaskCompletedWindow::ShowTask(ScenarioObjective* task, NationalProgram* program)
{
    if (currentTask != nullptr && GetDisplayedNation() != nullptr && currentProgram != nullptr)
    {
        // Task and program are appended together so that the same index in both lists belongs to
        // one completion; anything that changes one list must change the other.
        pendingTasks.push_back(task);
        pendingPrograms.push_back(program);
        return;
    }
    // A task that cannot be shown (no nation on the screens yet) is not kept as the current one: the next
    // completion would wait behind a window that never opens.
    if (task == nullptr || GetDisplayedNation() == nullptr || program == nullptr)
    {
        currentTask = nullptr;
        currentProgram = nullptr;
        return;
    }
    currentTask = task;
    currentProgram = program;
    TaskSetText(taskNameLabel, TaskKeyOr(task->titleKey, task->title));
    bool failed = false;
    scriptrt::String* description = FormatDescription(*task, failed);
    if (failed)
        VantoEngine::Debug::LogError(
            scriptrt::StringNew(("TaskCompletedWindow: the description of \"" +
                                 scriptrt::StringToUTF8(task->identifier) + "\" does not fit its arguments")
                                    .c_str()));
    else
    {
        TaskSetText(descriptionLabel, description);
        if (VantoEngine::IsAlive(programTooltip))
        {
            programTooltip->text = TaskKeyOr(program->key, program->name);
            programTooltip->RefreshTooltip();
        }
        if (VantoEngine::IsAlive(programIcon) && program->icon != nullptr)
            programIcon->set_sprite(program->icon);
    }
    TaskSetText(rewardLabel, TaskAmount(Keys::kTaskRewardPattern, task->progressReward));
    Show();
}

void TaskCompletedWindow::CloseAndNext()
{
    // Cleared before Hide() on purpose: OnHiding empties both lists if it still finds a current
    // task, and the waiting completions would be lost. With A shown and B and C waiting, this
    // clears A, hides, takes B out and shows it, leaving C in the lists.
    currentTask = nullptr;
    Hide();
    if (!pendingTasks.empty() && !pendingPrograms.empty())
    {
        // The pair is taken out of the lists before ShowTask runs. As currentTask is null by now,
        // ShowTask goes on to show it instead of queuing it again.
        ScenarioObjective* task = pendingTasks.front();
        NationalProgram* program = pendingPrograms.front();
        pendingTasks.erase(pendingTasks.begin());
        pendingPrograms.erase(pendingPrograms.begin());
        ShowTask(task, program);
    }
}

// Runs for every hide, and tells them apart by currentTask: null means CloseAndNext is under way
// and the lists must survive; set means the window was closed some other way, and the waiting
// tasks are dropped without being shown.
void TaskCompletedWindow::OnHiding()
{
    CompletedNoticeWindow::OnHiding();
    // Kept, the shown task would hold every later completion in the queue behind a window no longer up.
    if (currentTask == nullptr)
        return;
    currentTask = nullptr;
    currentProgram = nullptr;
    pendingTasks.clear();
    pendingPrograms.clear();
}

// A key set in the scene is kept; the default only fills in for a missing one.
void TaskView::SetUp()
{
    NationComponent::SetUp();
    waitingKey = TextKeyOr(waitingKey, Keys::kTaskWaitingKey);
}

void TaskView::ShowTask(ScenarioObjective* task)
{
    if (task == nullptr)
    {
        SetShown(false);
        return;
    }
    shownTask = task;
    SetShown(true);
    bool failed = false;
    scriptrt::String* description = TaskCompletedWindow::FormatDescription(*task, failed);
    if (failed)
    {
        // The highest argument index, for the log: three parameters give 2, none give -1. The size
        // is cast to a signed type before the subtraction, since an unsigned zero would wrap
        // around.
        const int32_t last = static_cast<int32_t>(task->textParameters.size()) - 1;
        VantoEngine::Debug::LogError(ScreenText::Fill(Keys::kTaskFormatFailed, ScreenText::Chars(task->identifier),
                                                      ScreenText::Utf16(std::to_string(last))));
        for (size_t i = 0; i < task->textParameters.size(); ++i)
        {
            const ObjectiveTextParameter* parameter = task->textParameters[i];
            // One log line per argument, with its index, so that the text can be compared with the
            // description's placeholders. A null parameter is logged too, not skipped.
            VantoEngine::Debug::LogError(
                ScreenText::Fill(Keys::kTaskFormatArgument, ScreenText::Utf16(std::to_string(i)),
                                 ScreenText::Chars(parameter != nullptr ? parameter->GetDisplay() : nullptr)));
        }
    }
    TaskSetText(descriptionLabel, description);
    TaskSetText(nameLabel, TaskKeyOr(task->titleKey, task->title));
    TaskSetText(rewardLabel, TaskAmount(Keys::kTaskRewardPattern, task->progressReward));
    TaskSetText(penaltyLabel, TaskAmount(Keys::kTaskPenaltyPattern, task->progressPenalty));
}

// The two blocks are always set to opposite states, so a task and the waiting text are not
// switched on together.
void TaskView::SetShown(bool hasTask)
{
    SetActiveIfChanged(taskBlock, hasTask);
    SetActiveIfChanged(waitingBlock, !hasTask);
}

// Writes only the text; SetShown decides whether its block is visible. The default key is applied
// here again, so the method does not depend on SetUp having run.
void TaskView::ShowWaiting(int32_t days)
{
    scriptrt::String* text = TextTable::LookUp(TextKeyOr(waitingKey, Keys::kTaskWaitingKey));
    if (days >= 1)
        text = ScreenText::Fill(Keys::kTaskRewardPattern, ScreenText::Chars(text));
    if (VantoEngine::IsAlive(waitingLabel))
        waitingLabel->set_text(text);
}

// Registers the scene fields and the close handler under their names. The current task and program
// and the waiting lists are run-time state and are not listed.
SCRIPTRT_CLASS(TaskCompletedWindow, "Game.dll", "Game", "TaskCompletedWindow", CompletedNoticeWindow)
{
    using Self = TaskCompletedWindow;
    c.AddField("taskNameLabel", &Self::taskNameLabel);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("rewardLabel", &Self::rewardLabel);
    c.AddField("programIcon", &Self::programIcon);
    c.AddField("programTooltip", &Self::programTooltip);
    c.AddMethod<&Self::CloseAndNext>("CloseAndNext");
}

// The names must match those the scene data uses; shownTask is run-time state and is left out.
SCRIPTRT_CLASS(TaskView, "Game.dll", "Game", "TaskView", NationComponent)
{
    c.AddField("waitingKey", &TaskView::waitingKey);
    c.AddField("nameLabel", &TaskView::nameLabel);
    c.AddField("descriptionLabel", &TaskView::descriptionLabel);
    c.AddField("rewardLabel", &TaskView::rewardLabel);
    c.AddField("penaltyLabel", &TaskView::penaltyLabel);
    c.AddField("taskBlock", &TaskView::taskBlock);
    c.AddField("waitingBlock", &TaskView::waitingBlock);
    c.AddField("waitingLabel", &TaskView::waitingLabel);
}
} // namespace Game
