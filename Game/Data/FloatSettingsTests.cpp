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
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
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

// Runs the settings against a sound master and playlist controller made from a rig's prefabs, then
// reads the results back through the package, the stored preferences and the captured log. A test
// changes the rig's prefabs and names first and calls Wake afterwards, since waking is what
// instantiates the prefabs and looks the names up. The two volume preferences outlive a rig, which
// lets a test follow one start with another, so they are forgotten around each test. The ambience
// tests build on the same fixture and add a session, a map camera and frames stepped by hand.
class FloatSettingsTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A volume left in the preferences would be applied at the next Wake in place of the
        // prefab's own, so a test has to begin with neither key stored.
        soundtestsupport::ForgetVolumes();
    }
    void TearDown() override
    {
        // Done before the base's tear-down, the reverse of SetUp, so that tests outside this
        // fixture don't start with these volumes.
        soundtestsupport::ForgetVolumes();
        ScreenTest::TearDown();
    }

    static bool Stored(const char* key) { return VantoEngine::PlayerPrefs::HasKey(scriptrt::StringNew(key)); }
    static float StoredFloat(const char* key)
    {
        // The fallback of -1 lies outside the 0..1 that the setters store, so a missing key can't
        // pass for a stored volume.
        return VantoEngine::PlayerPrefs::GetFloat(scriptrt::StringNew(key), -1.0f);
    }
    // Writes past the setters, so a test can plant a value that they would turn away, such as one
    // that is not a number.
    static void Store(const char* key, float value)
    {
        VantoEngine::PlayerPrefs::SetFloat(scriptrt::StringNew(key), value);
    }
    static scriptrt::String* Text(const char* text) { return scriptrt::StringNew(text); }
    // The captured messages' first lines (the log adds the place it was written from).
    static std::vector<std::string> Lines(const LogCapture& log)
    {
        std::vector<std::string> lines;
        // A message without a line break is kept whole: find then returns npos, and substr(0,
        // npos) takes the entire text.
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
    // The order of the rows matters. 1.4 and -0.5 show the two clamps, 0.3 is stored, and then 0.8
    // is applied with saving skipped, so the preference must still read the 0.3 of the row before.
    const Case cases[] = {
        {1.4f, false, 1.0f, 1.0f}, {-0.5f, false, 0.0f, 0.0f}, {0.3f, false, 0.3f, 0.3f}, {0.8f, true, 0.8f, 0.3f}};
    for (const Case& c : cases)
    {
        FloatSettings::SetMasterVolume(c.skipSaving, c.given);
        EXPECT_FLOAT_EQ(c.applied, FloatSettings::GetMasterVolume()) << c.given;
        EXPECT_FLOAT_EQ(c.stored, StoredFloat(Game::Keys::kMasterVolumePreference)) << c.given;
    }
    // The music setter has no flag to skip saving, so each call stores its clamped value: 1.5 as
    // 1, then -2 as 0.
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
        // Set on the prefab before Wake, because the live master is made from it there. 0.7 and
        // 0.4 differ from each other and from the default 1, so swapped preferences would show.
        first.masterPrefab->masterVolume = 0.7f;
        first.settings->playlistControllerPrefab->GetComponent<AudioPackage::PlaylistController>()->playlistVolume =
            0.4f;
        first.Wake();
        EXPECT_FLOAT_EQ(0.7f, StoredFloat(Game::Keys::kMasterVolumePreference));
        EXPECT_FLOAT_EQ(0.4f, StoredFloat(Game::Keys::kMusicVolumePreference));
    }
    // The preferences are deliberately not forgotten between the two rigs: with prefab volumes of
    // 1, a reading of 0.7 or 0.4 can only come from what the first start stored.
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
    // NaN compares unequal to every number, so the float checks below also prove that it has been
    // replaced in the preferences.
    Store(Game::Keys::kMasterVolumePreference, std::nanf(""));
    Store(Game::Keys::kMusicVolumePreference, std::nanf(""));
    SoundRig sounds;
    // Only the master's prefab gets its own value. The music stays at the prefab's 1, so the two
    // fallbacks can be told apart.
    sounds.masterPrefab->masterVolume = 0.7f;
    sounds.Wake();
    EXPECT_FLOAT_EQ(0.7f, FloatSettings::GetMasterVolume());
    EXPECT_FLOAT_EQ(0.7f, StoredFloat(Game::Keys::kMasterVolumePreference)) << "written again from the package";
    EXPECT_FLOAT_EQ(1.0f, sounds.settings->GetMusicVolume());
    EXPECT_FLOAT_EQ(1.0f, StoredFloat(Game::Keys::kMusicVolumePreference));

    // Saving is not skipped here, so the preference keeps 0.7 only if the setter turns the value
    // away. Clamping alone would not do that, since both comparisons of NaN with the limits are
    // false.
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
        // Emptied before Wake, which turns the names into groups; clearing them later would leave
        // the collected groups in place.
        none.settings->collectedGroupNames->Clear();
        none.Wake();
        // With no names the collected list is still created, empty and not null.
        EXPECT_EQ(0, none.settings->GetCollectedGroups()->Count());
        EXPECT_FALSE(Stored(Game::Keys::kMasterVolumePreference)) << "not written";
        EXPECT_TRUE(Stored(Game::Keys::kMusicVolumePreference)) << "the music volume goes by the controller";
    }
    // 0.2 differs from the prefab's 1, so reading 1 after the start shows that a stored value was
    // passed over, not that none was there.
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
    // A name that belongs to no group is dropped, without leaving a null entry: two names give a
    // list of one.
    sounds.settings->collectedGroupNames->Add(Text("Nothing"));
    // The rig's usual stop group is the click, as the test of stopping shows. Naming the tick
    // instead proves that the group is looked up by this name at waking.
    sounds.settings->stopGroupName = Text(soundtestsupport::kTick);
    FloatSettings* settings = sounds.Wake();
    ASSERT_TRUE(settings->IsReady());
    EXPECT_EQ(settings, FloatSettings::GetInstance());
    ASSERT_EQ(1, settings->GetCollectedGroups()->Count());
    // Compares pointers: the list holds the very group that the rig finds by that name, not a
    // copy.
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
    // The stop goes to the stop group, here the click, and not to the group about to play. Its
    // count rises although this test plays no click, so it counts the stops asked for.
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
    // Started before Wake, because the message about the missing prefab is written while the
    // settings wake.
    LogCapture log;
    FloatSettings* settings = sounds.Wake();
    EXPECT_FALSE(settings->IsReady());
    const std::vector<std::string> woken = Lines(log);
    // Counts this one message instead of comparing the whole list, so other messages written at
    // waking don't matter.
    EXPECT_EQ(1,
              std::count(woken.begin(), woken.end(), "FloatSettings: masterPrefab is not set, its sounds do not play"))
        << "a missing prefab is said";
    log.Clear();
    // Asks for the stop as well, so that both the stop and the play are shown to be held back
    // without a master.
    settings->PlaySound(Text(soundtestsupport::kConfirm), true);
    EXPECT_EQ(0u, log.Count()) << "tested before it reaches the package";
    // The click skips the test for a master that PlaySound makes, so here the package itself
    // answers with its warning.
    settings->PlayClickSound();
    EXPECT_EQ(std::vector<std::string>{"AudioPackage: no sound master is ready: sound \"Click\" is not done"},
              Lines(log));
}

TEST_F(FloatSettingsTest, APlaylistNameThePackageDoesNotKnowIsLoggedAsAnError)
{
    SoundRig sounds;
    // Renamed before Wake, since the names are checked against the package's playlists during
    // waking. Comparing the whole log below proves that one unknown name gives exactly one line.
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
    // The songs carry no clip, as the test follows only the song's index and volume. Two are
    // needed so that the index can stand at 1, where a restart at 0 would show.
    songs->Add(AudioPackage::SongSetting::New(nullptr, 0.5f));
    songs->Add(AudioPackage::SongSetting::New(nullptr, 0.5f));
    LogCapture log;
    settings->SetThirdPlaylistSongs(songs);
    EXPECT_EQ(0u, log.Count()) << "a known playlist";
    const AudioPackage::Playlist* war = AudioPackage::SoundMaster::GetCurrent()->FindPlaylist(Text("War"));
    // The songs are appended, so a count of exactly two also means that the playlist held none
    // before.
    ASSERT_EQ(2, war->songs->Count());
    // The playlist gets new setting objects with the volumes carried over, so a later change to
    // the caller's settings does not reach it.
    EXPECT_NE((*songs)[0], (*war->songs)[0]) << "settings of the playlist's own";
    EXPECT_FLOAT_EQ(0.5f, (*war->songs)[1]->volume);

    // The menu's playlist goes first, so that the war's playlist is a real switch and not the case
    // where it already plays.
    settings->PlayFirstPlaylist();
    EXPECT_EQ(soundtestsupport::kMenuPlaylist, sounds.CurrentPlaylist());
    settings->PlayThirdPlaylist();
    EXPECT_EQ(soundtestsupport::kWarPlaylist, sounds.CurrentPlaylist());
    // Moves from song 0 to song 1. If the next PlayThirdPlaylist started the playlist again, the
    // index would fall back to 0.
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
    // Both pointers are taken beforehand, because the settings can't be asked for them once
    // destroyed. They stay non-null afterwards, so IsAlive is what tells that the objects are
    // gone.
    VantoEngine::GameObject* master = settings->GetMaster();
    VantoEngine::GameObject* controller = settings->GetPlaylistController();
    ASSERT_TRUE(VantoEngine::IsAlive(master));
    // No frame runs between this call and the checks, so the master, the controller, the instance
    // and the package's first controller must all be gone by the time it returns.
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
    // A volume other than the prefab's 1 shows that the preference reached the new controller and
    // was not spent on the old one.
    Store(Game::Keys::kMusicVolumePreference, 0.3f);
    SoundRig first;
    FloatSettings* old = first.Wake();
    VantoEngine::GameObject* oldMaster = old->GetMaster();
    VantoEngine::GameObject* oldController = old->GetPlaylistController();
    SoundRig next;
    FloatSettings* settings = next.Wake();
    // Checked before any frame has run: the old sound objects have to go during the second Wake,
    // or the package could still take the old controller for its first.
    EXPECT_FALSE(VantoEngine::IsAlive(oldMaster));
    EXPECT_FALSE(VantoEngine::IsAlive(oldController));
    AudioPackage::PlaylistController* music =
        settings->GetPlaylistController()->GetComponent<AudioPackage::PlaylistController>();
    EXPECT_EQ(music, AudioPackageManager::GetFirstPlaylistController());
    EXPECT_FLOAT_EQ(0.3f, music->GetPlaylistVolume());
    // Asked for while the old settings' object still waits for its end. The playlist must play on
    // the new controller and survive the old object's destruction in the next frame.
    settings->PlayFirstPlaylist();
    Frame(0.02);
    EXPECT_FALSE(VantoEngine::IsAlive(old)) << "the other's object goes at the end of the frame";
    EXPECT_EQ(settings, FloatSettings::GetInstance());
    EXPECT_EQ(soundtestsupport::kMenuPlaylist, next.CurrentPlaylist());
    // Searches all live objects, so a second master or controller left behind by either rig would
    // be counted.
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
    // Equipping the same root twice must not add a second component, which would double the ticks
    // counted below.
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
            // Stepped by hand once per frame, after the move and the frame's time, so the tick's
            // wait is measured in frames of 0.02 s.
            tick->Update();
        }
    };
    frames(50, true);
    const int32_t ticks = sounds.Plays(soundtestsupport::kTick);
    // Fifty frames of 0.02 s make one second, and 1 / 0.2 allows 5 ticks. If rounding stretches a
    // wait from ten frames to eleven, 50 / 11 can leave 4, hence the lower bound.
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 5) << "one per 0.2 s of frames at most";
    // A second without a move is five tick intervals, enough for a tick still held back to come
    // out if there were one.
    frames(50, false);
    EXPECT_EQ(ticks, sounds.Plays(soundtestsupport::kTick)) << "no tick while the value stays";
    slider->set_value(slider->get_value());
    EXPECT_EQ(ticks, sounds.Plays(soundtestsupport::kTick)) << "setting the same value again is no move";
    // Taken back while the rig is still in scope, so the session doesn't go on pointing at
    // settings whose rig has ended.
    session->SetFloatSettings(nullptr);
}

// The ambience loop over a master with an ambience bus and a session whose map camera stands at a zoom
// fraction: frames of 0.1 s as the player loop runs them, the master's fades stepped after each.
class AmbienceLoopTest : public FloatSettingsTest
{
protected:
    static constexpr const char* kBus = "Ambience";
    // Each pass fades from where the bus stands, so a pass that comes a frame before the last fade's
    // end leaves a tenth of the way: after a few passes the bus stands within this of its target.
    static constexpr float kSettled = 2e-3f;

    // Prepares everything the loop reads before it starts: the bus goes on the prefab so that the
    // live master is made with it, and the camera is in the session before Start, which begins the
    // loop. The bus starts at 1, so a loop that does nothing reads as 1.
    Game::FloatSettings* Wake(SoundRig& sounds, float zoomFraction, bool ambienceEnabled = true)
    {
        sounds.settings->ambienceEnabled = ambienceEnabled;
        sounds.masterPrefab->buses->Add(AudioPackage::SoundBus::New(kBus, 1.0f));
        sounds.settings->ambienceBus = Text(kBus);
        Game::GameSession* session = Session(true);
        VantoEngine::GameObject* cameraObject = Keep(VantoEngine::GameObject::New(Text("Map Camera")));
        cameraObject->SetActive(false); // its own frames would move and zoom it
        // Kept in a member so that a test can change the zoom, or take the camera away and bring
        // it back, while the loop runs.
        m_Camera = cameraObject->AddComponent<Game::MapCameraController>();
        m_Camera->zoomFraction = zoomFraction;
        session->SetMapCamera(m_Camera);
        Game::FloatSettings* settings = sounds.Wake();
        settings->Start();
        return settings;
    }
    // The master steps its fades before the frame's coroutines resume, as in the player's update pass,
    // by the frame length of the last frame.
    void Seconds(float seconds)
    {
        // Rounded to the nearest whole number, so a float quotient just under it doesn't lose a
        // frame: 5 s gives 50 frames, 0.2 s gives 2.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.1f)); ++i)
        {
            // The current master is asked for anew in each frame, since a test may destroy it and
            // leave another one, or none, to step.
            if (AudioPackage::SoundMaster* master = AudioPackage::SoundMaster::GetCurrent())
                master->Update();
            Frame(0.1);
        }
    }
    static float Bus() { return AudioPackageManager::GetBusVolume(Text(kBus)); }

    Game::MapCameraController* m_Camera = nullptr;
};

TEST_F(AmbienceLoopTest, TheBusFadesOverASecondToTheMasterVolumeLoweredByTheZoom)
{
    struct Case
    {
        bool scaleByZoom;
        float zoomFraction;
        float master;
        float bus;
    };
    // The target is master x (1 - zoom): 0.8 x 0.75 = 0.6, and fully zoomed out 0.5 x 0 = 0.
    // Without scaling the zoom is ignored and 0.8 stays 0.8.
    for (const Case& c : {Case{true, 0.25f, 0.8f, 0.6f}, Case{false, 0.25f, 0.8f, 0.8f}, Case{true, 1.0f, 0.5f, 0.0f},
                          Case{true, 0.0f, 1.0f, 1.0f}})
    {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoomFraction << " scaled " << c.scaleByZoom);
        SoundRig sounds;
        sounds.settings->scaleAmbienceByZoom = c.scaleByZoom;
        sounds.masterPrefab->masterVolume = c.master;
        soundtestsupport::ForgetVolumes(); // the earlier case's start stored its volume
        Game::FloatSettings* settings = Wake(sounds, c.zoomFraction);
        // If each pass leaves a tenth of the way, the longest one, from 1 to 0, has 0.1, 0.01 and
        // then 0.001 left after three passes, which is already below the tolerance.
        Seconds(5.0f);
        EXPECT_NEAR(c.bus, Bus(), kSettled);
        // The factor holds the zoom's part alone, without the master volume: at zoom 0.25 it is
        // 0.75 while the bus goes to 0.6.
        EXPECT_NEAR(c.scaleByZoom ? 1.0f - c.zoomFraction : 1.0f, settings->GetAmbienceFactor(), 1e-6f);
        DestroyMade();
    }
}

TEST_F(AmbienceLoopTest, TheFadeTakesASecondAndFollowsTheZoomAtTheNextPass)
{
    SoundRig sounds;
    Wake(sounds, 0.5f);
    // Two frames into a fade of ten, the bus must lie strictly between its start of 1 and its
    // target of 0.5.
    Seconds(0.2f);
    const float early = Bus();
    EXPECT_LT(0.5f, early) << "a fade, not a jump";
    EXPECT_GT(1.0f, early);
    Seconds(5.0f);
    EXPECT_NEAR(0.5f, Bus(), kSettled);
    // Changed without waking or starting anything again: a running loop reads the zoom anew at
    // each pass. The master volume is 1 here, so the target is 1 - 0.9 = 0.1.
    m_Camera->zoomFraction = 0.9f;
    Seconds(5.0f);
    EXPECT_NEAR(0.1f, Bus(), kSettled);
}

TEST_F(AmbienceLoopTest, WithTheAmbienceOffOrWithoutAMapCameraTheLoopOnlyWaits)
{
    SoundRig sounds;
    Game::FloatSettings* settings = Wake(sounds, 0.5f, false);
    // A working pass would pull the bus towards 0.5, so 1 shows that none faded it. The factor
    // also keeps its initial 1, as a skipped pass doesn't update it.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(1.0f, Bus());
    EXPECT_FLOAT_EQ(1.0f, settings->GetAmbienceFactor());
    settings->SetAmbienceEnabled(true);
    // The ambience is switched on again first, so from here the missing camera is the only thing
    // that holds the loop back.
    Game::GameSession::GetCurrent()->SetMapCamera(nullptr);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(1.0f, Bus()) << "outside the game scene";
    // Start is not called a second time: the loop has to keep waiting through idle passes and not
    // end at the first one.
    Game::GameSession::GetCurrent()->SetMapCamera(m_Camera);
    Seconds(5.0f);
    EXPECT_NEAR(0.5f, Bus(), kSettled) << "the same loop goes on once the camera is back";
}

TEST_F(AmbienceLoopTest, TheLoopEndsWithItsObject)
{
    SoundRig sounds;
    Game::FloatSettings* settings = Wake(sounds, 0.5f);
    // A master that outlives the settings, so that a pass after their end would show on its bus.
    auto* holder = Keep(VantoEngine::GameObject::New(Text("Other Master")));
    auto* other = holder->AddComponent<AudioPackage::SoundMaster>();
    other->buses->Add(AudioPackage::SoundBus::New(kBus, 1.0f));
    VantoEngine::Object::DestroyImmediate(settings->get_gameObject());
    // Makes sure that the frames below step this second master and that Bus() reads its bus;
    // otherwise an unchanged 1 would prove nothing.
    ASSERT_EQ(other, AudioPackage::SoundMaster::GetCurrent());
    LogCapture log;
    // Three seconds cover more than one pass. With the camera still at zoom 0.5, a loop that went
    // on would have drawn the bus visibly down from 1.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(1.0f, Bus());
    EXPECT_EQ(0u, log.Count());
}

TEST_F(FloatSettingsTest, ABusFadeOutsideZeroToOneIsRefusedWithAnError)
{
    SoundRig sounds;
    // 0.4 is neither limit of the range, so a volume that was clamped to 0 or 1 instead of refused
    // would show in the reading.
    sounds.masterPrefab->buses->Add(AudioPackage::SoundBus::New("Ambience", 0.4f));
    sounds.Wake();
    for (const float refused : {1.5f, -0.1f, std::nanf("")})
    {
        // A fresh capture for each value, so that exactly one error has to come from each refusal.
        LogCapture log;
        EXPECT_FALSE(AudioPackageManager::FadeBusToVolume(Text("Ambience"), refused, 1.0f));
        ASSERT_EQ(1u, log.Count());
        EXPECT_NE(std::string::npos, log.Messages()[0].text.find("is outside 0..1"));
        EXPECT_FLOAT_EQ(0.4f, AudioPackageManager::GetBusVolume(Text("Ambience")));
    }
    LogCapture log;
    // The volume is valid this time, so the refusal can only come from the unknown name, and the
    // message says so.
    EXPECT_FALSE(AudioPackageManager::FadeBusToVolume(Text("Weather"), 0.5f, 1.0f));
    EXPECT_EQ(std::vector<std::string>{"AudioPackage: no bus \"Weather\""}, Lines(log));
    // Zero is a valid target, the lower end of the range. No frame is stepped before the reading,
    // so a fade without length has to set the bus within the call.
    EXPECT_TRUE(AudioPackageManager::FadeBusToVolume(Text("Ambience"), 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(0.0f, AudioPackageManager::GetBusVolume(Text("Ambience"))) << "no length: at once";
}

TEST_F(FloatSettingsTest, TheNamePredicatesFindThePlaylistsByOrdinalEquality)
{
    SoundRig sounds;
    FloatSettings* settings = sounds.Wake();
    struct Case
    {
        const char* name;
        bool first, second, third;
    };
    // "war" against "War" shows that case counts in the comparison.
    for (const Case& c :
         {Case{"Menu", true, false, false}, Case{"Game", false, true, false}, Case{"War", false, false, true},
          Case{"war", false, false, false}, Case{"", false, false, false}})
    {
        // The entry is made here and belongs to no master, so a match can rest only on its name
        // and not on which object it is.
        const AudioPackage::Playlist* entry = AudioPackage::Playlist::New(c.name);
        EXPECT_EQ(c.first, settings->MatchesFirstName(entry)) << c.name;
        EXPECT_EQ(c.second, settings->MatchesSecondName(entry)) << c.name;
        EXPECT_EQ(c.third, settings->MatchesThirdName(entry)) << c.name;
    }
    // A null entry matches nothing: the predicate has to test for it before it reads the name.
    EXPECT_FALSE(settings->MatchesFirstName(nullptr));
}
} // namespace floatsettingstests
