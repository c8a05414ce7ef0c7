#pragma once

// The window that lists the save slots and either saves the running game under a typed name (save
// mode) or loads a slot (load mode). A typed name is cleaned as it is typed; saving under the name of
// an existing slot asks first; a save that fails says why in a popup and the slot's old file stays.
// Items are made on demand and kept. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PickWindowClock.h"

namespace VantoEngine
{
class Sprite;
namespace UI
{
class InputField;
class Scrollbar;
} // namespace UI
} // namespace VantoEngine

namespace Game
{
class SaveGameManager;
class SaveSlot;
class SaveSlotItem;
struct SaveResult;

class SaveLoadWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(SaveLoadWindow)
public:
    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::GameObject* saveRow = nullptr;
    VantoEngine::UI::InputField* nameField = nullptr;
    VantoEngine::Transform* itemParent = nullptr;
    VantoEngine::UI::Scrollbar* scrollbar = nullptr;
    // Constructor.
    scriptrt::String* loadTitleKey = nullptr;
    scriptrt::String* saveTitleKey = nullptr;
    scriptrt::String* overwriteTitleKey = nullptr;
    scriptrt::String* overwriteTextKey = nullptr;
    scriptrt::String* packSaveTitleKey = nullptr;
    scriptrt::String* packSaveButtonKey = nullptr;
    scriptrt::String* packSaveTextKey = nullptr;
    // Scene data.
    VantoEngine::Sprite* packSaveIcon = nullptr;
    SaveSlotItem* itemPrefab = nullptr;
    // State.
    scriptrt::List<SaveSlotItem*>* items = nullptr;
    SaveGameManager* manager = nullptr;
    bool saveMode = false;

    // The popup styles of the two questions.
    static constexpr int32_t kOverwriteStyle = 13;
    static constexpr int32_t kDeleteStyle = 12;

    void Construct();
    void RegisterWithPanelManager() override;
    // The registered window, or none.
    static SaveLoadWindow* GetInstance();

    void OpenLoad() { Open(false); }
    void OpenSave() { Open(true); }
    void Open(bool mode);
    // The clock held, the base show, then the default name in save mode and the list scrolled to its top.
    void Show() override;
    void OnShown();
    virtual void RefreshList();
    // The parent of the slot items.
    virtual VantoEngine::Transform* GetListParent() { return itemParent; }
    void FillList(VantoEngine::Transform* parent, SaveSlotItem* prefab);
    SaveSlotItem* CreateItem(VantoEngine::Transform* parent, SaveSlotItem* prefab);
    // Under the typed name: asks first when a slot has it (unless forced); nothing for an empty name; a
    // name the save manager refuses saves nothing and says so.
    void Save(bool force);
    // The save button and the overwrite question's answer.
    void SaveTyped() { Save(false); }
    void ConfirmOverwrite() { Save(true); }
    void AskOverwrite();
    void OnSaved(SaveSlot* slot);
    // How every save started here ends: OnSaved, or the reason in a popup with the window left open.
    static void OnSaveDone(SaveSlot* slot, const SaveResult& result);
    void ClearName();
    void OnNameChanged(scriptrt::String* text);
    void Hide() override;

    // The typed text as a save's name may hold it (SaveNameRule::Clean).
    static scriptrt::String* CleanName(scriptrt::String* text);
    // A plain message over the popup window, closed by its one answer.
    static void ShowNotice(scriptrt::String* titleKey, const std::string& text, VantoEngine::Sprite* icon);

    bool IsSaveMode() const { return saveMode; }
    SaveGameManager* GetManager() const { return manager; }
    scriptrt::List<SaveSlotItem*>* GetItems() const { return items; }
    VantoEngine::UI::InputField* GetNameField() const { return nameField; }
    void SetNameField(VantoEngine::UI::InputField* value) { nameField = value; }
    VantoEngine::GameObject* GetSaveRow() const { return saveRow; }
    void SetSaveRow(VantoEngine::GameObject* value) { saveRow = value; }
    VantoEngine::Sprite* GetPackSaveIcon() const { return packSaveIcon; }
    scriptrt::String* GetPackSaveTitleKey() const { return packSaveTitleKey; }
    scriptrt::String* GetPackSaveTextKey() const { return packSaveTextKey; }

protected:
    // After one frame and after the next, the list's bar at its top.
    scriptrt::Enumerator ScrollToTop();

private:
    // No day passes while the window is open: the name it proposes and the slot it writes hold one day.
    PickWindowClock::PlayHold clockHold;
};
} // namespace Game
