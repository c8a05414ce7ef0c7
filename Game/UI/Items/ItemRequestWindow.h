#pragma once

// The item system's confirmation window: one item request of the model (a nation's own item to start
// or to revoke, an order toward another nation to start or to cancel) with what it costs or gives
// back, what it requires, and a confirm button that runs the request and a cancel button. A window
// showing a nation's own item closes itself when the item completes meanwhile. Main thread only.

#include <cstdint>

#include "Game/Modules/NationItemModule.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class GameObject;
namespace UI
{
class Button;
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ActionMessageItem;
class ItemCostPanel;
class ItemRegistryEntry;
class ItemRequest;
class NationActionDefinition;
class ItemSlotIcon;
class Nation;
class NationItemEntry;

class ItemRequestWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ItemRequestWindow)
public:
    static constexpr const char* kPairOfferTitleKey = "item.request.offer";
    static constexpr const char* kPairCancelTitleKey = "item.request.cancel";
    static constexpr const char* kOwnTitleKey = "item.request.own";
    static constexpr const char* kRefundHeadKey = "item.request.refundHead";
    static constexpr const char* kCostCaptionKey = "item.request.confirm";
    static constexpr const char* kRefundCaptionKey = "item.request.confirmRefund";
    static constexpr const char* kCostSecondKey = "item.request.dismiss";
    static constexpr const char* kRefundSecondKey = "item.request.keep";
    static constexpr const char* kRefundFormat = "+{0}";
    static constexpr const char* kActionCountKey = "item.request.actionCount";
    static constexpr const char* kActionCountSuffix = " ({0})";

    // Scene data (every object optional).
    // The dialog that shows a nation's own item to start or to revoke in this window's place.
    ItemCostPanel* costPanel = nullptr;
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* headLabel = nullptr;
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* descriptionLabel = nullptr;
    VantoEngine::GameObject* requirementsArea = nullptr;
    VantoEngine::GameObject* costsArea = nullptr;
    VantoEngine::UI::Text* moneyLine = nullptr;
    VantoEngine::UI::Text* actionPointLine = nullptr;
    VantoEngine::UI::Text* durationLine = nullptr;
    VantoEngine::UI::Text* requirementCostLine = nullptr;
    VantoEngine::GameObject* gainsArea = nullptr;
    VantoEngine::UI::Text* gainLineA = nullptr;
    VantoEngine::UI::Text* gainLineB = nullptr;
    VantoEngine::UI::Text* poolLine = nullptr;
    VantoEngine::GameObject* actionsArea = nullptr;
    VantoEngine::Transform* actionsContainer = nullptr;
    ActionMessageItem* actionRowPrefab = nullptr;
    VantoEngine::GameObject* costModeObject = nullptr;
    VantoEngine::GameObject* refundModeObject = nullptr;
    VantoEngine::UI::Button* confirmButton = nullptr;
    VantoEngine::UI::Text* buttonLabel = nullptr;
    // The cancel button's caption, per mode as the confirm's.
    VantoEngine::UI::Text* secondLabel = nullptr;
    VantoEngine::Transform* requirementsContainer = nullptr;
    ItemSlotIcon* requirementRowPrefab = nullptr;
    VantoEngine::Color enabledColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color disabledColour{0.5f, 0.5f, 0.5f, 1.0f};
    // State.
    ItemRequest* request = nullptr;
    NationItemEntry* shownEntry = nullptr;
    bool justFilled = false;
    bool refundMode = false;
    scriptrt::List<ItemSlotIcon*>* requirementRows = nullptr;
    scriptrt::List<ActionMessageItem*>* actionRows = nullptr;
    scriptrt::String* actionCountText = nullptr;
    // What a confirm runs when the window shows no request: the opener's own (a unit order's cancel).
    WindowCloseCallback* confirmCallback = nullptr;

    void RegisterWithPanelManager() override;
    // Filled by the request's action (own item to start or revoke, order to start or cancel), then
    // opened with the confirm button usable exactly when the request is allowed.
    void ShowRequest(ItemRequest* shown);
    void SetConfirmUsable(bool usable);
    // A cancel of the nation's own thing that has no second nation (a unit order): the entry and what its
    // cancel gives back (the caller's model says how much), without gains or requirements, its actions as
    // their undoing. Filled only; Open shows it.
    void ShowForNation(Nation* nation, ItemRegistryEntry* entry, const NationItemModule::Refunds& refund);
    // Shows the filled window with the confirm the opener supplies, run once when confirmed.
    void Open(WindowCloseCallback* confirm);
    // Close, then run (confirm) or drop (cancel) the request.
    void OnClickConfirm();
    void OnClickCancel();
    // The auto-close check: an own item that completes while shown closes the window.
    void RefreshContent() override;
    // However it is put away (its buttons, a load closing the game's windows), a hidden window keeps no
    // request a late confirm could still carry out.
    void OnHiding() override;

    bool IsRefundMode() const { return refundMode; }

private:
    void FillOwn(Nation* nation, NationItemEntry* entry, bool refund);
    void FillPair(Nation* source, Nation* target, ItemRegistryEntry* entry, bool refund);
    void FillRequirements(Nation* nation, NationItemEntry* entry);
    // What the item adds each month (signed, negated when it is given up) and its pool amount.
    void FillGains(Nation* nation, NationItemEntry* entry, bool refund);
    // A row per action of the entry (reversed: the amounts of its undoing); the area hidden without one.
    void FillActions(ItemRegistryEntry* entry, bool reversed, Nation* target);
    void SetTitle(const char* key);
    void SetCaption(bool refund);
    void SetModeObjects(bool refund);
    // Shown only when the amount is not 0, plainly.
    static void ShowRefundLine(VantoEngine::UI::Text* line, int32_t amount);
    // The mode objects, and the costs area with its lines (hidden when every amount is 0).
    void ShowAmounts(Nation* payer, const NationItemModule::Refunds& amounts, int32_t days, bool refund);
    ItemSlotIcon* RequirementRow(int32_t index);
    ActionMessageItem* ActionRow(int32_t index);
};
} // namespace Game
