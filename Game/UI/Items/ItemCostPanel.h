#pragma once

// A dialog of what an entry of the item registry costs and brings: its resource and primary costs
// against what the nation has, its days, its description, its two upkeeps, the requirement and budget
// lines of a nation item and its effects. One fill per situation (an action between two nations, a
// secondary entry, a nation item to start, a running operation's item, a nation item to revoke) and
// four open variants that choose which of the three buttons show before the dialog base shows it.
// Labels: costs, days, upkeeps and the two lines are whole numbers as the model gives them (no rounding
// here). Main thread only.

#include <cstdint>

#include "Game/UI/Popups/DialogBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace WidgetKit
{
class KitGrid;
} // namespace WidgetKit

namespace Game
{
class ActionEffectRow;
class ItemRegistryEntry;
class ItemRequest;
class Nation;
class NationActionDefinition;
class NationItemEntry;

class ItemCostPanel : public DialogBase
{
    SCRIPTRT_MANAGED_CLASS(ItemCostPanel)
public:
    // "have/need"-style pair of the coloured lines and of a secondary entry's resource cost.
    static constexpr const char* kPairFormat = "{0}/{1}";
    static constexpr const char* kNegativeFormat = "-{0}";

    // Scene data.
    WidgetKit::KitLabel* primaryCostLabel = nullptr;
    WidgetKit::KitLabel* resourceCostLabel = nullptr;
    WidgetKit::KitLabel* daysLabel = nullptr; // its parent object is the days line
    WidgetKit::KitLabel* resourceUpkeepLabel = nullptr;
    WidgetKit::KitLabel* primaryUpkeepLabel = nullptr;
    WidgetKit::KitLabel* descriptionLabel = nullptr;
    WidgetKit::KitLabel* requirementLabel = nullptr;
    WidgetKit::KitLabel* budgetLabel = nullptr;
    VantoEngine::GameObject* firstElement = nullptr;
    VantoEngine::GameObject* secondElement = nullptr;
    VantoEngine::GameObject* thirdElement = nullptr;
    WidgetKit::KitGrid* layoutGrid = nullptr;
    VantoEngine::GameObject* requirementLine = nullptr;
    VantoEngine::GameObject* budgetLine = nullptr;
    WidgetKit::KitGrid* effectGrid = nullptr;
    VantoEngine::GameObject* effectRowPrefab = nullptr;
    VantoEngine::GameObject* newEntryElement = nullptr;      // shown for entries not yet started
    VantoEngine::GameObject* existingEntryElement = nullptr; // shown for running or completed ones
    // State.
    scriptrt::List<ActionEffectRow*>* effectRows = nullptr;
    scriptrt::TypedArray<int32_t>* ints = nullptr; // 2 and 7
    // The request of the dialog just closed, until its confirm (which runs after the close) takes it.
    ItemRequest* closedRequest = nullptr;
    // Requests that came while one was up, first in first out.
    scriptrt::List<ItemRequest*>* waitingRequests = nullptr;

    void Construct();

    // The five fills.
    void ShowAction(Nation* source, Nation* target, ItemRegistryEntry* entry);
    void ShowSecondary(Nation* source, Nation* target, ItemRegistryEntry* entry);
    void ShowItemStart(Nation* nation, NationItemEntry* item);
    void ShowOperation(Nation* nation, NationItemEntry* item);
    void ShowItemRevoke(Nation* nation, NationItemEntry* item);

    // The open variants: which buttons show, then the base's Show with the three arguments unchanged.
    void OpenConfirmCancel(DialogAction* first, DialogAction* second, scriptrt::String* text);
    void OpenAll(DialogAction* first, DialogAction* second, scriptrt::String* text);
    void OpenConfirmOnly(DialogAction* first, DialogAction* second, scriptrt::String* text);
    void OpenSecondOnly(DialogAction* first, DialogAction* second, scriptrt::String* text);

    // Hidden at once (no slide), then, like every dialog's close, the queue told once that it left (a
    // close that never told it would keep the HUD's dialog slot taken for good); the request shown ends
    // with it, and the first request that waited for its answer comes up next.
    void Close() override;
    void SetRequirementVisible(bool value);
    void SetBudgetVisible(bool value);
    // The first button's behaviour on or off, its look at once normal or disabled.
    void SetButtonEnabled(bool value);
    static void SetTitleLabel(WidgetKit::KitLabel* label, TitledDialog* dialog);
    // The HUD's lack colour below need, its have colour otherwise.
    static VantoEngine::Color GetPairColour(int32_t have, int32_t need);

    // An own item's start or revoke request: its fill and the confirm-cancel variant whose confirm
    // carries the request out, queued on the HUD; while another request waits for its answer the new
    // one waits behind it, the dialog left as it is. False, showing nothing, for any other request.
    bool ShowRequest(ItemRequest* value);
    // Before a load replaces the game: the requests shown and waiting are that game's; none is carried
    // out or shown over the loaded one, and the dialog closes if it is up.
    void DropRequests();

    void ShowCommon(Nation* source, Nation* target, ItemRegistryEntry* entry);
    void ShowEffects(scriptrt::List<NationActionDefinition*>* list, bool fixed);
    void ShowRequirement(NationItemEntry* item, Nation* nation);
    void ShowBudget(NationItemEntry* item, Nation* nation);
    void AddEffectRows(int32_t count);
    void AddEffectRow();
    ItemRequest* GetRequest() const { return request; }
    void ConfirmRequest();

private:
    void SetElements(bool first, bool second, bool third);
    void ShowPlainCosts(Nation* nation, NationItemEntry* item);
    void Reposition();

    ItemRequest* request = nullptr;
};
} // namespace Game
