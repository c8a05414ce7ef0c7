/*
 * Walks trees of built game objects and turns what is wrong in them into lines of text, so an
 * empty list means no test here found a problem. One entry point visits the objects under the
 * given roots and holds each component against the fields its class must have filled, the
 * listeners of its events, and, for a panel manager, the slots its main canvas must fill. The
 * other looks only at the scene names held by scene flows and compares them with the scenes of the
 * build. The two share no state and can be called in either order. Both name an object by its path
 * from the top of its tree, so a line can be traced back to the place that needs work.
 */
#include "Game/UI/Authoring/ScreenDataCheck.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "Game/Data/SceneFlow.h"
#include "Game/UI/Blocs/BlocInvitePicker.h"
#include "Game/UI/Blocs/BlocJoinDialog.h"
#include "Game/UI/Blocs/BlocMemberRow.h"
#include "Game/UI/Blocs/BlocPolicyRow.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Foundation/TooltipContent.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "Game/UI/Foundation/TweenedWindow.h"
#include "Game/UI/Hud/CategoryItemButton.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/CategoryTabButton.h"
#include "Game/UI/Hud/CategoryWindow.h"
#include "Game/UI/Hud/DateLabel.h"
#include "Game/UI/Hud/InfoCardWindow.h"
#include "Game/UI/Hud/InfoLineItem.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Items/ItemFilterToggle.h"
#include "Game/UI/Items/ItemFocusButton.h"
#include "Game/UI/Items/ItemModuleList.h"
#include "Game/UI/Items/ItemModuleRow.h"
#include "Game/UI/Items/ItemModuleWindow.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Nation/ModuleEntryPanel.h"
#include "Game/UI/Nation/ModuleEntryRow.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "Game/UI/Nation/StageCard.h"
#include "Game/UI/Objectives/RankingRow.h"
#include "Game/UI/Objectives/ScenarioResultWindow.h"
#include "Game/UI/Peace/PeaceOfferKindTab.h"
#include "Game/UI/Peace/PeaceTermItem.h"
#include "Game/UI/Peace/PeaceTotals.h"
#include "Game/UI/Peace/PeaceWindow.h"
#include "Game/UI/Peace/ProvincePickWindow.h"
#include "Game/UI/Popups/EventReportWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/Projects/ProjectCostRow.h"
#include "Game/UI/Projects/ProjectRows.h"
#include "Game/UI/Projects/ProjectWindow.h"
#include "Game/UI/Provinces/ProvinceChoiceWindow.h"
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"
#include "Game/UI/Provinces/ProvinceListPanel.h"
#include "Game/UI/Provinces/ProvincePickerWindow.h"
#include "Game/UI/Provinces/ProvinceReleaseWindow.h"
#include "Game/UI/Provinces/ProvinceTerrainTooltip.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "Game/UI/Tutorials/TutorialOptionToggle.h"
#include "Game/UI/Tutorials/TutorialWindow.h"
#include "Game/UI/War/ActionRequirementRow.h"
#include "Game/UI/War/FrontActionRow.h"
#include "Game/UI/War/FrontActionWindow.h"
#include "Game/UI/War/FrontOrderPanel.h"
#include "Game/UI/War/OperationNationRow.h"
#include "Game/UI/War/OperationRequirementsPanel.h"
#include "Game/UI/War/RequirementCountRow.h"
#include "Game/UI/War/RequirementPanel.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/WarActionResultWindow.h"
#include "Game/UI/War/WarActionRow.h"
#include "Game/UI/War/WarConditionMarkers.h"
#include "Game/UI/War/WarModuleWindow.h"
#include "Game/UI/War/WarOverviewPanel.h"
#include "Game/UI/War/WarPairTooltip.h"
#include "Game/UI/War/WarSideCard.h"
#include "Game/UI/War/WarWindow.h"
#include "Packages/TextMesh/MeshText.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTexture.h"
#include "Packages/WidgetKit/KitTween.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Events/SerializedListener.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace Game::Authoring::ScreenDataCheck
{
namespace
{
// The slots the built screens reach (the time bar's windows, the queue's popup and backdrop, every
// component's tooltip panel, the chips' item tree), by the class that fills each.
constexpr const char* kReachedSlots[] = {"ModalBackdrop",
                                         "ItemWindow",
                                         "ProvinceChoiceWindow",
                                         "ProvincePickerWindow",
                                         "WarSettlementWindow",
                                         "NationDetailWindow",
                                         "BlocMapWindow",
                                         "WarDeclarationWindow",
                                         "NationEditWindow",
                                         "StoredNationEditWindow",
                                         "BlocEditWindow",
                                         "PopupWindow",
                                         "TooltipPanel",
                                         "EventReportWindow",
                                         "ItemTreeWindow",
                                         "ProjectWindow",
                                         "ItemRequestWindow",
                                         "ItemDependentsWindow",
                                         "ResolutionConfirmWindow",
                                         "BlocWindow"};

// Names an object by its ancestors, topmost first, joined with slashes: a "Label" under "Panel"
// under "Window" gives "Window/Panel/Label". An object without a parent gives just its own name.
// Siblings of the same name give the same path, so a path helps a reader find the place but is no
// unique key. The object must not be null, since its name is read at once.
std::string PathOf(VantoEngine::GameObject* gameObject)
{
    // The path starts as the object's own name and grows leftwards: the walk goes upwards, so each
    // parent found is put in front of what is already there. A null parent marks the top and ends
    // the loop.
    std::string path = scriptrt::StringToUTF8(gameObject->get_name());
    for (VantoEngine::Transform* parent = gameObject->get_transform()->get_parent(); parent != nullptr;
         parent = parent->get_parent())
        path = scriptrt::StringToUTF8(parent->get_gameObject()->get_name()) + "/" + path;
    // No slash leads or trails, because one is added only together with a parent's name.
    return path;
}

// Gives the name of the object's runtime class, not of the pointer type it is passed as: a derived
// window reached through a base pointer is reported under its own name. The object is read without
// a test, so a caller must have ruled out null before.
std::string ClassName(const scriptrt::ManagedObject* object)
{
    return scriptrt::ObjectGetClass(object)->name;
}

// Collects problems over a depth-first walk. The list is its only state, so one checker can be
// given several trees in turn and keeps their findings together. The tests add to the list and go
// on; none of them ends the walk, so one run shows everything they find.
class Checker
{
public:
    // Filled in the order of the walk: an object's own problems stand before those of its
    // children, and earlier siblings before later ones. Read it after the last call of Object.
    std::vector<std::string> problems;

    // Tests the components of one object, then calls itself for each child, so a call with a root
    // covers its whole tree. No test is made of whether an object is active, so sleeping objects
    // the walk reaches are held to the same rules. The recursion goes as deep as the tree does.
    void Object(VantoEngine::GameObject* gameObject)
    {
        scriptrt::TypedArray<VantoEngine::Component*>* components = gameObject->GetComponents<VantoEngine::Component>();
        // Within this class the plain names Object and Component mean its methods, which is why
        // the engine's types of those names are written with their namespace throughout.
        for (size_t i = 0; i < components->Length(); ++i)
            Component(gameObject, (*components)[i]);
        // Children hang on the transform, not on the game object, so the walk steps over to the
        // transform and back again for each child.
        VantoEngine::Transform* transform = gameObject->get_transform();
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
            Object(transform->GetChild(i)->get_gameObject());
    }

private:
    // Builds one line from path, class, field and finding, as in "Hud/Date: DateLabel.label:
    // empty". The field is only read during the call and copied into the line, so a caller may
    // pass the text of a temporary string.
    void Report(VantoEngine::GameObject* gameObject, const scriptrt::ManagedObject* component, const char* field,
                const std::string& what)
    {
        // The class named is the component's runtime class, even when the field is declared in a
        // base class, so the line names the class found on the object and not the one that
        // declares the field.
        problems.push_back(PathOf(gameObject) + ": " + ClassName(component) + "." + field + ": " + what);
    }

    // Takes pairs of a field's name and its value, with the values converted to the common object
    // base so that labels, images, transforms and prefabs fit in one list. That conversion needs
    // the full definition of each field's class, not just a forward declaration. The names are
    // typed by hand and no compiler compares them with the members, so a renamed member needs its
    // text changed too.
    void Require(VantoEngine::GameObject* gameObject, const scriptrt::ManagedObject* component,
                 std::initializer_list<std::pair<const char*, VantoEngine::Object*>> fields)
    {
        // Each field is judged alone, so a component with three empty fields gives three lines.
        // Only the reference itself is tested: what the referenced object holds is looked at when
        // the walk reaches that object, not from here.
        for (const auto& [name, value] : fields)
            if (!VantoEngine::IsAlive(value))
                Report(gameObject, component, name, "empty");
    }

    // Checks the listeners stored with an event, two things for each: that there is a target, and
    // that the event can find the named method for it. An event with no listeners passes, so a
    // button that does nothing when clicked is no problem here.
    void Listeners(VantoEngine::GameObject* gameObject, const scriptrt::ManagedObject* component,
                   VantoEngine::CallbackEventBase* event, const char* field)
    {
        // A missing event and a missing listener group both become a null list, which the loop
        // condition then takes as nothing to check.
        scriptrt::List<VantoEngine::SerializedListener*>* calls =
            event != nullptr && event->listenerGroup != nullptr ? event->listenerGroup->calls : nullptr;
        // The null test sits in the condition in front of Count, so the list is not touched when
        // there is none.
        for (int32_t i = 0; calls != nullptr && i < calls->Count(); ++i)
        {
            VantoEngine::SerializedListener* listener = (*calls)[i];
            // Read before the tests because both messages quote it: with the target gone, the
            // method name is the best clue to which listener is meant.
            const std::string method = scriptrt::StringToUTF8(listener->methodName);
            // The target has to be tested first, since the second message reads the target's
            // class. The else keeps it to one line per listener: without a target there is no
            // class to look for the method on.
            if (!VantoEngine::IsAlive(listener->target))
                Report(gameObject, component, field, "the listener of " + method + " has no target");
            else if (event->FindMethod(listener) == nullptr)
                Report(gameObject, component, field, "no method " + method + " on " + ClassName(listener->target));
        }
    }

    // Looks in the main canvas prefab for a component of each listed class. This proves only that
    // such a component is there; its fields are checked when the prefab itself lies in a walked
    // tree. A missing one is reported against the panel manager, with the class name in the
    // field's place, as in "PanelManager.BlocWindow".
    void Slots(VantoEngine::GameObject* gameObject, PanelManager* panels)
    {
        // An empty prefab has already been reported by the Require call that runs just before this
        // one. Leaving here avoids both reading through the empty reference and adding a line for
        // each slot on top of that one.
        if (!VantoEngine::IsAlive(panels->mainCanvasPrefab))
            return;
        // The listed names must match the classes' names letter for letter, as they are compared
        // as text. A renamed class would still compile here but would then be reported as missing.
        for (const char* slot : kReachedSlots)
        {
            bool found = false;
            scriptrt::TypedArray<VantoEngine::Component*>* components =
                panels->mainCanvasPrefab->GetComponentsInChildren<VantoEngine::Component>(true);
            // The comparison is with the exact runtime class, so a component of a derived class
            // does not fill its base's slot. Working by name also lets the list hold classes whose
            // headers are not included here. The loop stops at the first match, so a second
            // component of the same class goes unnoticed.
            for (size_t i = 0; i < components->Length() && !found; ++i)
                found = ClassName((*components)[i]) == slot;
            if (!found)
                Report(gameObject, panels, slot, "no object of the main canvas fills the slot");
        }
    }

    // Runs the component through a row of separate tests, not an else chain, so one that is of
    // several listed classes is held to the fields of all of them: a class derived from
    // GameWindowBase must have its root as well as its own fields. The order of the tests affects
    // only the order of the lines. A class that matches none passes without a word, and so does a
    // null component, as a cast of null gives null. A new screen class needs its own test here.
    void Component(VantoEngine::GameObject* gameObject, VantoEngine::Component* component)
    {
        // Only the listeners are looked at for a button; its graphics are left to the tests of the
        // components that draw them.
        if (auto* button = dynamic_cast<VantoEngine::UI::Button*>(component))
            Listeners(gameObject, button, button->get_onClick(), "onClick");
        // A tween is treated as a button is: having no listener is fine, but one that is stored
        // must lead to a live target and a method that can be found.
        if (auto* tween = dynamic_cast<WidgetKit::KitTween*>(component))
            Listeners(gameObject, tween, tween->onFinished, "onFinished");
        if (auto* tooltip = dynamic_cast<HoverTooltipWindow*>(component))
            Require(gameObject, tooltip,
                    {{"tween", tooltip->tween}, {"label", tooltip->label}, {"background", tooltip->background}});
        // Also one of the classes the main canvas must hold. The slot test asks whether such a
        // window exists, this one whether it is wired, so a window can pass one and fail the
        // other.
        if (auto* report = dynamic_cast<EventReportWindow*>(component))
            Require(gameObject, report,
                    {{"reportTitle", report->reportTitle},
                     {"reportText", report->reportText},
                     {"effectLabel1", report->effectLabel1},
                     {"effectLabel2", report->effectLabel2},
                     {"effectLabel3", report->effectLabel3},
                     {"effectLabel4", report->effectLabel4}});
        if (auto* project = dynamic_cast<ProjectWindow*>(component))
            Require(gameObject, project,
                    {{"titleText", project->titleText},
                     {"stateText", project->stateText},
                     {"descriptionText", project->descriptionText},
                     {"buildRow", project->buildRow},
                     {"requirementParent", project->requirementParent},
                     {"participantParent", project->participantParent},
                     {"iconPrototype", project->iconPrototype},
                     {"requirementRowPrototype", project->requirementRowPrototype},
                     {"participantRowPrototype", project->participantRowPrototype}});
        if (auto* join = dynamic_cast<BlocJoinDialog*>(component))
            Require(gameObject, join, {{"titleLabel", join->titleLabel}, {"textLabel", join->textLabel}});
        if (auto* picker = dynamic_cast<BlocInvitePicker*>(component))
            Require(gameObject, picker, {{"countLabel", picker->countLabel}, {"confirmButton", picker->confirmButton}});
        // The prefabs for policy rows, member rows and effects are required next to the parents
        // listed with them; either one missing is reported by itself.
        if (auto* bloc = dynamic_cast<BlocWindow*>(component))
            Require(gameObject, bloc,
                    {{"thresholdLabel", bloc->thresholdLabel},
                     {"policyRowParent", bloc->policyRowParent},
                     {"policyRowPrefab", bloc->policyRowPrefab},
                     {"memberRowParent", bloc->memberRowParent},
                     {"memberRowPrefab", bloc->memberRowPrefab},
                     {"policyNameLabel", bloc->policyNameLabel},
                     {"progressFill", bloc->progressFill},
                     {"daysLabel", bloc->daysLabel},
                     {"effectParent", bloc->effectParent},
                     {"effectPrefab", bloc->effectPrefab},
                     {"actionButton", bloc->actionButton},
                     {"actionLabel", bloc->actionLabel}});
        // Applies to any class built on TweenedWindow, so a derived window's own test need not
        // list panel and panelTween again.
        if (auto* window = dynamic_cast<TweenedWindow*>(component))
            Require(gameObject, window, {{"panel", window->panel}, {"panelTween", window->panelTween}});
        if (auto* event = dynamic_cast<ScenarioEventPopup*>(component))
            Require(gameObject, event,
                    {{"eventTitleLabel", event->eventTitleLabel},
                     {"picture", event->picture},
                     {"textLabel", event->textLabel},
                     {"grid", event->grid},
                     {"optionPrefab", event->optionPrefab},
                     {"targetHeader", event->targetHeader},
                     {"targetNameLabel", event->targetNameLabel},
                     {"targetFlag", event->targetFlag}});
        if (auto* tutorial = dynamic_cast<TutorialWindow*>(component))
            Require(gameObject, tutorial,
                    {{"titleLabel", tutorial->titleLabel},
                     {"textLabel", tutorial->textLabel},
                     {"pageLabel", tutorial->pageLabel},
                     {"nextButton", tutorial->nextButton},
                     {"previousButton", tutorial->previousButton},
                     {"dontShowToggle", tutorial->dontShowToggle},
                     {"seenToggle", tutorial->seenToggle},
                     {"hintRow", tutorial->hintRow},
                     {"switchRow", tutorial->switchRow},
                     {"switchToggle", tutorial->switchToggle}});
        if (auto* choice = dynamic_cast<ProvinceChoiceWindow*>(component))
            Require(gameObject, choice,
                    {{"confirmButton", choice->confirmButton},
                     {"provinceText", choice->provinceText},
                     {"titleText", choice->titleText}});
        // Shares the variable name picker with the invite picker's test above; each name lives
        // only within its own if, so the two cannot be mixed up.
        if (auto* picker = dynamic_cast<ProvincePickerWindow*>(component))
            Require(gameObject, picker, {{"confirmButton", picker->confirmButton}});
        if (auto* release = dynamic_cast<ProvinceReleaseWindow*>(component))
            Require(gameObject, release,
                    {{"contentObject", release->contentObject}, {"costLabel", release->costLabel}});
        if (auto* menu = dynamic_cast<CategoryMenu*>(component))
            Require(gameObject, menu,
                    {{"windowTemplate", menu->windowTemplate},
                     {"tabButtonTemplate", menu->tabButtonTemplate},
                     {"tabButtonParent", menu->tabButtonParent}});
        if (auto* window = dynamic_cast<CategoryWindow*>(component))
            Require(gameObject, window,
                    {{"titleLabel", window->titleLabel},
                     {"contentParent", window->contentParent},
                     {"itemButtonTemplate", window->itemButtonTemplate},
                     {"itemButtonParent", window->itemButtonParent}});
        if (auto* date = dynamic_cast<DateLabel*>(component))
            Require(gameObject, date, {{"label", date->label}});
        // Only the fields listed in a test are held to anything. A member that may rightly stay
        // empty is kept out of the list, or each window without it would be reported.
        if (auto* options = dynamic_cast<OptionsWindow*>(component))
            Require(gameObject, options, {{"tutorialOption", options->tutorialOption}});
        if (auto* result = dynamic_cast<ScenarioResultWindow*>(component))
            Require(gameObject, result,
                    {{"titleText", result->titleText},
                     {"bodyText", result->bodyText},
                     {"rankingContainer", result->rankingContainer},
                     {"rowPrefab", result->rowPrefab},
                     {"rowParent", result->rowParent}});
        if (auto* cards = dynamic_cast<InfoCardWindow*>(component))
            Require(gameObject, cards,
                    {{"titleLabel", cards->titleLabel},
                     {"pictureImage", cards->pictureImage},
                     {"linePrefab", cards->linePrefab},
                     {"lineContainer", cards->lineContainer},
                     {"extraPrefab", cards->extraPrefab},
                     {"extraContainer", cards->extraContainer}});
        if (auto* construction = dynamic_cast<ProvinceConstructionWindow*>(component))
            Require(gameObject, construction, {{"terrainTooltip", construction->terrainTooltip}});
        // The holder needs only its reference to the popup. The popup's own fields are covered by
        // the ScenarioEventPopup test when the walk meets it.
        if (auto* holder = dynamic_cast<ScenarioEventPopupHolder*>(component))
            Require(gameObject, holder, {{"popup", holder->popup}});
        // Applies to each image in the tree, whatever it is for, so one meant as a plain block of
        // colour must have a sprite as well or it is listed as a problem.
        if (auto* image = dynamic_cast<VantoEngine::UI::Image*>(component))
            Require(gameObject, image, {{"sprite", image->get_sprite()}});
        // The rows of a stage card are small records rather than engine objects, so they cannot go
        // into Require as they are. Each is first brought down to one object that stands for the
        // whole row.
        if (auto* card = dynamic_cast<StageCard*>(component))
        {
            // Gives the row's label when the row exists and its object is alive, and null
            // otherwise. The row is tested before anything in it is read. A missing row, a dead
            // object and an empty label thus come out under the same field name, such as
            // "StageCard.daysRow", and all three places must be looked at to find which it was.
            const auto label = [](const StageCardRow* row) -> VantoEngine::Object*
            { return row != nullptr && VantoEngine::IsAlive(row->object) ? row->label : nullptr; };
            Require(gameObject, card,
                    {{"nameLabel", card->nameLabel},
                     {"actionObject", card->actionObject},
                     {"requirementsObject", card->requirementsObject},
                     {"rateARow", label(card->rateARow)},
                     {"rateBRow", label(card->rateBRow)},
                     {"poolRow", label(card->poolRow)},
                     {"pointsRow", label(card->pointsRow)},
                     {"moneyRow", label(card->moneyRow)},
                     {"actionPointRow", label(card->actionPointRow)},
                     {"daysRow", label(card->daysRow)}});
        }
        if (auto* filter = dynamic_cast<ItemFilterToggle*>(component))
            Require(gameObject, filter, {{"toggle", filter->toggle}, {"label", filter->label}});
        // The one component with a check beyond its own fields: the references come first, then
        // what the main canvas contains.
        if (auto* panels = dynamic_cast<PanelManager*>(component))
        {
            // Must stay ahead of Slots, which returns in silence when the main canvas is empty and
            // relies on this call to have reported it.
            Require(gameObject, panels,
                    {{"mainCanvasPrefab", panels->mainCanvasPrefab},
                     {"secondCanvasPrefab", panels->secondCanvasPrefab},
                     {"thirdCanvasPrefab", panels->thirdCanvasPrefab},
                     {"hudCanvas", panels->hudCanvas}});
            // Only the main canvas is searched for slots; the second and third canvas are just
            // required to be there.
            Slots(gameObject, panels);
        }
        if (auto* bar = dynamic_cast<TimeControlBar*>(component))
            Require(gameObject, bar,
                    {{"pauseToggle", bar->pauseToggle},
                     {"normalToggle", bar->normalToggle},
                     {"fastToggle", bar->fastToggle}});
        if (auto* toggle = dynamic_cast<StateToggle*>(component))
            Require(gameObject, toggle, {{"onObject", toggle->onObject}, {"offObject", toggle->offObject}});
        // A test on a base class, like that of TweenedWindow: it reaches each window derived from
        // it, including those with no test of their own, so their root is still checked.
        if (auto* window = dynamic_cast<GameWindowBase*>(component))
            Require(gameObject, window, {{"root", window->root}});
        // The parts for a second answer, an extra button, a picture and an entry chip are all
        // required, so a popup must be built complete even if a given message would not use them.
        if (auto* popup = dynamic_cast<PopupWindow*>(component))
            Require(gameObject, popup,
                    {{"optionGrid", popup->optionGrid},
                     {"titleLabel", popup->titleLabel},
                     {"textLabel", popup->textLabel},
                     {"textArea", popup->textArea},
                     {"picture", popup->picture},
                     {"pictureArea", popup->pictureArea},
                     {"secondAnswerButton", popup->secondAnswerButton},
                     {"extraButtonArea", popup->extraButtonArea},
                     {"extraButtonLabel", popup->extraButtonLabel},
                     {"titleObject", popup->titleObject},
                     {"entryChip", popup->entryChip},
                     {"optionsContainer", popup->optionsContainer},
                     {"optionRowPrefab", popup->optionRowPrefab}});
        if (auto* window = dynamic_cast<ItemModuleWindow*>(component))
            Require(gameObject, window, {{"list", window->list}});
        // The prefab's presence is all that is tested. A prefab's inner labels and buttons are
        // checked only if it is itself in a tree handed to Check, so prefabs should be passed
        // along with the roots.
        if (auto* list = dynamic_cast<ItemModuleList*>(component))
            Require(gameObject, list, {{"rowPrefab", list->rowPrefab}});
        if (auto* row = dynamic_cast<ItemModuleRow*>(component))
            Require(gameObject, row,
                    {{"nameLabel", row->nameLabel},
                     {"firstValueLabel", row->firstValueLabel},
                     {"secondValueLabel", row->secondValueLabel},
                     {"nationValueLabel", row->nationValueLabel},
                     {"openButton", row->openButton}});
        if (auto* panel = dynamic_cast<ModuleEntryPanel*>(component))
            Require(gameObject, panel,
                    {{"firstTitle", panel->firstTitle},
                     {"firstValue", panel->firstValue},
                     {"secondBox", panel->secondBox},
                     {"secondTitle", panel->secondTitle},
                     {"secondValue", panel->secondValue},
                     {"thirdTitle", panel->thirdTitle},
                     {"thirdValue", panel->thirdValue},
                     {"rowPrototype", panel->rowPrototype},
                     {"rowParent", panel->rowParent},
                     {"window", panel->window}});
        if (auto* row = dynamic_cast<ModuleEntryRow*>(component))
            Require(gameObject, row,
                    {{"iconImage", row->iconImage}, {"nameText", row->nameText}, {"valueText", row->valueText}});
        if (auto* requirements = dynamic_cast<OperationRequirementsPanel*>(component))
            Require(gameObject, requirements,
                    {{"preparationLabel", requirements->preparationLabel},
                     {"balanceLabel", requirements->balanceLabel},
                     {"tooltipTween", requirements->tooltipTween},
                     {"tooltipLabel", requirements->tooltipLabel},
                     {"tooltipBackground", requirements->tooltipBackground}});
        if (auto* row = dynamic_cast<RequirementCountRow*>(component))
            Require(gameObject, row, {{"icon", row->icon}, {"valueLabel", row->valueLabel}});
        if (auto* row = dynamic_cast<OperationNationRow*>(component))
            Require(gameObject, row,
                    {{"flagImage", row->flagImage}, {"nameText", row->nameText}, {"freeText", row->freeText}});
        // The panels, the tooltips and the action window named here are tested as references only.
        // The deployment, order and action parts have their own fields checked where the walk
        // finds them, so an unfilled field in one is listed under its own path and not under the
        // war window.
        if (auto* war = dynamic_cast<WarWindow*>(component))
            Require(gameObject, war,
                    {{"firstDeploymentPanel", war->firstDeploymentPanel},
                     {"secondDeploymentPanel", war->secondDeploymentPanel},
                     {"firstOrderPanel", war->firstOrderPanel},
                     {"secondOrderPanel", war->secondOrderPanel},
                     {"actionWindow", war->actionWindow},
                     {"recordPanel", war->recordPanel},
                     {"titleLabel", war->titleLabel},
                     {"firstNameLabel", war->firstNameLabel},
                     {"secondNameLabel", war->secondNameLabel},
                     {"balanceBar", war->balanceBar},
                     {"balanceLabel", war->balanceLabel},
                     {"pairTooltip", war->pairTooltip},
                     {"firstFlagImage2", war->firstFlagImage2},
                     {"secondFlagImage2", war->secondFlagImage2},
                     {"peaceButton", war->peaceButton},
                     {"peaceTooltip", war->peaceTooltip},
                     {"moduleStatusObject", war->moduleStatusObject},
                     {"moduleStatusTooltip", war->moduleStatusTooltip}});
        if (auto* peace = dynamic_cast<PeaceWindow*>(component))
            Require(gameObject, peace,
                    {{"firstTab", peace->firstTab},
                     {"secondTab", peace->secondTab},
                     {"thirdTab", peace->thirdTab},
                     {"balanceBar", peace->balanceBar},
                     {"balanceGraphic", peace->balanceGraphic},
                     {"confirmButton", peace->confirmButton},
                     {"rejectButton", peace->rejectButton},
                     {"confirmTooltip", peace->confirmTooltip},
                     {"waitingObject", peace->waitingObject}});
        // The totals are required here as a reference, while the four labels within them belong to
        // the PeaceTotals test below.
        if (auto* tab = dynamic_cast<PeaceOfferKindTab*>(component))
            Require(gameObject, tab, {{"totals", tab->totals}, {"highlight", tab->highlight}});
        if (auto* section = dynamic_cast<PeaceTermSection*>(component))
            Require(gameObject, section,
                    {{"termRowParent", section->termRowParent}, {"termRowTemplate", section->termRowTemplate}});
        if (auto* totals = dynamic_cast<PeaceTotals*>(component))
            Require(gameObject, totals,
                    {{"ownAmountLabel", totals->ownAmountLabel},
                     {"ownPointsLabel", totals->ownPointsLabel},
                     {"enemyAmountLabel", totals->enemyAmountLabel},
                     {"enemyPointsLabel", totals->enemyPointsLabel}});
        if (auto* item = dynamic_cast<PeaceTermItem*>(component))
            Require(gameObject, item,
                    {{"toggle", item->toggle},
                     {"nameLabel", item->nameLabel},
                     {"descriptionLabel", item->descriptionLabel},
                     {"costLabel", item->costLabel}});
        if (auto* pick = dynamic_cast<ProvincePickWindow*>(component))
            Require(
                gameObject, pick,
                {{"worthLabel", pick->worthLabel}, {"namesLabel", pick->namesLabel}, {"listObject", pick->listObject}});
        if (auto* list = dynamic_cast<ProvinceListPanel*>(component))
            Require(gameObject, list,
                    {{"provinceItemPrefab", list->provinceItemPrefab},
                     {"provinceCountText", list->provinceCountText},
                     {"expandToggle", list->expandToggle}});
        if (auto* item = dynamic_cast<ProvinceListItem*>(component))
            Require(gameObject, item, {{"provinceNameText", item->provinceNameText}});
        if (auto* module = dynamic_cast<WarModuleWindow*>(component))
            Require(gameObject, module, {{"firstParent", module->firstParent}, {"secondParent", module->secondParent}});
        // The cooldown and the action each need an indicator, a bar and a label; with one of the
        // three left out, just that one is listed.
        if (auto* overview = dynamic_cast<WarOverviewPanel*>(component))
            Require(gameObject, overview,
                    {{"cardPrefab", overview->cardPrefab},
                     {"cooldownIndicator", overview->cooldownIndicator},
                     {"cooldownBar", overview->cooldownBar},
                     {"cooldownLabel", overview->cooldownLabel},
                     {"actionIndicator", overview->actionIndicator},
                     {"actionBar", overview->actionBar},
                     {"actionLabel", overview->actionLabel},
                     {"cardContainer", overview->cardContainer}});
        if (auto* card = dynamic_cast<WarSideCard*>(component))
            Require(gameObject, card,
                    {{"flagImage", card->flagImage},
                     {"titleLabel", card->titleLabel},
                     {"conditionArea", card->conditionArea},
                     {"actionsArea", card->actionsArea},
                     {"rowPrefab", card->rowPrefab},
                     {"groupPrefab", card->groupPrefab},
                     {"leafPrefab", card->leafPrefab},
                     {"connectorPrefab", card->connectorPrefab}});
        if (auto* row = dynamic_cast<WarActionRow*>(component))
            Require(gameObject, row,
                    {{"nameLabel", row->nameLabel},
                     {"descriptionLabel", row->descriptionLabel},
                     {"chanceLabel", row->chanceLabel},
                     {"valueLabel", row->valueLabel},
                     {"iconImage", row->iconImage},
                     {"costLabel", row->costLabel},
                     {"runButton", row->runButton},
                     {"chanceTooltip", row->chanceTooltip},
                     {"resistanceTooltip", row->resistanceTooltip}});
        if (auto* result = dynamic_cast<WarActionResultWindow*>(component))
            Require(gameObject, result,
                    {{"titleLabel", result->titleLabel},
                     {"successMark", result->successMark},
                     {"actionIcon", result->actionIcon},
                     {"actionNameLabel", result->actionNameLabel},
                     {"actorFlag", result->actorFlag},
                     {"actorName", result->actorName},
                     {"targetFlag", result->targetFlag},
                     {"targetName", result->targetName},
                     {"percentLabel", result->percentLabel},
                     {"firstEffects", result->firstEffects},
                     {"secondEffects", result->secondEffects}});
        if (auto* actions = dynamic_cast<FrontActionWindow*>(component))
            Require(gameObject, actions,
                    {{"rowParent", actions->rowParent},
                     {"rowPrefab", actions->rowPrefab},
                     {"applyObject", actions->applyObject},
                     {"titleLabel", actions->titleLabel}});
        if (auto* row = dynamic_cast<FrontActionRow*>(component))
            Require(gameObject, row,
                    {{"nameLabel", row->nameLabel},
                     {"highlightGraphic", row->highlightGraphic},
                     {"requirementRowTemplate", row->requirementRowTemplate}});
        if (auto* order = dynamic_cast<FrontOrderPanel*>(component))
            Require(gameObject, order,
                    {{"progressBar", order->progressBar},
                     {"cancelControl", order->cancelControl},
                     {"requirementRowPrefab", order->requirementRowPrefab}});
        // Line, header and separator are three separate prefabs and none stands in for another, so
        // each must be set. The class is also in the list of slots, which covers the case where
        // the panel itself is absent.
        if (auto* tooltip = dynamic_cast<TooltipPanel*>(component))
            Require(gameObject, tooltip,
                    {{"linePrefab", tooltip->linePrefab},
                     {"headerPrefab", tooltip->headerPrefab},
                     {"separatorPrefab", tooltip->separatorPrefab}});
        // The panel's rows are records holding references, so they go through a check of their own
        // that can say which part of a row is empty.
        if (auto* requirement = dynamic_cast<RequirementPanel*>(component))
            RequireRows(gameObject, requirement);
    }

    // A row left out would keep its line of the requirement blank without a word.
    void RequireRows(VantoEngine::GameObject* gameObject, const RequirementPanel* panel)
    {
        // The loop runs over a braced list, which requires all four pairs to have the same type.
        // The pairs turn the names into plain character pointers, so names of different lengths
        // fit together, and the rows must share one pointer type. A further row is added as one
        // more pair.
        for (const auto& [name, row] :
             {std::pair{"economyRow", panel->economyRow}, std::pair{"stateRow", panel->stateRow},
              std::pair{"countRow", panel->countRow}, std::pair{"percentRow", panel->percentRow}})
        {
            // Kept as a string so that the part can be appended, giving fields such as
            // "economyRow.text". The joined string is a temporary that lives until the Report call
            // is over, which is long enough.
            const std::string field(name);
            // The tests run from the outside in, as the later ones read through the row. Only the
            // first failure of a row is reported: a row with neither object nor text gives just
            // "economyRow.row: empty", and the text shows up on the next run once the object is
            // set.
            if (row == nullptr)
                Report(gameObject, panel, name, "empty");
            else if (!VantoEngine::IsAlive(row->row))
                Report(gameObject, panel, (field + ".row").c_str(), "empty");
            else if (!VantoEngine::IsAlive(row->text))
                Report(gameObject, panel, (field + ".text").c_str(), "empty");
        }
    }
};
} // namespace

// Checks that each scene name set on a scene flow is among the given scenes. The names are
// compared exactly, including case, so "Menu" does not match "menu". With an empty scene list,
// each name that is set is reported. The roots must be live objects, as they are used here without
// the test that Check makes.
std::vector<std::string> CheckSceneNames(const std::vector<VantoEngine::GameObject*>& roots,
                                         const std::vector<std::string>& scenes)
{
    std::vector<std::string> problems;
    for (VantoEngine::GameObject* root : roots)
    {
        scriptrt::TypedArray<SceneFlow*>* flows = root->GetComponentsInChildren<SceneFlow>(true);
        for (size_t i = 0; i < flows->Length(); ++i)
        {
            SceneFlow* flow = (*flows)[i];
            // The field's name travels with its value so that the message can say which of the
            // three is wrong. Each is judged alone: one unknown scene entered in two fields gives
            // two lines.
            for (const auto& [field, name] :
                 {std::pair{"menuScene", flow->menuScene}, std::pair{"gameScene", flow->gameScene},
                  std::pair{"transitionScene", flow->transitionScene}})
            {
                // A name left unset, whether null or of no length, is accepted, so a flow need not
                // fill all three fields. The null test comes first, as the length and the
                // conversion below both read the string.
                if (name == nullptr || name->Length() == 0)
                    continue;
                // Converted to UTF-8 because the scene list holds ordinary strings; the managed
                // string could not be compared with them directly.
                const std::string text = scriptrt::StringToUTF8(name);
                // A plain search through the list for each name. A name that is not found gives a
                // line such as: Root/Flow: SceneFlow.menuScene: "Menu" is no scene of the build.
                if (std::find(scenes.begin(), scenes.end(), text) == scenes.end())
                    problems.push_back(PathOf(flow->get_gameObject()) + ": SceneFlow." + field + ": \"" + text +
                                       "\" is no scene of the build");
            }
        }
    }
    return problems;
}

// Runs one checker over all the roots, so the findings come back in the order of the roots. With
// no roots the result is empty. Pass topmost objects only: a root that lies under another given
// root is walked twice and its problems are listed twice.
std::vector<std::string> Check(const std::vector<VantoEngine::GameObject*>& roots)
{
    Checker checker;
    // A dead root is skipped without a line, since it has no name or path to report. A caller that
    // needs a root to exist has to check that itself.
    for (VantoEngine::GameObject* root : roots)
        if (VantoEngine::IsAlive(root))
            checker.Object(root);
    return checker.problems;
}
} // namespace Game::Authoring::ScreenDataCheck
