/*
 * Keeps a save window's cloud tab in step with a saved-games store whose answers arrive later
 * through delegates. Wake subscribes to three store events and OnDestroy drops them; a download's
 * answer comes through a delegate handed over with that one request. A fetched list is filtered
 * into cloudListA, which FillCloudRows draws and FindCloudRecord searches, so uploads and
 * downloads are checked against the last confirmed list and not the live store. Upload and
 * Download note their target in the pending fields, ask if something would be replaced, and leave
 * the work to DoUpload and DoDownload, which take no arguments and read those fields. The field
 * mode decides what Refresh reloads and whether filled rows become visible.
 */
#include "Game/UI/SaveLoad/CloudSaveLoadWindow.h"

#include <ctime>
#include <filesystem>
#include <span>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/SaveLoad/CloudSaveRow.h"
#include "Game/UI/SaveLoad/SaveNameRule.h"
#include "Game/UI/SaveLoad/SaveSlotItem.h"
#include "Packages/NativePlugin/SavedGames.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// These free functions exist because DelegateFromFunction takes a function as its template
// argument; the window given beside it arrives as the first parameter, and each one forwards to
// the matching method.
void CloudListFetched(CloudSaveLoadWindow* window, bool success,
                      scriptrt::List<NativePlugin::SavedGameRecord*>* records)
{
    window->OnCloudListFetched(success, records);
}
void CloudGameSaved(CloudSaveLoadWindow* window, bool success, NativePlugin::SavedGameRecord* record)
{
    window->OnCloudGameSaved(success, record);
}
void CloudGameDeleted(CloudSaveLoadWindow* window, bool success, scriptrt::String* name)
{
    window->OnCloudGameDeleted(success, name);
}
// Bound afresh in DoDownload for one request, unlike the three above, which WakeOn subscribes as
// lasting events.
void CloudGameLoaded(CloudSaveLoadWindow* window, bool success, NativePlugin::SavedGameRecord* record)
{
    window->OnCloudGameLoaded(success, record);
}
// Run when the player accepts the overwrite question; what to upload is read from pendingUpload,
// since the popup action carries no arguments.
void CloudDoUpload(CloudSaveLoadWindow* window)
{
    window->DoUpload();
}
void CloudDoDownload(CloudSaveLoadWindow* window)
{
    window->DoDownload();
}
} // namespace

void CloudSaveLoadWindow::Construct()
{
    SaveLoadWindow::Construct();
    cloudFileTag = scriptrt::StringNew(Keys::kCloudSaveFileTag);
    cloudTitleKey = scriptrt::StringNew(Keys::kCloudSaveTitleKey);
    localTitleKey = scriptrt::StringNew(Keys::kCloudSaveLocalTitleKey);
    // The lists must exist before a tab is shown or an answer arrives: ShowCloudRows,
    // FillCloudRows and FindCloudRecord call Count() on them without a null check.
    cloudRows = scriptrt::List<CloudSaveRow*>::New();
    cloudListA = scriptrt::List<NativePlugin::SavedGameRecord*>::New();
    cloudListB = scriptrt::List<scriptrt::String*>::New();
    cloudSlots = scriptrt::List<SaveSlotItem*>::New();
}

void CloudSaveLoadWindow::Wake()
{
    SaveLoadWindow::Wake();
    // The platform is read here and passed on, so WakeOn can also be run with another code, for
    // example 11 for a platform without the store.
    WakeOn(static_cast<int32_t>(VantoEngine::Application::get_platform()));
}

void CloudSaveLoadWindow::WakeOn(int32_t platform)
{
    // Computed anew on each call, before the early return below, so a second call with a different
    // code still switches the cloud commands on or off.
    cloudAvailable = platform == kPlatformPhone || platform == kPlatformDesktopEditor;
    if (cloudAvailable)
    {
        // The three delegates are made and subscribed together, so one non-null pointer stands for
        // all of them. Without this return a second wake would subscribe again and every store
        // answer would be handled twice.
        if (m_ListFetched != nullptr)
            return;
        m_ListFetched =
            static_cast<NativePlugin::SavedGamesListFetched*>(scriptrt::DelegateFromFunction<&CloudListFetched>(
                NativePlugin::SavedGamesListFetched::StaticClass(), this));
        m_GameSaved = static_cast<NativePlugin::SavedGameSaved*>(
            scriptrt::DelegateFromFunction<&CloudGameSaved>(NativePlugin::SavedGameSaved::StaticClass(), this));
        m_GameDeleted = static_cast<NativePlugin::SavedGameDeleted*>(
            scriptrt::DelegateFromFunction<&CloudGameDeleted>(NativePlugin::SavedGameDeleted::StaticClass(), this));
        NativePlugin::SavedGames::AddListFetched(m_ListFetched);
        NativePlugin::SavedGames::AddGameSaved(m_GameSaved);
        NativePlugin::SavedGames::AddGameDeleted(m_GameDeleted);
        return;
    }
    // Without a store the whole section goes, by switching off the title's parent object and not
    // just the title.
    if (VantoEngine::IsAlive(cloudTitleText))
        if (VantoEngine::Transform* parent = cloudTitleText->get_transform()->get_parent())
            parent->get_gameObject()->SetActive(false);
}

void CloudSaveLoadWindow::OnDestroy()
{
    // The store outlives the window: its events must not call a destroyed one.
    if (m_ListFetched != nullptr)
    {
        // The same delegate objects that were added are passed back, which is why they are kept as
        // members. Clearing m_ListFetched marks all three as gone, so a repeated call removes
        // nothing twice.
        NativePlugin::SavedGames::RemoveListFetched(m_ListFetched);
        NativePlugin::SavedGames::RemoveGameSaved(m_GameSaved);
        NativePlugin::SavedGames::RemoveGameDeleted(m_GameDeleted);
        m_ListFetched = nullptr;
    }
    SaveLoadWindow::OnDestroy();
}

VantoEngine::Transform* CloudSaveLoadWindow::GetListParent()
{
    // With a store this is the same transform FillCloudRows puts the cloud rows under, so local
    // items and cloud rows share one parent and each tab has to hide the other's objects.
    return cloudAvailable ? cloudListParent : SaveLoadWindow::GetListParent();
}

void CloudSaveLoadWindow::Show()
{
    // Each opening starts on the local tab.
    mode = 0;
    // Rows left active by an earlier opening on the cloud tab are hidden before the window
    // appears.
    ShowCloudRows(false);
    // The tab button's caption names the tab it leads to, so on the local tab it reads as the
    // cloud title.
    if (VantoEngine::IsAlive(tabLabel))
        tabLabel->set_text(TextTable::LookUp(cloudTitleKey));
    SaveLoadWindow::Show();
    RefreshCloudSection();
}

void CloudSaveLoadWindow::RefreshCloudSection()
{
    cloudPending = 0;
    Checked::Ref(cloudTitleText, "the cloud section's title")
        .set_text(Checked::Ref(TextTable::GetInstance(), "the text table").Get(cloudTitleKey));
    Checked::Ref(cloudShownObject, "the cloud section's shown object").SetActive(true);
    Checked::Ref(cloudHiddenObject, "the cloud section's hidden object").SetActive(false);
    // The name row is for typing a new save's name, so it follows saveMode: hidden when loading,
    // shown when saving.
    Checked::Ref(saveRow, "the save name row").SetActive(saveMode);
    RefreshContent();
}

void CloudSaveLoadWindow::OnCloudListFetched(bool success, scriptrt::List<NativePlugin::SavedGameRecord*>* records)
{
    // A failed fetch empties the list: nothing may be downloaded from a list the store did not confirm.
    cloudListA = scriptrt::List<NativePlugin::SavedGameRecord*>::New();
    cloudListB->Clear();
    if (!success)
        ReportCloudFailure("the list of cloud saves cannot be read: the store refused it");
    SaveGameManager* saves = Saves();
    // A failure, a null list or a missing save manager runs no pass, which leaves cloudListA
    // empty. The manager is needed because the name rule is checked against its save folder.
    for (int32_t i = 0; success && records != nullptr && saves != nullptr && i < records->Count(); ++i)
    {
        NativePlugin::SavedGameRecord* record = (*records)[i];
        if (record == nullptr)
            continue;
        const std::string name = scriptrt::StringToUTF8(record->name);
        // Example: with the names "Good" and "a/b" the first is added and the second is logged and
        // left out, so it gets no row and FindCloudRecord cannot find it.
        if (const std::string problem = SaveNameRule::Problem(name, saves->GetSaveFolder()); !problem.empty())
        {
            GameLog::Warning("CloudSaveLoadWindow: the cloud save \"" + name + "\" is skipped: " + problem);
            continue;
        }
        cloudListA->Add(record);
    }
    // Runs on failure too, so rows of the previous list disappear along with its entries.
    FillCloudRows();
}

void CloudSaveLoadWindow::OnCloudGameSaved(bool success, NativePlugin::SavedGameRecord* record)
{
    // A save is not added to cloudListA here; the new fetch brings the entry in as the store holds
    // it. A refusal is told to the player if it can be tied to an item of this window through
    // pendingUpload.
    if (success && record != nullptr)
    {
        cloudListB->Add(record->name);
        NativePlugin::SavedGames::FetchList();
    }
    else if (VantoEngine::IsAlive(pendingUpload) && pendingUpload->GetSlot() != nullptr)
        ReportCloudFailure("the save \"" + scriptrt::StringToUTF8(pendingUpload->GetSlot()->GetFileName()) +
                           "\" cannot be uploaded: the store refused it");
    // The button comes back on success and on refusal alike. This follows the message above, which
    // still needs pendingUpload for the file name, and the field is cleared last.
    if (VantoEngine::IsAlive(pendingUpload))
        pendingUpload->SetUploadInteractable(true);
    pendingUpload = nullptr;
}

void CloudSaveLoadWindow::OnCloudGameDeleted(bool success, scriptrt::String* name)
{
    // The list stays as it was: the entry may still be in the store.
    if (!success)
    {
        ReportCloudFailure("the cloud save \"" + (name != nullptr ? scriptrt::StringToUTF8(name) : std::string()) +
                           "\" cannot be deleted: the store refused it");
        return;
    }
    cloudListB->Add(name);
    NativePlugin::SavedGames::FetchList();
}

SaveGameManager* CloudSaveLoadWindow::Saves() const
{
    // A manager set on the window wins over the current session's. The result is null when there
    // is neither, and callers check for that.
    if (manager != nullptr)
        return manager;
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetSaveGames() : nullptr;
}

NativePlugin::SavedGameRecord* CloudSaveLoadWindow::FindCloudRecord(scriptrt::String* name) const
{
    // A null name matches nothing. Records need no null check since OnCloudListFetched skips null
    // ones, and if two carry the same name the first is returned.
    for (int32_t i = 0; name != nullptr && i < cloudListA->Count(); ++i)
        if (NativePlugin::SavedGameRecord* record = (*cloudListA)[i]; scriptrt::StringEquals(record->name, name))
            return record;
    return nullptr;
}

void CloudSaveLoadWindow::ReportCloudFailure(const std::string& text)
{
    // The log line carries the class name in front; the popup shows the bare text, so callers
    // write it as a sentence fit for the player.
    GameLog::Warning("CloudSaveLoadWindow: " + text);
    ShowNotice(scriptrt::StringNew(Keys::kCloudSaveFailedTitleKey), text, nullptr);
}

void CloudSaveLoadWindow::RefreshList()
{
    // The base goes first so that the loop sees the items it leaves in the list. The buttons are
    // set both ways, shown or hidden, because items may be left from a time when cloudAvailable
    // differed.
    SaveLoadWindow::RefreshList();
    for (int32_t i = 0; i < items->Count(); ++i)
        if (SaveSlotItem* item = (*items)[i]; VantoEngine::IsAlive(item->uploadButton))
            item->uploadButton->get_gameObject()->SetActive(cloudAvailable);
}

void CloudSaveLoadWindow::ToggleTab()
{
    if (mode != 0)
        ShowLocalTab();
    else
        ShowCloudTab();
}

void CloudSaveLoadWindow::ShowLocalTab()
{
    mode = 0;
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(TextTable::LookUp(saveMode ? saveTitleKey : loadTitleKey));
    if (VantoEngine::IsAlive(tabLabel))
        tabLabel->set_text(TextTable::LookUp(cloudTitleKey));
    // mode alone does not hide rows already on screen, so they are switched off here. A list
    // answer arriving later cannot bring them back, because FillCloudRows checks mode.
    ShowCloudRows(false);
    if (VantoEngine::IsAlive(saveRow))
        saveRow->SetActive(saveMode);
    // With mode already 0 this rebuilds the local list, whose items ShowCloudTab had switched off.
    Refresh();
}

void CloudSaveLoadWindow::ShowCloudTab()
{
    // Set first, because both FillCloudRows and Refresh below branch on it.
    mode = 1;
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(TextTable::LookUp(cloudTitleKey));
    if (VantoEngine::IsAlive(tabLabel))
        tabLabel->set_text(TextTable::LookUp(localTitleKey));
    for (int32_t i = 0; i < items->Count(); ++i)
        (*items)[i]->get_gameObject()->SetActive(false);
    if (VantoEngine::IsAlive(saveRow))
        saveRow->SetActive(false);
    // The last list until the store answers; none at all where there is no store.
    FillCloudRows();
    Refresh();
}

void CloudSaveLoadWindow::Refresh()
{
    if (mode == 1)
    {
        // Returns before any answer exists; the rows change when OnCloudListFetched runs.
        if (cloudAvailable)
            NativePlugin::SavedGames::FetchList();
        return;
    }
    RefreshList();
}

void CloudSaveLoadWindow::ShowCloudRows(bool shown)
{
    // cloudRows can be longer than the list. With 5 rows and 2 entries, showing activates rows 0
    // and 1 and keeps 2 to 4 hidden.
    for (int32_t i = 0; i < cloudRows->Count(); ++i)
        (*cloudRows)[i]->get_gameObject()->SetActive(shown && i < cloudListA->Count());
}

void CloudSaveLoadWindow::FillCloudRows()
{
    // Counting 0 without a store hides every row, even if cloudListA still holds entries from
    // before.
    const int32_t count = cloudAvailable ? cloudListA->Count() : 0;
    // Rows are reused and never destroyed here, so the pool grows to the longest list seen. With 3
    // rows and 5 entries two are made; if the next list has 2 entries, rows 2 to 4 are merely
    // switched off.
    while (cloudRows->Count() < count)
    {
        auto* row =
            VantoEngine::Object::Instantiate<CloudSaveRow>(&Checked::Ref(cloudRowPrefab, "the cloud row prefab"));
        row->get_transform()->SetParent(cloudListParent, false);
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        cloudRows->Add(row);
    }
    for (int32_t i = 0; i < cloudRows->Count(); ++i)
    {
        CloudSaveRow* row = (*cloudRows)[i];
        // The list can arrive while the local tab is up. The rows are then filled but stay hidden
        // until the cloud tab is chosen.
        row->get_gameObject()->SetActive(mode == 1 && i < count);
        if (i >= count)
            continue;
        NativePlugin::SavedGameRecord* record = (*cloudListA)[i];
        // modifiedAt is taken as a time_t and turned into local time, so the player sees the
        // device's own clock. The date needs 11 bytes and the time 6 with their terminators, well
        // within both buffers.
        const auto when = static_cast<std::time_t>(record->modifiedAt);
        std::tm local{};
        ::localtime_r(&when, &local);
        char date[32];
        char time[16];
        std::strftime(date, sizeof(date), "%Y-%m-%d", &local);
        std::strftime(time, sizeof(time), "%H:%M", &local);
        row->Set(record->name,
                 ScreenText::Fill(Keys::kCloudSaveDateFormat, ScreenText::Utf16(date), ScreenText::Utf16(time)), this);
    }
    // A store answer may come while the window is closed, and a coroutine needs an active object
    // to run on.
    if (get_isActiveAndEnabled())
        StartCoroutine(ScrollToTop());
}

void CloudSaveLoadWindow::Upload(SaveSlotItem* item)
{
    SaveGameManager* saves = Saves();
    if (!cloudAvailable || item == nullptr || item->GetSlot() == nullptr || saves == nullptr)
        return;
    // A local file may carry a name no cloud save may (put there by hand): sent, it would vanish from
    // the list that skips such names, and a later upload would replace it without the question.
    const std::string name = scriptrt::StringToUTF8(item->GetSlot()->GetFileName());
    if (const std::string problem = SaveNameRule::Problem(name, saves->GetSaveFolder()); !problem.empty())
    {
        ReportCloudFailure("the save \"" + name + "\" cannot be uploaded: " + problem);
        return;
    }
    // Noted before the question, since DoUpload finds its item here whether it is called directly
    // or from the popup.
    pendingUpload = item;
    // The last fetched list decides whether to ask; the store itself is not queried.
    if (FindCloudRecord(item->GetSlot()->GetFileName()) == nullptr)
    {
        DoUpload();
        return;
    }
    // The first action sends the save. The second is null, so declining runs nothing and the
    // item's button, not yet disabled, stays usable.
    PopupWindow::ShowChoice(
        static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&CloudDoUpload>(PopupAction::StaticClass(), this)),
        nullptr, TextTable::LookUp(overwriteTitleKey), TextTable::LookUp(overwriteTextKey), kOverwriteStyle, true,
        nullptr);
}

void CloudSaveLoadWindow::DoUpload()
{
    // Checked again because frames may have passed while the question was open: the item can have
    // been destroyed or lost its slot.
    if (!cloudAvailable || !VantoEngine::IsAlive(pendingUpload) || pendingUpload->GetSlot() == nullptr)
        return;
    SaveSlot* slot = pendingUpload->GetSlot();
    const std::string name = scriptrt::StringToUTF8(slot->GetFileName());
    const std::string path = scriptrt::StringToUTF8(slot->path);
    // With an error code the check reports trouble as false and does not throw. A file that has
    // vanished since the list was drawn ends the upload here without a message.
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code))
        return;
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed read is told here, never let out of the button's handler nor sent as part of a save.
    if (!SaveGameManager::ReadFileWhole(path, bytes, error))
    {
        ReportCloudFailure("the save \"" + name + "\" cannot be read for the upload: " + error);
        return;
    }
    auto* data = scriptrt::NewArray<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(data->Data()));
    NativePlugin::SavedGames::SaveGame(slot->GetFileName(), data);
    // Relies on the store answering on a later frame. An answer inside SaveGame would already have
    // cleared pendingUpload, leaving it null on this line.
    pendingUpload->SetUploadInteractable(false);
}

void CloudSaveLoadWindow::Download(CloudSaveRow* row)
{
    if (!cloudAvailable || row == nullptr)
        return;
    // A name the last list no longer holds: nothing to load.
    NativePlugin::SavedGameRecord* record = FindCloudRecord(row->GetSaveName());
    SaveGameManager* saves = Saves();
    if (record == nullptr || saves == nullptr)
        return;
    pendingDownload = row;
    // The name is kept and not the record, because a fetch finishing while the question is open
    // replaces cloudListA.
    pendingName = record->name;
    std::error_code code;
    if (!std::filesystem::exists(saves->MakePath(scriptrt::StringToUTF8(pendingName)), code))
    {
        DoDownload();
        return;
    }
    PopupWindow::ShowChoice(
        static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&CloudDoDownload>(PopupAction::StaticClass(), this)),
        nullptr, TextTable::LookUp(overwriteTitleKey), TextTable::LookUp(overwriteTextKey), kOverwriteStyle, true,
        nullptr);
}

void CloudSaveLoadWindow::DoDownload()
{
    // Looked up afresh, so an entry that left the list while the question was open is not
    // requested.
    NativePlugin::SavedGameRecord* record = FindCloudRecord(pendingName);
    if (!cloudAvailable || record == nullptr)
        return;
    NativePlugin::SavedGames::LoadGame(
        record, static_cast<NativePlugin::SavedGameLoaded*>(scriptrt::DelegateFromFunction<&CloudGameLoaded>(
                    NativePlugin::SavedGameLoaded::StaticClass(), this)));
    // The button stays off until OnCloudGameLoaded turns it on again, which keeps the same row
    // from starting a second download meanwhile. This also counts on LoadGame not answering inside
    // the call.
    if (VantoEngine::IsAlive(pendingDownload))
        pendingDownload->SetDownloadInteractable(false);
}

void CloudSaveLoadWindow::Delete(CloudSaveRow* row)
{
    // No question is asked and the row is not touched; it goes when OnCloudGameDeleted fetches the
    // list again.
    if (cloudAvailable && row != nullptr && row->GetSaveName() != nullptr)
        NativePlugin::SavedGames::DeleteGame(row->GetSaveName());
}

void CloudSaveLoadWindow::OnCloudGameLoaded(bool success, NativePlugin::SavedGameRecord* record)
{
    // The store answers on a later frame: a window destroyed since then has no list to show it in.
    if (!VantoEngine::IsAlive(this))
        return;
    SaveGameManager* saves = Saves();
    // Taken before the checks so that a failure message can carry it; a null record gives an empty
    // name.
    const std::string name = record != nullptr ? scriptrt::StringToUTF8(record->name) : std::string();
    if (!success || record == nullptr || record->data == nullptr)
        ReportCloudFailure("the cloud save \"" + name + "\" cannot be downloaded: the store did not give its data");
    else if (saves != nullptr)
    {
        // Checked again here: the file is written under this name.
        const std::string problem = SaveNameRule::Problem(name, saves->GetSaveFolder());
        std::string error;
        std::error_code code;
        // The error code is not looked at here: if the folder could not be made, the write below
        // fails and its message is told.
        std::filesystem::create_directories(saves->GetSaveFolder(), code);
        // A view, not a copy: record->data backs both the parse and the write.
        const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(record->data->Data()), record->data->Length());
        // Bytes that are no whole save (empty, cut, damaged, foreign) would replace a local save with one
        // that never loads: read whole first, as a load would, against no game's tables.
        const SaveParseResult parsed =
            problem.empty() ? SaveGameFile::Parse(bytes, SaveReferences(), nullptr) : SaveParseResult{};
        // The order matters: with a bad name nothing was parsed and parsed is a default value, so
        // the name has to be tested before parsed.contents.
        if (!problem.empty())
            ReportCloudFailure("the cloud save \"" + name + "\" is not downloaded: " + problem);
        else if (parsed.contents == nullptr)
            ReportCloudFailure("the cloud save \"" + name + "\" is not downloaded: its data is no saved game (" +
                               parsed.error + ")");
        else if (!SaveGameManager::WriteFileAtomically(saves->MakePath(name), bytes, error))
            ReportCloudFailure("the cloud save \"" + name + "\" cannot be downloaded: " + error);
        // Done after failures as well. The slots are read from disk before Refresh, so the local
        // tab would list the new file; on the cloud tab Refresh fetches the store's list instead.
        saves->ScanSlots();
        Refresh();
    }
    if (VantoEngine::IsAlive(pendingDownload))
        pendingDownload->SetDownloadInteractable(true);
    pendingDownload = nullptr;
}

// Registers the members that the scene or Construct fills, and leaves out the running state such
// as mode and the pending fields. The names are plain strings, so renaming a C++ member does not
// change them, and ToggleTab has to stay registered to be reachable by name.
SCRIPTRT_CLASS(CloudSaveLoadWindow, "Game.dll", "Game", "CloudSaveLoadWindow", SaveLoadWindow)
{
    using Self = CloudSaveLoadWindow;
    c.AddField("cloudListParent", &Self::cloudListParent);
    c.AddField("cloudTitleText", &Self::cloudTitleText);
    c.AddField("cloudShownObject", &Self::cloudShownObject);
    c.AddField("cloudHiddenObject", &Self::cloudHiddenObject);
    c.AddField("cloudFileTag", &Self::cloudFileTag);
    c.AddField("cloudTitleKey", &Self::cloudTitleKey);
    c.AddField("localTitleKey", &Self::localTitleKey);
    c.AddField("tabLabel", &Self::tabLabel);
    c.AddField("cloudRowPrefab", &Self::cloudRowPrefab);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ToggleTab>("ToggleTab");
}
} // namespace Game
