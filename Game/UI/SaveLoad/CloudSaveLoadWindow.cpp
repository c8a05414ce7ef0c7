#include "Game/UI/SaveLoad/CloudSaveLoadWindow.h"

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Packages/NativePlugin/SavedGames.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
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
} // namespace

void CloudSaveLoadWindow::Construct()
{
    SaveLoadWindow::Construct();
    cloudFileTag = scriptrt::StringNew(Keys::kCloudSaveFileTag);
    cloudTitleKey = scriptrt::StringNew(Keys::kCloudSaveTitleKey);
    cloudListA = scriptrt::List<NativePlugin::SavedGameRecord*>::New();
    cloudListB = scriptrt::List<scriptrt::String*>::New();
    cloudSlots = scriptrt::List<SaveSlotItem*>::New();
}

void CloudSaveLoadWindow::Wake()
{
    SaveLoadWindow::Wake();
    WakeOn(static_cast<int32_t>(VantoEngine::Application::get_platform()));
}

void CloudSaveLoadWindow::WakeOn(int32_t platform)
{
    cloudAvailable = platform == kPlatformPhone || platform == kPlatformDesktopEditor;
    if (cloudAvailable)
    {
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
    if (VantoEngine::IsAlive(cloudTitleText))
        if (VantoEngine::Transform* parent = cloudTitleText->get_transform()->get_parent())
            parent->get_gameObject()->SetActive(false);
}

void CloudSaveLoadWindow::OnDestroy()
{
    // The store outlives the window: its events must not call a destroyed one.
    if (m_ListFetched != nullptr)
    {
        NativePlugin::SavedGames::RemoveListFetched(m_ListFetched);
        NativePlugin::SavedGames::RemoveGameSaved(m_GameSaved);
        NativePlugin::SavedGames::RemoveGameDeleted(m_GameDeleted);
        m_ListFetched = nullptr;
    }
    SaveLoadWindow::OnDestroy();
}

VantoEngine::Transform* CloudSaveLoadWindow::GetListParent()
{
    return cloudAvailable ? cloudListParent : SaveLoadWindow::GetListParent();
}

void CloudSaveLoadWindow::Show()
{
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
    Checked::Ref(saveRow, "the save name row").SetActive(saveMode);
    RefreshContent();
}

void CloudSaveLoadWindow::OnCloudListFetched(bool success, scriptrt::List<NativePlugin::SavedGameRecord*>* records)
{
    if (!success || records == nullptr)
        return;
    cloudListA = records;
    cloudListB->Clear();
}

void CloudSaveLoadWindow::OnCloudGameSaved(bool success, NativePlugin::SavedGameRecord* record)
{
    if (!success || record == nullptr)
        return;
    cloudListB->Add(record->name);
    NativePlugin::SavedGames::FetchList();
}

void CloudSaveLoadWindow::OnCloudGameDeleted(bool success, scriptrt::String* name)
{
    if (!success)
        return;
    cloudListB->Add(name);
    NativePlugin::SavedGames::FetchList();
}

SCRIPTRT_CLASS(CloudSaveLoadWindow, "Game.dll", "Game", "CloudSaveLoadWindow", SaveLoadWindow)
{
    using Self = CloudSaveLoadWindow;
    c.AddField("cloudListParent", &Self::cloudListParent);
    c.AddField("cloudTitleText", &Self::cloudTitleText);
    c.AddField("cloudShownObject", &Self::cloudShownObject);
    c.AddField("cloudHiddenObject", &Self::cloudHiddenObject);
    c.AddField("cloudFileTag", &Self::cloudFileTag);
    c.AddField("cloudTitleKey", &Self::cloudTitleKey);
    c.AddMethod<&Self::Construct>(".ctor");
}
} // namespace Game
