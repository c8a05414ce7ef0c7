/*
 * Fills the objectives window from the objective manager's active list and the player's goal set,
 * and carries out clicks on links and on the three buttons. Slots are pooled: Build instantiates
 * them once, when an ObjectiveManager exists, and Refresh then binds slot i to record i and hides
 * the rest. Each slot keeps its own pool of link items, which receive their link and objective
 * through Init. A click on an item acts on what its last Init stored, through UiNavigator,
 * PanelManager and the live map camera. The SCRIPTRT_CLASS blocks at the end register fields and
 * click methods by name.
 */
#include "Game/UI/Objectives/ObjectivesWindow.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoal.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Objectives/ObjectiveLink.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Objectives/ObjectiveTextParameter.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/UiNavigator.h"
#include "Game/UI/Objectives/ObjectiveListRow.h"
#include "Game/UI/Objectives/ObjectiveTracker.h"
#include "Game/UI/Objectives/ScenarioResultWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// The key wins when both are set; without a key, a null text becomes an empty string.
scriptrt::String* ObjectivesKeyOr(scriptrt::String* key, scriptrt::String* text)
{
    return !ScreenText::IsNullOrEmpty(key) ? TextTable::LookUp(key)
                                           : (text != nullptr ? text : scriptrt::StringNew(""));
}

// A label that was not assigned or is already destroyed is skipped, so a prefab may leave one out.
void ObjectivesSetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}

// Null when any step is missing: session, goal manager or active set. Build then makes no goal
// slots.
ScenarioGoals* ObjectivesNationSet()
{
    GameSession* session = GameSession::GetCurrent();
    GoalManager* goals = session != nullptr ? session->GetGoals() : nullptr;
    ScenarioGoals* set = VantoEngine::IsAlive(goals) ? goals->GetActiveGoals() : nullptr;
    return VantoEngine::IsAlive(set) ? set : nullptr;
}
} // namespace

// The link is stored before the null check, so an item given null ignores clicks and shows no
// tooltip, although its pictures stay as they were.
void ObjectiveLinkItem::Init(ObjectiveLink* shown, ScenarioObjective* owner)
{
    link = shown;
    if (link == nullptr)
        return;
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(link->icon);
    objective = owner;
    if (VantoEngine::IsAlive(frameImage))
        frameImage->set_sprite(link->interactive ? interactiveFrameSprite : frameSprite);
}

// Navigation, window and camera are independent steps in a fixed order. A missing navigator stops
// all three, while a missing camera or objective stops only the last.
void ObjectiveLinkItem::OnClick()
{
    UiNavigator* navigator = UiNavigator::GetInstance();
    if (navigator == nullptr || link == nullptr || !link->interactive)
        return;
    if (link->navigates)
        navigator->GoTo(link->navigationId);
    if (link->opensWindow)
        OpenWindow();
    // No link flag governs the camera: any interactive link moves it when its objective has a
    // target with a view.
    MapCameraController* camera = GameSession::GetLiveMapCamera();
    if (objective == nullptr || camera == nullptr)
        return;
    Province* target = objective->GetTargetProvince();
    if (target == nullptr)
        target = objective->GetTargetProvinceFallback();
    if (target != nullptr && target->GetView() != nullptr)
        camera->MoveTo(target->GetView()->GetAnchorPosition());
}

// A kind that matches neither branch, such as 2, leaves window null and nothing opens. A link
// object that is no GameWindowBase ends the same way, because the dynamic_cast gives null.
void ObjectiveLinkItem::OpenWindow()
{
    PanelManager* panels = PanelManager::GetInstance();
    if (panels == nullptr || link == nullptr)
        return;
    GameWindowBase* window = nullptr;
    // Kind 0 is the window the link names (its link object), kind 1 the war module window.
    if (link->windowKind == ObjectiveLink::kLinkWindow)
        window = dynamic_cast<GameWindowBase*>(link->linkObject);
    else if (link->windowKind == ObjectiveLink::kWarModuleWindow)
        window = panels->GetWarModuleWindow();
    if (VantoEngine::IsAlive(window))
        window->Show();
}

// True only after the panel has been filled; otherwise the panel is left untouched.
bool ObjectiveLinkItem::FillTooltip()
{
    TooltipPanel* tooltip = GetTooltipPanel();
    if (link == nullptr || !link->hasTooltip || !VantoEngine::IsAlive(tooltip))
        return false;
    tooltip->ShowText(scriptrt::StringNew(""));
    tooltip->AddLine(link->tooltipText, nullptr, false);
    return true;
}

scriptrt::String* ObjectiveSlot::DescriptionOf(const ScenarioObjective& shown)
{
    scriptrt::String* text = ObjectivesKeyOr(shown.descriptionKey, shown.description);
    // Argument i belongs to placeholder {i}, so the order of textParameters matters. A null
    // parameter keeps its place as a null argument instead of shifting the later ones.
    VantoEngine::ObjectArray* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(shown.textParameters.size());
    for (size_t i = 0; i < shown.textParameters.size(); ++i)
        (*arguments)[i] = shown.textParameters[i] != nullptr ? shown.textParameters[i]->GetDisplay() : nullptr;
    // A placeholder with no matching argument makes the formatter throw. Catching it here keeps
    // one bad record from breaking off the refresh of the whole window.
    try
    {
        return scriptrt::FormatComposite(text, arguments);
    }
    catch (const scriptrt::ManagedException&)
    {
        return text;
    }
}

scriptrt::String* ObjectiveSlot::RewardText(int32_t amount)
{
    return amount > 0 ? ScreenText::Fill(Keys::kObjectiveRewardPlusPattern, ScreenText::Utf16(std::to_string(amount)))
                      : ScreenText::Number(amount);
}

// The separator goes in only before a second or later amount, so zeros leave no gap: 50, 0, 0, 20
// gives "+50  +20", and four zeros give an empty string.
scriptrt::String* ObjectiveSlot::RewardsOf(const ScenarioObjective& shown)
{
    std::u16string text;
    for (int32_t amount : {shown.rewardAmount1, shown.rewardAmount2, shown.rewardAmount3, shown.rewardAmount4})
        if (amount != 0)
        {
            if (!text.empty())
                text += u"  ";
            text += ScreenText::Chars(RewardText(amount));
        }
    return scriptrt::StringNewUTF16(text.data(), text.size());
}

void ObjectiveSlot::Init(ScenarioObjective* shown, ObjectivesWindow* owner)
{
    window = owner;
    objective = shown;
    // Bound before the null check, so that a slot given no objective also drops its old row key.
    BindRow(shown != nullptr ? shown->identifier : nullptr);
    if (shown == nullptr)
        return;
    ObjectivesSetText(titleText, ObjectivesKeyOr(shown->titleKey, shown->title));
    ObjectivesSetText(descriptionText, DescriptionOf(*shown));
    ObjectivesSetText(rewardText, RewardsOf(*shown));
    const int32_t count = shown->links != nullptr ? shown->links->Count() : 0;
    // Has to come before the loop: it creates linkItems on first use and adds the items that the
    // loop indexes.
    ShowLinks(count);
    for (int32_t i = 0; i < count; ++i)
        (*linkItems)[i]->Init((*shown->links)[i], shown);
}

// A slot keeps whatever its last binding wrote, so the objective, row key, rewards and links are
// each cleared here and not just left unset.
void ObjectiveSlot::InitGoal(ScenarioGoal* goal, ObjectivesWindow* owner)
{
    window = owner;
    objective = nullptr;
    BindRow(nullptr);
    if (goal == nullptr)
        return;
    ObjectivesSetText(titleText, ObjectivesKeyOr(goal->titleKey, goal->title));
    // A goal has no literal hint to fall back on, so a missing hint key gives an empty line.
    ObjectivesSetText(descriptionText, ObjectivesKeyOr(goal->hintKey, nullptr));
    ObjectivesSetText(rewardText, scriptrt::StringNew(""));
    ShowLinks(0);
}

void ObjectiveSlot::BindRow(scriptrt::String* key)
{
    if (!VantoEngine::IsAlive(listRow))
        return;
    listRow->objectiveKey = key;
    listRow->listPanel = window;
}

// The pool grows but does not shrink. With 3 items and a count of 1 nothing is created, item 0
// shows and items 1 and 2 hide; a later count of 3 reuses them.
void ObjectiveSlot::ShowLinks(int32_t count)
{
    if (linkItems == nullptr)
        linkItems = scriptrt::List<ObjectiveLinkItem*>::New();
    while (linkItems->Count() < count && VantoEngine::IsAlive(linkPrefab) && VantoEngine::IsAlive(linkParent))
    {
        auto* copy =
            VantoEngine::Object::Instantiate<VantoEngine::GameObject>(linkPrefab->get_gameObject(), linkParent);
        copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        linkItems->Add(copy->GetComponent<ObjectiveLinkItem>());
    }
    for (int32_t i = 0; i < linkItems->Count(); ++i)
        NationComponent::SetActiveIfChanged((*linkItems)[i]->get_gameObject(), i < count);
}

void ObjectivesWindow::PrepareWake()
{
    // CreateSlot adds to these lists without a null check, so they must exist before Build runs.
    if (slots == nullptr)
        slots = scriptrt::List<ObjectiveSlot*>::New();
    if (nationSlots == nullptr)
        nationSlots = scriptrt::List<ObjectiveSlot*>::New();
}

// Registered() finds the window through the panel manager, so without this step the screen hooks
// and the HUD button would not reach it.
void ObjectivesWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetObjectivesWindow(this);
}

void ObjectivesWindow::OnStart()
{
    // Does nothing while no game has its manager; the first Refresh after that builds instead.
    Build();
}

ObjectivesWindow* ObjectivesWindow::Registered()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = panels != nullptr ? dynamic_cast<ObjectivesWindow*>(panels->GetObjectivesWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void ObjectivesWindow::Build()
{
    // Once, when a game has its manager (the HUD may start before the first game is prepared): a later
    // game keeps the slots and only binds them again.
    const ObjectiveManager* manager = ObjectiveManager::GetCurrent();
    if (built || manager == nullptr)
        return;
    // Must be set before the Refresh below. Refresh calls Build while built is false, so setting
    // it last would make the two call each other without end.
    built = true;
    // The limits are read once, here: a maxActive raised later adds no slots.
    CreateSlots(manager->maxActive, slotPrefab, slots, false);
    if (const ScenarioGoals* set = ObjectivesNationSet())
        CreateSlots(set->openLimit, nationSlotPrefab, nationSlots, true);
    Refresh();
}

// With first set, each copy goes to the front of the container, so three goal slots stand there as
// 2, 1, 0, ahead of the objective slots. A count of zero or less makes none.
void ObjectivesWindow::CreateSlots(int32_t count, ObjectiveSlot* prefab, scriptrt::List<ObjectiveSlot*>* list,
                                   bool first)
{
    for (int32_t i = 0; i < count; ++i)
        CreateSlot(prefab, list, first);
}

void ObjectivesWindow::CreateSlot(ObjectiveSlot* prefab, scriptrt::List<ObjectiveSlot*>* list, bool first)
{
    // A destroyed prefab is turned into null first, so that Checked::Ref treats it like one that
    // was not assigned. The container below gets the same treatment.
    ObjectiveSlot& source = Checked::Ref(VantoEngine::IsAlive(prefab) ? prefab : nullptr, "an objective slot prefab");
    VantoEngine::Transform* parent =
        Checked::Ref(VantoEngine::IsAlive(slotContainer) ? slotContainer : nullptr, "the slot container")
            .get_transform();
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(source.get_gameObject(), parent);
    copy->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
    if (first)
        copy->get_transform()->SetAsFirstSibling();
    // Hidden until a bind gives it a record, so the prefab's own texts do not show.
    copy->SetActive(false);
    list->Add(copy->GetComponent<ObjectiveSlot>());
}

void ObjectivesWindow::Refresh()
{
    // The late build for a window that started before its game. Build ends with its own Refresh,
    // hence the return.
    if (!built && ObjectiveManager::GetCurrent() != nullptr)
    {
        Build();
        return;
    }
    const ObjectiveManager* manager = ObjectiveManager::GetCurrent();
    // Takes the place of the active list when there is no manager, so that the objective slots
    // hide through the normal path.
    const GameList<ScenarioObjective*> none;
    const GameList<ScenarioObjective*>& active = manager != nullptr ? manager->GetActive() : none;
    BindSlots(active, slots);
    bool empty = active.empty();
    if (ScenarioGoals* set = ObjectivesNationSet())
    {
        BindGoalSlots(set->GetCurrent(), nationSlots);
        // The marker needs both lists empty; without a goal set the objectives alone decide.
        empty = empty && set->GetCurrent().empty();
    }
    NationComponent::SetActiveIfChanged(emptyMarker, empty);
}

// Records beyond the pool are not shown: with 3 slots and 5 records, records 3 and 4 have no slot.
void ObjectivesWindow::BindSlots(const GameList<ScenarioObjective*>& records, scriptrt::List<ObjectiveSlot*>* list)
{
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
    {
        ObjectiveSlot* slot = (*list)[i];
        const bool shown = static_cast<size_t>(i) < records.size();
        if (shown)
            slot->Init(records[static_cast<size_t>(i)], this);
        // Activated after Init, so a reused slot does not appear with its earlier contents.
        NationComponent::SetActiveIfChanged(slot->get_gameObject(), shown);
    }
}

void ObjectivesWindow::BindGoalSlots(const GameList<ScenarioGoal*>& goals, scriptrt::List<ObjectiveSlot*>* list)
{
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
    {
        ObjectiveSlot* slot = (*list)[i];
        const bool shown = static_cast<size_t>(i) < goals.size();
        if (shown)
            slot->InitGoal(goals[static_cast<size_t>(i)], this);
        NationComponent::SetActiveIfChanged(slot->get_gameObject(), shown);
    }
}

void ObjectivesButton::OnClick()
{
    if (!IsClickAllowed())
        return;
    if (ObjectivesWindow* window = ObjectivesWindow::Registered())
        window->Show();
}

void ObjectivesTrackerButton::OnClick()
{
    ObjectiveTracker* tracker = ObjectiveTracker::GetInstance();
    // Opening a tracker that is already shown closes it, so a repeated tap is dropped here.
    if (!IsClickAllowed() || tracker == nullptr || tracker->IsOpenOrOpening())
        return;
    tracker->OpenTracker();
}

void ObjectivesStandingsButton::OnClick()
{
    if (IsClickAllowed())
        ScenarioResultWindow::OpenStandings();
}

// The link and objective fields are run-time state written by Init and are not registered.
SCRIPTRT_CLASS(ObjectiveLinkItem, "Game.dll", "Game", "ObjectiveLinkItem", NationComponent)
{
    c.AddField("frameSprite", &ObjectiveLinkItem::frameSprite);
    c.AddField("interactiveFrameSprite", &ObjectiveLinkItem::interactiveFrameSprite);
    c.AddField("frameImage", &ObjectiveLinkItem::frameImage);
    c.AddField("iconImage", &ObjectiveLinkItem::iconImage);
    c.AddMethod<&ObjectiveLinkItem::OnClick>("OnClick");
}

SCRIPTRT_CLASS(ObjectiveSlot, "Game.dll", "Game", "ObjectiveSlot", VantoEngine::NovaBehaviour)
{
    c.AddField("titleText", &ObjectiveSlot::titleText);
    c.AddField("descriptionText", &ObjectiveSlot::descriptionText);
    c.AddField("rewardText", &ObjectiveSlot::rewardText);
    c.AddField("linkParent", &ObjectiveSlot::linkParent);
    c.AddField("linkPrefab", &ObjectiveSlot::linkPrefab);
    c.AddField("listRow", &ObjectiveSlot::listRow);
}

// Hide is inherited; the window declares none of its own.
SCRIPTRT_CLASS(ObjectivesWindow, "Game.dll", "Game", "ObjectivesWindow", GameWindowBase)
{
    using Self = ObjectivesWindow;
    c.AddField("slotPrefab", &ObjectivesWindow::slotPrefab);
    c.AddField("nationSlotPrefab", &ObjectivesWindow::nationSlotPrefab);
    c.AddField("slotContainer", &ObjectivesWindow::slotContainer);
    c.AddField("emptyMarker", &ObjectivesWindow::emptyMarker);
    c.AddMethod<&Self::Hide>("Hide");
}

SCRIPTRT_CLASS(ObjectivesButton, "Game.dll", "Game", "ObjectivesButton", GameButton)
{
    c.AddMethod<&ObjectivesButton::OnClick>("OnClick");
}

SCRIPTRT_CLASS(ObjectivesTrackerButton, "Game.dll", "Game", "ObjectivesTrackerButton", GameButton)
{
    c.AddMethod<&ObjectivesTrackerButton::OnClick>("OnClick");
}

SCRIPTRT_CLASS(ObjectivesStandingsButton, "Game.dll", "Game", "ObjectivesStandingsButton", GameButton)
{
    c.AddMethod<&ObjectivesStandingsButton::OnClick>("OnClick");
}
} // namespace Game
