#pragma once

// The game's sound, a member of the session: it makes the audio package's master object and playlist
// controller from two prefabs when it wakes, keeps the names of the sound groups that screens and
// rules play, plays them on request, switches between three playlists (the menu's, the game's, the
// war's), keeps the master and music volumes the player sets as float preferences, and once a second
// fades the ambience bus to the master volume, lowered as the map camera zooms out. The one that
// woke last is the instance; the master and the controller live as long as it does, across scene
// loads. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class AudioClip;
class GameObject;
} // namespace VantoEngine

namespace AudioPackage
{
class SoundGroup;
class SongSetting;
class Playlist;
} // namespace AudioPackage

namespace Game
{
class FloatSettings : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(FloatSettings)
public:
    // Scene data.
    VantoEngine::GameObject* masterPrefab = nullptr;
    VantoEngine::GameObject* playlistControllerPrefab = nullptr;
    // The sound groups' names, in the order the settings keep them: the interface's click first, the
    // slider's tick, then the sounds of the screens and rules that play one.
    scriptrt::String* clickSound = nullptr;
    scriptrt::String* sliderTickSound = nullptr;
    static constexpr float kDefaultTickInterval = 0.2f;
    float tickInterval = kDefaultTickInterval;    // seconds between two slider ticks, at least
    scriptrt::String* openSound = nullptr;        // a map action ring opens
    scriptrt::String* confirmSound = nullptr;     // a usable ring action clicked, a war action confirmed
    scriptrt::String* deniedSound = nullptr;      // an unusable ring action clicked
    scriptrt::String* declarationSound = nullptr; // the player declared a war
    scriptrt::String* paymentSound = nullptr;     // the player's debt paid back
    scriptrt::String* frontStartSound = nullptr;  // an order on a front the player sees begins its contest
    scriptrt::String* reportSound = nullptr;      // a report reaches the feed
    scriptrt::String* releaseSound = nullptr;     // the player gave war-effort points up
    scriptrt::List<scriptrt::String*>* collectedGroupNames = nullptr;
    scriptrt::String* stopGroupName = nullptr;
    scriptrt::String* firstPlaylist = nullptr;  // the menu's, from the session's start
    scriptrt::String* secondPlaylist = nullptr; // the game's, from the start of play and a war's end
    scriptrt::String* thirdPlaylist = nullptr;  // the war's, from the player's war events
    int32_t peaceAcceptedIcon = 0;              // the popup icons of the answer to the player's peace
    int32_t peaceRejectedIcon = 0;
    scriptrt::String* ambienceBus = nullptr; // the bus the ambience loop fades
    bool ambienceEnabled = true;
    bool scaleAmbienceByZoom = true;
    // Seconds between two passes of the ambience loop, and the length of each pass's fade.
    static constexpr float kAmbiencePass = 1.0f;
    // State.
    scriptrt::List<AudioPackage::SoundGroup*>* collectedGroups = nullptr;
    AudioPackage::SoundGroup* stopGroup = nullptr;
    float soundVolume = 1.0f;
    bool isReady = false;
    VantoEngine::GameObject* master = nullptr;
    VantoEngine::GameObject* playlistController = nullptr;
    // Whether a war's end may give the game's music back: not while the war window shows.
    bool normalMusicAllowed = true;
    float ambienceFactor = 1.0f; // the last factor the loop applied

    static FloatSettings* GetInstance();
    void Awake();
    void Start();
    void OnDestroy();

    scriptrt::String* GetClickSound() const { return clickSound; }
    scriptrt::String* GetSliderTickSound() const { return sliderTickSound; }
    float GetTickInterval() const { return tickInterval; }
    scriptrt::String* GetOpenSound() const { return openSound; }
    scriptrt::String* GetConfirmSound() const { return confirmSound; }
    scriptrt::String* GetDeniedSound() const { return deniedSound; }
    scriptrt::String* GetDeclarationSound() const { return declarationSound; }
    scriptrt::String* GetPaymentSound() const { return paymentSound; }
    scriptrt::String* GetFrontStartSound() const { return frontStartSound; }
    scriptrt::String* GetReportSound() const { return reportSound; }
    int32_t GetPeaceAcceptedIcon() const { return peaceAcceptedIcon; }
    int32_t GetPeaceRejectedIcon() const { return peaceRejectedIcon; }
    scriptrt::List<scriptrt::String*>* GetCollectedGroupNames() const { return collectedGroupNames; }
    scriptrt::List<AudioPackage::SoundGroup*>* GetCollectedGroups() const { return collectedGroups; }
    AudioPackage::SoundGroup* GetStopGroup() const { return stopGroup; }
    bool GetReadyFlag() const { return isReady; }
    void SetReadyFlag(bool value) { isReady = value; }
    VantoEngine::GameObject* GetMaster() const { return master; }
    void SetMaster(VantoEngine::GameObject* value) { master = value; }
    VantoEngine::GameObject* GetPlaylistController() const { return playlistController; }
    void SetPlaylistController(VantoEngine::GameObject* value) { playlistController = value; }
    // The master, the controller and the collected groups all exist.
    bool IsReady() const;
    bool IsNormalMusicAllowed() const { return normalMusicAllowed; }
    void SetNormalMusicAllowed(bool value) { normalMusicAllowed = value; }

    // Plays the group once at full volume while the master exists; nothing otherwise. With stop first,
    // the stop group's sounds that play are stopped before.
    void PlaySound(scriptrt::String* groupName);
    void PlaySound(scriptrt::String* groupName, bool stopFirst);
    // The fixed sounds: straight to the package, which warns when it is not ready.
    void PlayClickSound();
    void PlaySliderTick();

    void PlayFirstPlaylist();
    void PlaySecondPlaylist();
    // Nothing when the first controller already plays the war's playlist.
    void PlayThirdPlaylist();
    // Appends the songs to the master's playlist of that name, then checks the name and applies the
    // volumes again.
    void SetFirstPlaylistSongs(scriptrt::List<AudioPackage::SongSetting*>* songs);
    void SetSecondPlaylistSongs(scriptrt::List<AudioPackage::SongSetting*>* songs);
    void SetThirdPlaylistSongs(scriptrt::List<AudioPackage::SongSetting*>* songs);

    // Clamped to 0..1, given to the package and, unless told to skip it, stored as the preference; a
    // value that is not a number changes nothing.
    static void SetMasterVolume(bool skipSaving, float volume);
    static float GetMasterVolume();
    // Clamped to 0..1, given to the package and stored as the preference; not a number: nothing.
    static void SetMusicVolume(float volume);
    float GetMusicVolume() const;

    // Predicates over the package's lists: the entry's name is the first, second or third playlist's
    // name, ordinal equality.
    bool MatchesFirstName(const AudioPackage::Playlist* entry) const;
    bool MatchesSecondName(const AudioPackage::Playlist* entry) const;
    bool MatchesThirdName(const AudioPackage::Playlist* entry) const;

    // Each pass while the object lives: with a map camera, the ambience on and a master, the ambience bus
    // fades over a second to the master volume x (1 - the camera's zoom fraction), or x 1 without zoom
    // scaling; then a second of game time. Started by Start.
    scriptrt::Enumerator AmbienceLoop();
    float GetAmbienceFactor() const { return ambienceFactor; }
    bool IsAmbienceEnabled() const { return ambienceEnabled; }
    void SetAmbienceEnabled(bool value) { ambienceEnabled = value; }

    // Every control of one kind below the root (inactive ones too) gets its sound component when it
    // has none and no nation component plays its sounds: buttons and toggles a click, sliders a tick.
    static void AddClickSoundsA(VantoEngine::GameObject* root);
    static void AddClickSoundsB(VantoEngine::GameObject* root);
    static void AddClickSoundsC(VantoEngine::GameObject* root);

private:
    void DestroySoundObjects();
    void CheckPlaylist(scriptrt::String* name) const;
    void ApplyMasterVolume();
    void ApplyMusicVolume();
    using NameMatch = bool (FloatSettings::*)(const AudioPackage::Playlist*) const;
    void SetPlaylistSongs(scriptrt::String* playlistName, NameMatch matches,
                          scriptrt::List<AudioPackage::SongSetting*>* songs);

    static inline FloatSettings* s_Instance = nullptr;
};
} // namespace Game
