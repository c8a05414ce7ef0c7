// The sound settings over the audio package, with no audio device: the two volumes and their
// preferences (clamped, stored, restored at the next start, untouched without collected groups), the
// groups played and stopped, the playlist check and the playlists' switches, the package's warnings
// when it is not ready, and a slider's ticks under continuous moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/UI/Foundation/ControlSounds.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Packages/AudioPackage/AudioPackageManager.h"
#include "Packages/AudioPackage/PlaylistController.h"
#include "Packages/AudioPackage/SoundMaster.h"
#include "Packages/AudioPackage/SoundRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Slider.h"

namespace floatsettingstests
{
using AudioPackage::AudioPackageManager;
using Game::FloatSettings;
using soundtestsupport::SoundRig;

class FloatSettingsTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        soundtestsupport::ForgetVolumes();
    }
    void TearDown() override
    {
        soundtestsupport::ForgetVolumes();
        ScreenTest::TearDown();
    }

    static bool Stored(const char* key) { return VantoEngine::PlayerPrefs::HasKey(scriptrt::StringNew(key)); }
    static float StoredFloat(const char* key)
    {
        return VantoEngine::PlayerPrefs::GetFloat(scriptrt::StringNew(key), -1.0f);
    }
    static void Store(const char* key, float value)
    {
        VantoEngine::PlayerPrefs::SetFloat(scriptrt::StringNew(key), value);
    }
    static scriptrt::String* Text(const char* text) { return scriptrt::StringNew(text); }
    // The captured messages' first lines (the log adds the place it was written from).
    static std::vector<std::string> Lines(const LogCapture& log)
    {
        std::vector<std::string> lines;
        for (const LogCapture::Message& message : log.Messages())
            lines.push_back(message.text.substr(0, message.text.find('\n')));
        return lines;
    }
};

TEST_F(FloatSettingsTest, AMasterVolumeIsClampedGivenToThePackageAndStoredUnlessToldToSkip)
{
    SoundRig sounds;
    sounds.Wake();
    struct Case
    {
        float given;
        bool skipSaving;
        float applied;
        float stored; // -1: the earlier value stays
    };
    const Case cases[] = {
        {1.4f, false, 1.0f, 1.0f}, {-0.5f, false, 0.0f, 0.0f}, {0.3f, false, 0.3f, 0.3f}, {0.8f, true, 0.8f, 0.3f}};
    for (const Case& c : cases)
    {
        FloatSettings::SetMasterVolume(c.skipSaving, c.given);
        EXPECT_FLOAT_EQ(c.applied, FloatSettings::GetMasterVolume()) << c.given;
        EXPECT_FLOAT_EQ(c.stored, StoredFloat(Game::Keys::kMasterVolumePreference)) << c.given;
    }
    FloatSettings::SetMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(1.0f, sounds.settings->GetMusicVolume());
    EXPECT_FLOAT_EQ(1.0f, StoredFloat(Game::Keys::kMusicVolumePreference));
    FloatSettings::SetMusicVolume(-2.0f);
    EXPECT_FLOAT_EQ(0.0f, StoredFloat(Game::Keys::kMusicVolumePreference));
}

TEST_F(FloatSettingsTest, TheFirstStartStoresThePackagesVolumesAndTheNextStartAppliesThem)
{
    {
        SoundRig first;
        first.masterPrefab->masterVolume = 0.7f;
        first.settings->playlistControllerPrefab->GetComponent<AudioPackage::PlaylistController>()->playlistVolume =
            0.4f;
        first.Wake();
        EXPECT_FLOAT_EQ(0.7f, StoredFloat(Game::Keys::kMasterVolumePreference));
        EXPECT_FLOAT_EQ(0.4f, StoredFloat(Game::Keys::kMusicVolumePreference));
    }
    SoundRig next; // the prefabs' own volumes are 1
    next.Wake();
    EXPECT_FLOAT_EQ(0.7f, FloatSettings::GetMasterVolume());
    EXPECT_FLOAT_EQ(0.4f, next.settings->GetMusicVolume());
    EXPECT_FLOAT_EQ(0.7f, StoredFloat(Game::Keys::kMasterVolumePreference)) << "applied, not written again";
}

// A damaged preferences file may hold a volume that is not a number: it counts as absent, and such a
// value handed to the setters changes neither the package nor the preference.
TEST_F(FloatSettingsTest, AVolumeThatIsNotANumberIsNeitherAppliedNorStored)
{
    Store(Game::Keys::kMasterVolumePreference, std::nanf(""));
    Store(Game::Keys::kMusicVolumePreference, std::nanf(""));
    SoundRig sounds;
    sounds.masterPrefab->masterVolume = 0.7f;
    sounds.Wake();
    EXPECT_FLOAT_EQ(0.7f, FloatSettings::GetMasterVolume());
    EXPECT_FLOAT_EQ(0.7f, StoredFloat(Game::Keys::kMasterVolumePreference)) << "written again from the package";
    EXPECT_FLOAT_EQ(1.0f, sounds.settings->GetMusicVolume());
    EXPECT_FLOAT_EQ(1.0f, StoredFloat(Game::Keys::kMusicVolumePreference));

    FloatSettings::SetMasterVolume(false, std::nanf(""));
    FloatSettings::SetMusicVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(0.7f, FloatSettings::GetMasterVolume());
    EXPECT_FLOAT_EQ(0.7f, StoredFloat(Game::Keys::kMasterVolumePreference));
    EXPECT_FLOAT_EQ(1.0f, sounds.settings->GetMusicVolume());
    EXPECT_FLOAT_EQ(1.0f, StoredFloat(Game::Keys::kMusicVolumePreference));
}

TEST_F(FloatSettingsTest, WithoutACollectedGroupTheMasterVolumePreferenceIsNeitherAppliedNorWritten)
{
    {
        SoundRig none;
        none.settings->collectedGroupNames->Clear();
        none.Wake();
        EXPECT_EQ(0, none.settings->GetCollectedGroups()->Count());
        EXPECT_FALSE(Stored(Game::Keys::kMasterVolumePreference)) << "not written";
        EXPECT_TRUE(Stored(Game::Keys::kMusicVolumePreference)) << "the music volume goes by the controller";
    }
    Store(Game::Keys::kMasterVolumePreference, 0.2f);
    SoundRig none;
    none.settings->collectedGroupNames->Clear();
    none.Wake();
    EXPECT_FLOAT_EQ(1.0f, FloatSettings::GetMasterVolume()) << "not applied";
}

TEST_F(FloatSettingsTest, WakingCollectsTheNamedGroupsAndTheStopGroupAndIsReady)
{
    SoundRig sounds;
    sounds.settings->collectedGroupNames->Clear();
    sounds.settings->collectedGroupNames->Add(Text(soundtestsupport::kConfirm));
    sounds.settings->collectedGroupNames->Add(Text("Nothing"));
    sounds.settings->stopGroupName = Text(soundtestsupport::kTick);
    FloatSettings* settings = sounds.Wake();
    ASSERT_TRUE(settings->IsReady());
    EXPECT_EQ(settings, FloatSettings::GetInstance());
    ASSERT_EQ(1, settings->GetCollectedGroups()->Count());
    EXPECT_EQ(sounds.Group(soundtestsupport::kConfirm), (*settings->GetCollectedGroups())[0]);
    EXPECT_EQ(sounds.Group(soundtestsupport::kTick), settings->GetStopGroup());
}

TEST_F(FloatSettingsTest, PlayingAGroupPlaysItOnceAndStopFirstStopsTheStopGroupBefore)
{
    SoundRig sounds;
    FloatSettings* settings = sounds.Wake();
    settings->PlaySound(Text(soundtestsupport::kConfirm));
    EXPECT_EQ(1, sounds.Plays(soundtestsupport::kConfirm));
    EXPECT_EQ(0, sounds.Group(soundtestsupport::kClick)->stopCount) << "no stop unless asked";
    settings->PlaySound(Text(soundtestsupport::kConfirm), true);
    EXPECT_EQ(2, sounds.Plays(soundtestsupport::kConfirm));
    EXPECT_EQ(1, sounds.Group(soundtestsupport::kClick)->stopCount) << "the stop group";
    EXPECT_EQ(0, sounds.Group(soundtestsupport::kConfirm)->stopCount);
    EXPECT_EQ(soundtestsupport::kConfirm,
              scriptrt::StringToUTF8(AudioPackage::SoundMaster::GetCurrent()->GetLastPlayed()));
}

TEST_F(FloatSettingsTest, WithoutAMasterPlaySoundIsSilentAndTheFixedSoundsGetThePackagesWarning)
{
    SoundRig sounds;
    sounds.settings->masterPrefab = nullptr;
    LogCapture log;
    FloatSettings* settings = sounds.Wake();
    EXPECT_FALSE(settings->IsReady());
    const std::vector<std::string> woken = Lines(log);
    EXPECT_EQ(1,
              std::count(woken.begin(), woken.end(), "FloatSettings: masterPrefab is not set, its sounds do not play"))
        << "a missing prefab is said";
    log.Clear();
    settings->PlaySound(Text(soundtestsupport::kConfirm), true);
    EXPECT_EQ(0u, log.Count()) << "tested before it reaches the package";
    settings->PlayClickSound();
    EXPECT_EQ(std::vector<std::string>{"AudioPackage: no sound master is ready: sound \"Click\" is not done"},
              Lines(log));
}

TEST_F(FloatSettingsTest, APlaylistNameThePackageDoesNotKnowIsLoggedAsAnError)
{
    SoundRig sounds;
    sounds.settings->thirdPlaylist = Text("Battle");
    LogCapture log;
    sounds.Wake();
    EXPECT_EQ(std::vector<std::string>{"FloatSettings: the audio package has no playlist \"Battle\""}, Lines(log))
        << "the other two are known";
}

TEST_F(FloatSettingsTest, ThePlaylistsSwitchAndTheWarsPlaylistIsNotStartedAgainWhilePlaying)
{
    SoundRig sounds;
    FloatSettings* settings = sounds.Wake();
    AudioPackage::PlaylistController* music = AudioPackageManager::GetFirstPlaylistController();
    ASSERT_NE(nullptr, music);
    auto* songs = scriptrt::List<AudioPackage::SongSetting*>::New();
    songs->Add(AudioPackage::SongSetting::New(nullptr, 0.5f));
    songs->Add(AudioPackage::SongSetting::New(nullptr, 0.5f));
    LogCapture log;
    settings->SetThirdPlaylistSongs(songs);
    EXPECT_EQ(0u, log.Count()) << "a known playlist";
    const AudioPackage::Playlist* war = AudioPackage::SoundMaster::GetCurrent()->FindPlaylist(Text("War"));
    ASSERT_EQ(2, war->songs->Count());
    EXPECT_NE((*songs)[0], (*war->songs)[0]) << "settings of the playlist's own";
    EXPECT_FLOAT_EQ(0.5f, (*war->songs)[1]->volume);

    settings->PlayFirstPlaylist();
    EXPECT_EQ(soundtestsupport::kMenuPlaylist, sounds.CurrentPlaylist());
    settings->PlayThirdPlaylist();
    EXPECT_EQ(soundtestsupport::kWarPlaylist, sounds.CurrentPlaylist());
    music->NextSong();
    ASSERT_EQ(1, music->GetSongIndex());
    settings->PlayThirdPlaylist();
    EXPECT_EQ(1, music->GetSongIndex()) << "already playing: not started again";
    music->NextSong();
    EXPECT_EQ(0, music->GetSongIndex()) << "after the last song the first";
    settings->PlaySecondPlaylist();
    EXPECT_EQ(soundtestsupport::kGamePlaylist, sounds.CurrentPlaylist());
}

TEST_F(FloatSettingsTest, DestroyingTheSettingsTakesTheMasterAndTheControllerAtOnce)
{
    SoundRig sounds;
    FloatSettings* settings = sounds.Wake();
    VantoEngine::GameObject* master = settings->GetMaster();
    VantoEngine::GameObject* controller = settings->GetPlaylistController();
    ASSERT_TRUE(VantoEngine::IsAlive(master));
    VantoEngine::Object::DestroyImmediate(settings->get_gameObject());
    EXPECT_FALSE(VantoEngine::IsAlive(master));
    EXPECT_FALSE(VantoEngine::IsAlive(controller));
    EXPECT_EQ(nullptr, FloatSettings::GetInstance());
    EXPECT_EQ(nullptr, AudioPackageManager::GetFirstPlaylistController());
}

// Settings that wake while others live take over at once: the others' master and controller go before
// the frame ends, so the new controller gets the music volume and the playlist asked for right away.
TEST_F(FloatSettingsTest, SettingsWokenWhileOthersLiveTakeTheMusicAtOnce)
{
    Store(Game::Keys::kMusicVolumePreference, 0.3f);
    SoundRig first;
    FloatSettings* old = first.Wake();
    VantoEngine::GameObject* oldMaster = old->GetMaster();
    VantoEngine::GameObject* oldController = old->GetPlaylistController();
    SoundRig next;
    FloatSettings* settings = next.Wake();
    EXPECT_FALSE(VantoEngine::IsAlive(oldMaster));
    EXPECT_FALSE(VantoEngine::IsAlive(oldController));
    AudioPackage::PlaylistController* music =
        settings->GetPlaylistController()->GetComponent<AudioPackage::PlaylistController>();
    EXPECT_EQ(music, AudioPackageManager::GetFirstPlaylistController());
    EXPECT_FLOAT_EQ(0.3f, music->GetPlaylistVolume());
    settings->PlayFirstPlaylist();
    Frame(0.02);
    EXPECT_FALSE(VantoEngine::IsAlive(old)) << "the other's object goes at the end of the frame";
    EXPECT_EQ(settings, FloatSettings::GetInstance());
    EXPECT_EQ(soundtestsupport::kMenuPlaylist, next.CurrentPlaylist());
    EXPECT_EQ(1u, VantoEngine::Object::FindObjectsOfType<AudioPackage::SoundMaster>()->Length());
    EXPECT_EQ(1u, VantoEngine::Object::FindObjectsOfType<AudioPackage::PlaylistController>()->Length());
}

TEST_F(FloatSettingsTest, ASliderMovedEveryFrameTicksAtMostOncePerTickIntervalAndNotWhileItsValueStays)
{
    Game::GameSession* session = Session(true);
    SoundRig sounds;
    session->SetFloatSettings(sounds.Wake());
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(Text("Volume")));
    auto* slider = holder->AddComponent<VantoEngine::UI::Slider>();
    FloatSettings::AddClickSoundsB(holder);
    auto* tick = holder->GetComponent<Game::SliderTickSound>();
    ASSERT_TRUE(VantoEngine::IsAlive(tick)) << "the slider got its tick";
    FloatSettings::AddClickSoundsB(holder);
    EXPECT_EQ(1u, holder->GetComponents<Game::SliderTickSound>()->Length()) << "one, however often equipped";

    constexpr double kFrame = 0.02; // 50 frames a second: a second of moves
    const auto frames = [&](int count, bool move)
    {
        for (int i = 0; i < count; ++i)
        {
            if (move)
                slider->set_value(slider->get_value() + 0.01f);
            Frame(kFrame);
            tick->Update();
        }
    };
    frames(50, true);
    const int32_t ticks = sounds.Plays(soundtestsupport::kTick);
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 5) << "one per 0.2 s of frames at most";
    frames(50, false);
    EXPECT_EQ(ticks, sounds.Plays(soundtestsupport::kTick)) << "no tick while the value stays";
    slider->set_value(slider->get_value());
    EXPECT_EQ(ticks, sounds.Plays(soundtestsupport::kTick)) << "setting the same value again is no move";
    session->SetFloatSettings(nullptr);
}
} // namespace floatsettingstests
