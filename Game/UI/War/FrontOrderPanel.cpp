/*
 * Shows one war-front operation and lets the player call it off. SetOrder stores the operation and
 * registers a callback on it, so each change runs Refresh, which picks the preparation or the
 * running view, or drops the operation once it has ended. Both views write to the same title, bar
 * and progress text, so each sets its own values and toggles the objects the other one uses.
 * Construct and SetUp have to run before an order is shown, because the fill methods rely on the
 * row lists made there. Cancelling goes from OnCancel either straight to DoCancel or through a
 * popup that keeps the war window locked until it is answered.
 */
#include "Game/UI/War/FrontOrderPanel.h"

#include <cmath>
#include <string>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/War/ActionRequirementRow.h"
#include "Game/UI/War/OperationPictureImage.h"
#include "Game/UI/War/OperationRequirementsPanel.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Both states repaint the same two bar graphics, so each state needs a colour for A and for B;
// setting just one would leave the other state's colour behind.
constexpr VantoEngine::Color kOrderRunningColourA{1.0f, 0.0f, 0.0f, 1.0f};
constexpr VantoEngine::Color kOrderRunningColourB{0.0f, 1.0f, 0.0f, 1.0f};
constexpr VantoEngine::Color kOrderPreparationColourA{0.5f, 0.5f, 0.5f, 1.0f};
constexpr VantoEngine::Color kOrderPreparationColourB{0.0f, 0.0f, 1.0f, 1.0f};

// The listener is whatever SetOrder registered, which is a FrontOrderPanel, so the cast holds. The
// alive check covers a panel that was destroyed while the operation still had it registered.
void OrderPanelOrderChanged(scriptrt::ManagedObject* listener)
{
    auto* panel = static_cast<FrontOrderPanel*>(listener);
    if (VantoEngine::IsAlive(panel))
        panel->Refresh();
}

void OrderPanelCancelAnswered(FrontOrderPanel* panel)
{
    panel->DoCancel();
}

// Declining leaves the operation as it is, but the lock taken in ConfirmCancel still has to be
// released here.
void OrderPanelCancelDeclined(FrontOrderPanel* panel)
{
    panel->ReleaseWarWindow();
}

// The function is a template argument, so each answer gets its own delegate, bound to the panel
// that the function receives when the popup calls it.
template <auto Function> PopupAction* OrderPanelAnswer(FrontOrderPanel* panel)
{
    return static_cast<PopupAction*>(scriptrt::DelegateFromFunction<Function>(PopupAction::StaticClass(), panel));
}

// The side's controller is the player's nation, or the player follows the side through its action.
bool OrderPanelInvolvesPlayer(const FrontSide* side)
{
    const Nation* controller = side->GetEffectiveController();
    const GameSession* session = GameSession::GetCurrent();
    if (controller == nullptr)
        return false;
    // Without a session the first test fails, but a spawned controller whose side has its action
    // enabled still counts as involving the player.
    return (session != nullptr && controller == session->GetPlayerNation()) ||
           (controller->IsSpawned() && side->IsActionEnabled());
}

bool OrderPanelIsRunning(const WarOperation* order)
{
    return order->IsStarted();
}

void OrderPanelSetText(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (VantoEngine::IsAlive(label))
        label->set_text(text);
}
} // namespace

// Registered as the managed constructor, so the list exists before Clear, SetHeader and AddLine
// use it without a null check.
void BonusLineTooltip::Construct()
{
    lines = scriptrt::List<scriptrt::String*>::New();
}

void BonusLineTooltip::Clear()
{
    lines->Clear();
}

// Sets the header for a new set of lines and drops any lines already present, so it has to be
// called before AddLine.
void BonusLineTooltip::SetHeader(scriptrt::String* text, VantoEngine::Sprite* icon)
{
    if (lines->Count() > 0)
        Clear();
    header = text;
    headerIcon = icon;
}

void BonusLineTooltip::AddLine(scriptrt::String* text, VantoEngine::Sprite*)
{
    lines->Add(text);
}

// Returns false when there is no live tooltip panel to write to. With an empty list it still
// returns true and shows the header alone.
bool BonusLineTooltip::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (!VantoEngine::IsAlive(panel))
        return false;
    panel->ShowText(header);
    for (int32_t i = 0; i < lines->Count(); ++i)
        panel->AddLine((*lines)[i], nullptr, false);
    return true;
}

// Creates the two row lists empty; SetUp fills them. The key stored here is turned into the
// confirmation text there as well.
void FrontOrderPanel::Construct()
{
    confirmTextKey = scriptrt::StringNew(Keys::kOrderCancelTextKey);
    ownRequirementRows = scriptrt::List<ActionRequirementRow*>::New();
    otherRequirementRows = scriptrt::List<ActionRequirementRow*>::New();
}

void FrontOrderPanel::SetUp()
{
    NationComponent::SetUp();
    if (VantoEngine::IsAlive(requirementRowPrefab))
    {
        const auto clone = [this](VantoEngine::GameObject* parent, scriptrt::List<ActionRequirementRow*>* rows)
        {
            // A side without a live parent object gets its rows directly under the panel's own
            // object.
            VantoEngine::GameObject* under = VantoEngine::IsAlive(parent) ? parent : get_gameObject();
            // Counts up to kRowsPerSide instead of adding a fixed number, so a second SetUp finds
            // three rows and clones nothing more.
            while (rows->Count() < kRowsPerSide)
            {
                auto* row = VantoEngine::Object::Instantiate<ActionRequirementRow>(requirementRowPrefab);
                row->get_transform()->SetParent(under->get_transform());
                // Set after parenting, so the row is scaled by its parent alone, whatever local
                // scale it had before.
                row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
                rows->Add(row);
            }
        };
        clone(ownRowsParent, ownRequirementRows);
        clone(otherRowsParent, otherRequirementRows);
    }
    confirmText = TextTable::LookUp(confirmTextKey);
}

void FrontOrderPanel::SetOrder(WarOperation* shown)
{
    // The previous operation must stop calling this panel, or its changes would refresh a panel
    // that shows another one. Showing the same operation again skips this and just registers the
    // callback anew.
    if (order != nullptr && order != shown)
        order->SetChangedCallback(nullptr, nullptr);
    order = shown;
    // With the flag reset, an operation that is already running when it is shown counts as newly
    // started in the Refresh below.
    wasRunning = false;
    if (shown != nullptr)
    {
        shown->SetChangedCallback(this, &OrderPanelOrderChanged);
        Refresh();
    }
}

// Maps -100..100 to 0..1, with a draw at 0.5. A progress of 40 gives (40 + 100) × 0.005 = 0.7 when
// the acting side is first, and (-40 + 100) × 0.005 = 0.3 when it is second.
float FrontOrderPanel::BarFill(float progress, bool actingIsFirst)
{
    const float x = actingIsFirst ? progress : -progress;
    return (x + 100.0f) * 0.005f;
}

// 5 gets the plus prefix, 0 stays a bare "0", and -3 keeps the minus sign that to_string gives it.
scriptrt::String* FrontOrderPanel::FormatValue(int32_t value)
{
    const std::string number = std::to_string(value);
    return scriptrt::StringNew((value > 0 ? std::string(Keys::kUnitModifierPlus) + number : number).c_str());
}

void FrontOrderPanel::Refresh()
{
    if (order == nullptr)
        return;
    FrontSide* a = order->GetLauncher();
    FrontSide* t = order->GetOpponent();
    // With a side or its controller missing, the panel keeps what it last showed.
    if (a == nullptr || t == nullptr || a->GetEffectiveController() == nullptr ||
        t->GetEffectiveController() == nullptr)
        return;
    // An ended operation leaves the panel: the side is free to order the next one.
    if (order->IsFinished() || a->GetActiveOperation() != order)
    {
        // The callback is removed while the pointer is still held; once order is null, SetOrder
        // has no way to reach this operation and detach it.
        order->SetChangedCallback(nullptr, nullptr);
        order = nullptr;
        SetActiveIfChanged(get_gameObject(), false);
        return;
    }
    const bool bonusOnly = order->GetDefinition()->holdsStacks;
    const bool actingInvolved = OrderPanelInvolvesPlayer(a);
    // The launcher's side can cancel at any stage. The opposing side gets the control only while
    // the operation runs and its definition does not hold stacks.
    SetActiveIfChanged(cancelControl,
                       actingInvolved || (OrderPanelInvolvesPlayer(t) && !bonusOnly && OrderPanelIsRunning(order)));
    // OnCancel reads these two records, so it does nothing until a Refresh has got this far.
    ownRecord = actingIsOwn ? a : t;
    otherRecord = actingIsOwn ? t : a;
    // The same operation keeps its picture: a new one only when the order's operation changed.
    if (VantoEngine::IsAlive(actionBadge))
        actionBadge->SetDefinition(order->GetDefinition());
    const bool running = OrderPanelIsRunning(order);
    // Plays on the change from not running to running, not on each refresh of a running operation.
    if (running && !wasRunning && !bonusOnly)
        if (FloatSettings* settings = GetSettings())
            settings->PlaySound(settings->GetFrontStartSound(), false);
    if (running)
        ShowRunning();
    else
        ShowPreparation();
    // Stored last, because the sound test above compares against the state of the previous
    // Refresh.
    wasRunning = running;
}

void FrontOrderPanel::ShowRunning()
{
    SetActiveIfChanged(preparationObject, false);
    SetActiveIfChanged(ownRowsParent, true);
    SetActiveIfChanged(otherRowsParent, true);
    SetActiveIfChanged(runningObject, true);
    if (VantoEngine::IsAlive(provinceText))
        SetActiveIfChanged(provinceText->get_gameObject(), true);
    OrderPanelSetText(actionTitle, order->GetDefinition()->displayName);
    if (VantoEngine::IsAlive(barColourA))
        barColourA->set_color(kOrderRunningColourA);
    if (VantoEngine::IsAlive(barColourB))
        barColourB->set_color(kOrderRunningColourB);
    // The sign flips as it does in BarFill, so text and bar agree: a progress of 40 by a launcher
    // that is second reads -40 and fills 0.3. lround rounds halves away from zero, so 12.5 and
    // -12.5 become 13 and -13.
    const float x = order->IsLauncherFirst() ? order->GetProgress() : -order->GetProgress();
    if (VantoEngine::IsAlive(progressBar))
        progressBar->set_value(BarFill(order->GetProgress(), order->IsLauncherFirst()));
    OrderPanelSetText(progressText,
                      ScreenText::Fill(Keys::kOrderProgressFormat, ScreenText::Utf16(std::to_string(std::lround(x)))));
    const Province* province = order->GetTargetProvince();
    OrderPanelSetText(provinceText, province != nullptr ? province->GetName() : scriptrt::StringNew(""));

    const WarFront* front = order->GetFront();
    FrontSide* first = front->GetFirstSide();
    FrontSide* second = front->GetSecondSide();
    // Each column reads its own side; the acting side's column shows the launcher's requirements.
    const bool firstActs = order->IsLauncherFirst();
    // The columns stay fixed to the front's first and second side; only the requirement list
    // changes. When the second side launched, firstActs is false, so the first column lists the
    // opponent's requirements and the second the launcher's.
    FillBreakdown(firstProvinceTooltipA, Breakdown::ProvinceAttack, first, firstActs);
    FillBreakdown(firstProvinceTooltipB, Breakdown::ProvinceDefence, first, firstActs);
    FillBreakdown(firstCommittedTooltip, Breakdown::Committed, first, firstActs);
    FillBreakdown(secondProvinceTooltipA, Breakdown::ProvinceAttack, second, !firstActs);
    FillBreakdown(secondProvinceTooltipB, Breakdown::ProvinceDefence, second, !firstActs);
    FillBreakdown(secondCommittedTooltip, Breakdown::Committed, second, !firstActs);

    FillRequirementRows(order->GetLauncher(), true, ownRequirementRows);
    FillRequirementRows(order->GetOpponent(), false, otherRequirementRows);
}

// Fills the requirements panel in order: context, definition, content, then the committed and
// required counts for each side.
void FrontOrderPanel::ShowRequirements()
{
    if (!VantoEngine::IsAlive(requirementsPanel))
        return;
    FrontSide* launcher = order->GetLauncher();
    FrontSide* opponent = order->GetOpponent();
    requirementsPanel->SetContext(launcher->GetEffectiveController(), opponent->GetEffectiveController(),
                                  order->GetTargetProvince(), false);
    // The definition is set again only when it differs, so repeated refreshes of one operation
    // leave it alone.
    if (requirementsPanel->definition != order->GetDefinition())
        requirementsPanel->SetDefinition(order->GetDefinition());
    requirementsPanel->ShowContent();
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    for (const bool forLauncher : {true, false})
    {
        const FrontSide* side = forLauncher ? launcher : opponent;
        scriptrt::List<OperationRequirement*>* requirements = order->GetDefinition()->RequirementsFor(forLauncher);
        // Without a world index no unit type can be looked up, so the loop sets no counts at all.
        for (int32_t i = 0; index != nullptr && requirements != nullptr && i < requirements->Count(); ++i)
        {
            const OperationRequirement* requirement = (*requirements)[i];
            ForceEntry* entry = side->GetForces()->FindEntryByKey(requirement->itemKey);
            const OperationAssignment* assignment = entry != nullptr ? entry->FindAssignment(order, false) : nullptr;
            // A side with no force entry for the unit, or no assignment to this operation, is
            // shown as 0 committed out of the required amount.
            requirementsPanel->SetCount(forLauncher, index->Find(requirement->itemKey),
                                        assignment != nullptr ? assignment->committed : 0, requirement->amount);
        }
    }
}

void FrontOrderPanel::ShowPreparation()
{
    SetActiveIfChanged(preparationObject, true);
    ShowRequirements();
    OrderPanelSetText(actionTitle, order->GetDefinition()->displayName);
    // Preparation is a plain fraction, not the signed -100..100 progress, so it bypasses BarFill:
    // 0.25 sets the bar to 0.25 and the text to 25.
    const float x = order->GetPreparationFraction();
    if (VantoEngine::IsAlive(progressBar))
        progressBar->set_value(x);
    OrderPanelSetText(progressText, ScreenText::Fill(Keys::kOrderProgressFormat,
                                                     ScreenText::Utf16(std::to_string(std::lround(100.0f * x)))));
    SetActiveIfChanged(ownRowsParent, false);
    SetActiveIfChanged(otherRowsParent, false);
    SetActiveIfChanged(runningObject, false);
    if (VantoEngine::IsAlive(provinceText))
        SetActiveIfChanged(provinceText->get_gameObject(), false);
    if (VantoEngine::IsAlive(barColourA))
        barColourA->set_color(kOrderPreparationColourA);
    if (VantoEngine::IsAlive(barColourB))
        barColourB->set_color(kOrderPreparationColourB);
}

// Committed is answered from the requirement's weight before any province is looked at, so it
// needs no target province. For the two province kinds, a missing order, province or bonus entry
// gives 0, which FillBreakdown leaves out of the list.
int32_t FrontOrderPanel::BreakdownValue(Breakdown breakdown, const OperationRequirement* requirement, const FrontSide*,
                                        bool) const
{
    if (breakdown == Breakdown::Committed)
        return requirement->weight;
    const Province* province = order != nullptr ? order->GetTargetProvince() : nullptr;
    const UnitBonusEntry* bonus =
        province != nullptr ? province->FindUnitBonus(requirement->itemKey, breakdown == Breakdown::ProvinceAttack)
                            : nullptr;
    return bonus != nullptr ? bonus->value : 0;
}

void FrontOrderPanel::FillBreakdown(BonusLineTooltip* tooltip, Breakdown breakdown, const FrontSide* side,
                                    bool attacker)
{
    if (!VantoEngine::IsAlive(tooltip))
        return;
    // Indexed by the Breakdown value, so the keys must stay in the enum's order: attack 0, defence
    // 1, committed 2.
    static constexpr const char* kHeaderKeys[] = {Keys::kUnitBonusAttackKey, Keys::kUnitBonusDefenceKey,
                                                  Keys::kRequirementBonusKey};
    tooltip->Clear();
    tooltip->SetHeader(TextTable::LookUp(kHeaderKeys[static_cast<int32_t>(breakdown)]), nullptr);
    const bool provinceBreakdown = breakdown != Breakdown::Committed;
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    scriptrt::List<OperationRequirement*>* requirements = order->GetDefinition()->RequirementsFor(attacker);
    // The two province breakdowns get no lines while the operation has no target province; the
    // committed one is listed regardless.
    for (int32_t i = 0; (!provinceBreakdown || order->GetTargetProvince() != nullptr) && requirements != nullptr &&
                        i < requirements->Count();
         ++i)
    {
        const OperationRequirement* requirement = (*requirements)[i];
        const int32_t value = requirement != nullptr ? BreakdownValue(breakdown, requirement, side, attacker) : 0;
        // A null requirement was given the value 0 above, so this skip also keeps it from being
        // dereferenced below.
        if (value == 0)
            continue;
        const UnitType* type = index != nullptr ? index->Find(requirement->itemKey) : nullptr;
        // When the unit type cannot be found, the line falls back to the raw item key in place of
        // a display name.
        tooltip->AddLine(ScreenText::Fill(Keys::kRequirementLineFormat,
                                          ScreenText::Chars(type != nullptr ? type->displayName : requirement->itemKey),
                                          ScreenText::Chars(FormatValue(value))),
                         nullptr);
    }
    // The header does not count as a line, so an icon with nothing to list is hidden.
    SetActiveIfChanged(tooltip->get_gameObject(), tooltip->GetLineCount() > 0);
}

// Packs the side's requirements into the pooled rows without gaps and hides the rest. With three
// rows and four requirements, the second lacking a force entry, the rows show the first, third and
// fourth.
void FrontOrderPanel::FillRequirementRows(const FrontSide* side, bool acting,
                                          scriptrt::List<ActionRequirementRow*>* rows)
{
    scriptrt::List<OperationRequirement*>* requirements = order->GetDefinition()->RequirementsFor(acting);
    int32_t used = 0;
    for (int32_t i = 0; side != nullptr && requirements != nullptr && i < requirements->Count(); ++i)
    {
        OperationRequirement* requirement = (*requirements)[i];
        ForceEntry* entry = requirement != nullptr ? side->GetForces()->FindEntryByKey(requirement->itemKey) : nullptr;
        // Skipping before used is advanced keeps the rows contiguous. Requirements beyond the last
        // row are not shown.
        if (entry == nullptr || used >= rows->Count())
            continue;
        ActionRequirementRow* row = (*rows)[used++];
        row->SetForOrder(order, entry, requirement, viewFromFirstSide);
        SetActiveIfChanged(row->get_gameObject(), true);
    }
    // Rows left over from an earlier, longer fill would otherwise stay visible. A null side skips
    // the loop above, so all its rows are hidden here.
    for (int32_t i = used; i < rows->Count(); ++i)
        SetActiveIfChanged((*rows)[i]->get_gameObject(), false);
}

void FrontOrderPanel::OnCancel()
{
    if (order == nullptr || ownRecord == nullptr || otherRecord == nullptr ||
        ownRecord->GetEffectiveController() == nullptr || otherRecord->GetEffectiveController() == nullptr)
        return;
    // One side involving the player is enough to ask first; otherwise the operation is cancelled
    // at once.
    if (OrderPanelInvolvesPlayer(ownRecord) || OrderPanelInvolvesPlayer(otherRecord))
        ConfirmCancel();
    else
        DoCancel();
}

// Locks the war window while the question is open, and a window that is already locked opens no
// second popup. Both answers must end in ReleaseWarWindow, or the window stays locked. If no
// window is found, nothing is cancelled.
void FrontOrderPanel::ConfirmCancel()
{
    WarWindow* window = WarWindow::Find(true);
    if (window == nullptr || window->IsLocked())
        return;
    window->SetLocked(true);
    PopupWindow::ShowChoice(OrderPanelAnswer<&OrderPanelCancelAnswered>(this),
                            OrderPanelAnswer<&OrderPanelCancelDeclined>(this),
                            TextTable::LookUp(Keys::kOrderCancelTitleKey), confirmText, kConfirmIcon, true, nullptr);
}

void FrontOrderPanel::DoCancel()
{
    // Unlocks before the null check, because the operation may have ended and been dropped by
    // Refresh while the popup was open.
    ReleaseWarWindow();
    if (order == nullptr)
        return;
    // Ending the operation can trigger its changed callback, and Refresh may then set order to
    // null; the local copy does not depend on the member.
    WarOperation* cancelled = order;
    // Definitions that hold stacks are withdrawn; the others are ended through EndFor.
    if (cancelled->GetDefinition()->holdsStacks)
        cancelled->Withdraw();
    else
        cancelled->EndFor(cancelled->GetLauncher());
}

void FrontOrderPanel::ReleaseWarWindow()
{
    if (WarWindow* window = WarWindow::Find(true))
        window->SetLocked(false);
}

SCRIPTRT_CLASS(BonusLineTooltip, "Game.dll", "Game", "BonusLineTooltip", NationComponent)
{
    c.AddMethod<&BonusLineTooltip::Construct>(".ctor");
}

SCRIPTRT_CLASS(FrontOrderPanel, "Game.dll", "Game", "FrontOrderPanel", NationComponent)
{
    using Self = FrontOrderPanel;
    // Each string is the name under which the runtime knows the member, separate from the C++
    // identifier. Working state such as order, wasRunning and the row lists is not registered
    // here.
    c.AddField("viewFromFirstSide", &Self::viewFromFirstSide);
    c.AddField("actionTitle", &Self::actionTitle);
    c.AddField("actionBadge", &Self::actionBadge);
    c.AddField("progressBar", &Self::progressBar);
    c.AddField("barColourA", &Self::barColourA);
    c.AddField("barColourB", &Self::barColourB);
    c.AddField("progressText", &Self::progressText);
    c.AddField("provinceText", &Self::provinceText);
    c.AddField("cancelControl", &Self::cancelControl);
    c.AddField("ownRowsParent", &Self::ownRowsParent);
    c.AddField("otherRowsParent", &Self::otherRowsParent);
    c.AddField("runningObject", &Self::runningObject);
    c.AddField("preparationObject", &Self::preparationObject);
    c.AddField("firstProvinceTooltipA", &Self::firstProvinceTooltipA);
    c.AddField("firstProvinceTooltipB", &Self::firstProvinceTooltipB);
    c.AddField("firstCommittedTooltip", &Self::firstCommittedTooltip);
    c.AddField("secondProvinceTooltipA", &Self::secondProvinceTooltipA);
    c.AddField("secondProvinceTooltipB", &Self::secondProvinceTooltipB);
    c.AddField("secondCommittedTooltip", &Self::secondCommittedTooltip);
    c.AddField("confirmTextKey", &Self::confirmTextKey);
    c.AddField("requirementRowPrefab", &Self::requirementRowPrefab);
    c.AddField("requirementsPanel", &Self::requirementsPanel);
    c.AddField("actingIsOwn", &Self::actingIsOwn);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnCancel>("OnCancel");
}
} // namespace Game
