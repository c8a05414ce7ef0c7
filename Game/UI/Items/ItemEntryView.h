#pragma once

// One item of the player's nation as a card of the item screens: its name and icon, the have/need rows
// of its costs, its effect and pool amounts, its duration, an indent by tree level, a background by
// display state, and the click that starts it (or revokes it) through a confirmation. It follows its
// entry's changes while bound. Main thread only, as every screen: its events are plain lists.

#include <cstdint>
#include <vector>

#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class GameObject;
class Sprite;
class Transform;
namespace UI
{
class LayoutGroup;
class Image;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class ItemActionRow;
class ItemNode;
class ItemRelationIcon;
class Nation;
class NationModule;
class NationActionDefinition;
class NationItemEntry;

class ItemEntryView : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ItemEntryView)
public:
    using EntryHandler = void (*)(NationItemEntry* entry, void* context);

    static constexpr int32_t kIndentStep = 10;
    static constexpr const char* kStartQuestionKey = "item.entry.start";
    static constexpr const char* kRevokeQuestionKey = "item.entry.revoke";
    static constexpr const char* kSlotsTitleKey = "item.entry.noSlots";
    static constexpr const char* kSlotsFormatKey = "item.entry.noSlotsFormat";
    static constexpr const char* kRunningTitleKey = "item.entry.running";
    static constexpr const char* kRunningFormatKey = "item.entry.runningFormat";
    static constexpr int32_t kSlotsPopupKind = 9;
    static constexpr int32_t kRunningPopupKind = 10;
    static constexpr const char* kNotEnoughPoolKey = "item.entry.notEnoughPool";
    static constexpr int32_t kNotEnoughPoolPopupKind = 11;

    // Scene data (every object optional).
    VantoEngine::UI::Text* nameText = nullptr;
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Text* moneyRow = nullptr;
    VantoEngine::UI::Text* actionPointRow = nullptr;
    VantoEngine::UI::Text* poolRow = nullptr;
    VantoEngine::UI::Text* effectRowA = nullptr;
    VantoEngine::UI::Text* effectRowB = nullptr;
    VantoEngine::UI::Text* durationRow = nullptr;
    VantoEngine::UI::Text* stagePointsRow = nullptr;
    VantoEngine::UI::Text* statusText = nullptr;
    VantoEngine::GameObject* costGroup = nullptr;
    VantoEngine::GameObject* effectGroup = nullptr;
    VantoEngine::GameObject* durationGroup = nullptr;
    VantoEngine::GameObject* revokeMarker = nullptr;
    VantoEngine::GameObject* definitionMarker = nullptr; // shown for an item its designer marked
    VantoEngine::GameObject* detailObject = nullptr;     // shown for an entry with dependents unless compact
    VantoEngine::GameObject* expandedObject = nullptr;
    VantoEngine::GameObject* collapsedObject = nullptr;
    bool compact = false; // hides the detail object and never expands
    VantoEngine::UI::LayoutGroup* indentLayout = nullptr;
    VantoEngine::UI::Image* background = nullptr;
    VantoEngine::Color colourOpen{0.22f, 0.25f, 0.30f, 1.0f};
    VantoEngine::Color colourDone{0.20f, 0.45f, 0.25f, 1.0f};
    VantoEngine::Color colourReverted{0.40f, 0.22f, 0.20f, 1.0f};
    int32_t indentStep = kIndentStep;
    VantoEngine::Transform* actionParent = nullptr;
    ItemActionRow* actionRowPrefab = nullptr;
    VantoEngine::GameObject* relationContainer = nullptr;
    ItemRelationIcon* relationIconPrefab = nullptr;
    // State.
    NationItemEntry* entry = nullptr;
    int32_t displayType = -1;
    // What the item's pool action changes of the free pool (0 without one): a start that would take more
    // than is free is refused.
    int32_t allocationChange = 0;
    scriptrt::List<ItemActionRow*>* actionRows = nullptr;
    scriptrt::List<ItemRelationIcon*>* prerequisiteIcons = nullptr;
    scriptrt::List<ItemRelationIcon*>* linkedIcons = nullptr;
    bool expanded = true;
    // Views shown and collapsed with this one (a screen fills the list; none by default).
    scriptrt::List<ItemEntryView*>* nestedViews = nullptr;

    // Nothing for a null entry or without a player nation; else the rows filled and the entry followed
    // (its earlier entry no longer).
    virtual void Bind(NationItemEntry* shown);
    void Unbind();
    // The same rows from an item's definition alone, before any nation's entry: no entry is followed, a
    // tap starts nothing; its relation icons are placeholders, one per related key.
    virtual void BindDefinition(ItemNode* definition);
    NationItemEntry* GetEntry() const { return entry; }
    // The shown state recomputed from the entry and applied.
    void Refresh() override;
    virtual void ApplyDisplayType(int32_t type);
    int32_t GetDisplayType() const { return displayType; }
    // Every nested view shown with the flag (a hidden one also collapsed); the expanded and collapsed
    // objects follow.
    // The indent layout's left padding: one indent step per tree level.
    void ApplyIndent(int32_t level);
    virtual void SetExpanded(bool flag);
    virtual void ToggleExpanded() { SetExpanded(!expanded); }
    bool IsExpanded() const { return expanded; }
    // Revoke, start, the no-slot message or the days-left message, as the entry stands; then the
    // clicked listeners.
    virtual void OnClick();
    void OnDestroy();

    void AddClickedHandler(EntryHandler handler, void* context);
    void RemoveClickedHandler(EntryHandler handler, void* context);

    // The row's parent shown exactly when need is not 0: the HUD's requirement pair (have capped at need)
    // in its have or lack colour; plain shows need alone in white. True when shown.
    static bool SetHaveNeedRow(VantoEngine::UI::Text* row, int32_t need, int32_t have, bool plain);
    // A module's whole value (0 without one), and a nation's money (0 without its state set).
    static int32_t ValueOf(NationModule* module);
    static int32_t MoneyOf(Nation* nation);
    // A row's holder (its parent, else the row) shown or hidden; a collapsing column's row through its
    // stack, so that the rows after it close up.
    static void SetRowShown(VantoEngine::UI::Text* row, bool shown);
    // A plain figure row: shown when the value is not 0 (or forced), with the value.
    static bool SetPlainRow(VantoEngine::UI::Text* row, int32_t value, bool force);
    VantoEngine::Color BackgroundOf(int32_t type) const;
    // A row per action (each set up when initialising; one that shows nothing hidden); without an
    // action that shows, one plain row with the entry's description.
    void RebuildActionRows(scriptrt::List<NationActionDefinition*>* actions, bool initialise);
    // The rows of the last rebuild that show (a pooled row beyond them is hidden).
    int32_t GetShownActionRowCount() const;

protected:
    void RefreshRevokeMarker();
    void ShowExpandedObjects();
    // The entry stored and its changes followed (the earlier entry's no longer).
    void Follow(NationItemEntry* shown);

private:
    // The list holds exactly `count` icons under the relation container (surplus ones destroyed),
    // each with the link mark of its list.
    // The item's picture; the icon hides for none.
    void ShowIcon(VantoEngine::Sprite* sprite);
    scriptrt::List<ItemRelationIcon*>* SizeRelationIcons(scriptrt::List<ItemRelationIcon*>* icons, int32_t count,
                                                         bool linked);
    // The relation container shown when the stage-points row is or any icon exists.
    void ShowRelations(bool stagePoints);
    static void OnEntryChanged(NationItemEntry* changed, void* context);

    struct ClickListener
    {
        EntryHandler handler = nullptr;
        void* context = nullptr;
    };
    std::vector<ClickListener> clickedListeners;
};
} // namespace Game
