#pragma once

// The sound settings of a test, as the sample's: a master prefab with the interface's sound groups (no
// clips: a test hears a sound by the master's play count, never by a device), a playlist controller
// prefab, and settings that name the groups and the three playlists, woken with both prefabs. The
// prefabs sit under an inactive holder, as a scene's prefabs do, so only their instances wake.

#include <memory>
#include <string>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Packages/AudioPackage/PlaylistController.h"
#include "Packages/AudioPackage/SoundMaster.h"
#include "Packages/AudioPackage/SoundRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace soundtestsupport
{
inline constexpr const char* kClick = "Click";
inline constexpr const char* kTick = "Tick";
inline constexpr const char* kConfirm = "Confirm";
inline constexpr const char* kPayment = "Payment";
inline constexpr const char* kOpen = "Open";
inline constexpr const char* kDenied = "Denied";
inline constexpr const char* kDeclare = "Declare";
inline constexpr const char* kFrontStart = "Front";
inline constexpr const char* kReport = "Report";
inline constexpr const char* kMenuPlaylist = "Menu";
inline constexpr const char* kGamePlaylist = "Game";
inline constexpr const char* kWarPlaylist = "War";

inline void ForgetVolumes()
{
    VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kMasterVolumePreference));
    VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kMusicVolumePreference));
}

class SoundRig
{
public:
    // The prefabs and the settings' scene data; Wake makes the settings from them.
    SoundRig()
    {
        m_Prefabs = VantoEngine::GameObject::New(scriptrt::StringNew("Sound Prefabs"));
        m_Prefabs->SetActive(false);
        VantoEngine::GameObject* masterObject = Child(m_Prefabs, "Sound Master");
        masterPrefab = masterObject->AddComponent<AudioPackage::SoundMaster>();
        masterPrefab->groups = scriptrt::List<AudioPackage::SoundGroup*>::New();
        masterPrefab->playlists = scriptrt::List<AudioPackage::Playlist*>::New();
        for (const char* name : kGroups)
            masterPrefab->groups->Add(AudioPackage::SoundGroup::New(name));
        for (const char* name : {kMenuPlaylist, kGamePlaylist, kWarPlaylist})
            masterPrefab->playlists->Add(AudioPackage::Playlist::New(name));
        VantoEngine::GameObject* controllerObject = Child(m_Prefabs, "Playlist Controller");
        controllerObject->AddComponent<AudioPackage::PlaylistController>();

        m_SettingsObject = Child(m_Prefabs, "Sound Settings");
        settings = m_SettingsObject->AddComponent<Game::FloatSettings>();
        settings->masterPrefab = masterObject;
        settings->playlistControllerPrefab = controllerObject;
        settings->clickSound = scriptrt::StringNew(kClick);
        settings->sliderTickSound = scriptrt::StringNew(kTick);
        settings->openSound = scriptrt::StringNew(kOpen);
        settings->confirmSound = scriptrt::StringNew(kConfirm);
        settings->deniedSound = scriptrt::StringNew(kDenied);
        settings->declarationSound = scriptrt::StringNew(kDeclare);
        settings->paymentSound = scriptrt::StringNew(kPayment);
        settings->frontStartSound = scriptrt::StringNew(kFrontStart);
        settings->reportSound = scriptrt::StringNew(kReport);
        settings->stopGroupName = scriptrt::StringNew(kClick);
        settings->collectedGroupNames = scriptrt::List<scriptrt::String*>::New();
        for (const char* name : kGroups)
            settings->collectedGroupNames->Add(scriptrt::StringNew(name));
        settings->firstPlaylist = scriptrt::StringNew(kMenuPlaylist);
        settings->secondPlaylist = scriptrt::StringNew(kGamePlaylist);
        settings->thirdPlaylist = scriptrt::StringNew(kWarPlaylist);
    }

    ~SoundRig()
    {
        if (VantoEngine::IsAlive(m_SettingsObject))
            VantoEngine::Object::DestroyImmediate(m_SettingsObject);
        if (VantoEngine::IsAlive(m_Prefabs))
            VantoEngine::Object::DestroyImmediate(m_Prefabs);
    }

    // The settings wake (out of the holder) with the prefabs as set up.
    Game::FloatSettings* Wake()
    {
        m_SettingsObject->get_transform()->SetParent(nullptr, false);
        m_SettingsObject->SetActive(true);
        return settings;
    }

    // The woken master's group of that name; none before Wake.
    AudioPackage::SoundGroup* Group(const char* name) const
    {
        AudioPackage::SoundMaster* master = AudioPackage::SoundMaster::GetCurrent();
        return master != nullptr ? master->FindGroup(scriptrt::StringNew(name)) : nullptr;
    }
    int32_t Plays(const char* name) const
    {
        AudioPackage::SoundGroup* group = Group(name);
        return group != nullptr ? group->playCount : -1;
    }
    // The group the master played last; empty before any.
    std::string LastPlayed() const
    {
        AudioPackage::SoundMaster* master = AudioPackage::SoundMaster::GetCurrent();
        return master != nullptr ? scriptrt::StringToUTF8(master->GetLastPlayed()) : "(no master)";
    }
    std::string CurrentPlaylist() const
    {
        AudioPackage::PlaylistController* controller = AudioPackage::PlaylistController::GetFirst();
        return controller != nullptr ? scriptrt::StringToUTF8(controller->GetCurrentPlaylistName()) : "(none)";
    }

    AudioPackage::SoundMaster* masterPrefab = nullptr;
    Game::FloatSettings* settings = nullptr;

private:
    static constexpr const char* kGroups[] = {kClick,  kTick,    kConfirm,    kPayment, kOpen,
                                              kDenied, kDeclare, kFrontStart, kReport};

    static VantoEngine::GameObject* Child(VantoEngine::GameObject* parent, const char* name)
    {
        VantoEngine::GameObject* child = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        child->get_transform()->SetParent(parent->get_transform(), false);
        return child;
    }

    VantoEngine::GameObject* m_Prefabs = nullptr;
    VantoEngine::GameObject* m_SettingsObject = nullptr;
};

// A screen fixture (the HUD's or one built on it) whose session has the sound settings before the HUD
// wakes, so that its windows' controls carry their sounds.
template <class Base> class WithSounds : public Base
{
protected:
    void BeforeHudBuilt() override
    {
        m_Rig = std::make_unique<SoundRig>();
        this->m_Session->SetFloatSettings(m_Rig->Wake());
    }
    void TearDown() override
    {
        if (this->m_Session != nullptr)
            this->m_Session->SetFloatSettings(nullptr);
        m_Rig.reset();
        ForgetVolumes();
        Base::TearDown();
    }

    std::unique_ptr<SoundRig> m_Rig;
};
} // namespace soundtestsupport
