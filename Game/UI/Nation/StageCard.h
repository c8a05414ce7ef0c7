#pragma once

// One step of the nation levels' ladder as a card: its name, its two rates (with the penalty while
// the level is not afforded or met), its budget and capability needs, and, for a level next to the
// player's, the costs and days of the level order that reaches it. The card is in one of four modes
// (available, in progress, current, unavailable), recomputed by every refresh and on every job change
// of the player's items; a click on an available card asks the player to start the level order.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ItemRegistryEntry;
class KeyedEntry;
class NationItemModule;
class TooltipText;

// A line of the card: its value label, the object shown or hidden with it and, for a rate line of a
// bound card, the tooltip made on its first use.
class StageCardRow : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StageCardRow)
public:
    static StageCardRow* New(VantoEngine::UI::Text* label, VantoEngine::GameObject* object);
    VantoEngine::UI::Text* label = nullptr;
    VantoEngine::GameObject* object = nullptr;
    TooltipText* tooltip = nullptr;
};

class StageCard : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(StageCard)
public:
    enum Mode : int32_t
    {
        kAvailable = 0,
        kInProgress = 1,
        kCurrent = 2,
        kUnavailable = 3,
    };
    using SelectedHandler = void (*)(KeyedEntry* stage, void* context);
    // The rates are shown in hundredths; values that are not negative carry the sign.
    static constexpr float kPercentFactor = 100.0f;
    static constexpr const char* kSignText = "+";
    // A stage's description is the text of its key with this suffix.
    static constexpr const char* kDescriptionSuffix = ".text";

    // Scene data.
    VantoEngine::UI::Image* iconImage = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::GameObject* actionObject = nullptr;
    VantoEngine::GameObject* requirementsObject = nullptr;
    StageCardRow* rateARow = nullptr;
    StageCardRow* rateBRow = nullptr;
    StageCardRow* poolRow = nullptr;
    StageCardRow* pointsRow = nullptr;
    StageCardRow* moneyRow = nullptr;
    StageCardRow* actionPointRow = nullptr;
    StageCardRow* daysRow = nullptr;
    VantoEngine::Color normalColour{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Color shortColour{0.9f, 0.35f, 0.3f, 1.0f};
    int32_t index = 0; // the level the card is meant for
    VantoEngine::GameObject* descriptionObject = nullptr;
    VantoEngine::UI::Text* descriptionLabel = nullptr;
    // The titles of the rate lines' tooltips (Keys::kStageRateAKey and kStageRateBKey when unset).
    scriptrt::String* rateAKey = nullptr;
    scriptrt::String* rateBKey = nullptr;
    // State.
    bool managed = false; // bound by a card list: refreshed whenever it is enabled
    KeyedEntry* stage = nullptr;
    ItemRegistryEntry* transition = nullptr;
    int32_t mode = kAvailable;

    // The stage and the level order toward it (levels 0 to 2; a higher one keeps the order it had).
    virtual void SetStage(KeyedEntry* value);
    KeyedEntry* GetStage() const { return stage; }
    int32_t GetMode() const { return mode; }
    void Refresh() override;
    virtual void OnEnable();
    void OnDestroy();
    // The card follows the player's jobs (subscribed once however often it is asked), or no longer.
    void FollowJobs(NationItemModule* items);
    static void OnJobsChanged(ItemRegistryEntry* entry, void* context);
    // The card's click: on an available card, the question whether to start the level order.
    virtual void OnClick();
    void TryAdvance();
    void StartTransition();
    // Told with the stage when the card is chosen; adding removes the same first.
    void AddSelected(SelectedHandler handler, void* context);
    void RemoveSelected(SelectedHandler handler, void* context);

    virtual void ShowCurrent();
    virtual void ShowInProgress();
    virtual void ShowAvailable();
    virtual void ShowUnavailable();

protected:
    // The player's item module, and whether it has a job slot free.
    static NationItemModule* GetPlayerItems();
    static bool HasFreeSlot();

private:
    struct Listener
    {
        SelectedHandler handler = nullptr;
        void* context = nullptr;
    };
    int32_t ShowPoolRequirement();
    void ShowHaveNeed(StageCardRow* row, int32_t have, int32_t need);
    void DecideAdjacentMode();
    void ShowCosts();
    void RefreshDescription();
    void RefreshRates(bool currentRule);
    void ShowRate(StageCardRow* row, scriptrt::String* key, float base, float effective);
    // Rounded down to a whole number to decide whether the line shows; the text keeps one decimal.
    void WriteRate(StageCardRow* row, scriptrt::String* key, float x);
    TooltipText* GetRowTooltip(StageCardRow* row);
    void RaiseSelected();

    GameList<Listener> selected;
    NationItemModule* followedItems = nullptr;
};
} // namespace Game
