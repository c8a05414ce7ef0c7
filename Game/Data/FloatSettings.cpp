/*
 * Sets up the game's sound and stands between the game and the audio package. Awake makes the
 * master and the playlist controller from their prefabs, collects the sound groups it needs,
 * checks the three playlists and applies the stored volumes, in that order, because the later
 * steps read what the earlier ones made. Afterwards a coroutine fades the ambience with the map's
 * zoom, while other calls play sounds, start or extend playlists, change volumes and equip
 * controls with sound components. Volumes live in the player preferences: a stored one goes to the
 * package, and a missing one is filled from the package.
 */
#include "Game/Data/FloatSettings.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Foundation/ControlSounds.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Packages/AudioPackage/AudioPackageManager.h"
#include "Packages/AudioPackage/PlaylistController.h"
#include "Packages/AudioPackage/SoundMaster.h"
#include "Packages/AudioPackage/SoundRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
namespace
{
scriptrt::String* Key(const char* key)
{
    return scriptrt::StringNew(key);
}

// The stored volume, or not a number when none is stored; a stored value that is not a number (a
// damaged file) counts as absent too, and is written again from the package.
float StoredVolume(const char* key)
{
    // The key is tested first because 0 is a valid volume and could not mark an absent one.
    // Callers must test the result with std::isnan, since a NaN compares unequal even to itself.
    return VantoEngine::PlayerPrefs::HasKey(Key(key)) ? VantoEngine::PlayerPrefs::GetFloat(Key(key)) : std::nanf("");
}

// A null list holds nothing, so callers pass their lists unchecked.
bool Holds(scriptrt::List<scriptrt::String*>* names, const scriptrt::String* name)
{
    for (int32_t i = 0; names != nullptr && i < names->Count(); ++i)
        if (scriptrt::StringEquals((*names)[i], name))
            return true;
    return false;
}

// Null for a master that was never made or is already destroyed, which callers take as having no
// groups and no playlists.
AudioPackage::SoundMaster* MasterOf(VantoEngine::GameObject* master)
{
    return VantoEngine::IsAlive(master) ? master->GetComponent<AudioPackage::SoundMaster>() : nullptr;
}

// A prefab that is not there makes nothing, said once: the settings then stay without that object.
VantoEngine::GameObject* InstanceOf(VantoEngine::GameObject* prefab, const char* field)
{
    if (!VantoEngine::IsAlive(prefab))
    {
        const std::string text = std::string("FloatSettings: ") + field + " is not set, its sounds do not play";
        VantoEngine::Debug::LogWarning(scriptrt::StringNew(text.c_str()));
        return nullptr;
    }
    auto* copy = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(prefab);
    // The copy has no parent and outlives scene changes, so it does not go with the settings
    // object; DestroySoundObjects has to remove it.
    VantoEngine::Object::DontDestroyOnLoad(copy);
    return copy;
}

// Every control of the kind below the root, inactive ones too, carries the sound component, unless a
// nation component on its object plays the control's sounds itself (the ring's buttons).
template <class Control, class Sound> void EquipAll(VantoEngine::GameObject* root)
{
    if (!VantoEngine::IsAlive(root))
        return;
    scriptrt::TypedArray<Control*>* controls = root->GetComponentsInChildren<Control>(true);
    for (size_t i = 0; controls != nullptr && i < controls->Length(); ++i)
    {
        VantoEngine::GameObject* holder = (*controls)[i]->get_gameObject();
        NationComponent* component = holder->GetComponent<NationComponent>();
        // The test for an existing component lets the same root be equipped again, after new
        // controls were added to it, without doubling the sounds of the old ones.
        if (!VantoEngine::IsAlive(holder->GetComponent<Sound>()) &&
            !(VantoEngine::IsAlive(component) && component->PlaysItsOwnClickSound()))
            holder->AddComponent<Sound>();
    }
}
} // namespace

FloatSettings* FloatSettings::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void FloatSettings::Awake()
{
    // 1.
    // The other's master and controller go at once: until its object goes at the end of the frame they
    // would still be the package's first controller and take this one's music and volume.
    if (FloatSettings* other = GetInstance(); other != nullptr && other != this)
    {
        other->DestroySoundObjects();
        VantoEngine::Object::Destroy(other->get_gameObject());
    }
    // This must be set by the time the other's OnDestroy runs at the end of the frame: that method
    // clears the pointer only if it still names the other object.
    s_Instance = this;
    // 2.
    master = InstanceOf(masterPrefab, "masterPrefab");
    playlistController = InstanceOf(playlistControllerPrefab, "playlistControllerPrefab");
    // 3.
    collectedGroups = scriptrt::List<AudioPackage::SoundGroup*>::New();
    // Without a master the list stays empty rather than null, and there is no stop group. If
    // several groups bear the stop name, the last one is kept.
    stopGroup = nullptr;
    if (AudioPackage::SoundMaster* sounds = MasterOf(master))
        for (int32_t i = 0; sounds->groups != nullptr && i < sounds->groups->Count(); ++i)
        {
            AudioPackage::SoundGroup* group = (*sounds->groups)[i];
            if (group == nullptr)
                continue;
            // The two tests are independent, so one group can be both collected and the stop
            // group.
            if (Holds(collectedGroupNames, group->name))
                collectedGroups->Add(group);
            if (scriptrt::StringEquals(group->name, stopGroupName))
                stopGroup = group;
        }
    // 4. The settings ride with the session, which outlives the scenes.
    isReady = true;
    // Settings under a parent last as long as the parent does, so only a root object is marked
    // here.
    if (get_transform()->get_parent() == nullptr)
        VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    // 5.
    CheckPlaylist(firstPlaylist);
    CheckPlaylist(secondPlaylist);
    CheckPlaylist(thirdPlaylist);
    // 6.
    ApplyMasterVolume();
    ApplyMusicVolume();
}

void FloatSettings::Start()
{
    StartCoroutine(AmbienceLoop());
}

scriptrt::Enumerator FloatSettings::AmbienceLoop()
{
    // The coroutine ends with its behaviour; the check keeps a pass from running on a destroyed object
    // that a frame still holds.
    while (VantoEngine::IsAlive(get_gameObject()))
    {
        // The session and its camera are looked up again on each pass, since either may be absent
        // now and there later.
        const GameSession* session = GameSession::GetCurrent();
        MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
        if (VantoEngine::IsAlive(camera) && ambienceEnabled && VantoEngine::IsAlive(master))
        {
            // A zoom fraction of 0.25 gives a factor of 0.75; with a master volume of 0.8 the bus
            // fades to 0.6. The fade lasts as long as the wait below, so the steps join into one
            // gradual change.
            ambienceFactor = scaleAmbienceByZoom ? 1.0f - camera->GetZoomFraction() : 1.0f;
            AudioPackage::AudioPackageManager::FadeBusToVolume(
                ambienceBus, ambienceFactor * AudioPackage::AudioPackageManager::GetMasterVolume(), kAmbiencePass);
        }
        // The wait stands outside the condition: a pass with no camera or with ambience off must
        // also yield, or the loop would never give control back.
        co_yield VantoEngine::WaitForSeconds::New(kAmbiencePass);
    }
}

// One of three name tests that SetPlaylistSongs takes as a member pointer. A null entry never
// matches, so the search can pass list entries unchecked.
bool FloatSettings::MatchesFirstName(const AudioPackage::Playlist* entry) const
{
    return entry != nullptr && scriptrt::StringEquals(entry->name, firstPlaylist);
}

bool FloatSettings::MatchesSecondName(const AudioPackage::Playlist* entry) const
{
    return entry != nullptr && scriptrt::StringEquals(entry->name, secondPlaylist);
}

bool FloatSettings::MatchesThirdName(const AudioPackage::Playlist* entry) const
{
    return entry != nullptr && scriptrt::StringEquals(entry->name, thirdPlaylist);
}

void FloatSettings::OnDestroy()
{
    DestroySoundObjects();
    // A newer settings object may have registered itself already, and its registration has to
    // stay.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void FloatSettings::DestroySoundObjects()
{
    if (VantoEngine::IsAlive(master))
        VantoEngine::Object::DestroyImmediate(master);
    if (VantoEngine::IsAlive(playlistController))
        VantoEngine::Object::DestroyImmediate(playlistController);
    // Cleared pointers make a second call do nothing. That happens when a newer object's Awake has
    // called this and OnDestroy then calls it again.
    master = nullptr;
    playlistController = nullptr;
}

bool FloatSettings::IsReady() const
{
    // An empty group list still counts as ready; the list is null only until Awake has built it.
    return VantoEngine::IsAlive(master) && VantoEngine::IsAlive(playlistController) && collectedGroups != nullptr;
}

void FloatSettings::PlaySound(scriptrt::String* groupName)
{
    if (VantoEngine::IsAlive(master))
        AudioPackage::AudioPackageManager::PlaySound(groupName, soundVolume);
}

void FloatSettings::PlaySound(scriptrt::String* groupName, bool stopFirst)
{
    // The stop comes before the new sound. In the other order, a sound belonging to the stop group
    // would be cut off as soon as it began.
    if (stopFirst && VantoEngine::IsAlive(master))
        AudioPackage::AudioPackageManager::StopSoundGroup(stopGroupName);
    PlaySound(groupName);
}

void FloatSettings::PlayClickSound()
{
    AudioPackage::AudioPackageManager::PlaySound(clickSound, soundVolume);
}

void FloatSettings::PlaySliderTick()
{
    AudioPackage::AudioPackageManager::PlaySound(sliderTickSound, soundVolume);
}

void FloatSettings::PlayFirstPlaylist()
{
    AudioPackage::AudioPackageManager::StartPlaylist(firstPlaylist);
}

void FloatSettings::PlaySecondPlaylist()
{
    AudioPackage::AudioPackageManager::StartPlaylist(secondPlaylist);
}

void FloatSettings::PlayThirdPlaylist()
{
    const AudioPackage::PlaylistController* controller =
        AudioPackage::AudioPackageManager::GetFirstPlaylistController();
    // If this playlist is already current it plays on instead of starting again; the first and
    // second playlists are requested anew on each call. Without a controller the request still
    // goes to the package.
    if (controller != nullptr && scriptrt::StringEquals(controller->GetCurrentPlaylistName(), thirdPlaylist))
        return;
    AudioPackage::AudioPackageManager::StartPlaylist(thirdPlaylist);
}

void FloatSettings::SetFirstPlaylistSongs(scriptrt::List<AudioPackage::SongSetting*>* songs)
{
    // The three song setters differ just in this pair: the member function finds the playlist, and
    // the name is what gets checked if none is found.
    SetPlaylistSongs(firstPlaylist, &FloatSettings::MatchesFirstName, songs);
}

void FloatSettings::SetSecondPlaylistSongs(scriptrt::List<AudioPackage::SongSetting*>* songs)
{
    SetPlaylistSongs(secondPlaylist, &FloatSettings::MatchesSecondName, songs);
}

void FloatSettings::SetThirdPlaylistSongs(scriptrt::List<AudioPackage::SongSetting*>* songs)
{
    SetPlaylistSongs(thirdPlaylist, &FloatSettings::MatchesThirdName, songs);
}

// Adds to the playlist and never replaces: three songs given two become five, and giving the same
// two again makes seven. The playlist check and both volumes follow even when nothing was added.
void FloatSettings::SetPlaylistSongs(scriptrt::String* playlistName, NameMatch matches,
                                     scriptrt::List<AudioPackage::SongSetting*>* songs)
{
    AudioPackage::SoundMaster* sounds = MasterOf(master);
    AudioPackage::Playlist* playlist = nullptr;
    for (int32_t i = 0; sounds != nullptr && sounds->playlists != nullptr && i < sounds->playlists->Count(); ++i)
        if ((this->*matches)((*sounds->playlists)[i]))
        {
            // The first playlist that matches takes the songs; later ones of the same name are
            // left alone.
            playlist = (*sounds->playlists)[i];
            break;
        }
    if (playlist != nullptr && songs != nullptr)
    {
        if (playlist->songs == nullptr)
            playlist->songs = scriptrt::List<AudioPackage::SongSetting*>::New();
        for (int32_t i = 0; i < songs->Count(); ++i)
        {
            const AudioPackage::SongSetting* given = (*songs)[i];
            if (given == nullptr)
                continue;
            // A setting of its own: the caller's list stays the caller's.
            AudioPackage::SongSetting* song = AudioPackage::SongSetting::New(given->clip, given->volume);
            // Only the clip and the volume come from the given setting; pitch and song mode are
            // fixed here whatever the caller had set.
            song->pitch = 1.0f;
            song->songMode = static_cast<int32_t>(AudioPackage::SongMode::PlayOnce);
            playlist->songs->Add(song);
        }
    }
    // With no playlist found, the requested name is checked instead, so the log names what was
    // asked for.
    CheckPlaylist(playlist != nullptr ? playlist->name : playlistName);
    ApplyMasterVolume();
    ApplyMusicVolume();
}

void FloatSettings::CheckPlaylist(scriptrt::String* name) const
{
    // An unknown name is only logged and the caller carries on. A null list of names counts as not
    // holding it.
    if (Holds(AudioPackage::AudioPackageManager::GetPlaylistNames(), name))
        return;
    const std::string text =
        std::string(Keys::kUnknownPlaylistPrefix) + scriptrt::StringToUTF8(name) + Keys::kUnknownPlaylistSuffix;
    VantoEngine::Debug::LogError(scriptrt::StringNew(text.c_str()));
}

void FloatSettings::ApplyMasterVolume()
{
    // With no collected groups the preference is neither read nor written, so a stored volume
    // survives a start without its master.
    if (collectedGroups == nullptr || collectedGroups->Count() == 0)
        return;
    // The value has just come from the preferences, so saving is skipped. When none is stored, the
    // package's present volume becomes the stored one.
    if (const float stored = StoredVolume(Keys::kMasterVolumePreference); !std::isnan(stored))
        SetMasterVolume(true, stored);
    else
        VantoEngine::PlayerPrefs::SetFloat(Key(Keys::kMasterVolumePreference),
                                           AudioPackage::AudioPackageManager::GetMasterVolume());
}

void FloatSettings::ApplyMusicVolume()
{
    if (!VantoEngine::IsAlive(playlistController))
        return;
    // This calls the package directly because the class's own SetMusicVolume would write the value
    // straight back to the preferences.
    if (const float stored = StoredVolume(Keys::kMusicVolumePreference); !std::isnan(stored))
        AudioPackage::AudioPackageManager::SetMusicVolume(stored);
    else
        VantoEngine::PlayerPrefs::SetFloat(Key(Keys::kMusicVolumePreference),
                                           AudioPackage::AudioPackageManager::GetMusicVolume());
}

void FloatSettings::SetMasterVolume(bool skipSaving, float volume)
{
    // A NaN would pass through std::clamp unchanged, as its comparisons are all false, so it is
    // refused before it can reach the package or the preferences.
    if (std::isnan(volume))
        return;
    // A volume of 1.3 becomes 1 and -0.2 becomes 0, and the clamped value is also the one saved.
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    AudioPackage::AudioPackageManager::SetMasterVolume(clamped);
    if (!skipSaving)
        VantoEngine::PlayerPrefs::SetFloat(Key(Keys::kMasterVolumePreference), clamped);
}

float FloatSettings::GetMasterVolume()
{
    return AudioPackage::AudioPackageManager::GetMasterVolume();
}

void FloatSettings::SetMusicVolume(float volume)
{
    // As for the master volume, a NaN leaves both the package and the stored value as they were.
    // There is no way to skip saving here, so each accepted change is stored.
    if (std::isnan(volume))
        return;
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    AudioPackage::AudioPackageManager::SetMusicVolume(clamped);
    VantoEngine::PlayerPrefs::SetFloat(Key(Keys::kMusicVolumePreference), clamped);
}

float FloatSettings::GetMusicVolume() const
{
    return AudioPackage::AudioPackageManager::GetMusicVolume();
}

void FloatSettings::AddClickSoundsA(VantoEngine::GameObject* root)
{
    EquipAll<VantoEngine::UI::Button, ClickSound>(root);
}

void FloatSettings::AddClickSoundsB(VantoEngine::GameObject* root)
{
    // Sliders get the tick component, while buttons and toggles share the click component.
    EquipAll<VantoEngine::UI::Slider, SliderTickSound>(root);
}

void FloatSettings::AddClickSoundsC(VantoEngine::GameObject* root)
{
    EquipAll<VantoEngine::UI::Toggle, ClickSound>(root);
}

SCRIPTRT_CLASS(FloatSettings, "Game.dll", "Game", "FloatSettings", VantoEngine::NovaBehaviour)
{
    using Self = FloatSettings;
    c.AddField("masterPrefab", &Self::masterPrefab);
    c.AddField("playlistControllerPrefab", &Self::playlistControllerPrefab);
    c.AddField("clickSound", &Self::clickSound);
    c.AddField("sliderTickSound", &Self::sliderTickSound);
    c.AddField("tickInterval", &Self::tickInterval);
    c.AddField("openSound", &Self::openSound);
    c.AddField("confirmSound", &Self::confirmSound);
    c.AddField("deniedSound", &Self::deniedSound);
    c.AddField("declarationSound", &Self::declarationSound);
    c.AddField("paymentSound", &Self::paymentSound);
    c.AddField("releaseSound", &Self::releaseSound);
    c.AddField("frontStartSound", &Self::frontStartSound);
    c.AddField("reportSound", &Self::reportSound);
    c.AddField("collectedGroupNames", &Self::collectedGroupNames);
    c.AddField("stopGroupName", &Self::stopGroupName);
    c.AddField("firstPlaylist", &Self::firstPlaylist);
    c.AddField("secondPlaylist", &Self::secondPlaylist);
    c.AddField("thirdPlaylist", &Self::thirdPlaylist);
    c.AddField("peaceAcceptedIcon", &Self::peaceAcceptedIcon);
    c.AddField("peaceRejectedIcon", &Self::peaceRejectedIcon);
    c.AddField("soundVolume", &Self::soundVolume);
    c.AddField("ambienceBus", &Self::ambienceBus);
    c.AddField("ambienceEnabled", &Self::ambienceEnabled);
    c.AddField("scaleAmbienceByZoom", &Self::scaleAmbienceByZoom);
    // The lifecycle methods are registered under these names for the engine to call; nothing in
    // this class calls them itself.
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
