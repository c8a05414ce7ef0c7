#pragma once

// The session's catalogue of everything a nation sets in motion through its item module: the action
// entries (one per kind), a second family addressed by kind, and the templates of the nation items
// (identifiers from 2000 up). Beside the lists it keeps the owner of every unique item, raises the
// claimed notice when a unique item is taken, and holds the tuning values of the item system.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Rules/Items/ItemActionRecord.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class ItemNode;
class ItemOrder;
class ItemOrderAction;
class ItemRegistryEntry;
class ItemRequest;
class Nation;
class NationActionDefinition;
class NationItemEntry;
class NationItemModule;
class Province;

// What the item system asks of the screens: the popup window (a title, a message, an image name and the
// effects an item brought, shown at once) and the item panel (a request to show, which it confirms).
// The screens set the hooks they have; a hook left unset is skipped. An order's result popup names the
// order: its button moves the map camera there (ItemRegistryEntry::FocusResult).
struct ItemScreens
{
    // `picture`, when given, is shown in the popup (a secondary action's popups show the entry's icon).
    void (*showMessage)(scriptrt::String* title, scriptrt::String* message, scriptrt::String* imageName,
                        VantoEngine::Sprite* picture, scriptrt::List<NationActionDefinition*>* effects,
                        ItemOrder* result) = nullptr;
    void (*showPanel)(ItemRequest* request) = nullptr;
    // A message with the picture whose button, when it has a caption, moves the map camera to the
    // nation's capital.
    void (*showCapitalMessage)(scriptrt::String* title, scriptrt::String* message, VantoEngine::Sprite* picture,
                               scriptrt::String* caption, Nation* capitalOf) = nullptr;
    // The item order panel of a notification's order: on the nation's state of an item (the rest
    // null), or on the nations, the entry and the province (state null). Its confirm button calls the
    // action's Answer(true); its other button does nothing.
    void (*showOrderPanel)(ItemOrderAction* action, NationItemEntry* state, Nation* nation, Nation* target,
                           ItemRegistryEntry* entry, Province* province) = nullptr;
};

class ItemRegistry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemRegistry)
public:
    static constexpr int32_t kSecondaryIdOffset = 1500;
    static constexpr int32_t kFirstItemId = 2000;
    static constexpr int32_t kItemIdsPerCategory = 500;

    using ClaimedHandler = void (*)(ItemNode* data, Nation* taker, void* context);

    static ItemScreens Screens;
    // The popup window's message when the screens have one: the title's and message's texts looked up.
    static void ShowPopup(scriptrt::String* titleKey, scriptrt::String* message, scriptrt::String* imageName,
                          scriptrt::List<NationActionDefinition*>* effects, ItemOrder* result = nullptr);

    // The session's registry: the running session's, else the one a world without a session was given.
    static ItemRegistry* GetCurrent();

    void Awake();

    VantoEngine::AnimationCurve* durationCurve = nullptr;
    float actionRefundRatio = 1.0f;
    float itemRefundRatio = 1.0f;
    float revokeRatio = 1.0f;
    float moduleRefundRatio = 1.0f;
    int32_t tuningPercentage = 100;
    int32_t baseSlotCount = 0;
    scriptrt::List<ItemRegistryEntry*>* actionEntries = nullptr;
    scriptrt::List<ItemRegistryEntry*>* secondaryEntries = nullptr;
    scriptrt::List<NationItemEntry*>* itemTemplates = nullptr;
    int32_t sameOwnerBonus = 10;
    // The computer nations' item actions wait up to this many days before their first attempt.
    int32_t startDelay = 30;
    VantoEngine::Sprite* defaultIcon = nullptr; // what item rows show for a plain text

    VantoEngine::Sprite* GetDefaultIcon() const { return defaultIcon; }

    VantoEngine::AnimationCurve* GetDurationCurve();
    int32_t GetBaseSlotCount() const { return baseSlotCount; }
    void SetBaseSlotCount(int32_t count) { baseSlotCount = count; }
    scriptrt::List<NationItemEntry*>* GetItemTemplates();

    // Texts localised; action identifiers = kinds, secondary identifiers = kinds + 1500; the owner
    // table emptied.
    void Initialize();

    ItemRegistryEntry* CreateEntryRecord(int32_t kind) const;
    ItemRegistryEntry* FindByKind(int32_t kind) const;
    // The action entry of the kind as the ring reads it: its effect count, chance and cost.
    ItemActionRecord FindActionRecord(int32_t kind) const { return ItemActionRecord(FindByKind(kind)); }
    ItemRegistryEntry* FindById(int32_t kind) const;
    ItemRegistryEntry* FindSecondaryByKind(int32_t kind) const;
    // The chance in percent that the nation's action of the secondary entry of the kind succeeds: 100
    // less the nation's risk for it; 0 without such an entry. (also called GetPercentFor)
    int32_t GetSecondarySuccessChance(int32_t kind, const Nation* nation) const;
    NationItemEntry* FindTemplateById(int32_t id) const;
    NationItemEntry* AddEntry(const scriptrt::String* key) const;
    // The first entry of the kind, started by the first nation's item module toward the second when the
    // entry allows it.
    void AddPairEntry(Nation* nation, Nation* target, int32_t kind) const;

    // Unique items: the first nation to complete one owns it until it revokes it.
    void ClaimUnique(Nation* nation, NationItemEntry* item);
    bool IsUniqueFree(const NationItemEntry* item) const;
    Nation* GetUniqueOwner(const ItemNode* data) const;
    // The item under the key is one the nation may take: it exists, and it is not a unique item another
    // nation holds.
    bool IsAvailableFor(const scriptrt::String* key, const Nation* nation) const;
    void ReleaseUnique(const ItemNode* data);
    // After a load: each unique item's owner is the first of the nations that holds it completed.
    // Unannounced: the claims were announced when they were made.
    void RestoreUniqueOwners(const GameList<Nation*>& nations);
    void AddUniqueClaimedHandler(ClaimedHandler handler, void* context);
    void RemoveUniqueClaimedHandler(ClaimedHandler handler, void* context);

    static ItemOrder* FindOperation(Nation* source, Nation* target, int32_t kind);
    static bool HasOperationToward(Nation* source, Nation* target, int32_t kind);

    // Starts an automatic entry free of cost (nothing for null or a player-started entry).
    static void StartAction(ItemRegistryEntry* entry, Nation* source, Nation* target);
    void StartActionByKind(Nation* source, Nation* target, int32_t kind) const;
    // The nation's item of the key started; a key no template has is logged and answers true.
    bool StartItemByKey(Nation* nation, const scriptrt::String* key) const;

    // The item of the kind opened for the source (toward the target, none for its own items): the
    // request the item panel shows and confirms. A day count above 0 becomes the shared entry's first
    // phase. Null for a null source, a source that is its own target, a kind without entry, or an order
    // the source's item module may not start now (kind 32 opens even then). The screens' panel shows it.
    // Kind 32, the peaceful annexation, costs the bloc manager's annexation cost of the target.
    ItemRequest* OpenForNation(Nation* source, Nation* target, int32_t kind, int32_t days);
    // The same for the secondary entry of the kind, checked as a secondary entry, without a day count.
    ItemRequest* OpenForNationById(Nation* source, Nation* target, int32_t kind);
    // A running order offered for cancelling (always allowed); null without a source.
    static ItemRequest* OpenOperationPanel(ItemOrder* order);
    // The nation's own item of the id offered for starting (allowed when the nation can perform it),
    // only while not started; or, completed, for revocation.
    static ItemRequest* OpenItemStartPanel(Nation* nation, int32_t id);
    static ItemRequest* OpenItemRevokePanel(Nation* nation, int32_t id);

private:
    // The request handed to the screens' panel.
    static ItemRequest* ShowRequest(ItemRequest* request);
    // The province the map camera has selected, recorded with a request; none without a camera.
    static Province* SelectedMapProvince();
    static void PriceAnnexation(ItemRegistryEntry* entry, const Nation* target);

    struct UniqueOwner
    {
        ItemNode* data = nullptr;
        Nation* owner = nullptr;
    };
    struct Handler
    {
        ClaimedHandler function = nullptr;
        void* context = nullptr;
    };
    GameList<UniqueOwner> uniqueOwners;
    GameList<Handler> claimedHandlers;
};
} // namespace Game
