#pragma once

// The save and load window with a cloud section: on the platforms with a saved-games store (codes 8
// and 7) it answers the store's three completion events and lists its slots under the cloud list
// parent; elsewhere it hides the cloud section and is the plain window. Main thread only.

#include <cstdint>

#include "Game/UI/SaveLoad/SaveLoadWindow.h"

namespace NativePlugin
{
class SavedGameRecord;
class SavedGameDeleted;
class SavedGameSaved;
class SavedGamesListFetched;
} // namespace NativePlugin

namespace Game
{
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
    // Constructor.
    scriptrt::String* cloudFileTag = nullptr;
    scriptrt::String* cloudTitleKey = nullptr;
    // State.
    scriptrt::List<NativePlugin::SavedGameRecord*>* cloudListA = nullptr; // the store's entries, last fetched
    bool cloudAvailable = false;
    scriptrt::List<scriptrt::String*>* cloudListB = nullptr; // names saved or deleted since the last fetch
    scriptrt::List<SaveSlotItem*>* cloudSlots = nullptr;
    int32_t cloudPending = 0;

    void Construct();
    void Wake() override;
    // The wake step after the base's, for the platform code.
    void WakeOn(int32_t platform);
    void OnDestroy() override;
    VantoEngine::Transform* GetListParent() override;
    void Show() override;
    void RefreshCloudSection();

    // The store's answers: the fetched list is kept; a saved or deleted entry is noted and the list
    // fetched again.
    void OnCloudListFetched(bool success, scriptrt::List<NativePlugin::SavedGameRecord*>* records);
    void OnCloudGameSaved(bool success, NativePlugin::SavedGameRecord* record);
    void OnCloudGameDeleted(bool success, scriptrt::String* name);

    bool IsCloudAvailable() const { return cloudAvailable; }
    int32_t GetCloudPending() const { return cloudPending; }
    scriptrt::List<NativePlugin::SavedGameRecord*>* GetCloudEntries() const { return cloudListA; }

private:
    NativePlugin::SavedGamesListFetched* m_ListFetched = nullptr;
    NativePlugin::SavedGameSaved* m_GameSaved = nullptr;
    NativePlugin::SavedGameDeleted* m_GameDeleted = nullptr;
};
} // namespace Game
