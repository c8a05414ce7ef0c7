/*
 * Shows one project on either an open or a completed page and keeps the open one current.
 * ShowProject is the entry: it stores the project and the nation's record, fills the page that
 * fits and calls Show last. From then on Update refreshes the counts, the share and the build row,
 * and hides the window if the project completes meanwhile. Rows and icons are pools that grow and
 * are hidden when surplus, so each fill must switch objects both on and off. The backdrop is
 * opened at most once per hold, and backdropHeld pairs that with one close.
 */
#include "Game/UI/Projects/ProjectWindow.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Projects/NationProject.h"
#include "Game/Rules/Projects/ProjectProgress.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Projects/ActionEffectRow.h"
#include "Game/UI/Projects/ProjectCostRow.h"
#include "Game/UI/Projects/ProjectRows.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
void ProjectWindowShowAll(scriptrt::List<VantoEngine::GameObject*>* objects, bool shown)
{
    if (objects != nullptr)
        for (int32_t i = 0; i < objects->Count(); ++i)
            NationComponent::SetActiveIfChanged((*objects)[i], shown);
}

// Makes one more row for a pool. The prototype must exist and carry the Row component, as both go
// through Checked::Ref.
template <class Row> Row* ProjectWindowCloneRow(Row* prototype, VantoEngine::Transform* parent)
{
    Row& source = Checked::Ref(prototype, "a row prototype");
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(source.get_gameObject(), parent);
    // A local scale of 1 makes the copy's size follow its new parent and not the scale set on the
    // prototype.
    copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    return &Checked::Ref(copy->template GetComponent<Row>(), "the row's component");
}

// Uses the live text table if there is one, otherwise the static lookup, so a key can be resolved
// without an instance.
scriptrt::String* ProjectWindowKeyText(scriptrt::String* key)
{
    TextTable* texts = TextTable::GetInstance();
    return VantoEngine::IsAlive(texts) ? texts->Get(key) : TextTable::LookUp(key);
}

bool ProjectWindowHasText(const scriptrt::String* text)
{
    return text != nullptr && text->Length() > 0;
}
} // namespace

void ProjectWindow::Wake()
{
    // Lists that are already set stay as they are; a null one becomes empty. This comes before the
    // base Wake, so code reached from there finds the lists in place.
    for (auto* list : {&openPageObjects, &completedPageObjects})
        if (*list == nullptr)
            *list = scriptrt::List<VantoEngine::GameObject*>::New();
    if (requirementRows == nullptr)
        requirementRows = scriptrt::List<ProjectRowBase*>::New();
    if (participantRows == nullptr)
        participantRows = scriptrt::List<ProjectStageRow*>::New();
    if (icons == nullptr)
        icons = scriptrt::List<ActionEffectRow*>::New();
    GameWindowBase::Wake();
}

void ProjectWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProjectWindow(this);
}

void ProjectWindow::OnHiding()
{
    // Hiding also gives the backdrop back, so a closed completed page does not leave it open.
    GameWindowBase::OnHiding();
    ReleaseBackdrop();
}

void ProjectWindow::ReleaseBackdrop()
{
    // The flag lets OnHiding and ShowProject both call this: a second call does nothing and can't
    // close an opening that belongs to another screen.
    if (backdropHeld)
    {
        // Cleared before the close, so a call that comes back here during it finds nothing left to
        // release.
        backdropHeld = false;
        CloseBackdrop();
    }
}

void ProjectWindow::CloseBackdrop()
{
    // A missing manager or backdrop is accepted here, while opening in ShowProject requires both.
    PanelManager* panels = PanelManager::GetInstance();
    if (ModalBackdrop* backdrop = panels != nullptr ? panels->GetModalBackdrop() : nullptr;
        VantoEngine::IsAlive(backdrop))
        backdrop->Close();
}

void ProjectWindow::ShowProject(NationProject* value)
{
    if (value == nullptr)
        return;
    // Must compare before project is overwritten. Showing the same project again leaves the scroll
    // position alone.
    if (value != project)
        StartCoroutine(ResetScroll());
    project = value;
    progress = project->GetProgress(GetDisplayedNation());
    // No real count is -1, so the next open-page Update writes the text even if both projects have
    // the same done count.
    shownDoneCount = -1;

    Checked::Ref(titleText, "the title text").set_text(project->title);
    const bool subtitled = ProjectWindowHasText(project->subtitle);
    NationComponent::SetActiveIfChanged(subtitleObject, subtitled);
    if (subtitled)
        Checked::Ref(subtitleText, "the subtitle text").set_text(project->subtitle);
    // The cast gives null for a missing picture and for one that is not a Sprite; both hide the
    // picture object.
    auto* picture = dynamic_cast<VantoEngine::Sprite*>(project->picture);
    NationComponent::SetActiveIfChanged(pictureObject, picture != nullptr);
    if (picture != nullptr)
        Checked::Ref(pictureImage, "the picture image").set_sprite(picture);

    // A copy taken at the time of showing. Update compares it with the project's own flag to
    // notice a completion that happens later.
    completed = project->completed;
    ProjectWindowShowAll(openPageObjects, !completed);
    ProjectWindowShowAll(completedPageObjects, completed);
    if (completed)
    {
        pausesGame = true;
        ShowParticipants();
        Checked::Ref(stateText, "the state text").set_text(ProjectWindowKeyText(completedPageKey));
        // The backdrop counts its openings, so showing a completed project twice in a row must not
        // open it twice.
        if (!backdropHeld)
        {
            PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
            Checked::Ref(panels.GetModalBackdrop(), "the modal backdrop").Open();
            backdropHeld = true;
        }
    }
    else
    {
        pausesGame = false;
        // A completed page shown before held the backdrop; an open page does not.
        ReleaseBackdrop();
        Checked::Ref(descriptionText, "the description text").set_text(project->description);
        Checked::Ref(buildRow, "the build row").SetProject(project);
        ShowRequirementGroups();
        Checked::Ref(stateText, "the state text").set_text(ProjectWindowKeyText(openPageKey));
    }
    // Comes last, so the texts, the page objects and pausesGame are already right when the window
    // opens.
    Show();
}

void ProjectWindow::ShowRequirementGroups()
{
    const int32_t groups = project->GetGroupCount();
    if (groups == 0)
    {
        // Hiding the parent is enough, since the rows are cloned beneath it; their own active
        // flags can stay stale until the next project with groups.
        NationComponent::SetActiveIfChanged(requirementParent, false);
        return;
    }
    NationComponent::SetActiveIfChanged(requirementParent, true);
    // Rows left over from a larger project must go: after 5 groups, a project with 3 leaves rows 3
    // and 4 hidden.
    for (int32_t j = 0; j < requirementRows->Count(); ++j)
        NationComponent::SetActiveIfChanged((*requirementRows)[j]->get_gameObject(), false);
    while (requirementRows->Count() < groups)
        requirementRows->Add(ProjectWindowCloneRow(requirementRowPrototype, requirementParent->get_transform()));
    for (int32_t j = 0; j < requirementRows->Count(); ++j)
    {
        ProjectRowBase* row = (*requirementRows)[j];
        if (j >= groups)
            continue;
        row->SetIndex(j + 1);
        const ProjectRequirementGroup* group = (*project->requirementGroups)[j];
        // A null group still gets its numbered row, but with all icons hidden.
        FillIcons(*row, group != nullptr ? group->actions : nullptr);
        NationComponent::SetActiveIfChanged(row->get_gameObject(), true);
    }
}

void ProjectWindow::ShowParticipants()
{
    for (int32_t j = 0; j < participantRows->Count(); ++j)
        NationComponent::SetActiveIfChanged((*participantRows)[j]->get_gameObject(), false);
    const int32_t records = static_cast<int32_t>(project->progress.size());
    while (participantRows->Count() < records)
        participantRows->Add(ProjectWindowCloneRow(participantRowPrototype, participantParent));
    // Row j belongs to record j, so skipped records leave hidden rows between the visible ones.
    // Contributions of 3, 0 and 1 use rows 0 and 2 and still need three rows.
    for (int32_t j = 0; j < records; ++j)
    {
        ProjectProgress* record = Checked::At(project->progress, j);
        if (record->contributed == 0)
            continue;
        ProjectStageRow* row = (*participantRows)[j];
        row->Show(record);
        FillIcons(*row, record->definitions);
        NationComponent::SetActiveIfChanged(row->get_gameObject(), true);
    }
}

// Grows the row's own icons up to the number of definitions, then sets each one shown or hidden.
// With 4 icons and 2 definitions, icons 2 and 3 are hidden and kept.
void ProjectWindow::FillIcons(ProjectRowBase& row, scriptrt::List<NationActionDefinition*>* definitions)
{
    const int32_t wanted = definitions != nullptr ? definitions->Count() : 0;
    // The row may be filled before its Awake has run, so the list can still be null.
    if (row.icons == nullptr)
        row.icons = scriptrt::List<ActionEffectRow*>::New();
    while (row.icons->Count() < wanted)
    {
        auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(
            &Checked::Ref(iconPrototype, "the icon prototype"), &Checked::Ref(row.iconParent, "the icon parent"));
        copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        ActionEffectRow* icon = &Checked::Ref(copy->GetComponent<ActionEffectRow>(), "the icon's ActionEffectRow");
        // Each icon goes into two lists: the row's, which is indexed by definition, and the
        // window's, which gathers the icons of all rows.
        row.icons->Add(icon);
        icons->Add(icon);
    }
    for (int32_t i = 0; i < row.icons->Count(); ++i)
    {
        ActionEffectRow* icon = (*row.icons)[i];
        // The index test must come first, as it keeps surplus icons from reading past the
        // definitions. The icon's own Show can also answer false, which hides it.
        const bool shown = i < wanted && icon->Show((*definitions)[i], nullptr, true, project->displayNumber, 0);
        NationComponent::SetActiveIfChanged(icon->get_gameObject(), shown);
    }
}

void ProjectWindow::Update()
{
    if (project == nullptr)
    {
        if (IsShown())
            Hide();
        return;
    }
    // The completed page is filled once by ShowProject and needs no further updates.
    if (completed)
        return;
    // A project that completes under its open page closes the window; the completed page appears
    // only through a new ShowProject.
    if (project->completed && IsShown())
    {
        Hide();
        return;
    }
    // Writes the text only when the count has changed, starting from the -1 that ShowProject sets.
    if (project->doneCount != shownDoneCount && VantoEngine::IsAlive(doneCountText))
    {
        shownDoneCount = project->doneCount;
        doneCountText->set_text(ScreenText::Number(shownDoneCount));
    }
    // Widening before the multiplication matters: 30,000,000 times 100 no longer fits 32 bits. The
    // division drops the remainder, so 3 of 4 gives 75 and 1 of 3 gives 33.
    if (progress != nullptr && VantoEngine::IsAlive(percentText))
    {
        // Nothing built yet is no share; the text must not keep the project shown before.
        const int64_t share = project->totalAmount != 0 ? static_cast<int64_t>(progress->contributed) *
                                                              kPercentMultiplier / project->totalAmount
                                                        : 0;
        percentText->set_text(ScreenText::Fill("{0}{1}", ScreenText::Utf16(kPercentPrefix),
                                               ScreenText::Chars(ScreenText::Number(share))));
    }
    // Runs on each open-page update, so the days and the economic value follow changes made
    // elsewhere.
    if (VantoEngine::IsAlive(buildRow))
        buildRow->Refresh();
}

scriptrt::Enumerator ProjectWindow::ResetScroll()
{
    for (int32_t frame = 0; frame < kScrollResetFrames; ++frame)
        co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
    // Checked only after the wait, since the scrollbar may have gone in the meantime.
    if (VantoEngine::IsAlive(scrollbar))
        scrollbar->set_value(1.0f);
}

// Registers the scene data fields and the two methods by name. State such as project, completed
// and the row pools is left out.
SCRIPTRT_CLASS(ProjectWindow, "Game.dll", "Game", "ProjectWindow", GameWindowBase)
{
    using Self = ProjectWindow;
    c.AddField("titleText", &Self::titleText);
    c.AddField("pictureImage", &Self::pictureImage);
    c.AddField("pictureObject", &Self::pictureObject);
    c.AddField("subtitleText", &Self::subtitleText);
    c.AddField("subtitleObject", &Self::subtitleObject);
    c.AddField("requirementParent", &Self::requirementParent);
    c.AddField("buildRow", &Self::buildRow);
    c.AddField("descriptionText", &Self::descriptionText);
    c.AddField("doneCountText", &Self::doneCountText);
    c.AddField("percentText", &Self::percentText);
    c.AddField("iconPrototype", &Self::iconPrototype);
    c.AddField("requirementRowPrototype", &Self::requirementRowPrototype);
    c.AddField("participantRowPrototype", &Self::participantRowPrototype);
    c.AddField("participantParent", &Self::participantParent);
    c.AddField("stateText", &Self::stateText);
    c.AddField("openPageKey", &Self::openPageKey);
    c.AddField("completedPageKey", &Self::completedPageKey);
    c.AddField("scrollbar", &Self::scrollbar);
    c.AddField("openPageObjects", &Self::openPageObjects);
    c.AddField("completedPageObjects", &Self::completedPageObjects);
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
