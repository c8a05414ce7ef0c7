#pragma once

// A row of the manager list window over one entry of the session's entry manager: name, the filled-in
// description, four value boxes shown only for values that are not 0, the count, a flag object, and one
// pooled sub-row per sub-item (the pool only grows). A description whose format does not fit its
// arguments is logged once for the entry and the row goes on without it. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class ManagerEntry;
class ManagerListWindow;
class ManagerSubItem;

class ManagerSubRow : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ManagerSubRow)
public:
    // Scene data.
    VantoEngine::UI::Text* textLabel = nullptr;
    VantoEngine::UI::Text* valueLabel = nullptr;
    // State.
    ManagerSubItem* item = nullptr;
    ManagerEntry* entry = nullptr;

    void SetItem(ManagerSubItem* value, ManagerEntry* owner);
    ManagerSubItem* GetItem() const { return item; }
};

class ManagerEntryRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(ManagerEntryRow)
public:
    // The log line of a description that could not be filled: the entry's name, the error.
    static constexpr const char* kDescriptionFailedFormat =
        "The description of the entry \"{0}\" could not be filled: {1}";

    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* descriptionLabel = nullptr;
    VantoEngine::UI::Text* valueLabel1 = nullptr;
    VantoEngine::UI::Text* valueLabel2 = nullptr;
    VantoEngine::UI::Text* valueLabel3 = nullptr;
    VantoEngine::UI::Text* valueLabel4 = nullptr;
    VantoEngine::UI::Text* countLabel = nullptr;
    VantoEngine::GameObject* valueBox1 = nullptr;
    VantoEngine::GameObject* valueBox2 = nullptr;
    VantoEngine::GameObject* valueBox3 = nullptr;
    VantoEngine::GameObject* valueBox4 = nullptr;
    ManagerSubRow* subRowPrefab = nullptr;
    VantoEngine::Transform* subRowParent = nullptr;
    VantoEngine::GameObject* flagObject = nullptr;
    // State.
    ManagerEntry* entry = nullptr;
    ManagerListWindow* ownerWindow = nullptr;
    scriptrt::List<ManagerSubRow*>* subRows = nullptr;

    void Construct();
    void SetEntry(ManagerEntry* value, ManagerListWindow* window);
    static void ShowValue(int32_t value, VantoEngine::UI::Text* label, VantoEngine::GameObject* box);
    void OnClick();

    ManagerEntry* GetEntry() const { return entry; }
    scriptrt::List<ManagerSubRow*>* GetSubRows() const { return subRows; }

private:
    void ShowDescription();
    void ShowSubRows();
    // The entry whose description failed last: its failure is logged once.
    ManagerEntry* failedEntry = nullptr;
};

// The window of the entry manager's rows; a row's click refreshes it.
class ManagerListWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ManagerListWindow)
public:
    // Scene data.
    scriptrt::List<ManagerEntryRow*>* rows = nullptr;

    void RegisterWithPanelManager() override;
    // Every row shows its entry again.
    void RefreshList();
};
} // namespace Game
