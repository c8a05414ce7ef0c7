#pragma once

// The save and load window with a cloud tab: on the platforms with a saved-games store (codes 8 and 7)
// it answers the store's three completion events, lists the store's entries in its cloud tab, uploads a
// local save, downloads an entry into the save folder (asking before either replaces one) and deletes an
// entry. Elsewhere the cloud section is hidden, the cloud tab is an empty list and its commands do
// nothing. A name from the store passes the typed names' rule or is skipped and logged; a download is
// written whole or not at all, and a failed one leaves the local save as it was. Main thread only.

#include <cstdint>
#include <string>

#include "Game/UI/SaveLoad/SaveLoadWindow.h"

namespace NativePlugin
{
class SavedGameRecord;
class SavedGameDeleted;
class SavedGameLoaded;
class SavedGameSaved;
class SavedGamesListFetched;
} // namespace NativePlugin

namespace Game
{
class CloudSaveRow;

class CloudSaveLoadWindow : public SaveLoadWindow
{
    SCRIPTRT_MANAGED_CLASS(CloudSaveLoadWindow)
public:
    // The runtime platform codes with a saved-games store.
    static constexpr int32_t kPlatformPhone = 8;
    static constexpr int32_t kPlatformDesktopEditor = 7;

    // Scene data.
    VantoEngine::Transform* cloudListParent = nullptr;
    VantoEngine::UI::Text* cloudTitleText = nullptr;
    VantoEngine::GameObject* cloudShownObject = nullptr;
    VantoEngine::GameObject* cloudHiddenObject = nullptr;
    // The tab switch's caption, and the prefab of the cloud tab's rows.
    VantoEngine::UI::Text* tabLabel = nullptr;
    CloudSaveRow* cloudRowPrefab = nullptr;
    // Constructor.
    scriptrt::String* cloudFileTag = nullptr;
    scriptrt::String* cloudTitleKey = nullptr;
    scriptrt::String* localTitleKey = nullptr;
    // State.
    scriptrt::List<NativePlugin::SavedGameRecord*>* cloudListA = nullptr; // the store's entries, last fetched
    bool cloudAvailable = false;
    scriptrt::List<scriptrt::String*>* cloudListB = nullptr; // names saved or deleted since the last fetch
    scriptrt::List<SaveSlotItem*>* cloudSlots = nullptr;
    int32_t cloudPending = 0;
    // 1 while the cloud tab is shown.
    int32_t mode = 0;
    scriptrt::List<CloudSaveRow*>* cloudRows = nullptr;
    scriptrt::String* pendingName = nullptr;
    SaveSlotItem* pendingUpload = nullptr;
    CloudSaveRow* pendingDownload = nullptr;

    void Construct();
    void Wake() override;
    // The wake step after the base's, for the platform code.
    void WakeOn(int32_t platform);
    void OnDestroy() override;
    VantoEngine::Transform* GetListParent() override;
    void Show() override;
    void RefreshCloudSection();
    // The local tab's list, the upload buttons shown where the store is.
    void RefreshList() override;

    // The tab switch: the local tab from the cloud one, the cloud tab from the local one.
    void ToggleTab();
    void ShowLocalTab();
    void ShowCloudTab();
    // The cloud tab's list fetched again (the local tab's read again): its answer fills the tab.
    void Refresh();

    // The rows' commands. An upload or a download over an entry or a file of the same name asks first;
    // a local save whose name no cloud save may carry is not sent, and the player is told.
    void Upload(SaveSlotItem* item);
    void DoUpload();
    void Download(CloudSaveRow* row);
    void DoDownload();
    void Delete(CloudSaveRow* row);

    // The store's answers: the fetched list is kept; a saved or deleted entry is noted and the list
    // fetched again; a refusal is told to the player and leaves the list as it was (a failed fetch
    // empties it).
    void OnCloudListFetched(bool success, scriptrt::List<NativePlugin::SavedGameRecord*>* records);
    void OnCloudGameSaved(bool success, NativePlugin::SavedGameRecord* record);
    void OnCloudGameDeleted(bool success, scriptrt::String* name);
    void OnCloudGameLoaded(bool success, NativePlugin::SavedGameRecord* record);

    bool IsCloudAvailable() const { return cloudAvailable; }
    int32_t GetCloudPending() const { return cloudPending; }
    scriptrt::List<NativePlugin::SavedGameRecord*>* GetCloudEntries() const { return cloudListA; }
    scriptrt::List<CloudSaveRow*>* GetCloudRows() const { return cloudRows; }
    int32_t GetMode() const { return mode; }

private:
    SaveGameManager* Saves() const;
    NativePlugin::SavedGameRecord* FindCloudRecord(scriptrt::String* name) const;
    void FillCloudRows();
    void ShowCloudRows(bool shown);
    // A failure the player must hear of: in a popup and in the log.
    static void ReportCloudFailure(const std::string& text);

    NativePlugin::SavedGamesListFetched* m_ListFetched = nullptr;
    NativePlugin::SavedGameSaved* m_GameSaved = nullptr;
    NativePlugin::SavedGameDeleted* m_GameDeleted = nullptr;
};
} // namespace Game
