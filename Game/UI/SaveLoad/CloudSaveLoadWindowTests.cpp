// The cloud variant of the save and load window: its section by platform code, the name row by mode,
// and a round trip through the saved-games stand-in, whose answers come on a later frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/UI/SaveLoad/CloudSaveLoadWindow.h"
#include "Game/UI/SaveLoad/CloudSaveRow.h"
#include "Game/UI/SaveLoad/SaveLoadTestSupport.h"
#include "Game/UI/SaveLoad/SaveNameRule.h"
#include "Packages/NativePlugin/SavedGames.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Testing/LogCapture.h"

namespace cloudsaveloadwindowtests
{
using saveloadtestsupport::SaveLoadFailOnRename;
using saveloadtestsupport::SaveLoadReadFile;
using saveloadtestsupport::SaveLoadText;
using saveloadtestsupport::SaveLoadWriteFile;

// What the tests' own listener saw of save answers. The count tells that an answer came at all,
// and success tells how the latest one ended.
struct CloudSaveAnswer
{
    int count = 0;
    bool success = false;
};
// Outside the fixture because the listener is a free function bound to no object; SetUp resets it
// so counts do not carry over between tests.
CloudSaveAnswer s_CloudSaveAnswer;
void CloudSaveAnswered(bool success, NativePlugin::SavedGameRecord*)
{
    ++s_CloudSaveAnswer.count;
    s_CloudSaveAnswer.success = success;
}

class CloudSaveLoadWindowTest : public saveloadtestsupport::SaveLoadWindowTest
{
protected:
    void SetUp() override
    {
        SaveLoadWindowTest::SetUp();
        // The base fixture builds m_Window under its base type. The cast gives null if that is the
        // plain window, and the assertion then stops the test before m_Cloud is used.
        m_Cloud = dynamic_cast<Game::CloudSaveLoadWindow*>(m_Window);
        ASSERT_NE(nullptr, m_Cloud) << "the built window is the cloud variant";
        s_CloudSaveAnswer = {};
        m_Probe = static_cast<NativePlugin::SavedGameSaved*>(
            scriptrt::DelegateFromFunction<&CloudSaveAnswered>(NativePlugin::SavedGameSaved::StaticClass()));
        NativePlugin::SavedGames::AddGameSaved(m_Probe);
    }

    void TearDown() override
    {
        // The probe comes off first, so no late answer counts into the next test.
        NativePlugin::SavedGames::RemoveGameSaved(m_Probe);
        std::error_code ignored;
        // Also removes a plain file, which some tests put at this path to make the store fail. The
        // error code keeps an absent folder from throwing.
        std::filesystem::remove_all(NativePlugin::SavedGames::GetFolder(), ignored);
        // The store's host lives across scenes; it goes with the test's engine.
        if (VantoEngine::GameObject* host = VantoEngine::GameObject::Find(scriptrt::StringNew("SavedGames")))
            VantoEngine::Object::DestroyImmediate(host);
        SaveLoadWindowTest::TearDown();
    }

    std::vector<std::string> CloudNames() const
    {
        // Reads the window's filtered list, not the store's folder, so a name the window skipped
        // does not appear here even though the store holds it.
        std::vector<std::string> names;
        auto* entries = m_Cloud->GetCloudEntries();
        for (int32_t i = 0; i < entries->Count(); ++i)
            names.push_back(scriptrt::StringToUTF8((*entries)[i]->name));
        return names;
    }

    static scriptrt::TypedArray<uint8_t>* Bytes(const std::vector<uint8_t>& bytes)
    {
        // The store takes a script array, so the bytes are copied into one; an empty vector gives
        // an array of length 0.
        auto* data = scriptrt::NewArray<uint8_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(data->Data()));
        return data;
    }
    static std::vector<uint8_t> Flipped(std::vector<uint8_t> bytes, size_t at)
    {
        // XOR with 0xFF inverts all eight bits, so the byte is certain to change: 0x00 becomes
        // 0xFF and 0x41 becomes 0xBE. The vector came by value, so the caller's bytes stay whole;
        // at must lie inside them.
        bytes[at] ^= 0xFF;
        return bytes;
    }
    std::string StorePath(const char* name) const { return NativePlugin::SavedGames::GetFolder() + "/" + name; }
    // An entry put into the store directly, as another device would, answered before the test goes on.
    void PutInStore(const char* name, const std::vector<uint8_t>& bytes)
    {
        // Compared with a snapshot and not with a fixed number, so the helper works however many
        // answers a test has already had.
        const int before = s_CloudSaveAnswer.count;
        NativePlugin::SavedGames::SaveGame(scriptrt::StringNew(name), Bytes(bytes));
        ASSERT_TRUE(Driver().RunUntil([&] { return s_CloudSaveAnswer.count > before; }, 10, "the store's answer"));
    }
    // The window opened for loading, on its cloud tab, once the store's list has come.
    void OpenCloudTab(size_t expected)
    {
        // Opening puts the window on the local tab, so one tap on the switch is enough to reach
        // the cloud tab.
        m_Cloud->OpenLoad();
        Driver().Frames(2);
        Driver().Tap(InWindow("Panel/Cloud/Tab"));
        ASSERT_EQ(1, m_Cloud->GetMode());
        // Waits for an exact number of visible rows, which also catches leftover rows that should
        // have been hidden.
        ASSERT_TRUE(Driver().RunUntil([&] { return ShownRows().size() == expected; }, 10, "the cloud rows"));
    }
    std::vector<Game::CloudSaveRow*> ShownRows() const
    {
        std::vector<Game::CloudSaveRow*> shown;
        // Spare rows stay in the window's list switched off, so they have to be filtered out by
        // their active state.
        for (int32_t i = 0; i < m_Cloud->GetCloudRows()->Count(); ++i)
            if (Game::CloudSaveRow* row = (*m_Cloud->GetCloudRows())[i]; row->get_gameObject()->get_activeSelf())
                shown.push_back(row);
        return shown;
    }
    Game::CloudSaveRow* RowOf(const char* name) const
    {
        // Searches visible rows only and returns null if none carries the name; the last test uses
        // that null as its waiting condition.
        for (Game::CloudSaveRow* row : ShownRows())
            if (scriptrt::StringToUTF8(row->GetSaveName()) == name)
                return row;
        return nullptr;
    }

    // How often the text was logged. A message logged from the store's answer, a coroutine, is kept
    // with the frame line after it.
    static long Logged(const LogCapture& log, const std::string& text)
    {
        // Each message is cut at its first line break before comparing, so "text\nframe line"
        // counts as "text". Without a break, find gives npos and substr keeps the whole message.
        // The match is on the full text, not on a part of it.
        const std::vector<LogCapture::Message> messages = log.Messages();
        return std::count_if(messages.begin(), messages.end(),
                             [&](const LogCapture::Message& message)
                             { return message.text.substr(0, message.text.find('\n')) == text; });
    }

    Game::CloudSaveLoadWindow* m_Cloud = nullptr;
    NativePlugin::SavedGameSaved* m_Probe = nullptr;
};

// Switches one window between platform codes by calling WakeOn directly: 8 from the start, then 11
// without a store, then 7 with one.
TEST_F(CloudSaveLoadWindowTest, OnAPlatformWithoutTheStoreTheSectionIsHiddenAndTheBaseListUsed)
{
    ASSERT_TRUE(m_Cloud->IsCloudAvailable()) << "this player is platform 8";
    EXPECT_EQ(m_Cloud->cloudListParent, m_Cloud->GetListParent());
    m_Cloud->WakeOn(11);
    EXPECT_FALSE(m_Cloud->IsCloudAvailable());
    EXPECT_FALSE(m_Cloud->cloudTitleText->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    // Once the store is gone the list parent has to fall back to the base window's own.
    EXPECT_EQ(m_Cloud->itemParent, m_Cloud->GetListParent());
    m_Cloud->WakeOn(7);
    EXPECT_TRUE(m_Cloud->IsCloudAvailable());
}

// Opens the same window twice, first to load and then to save, so the second opening also proves
// that the name row comes back after being hidden.
TEST_F(CloudSaveLoadWindowTest, LoadModeHidesTheSaveNameAndSaveModeShowsItWithTheCloudSection)
{
    m_Cloud->OpenLoad();
    Driver().Frames(2);
    EXPECT_FALSE(m_Cloud->GetSaveRow()->get_activeSelf());
    EXPECT_EQ("Cloud saves", SaveLoadText(m_Cloud->cloudTitleText));
    EXPECT_TRUE(m_Cloud->cloudShownObject->get_activeSelf());
    EXPECT_FALSE(m_Cloud->cloudHiddenObject->get_activeSelf());
    // Opening the window resets the pending counter.
    EXPECT_EQ(0, m_Cloud->GetCloudPending());
    m_Cloud->Hide();
    m_Cloud->OpenSave();
    Driver().Frames(2);
    EXPECT_TRUE(m_Cloud->GetSaveRow()->get_activeSelf());
}

// Drives the store directly and watches the window's list follow, first on a save and then on a
// delete, without opening a tab: the window listens from its wake on.
TEST_F(CloudSaveLoadWindowTest, ASaveRoundTripsThroughTheStoresCompletionEventsOnLaterFrames)
{
    SaveThroughWindow("Local");
    const std::vector<uint8_t> bytes = SaveLoadReadFile(SlotPath("Local"));
    auto* data = scriptrt::NewArray<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(data->Data()));
    NativePlugin::SavedGames::SaveGame(scriptrt::StringNew("Local"), data);
    EXPECT_EQ(0, s_CloudSaveAnswer.count) << "never answered inside the call";
    // The save event makes the window fetch the list, so the entry shows up a further answer
    // later. The wait is therefore on the list and not on the save's own answer.
    ASSERT_TRUE(Driver().RunUntil([&] { return CloudNames() == std::vector<std::string>{"Local"}; }, 10,
                                  "the saved entry listed"));
    EXPECT_EQ(1, s_CloudSaveAnswer.count);
    EXPECT_TRUE(s_CloudSaveAnswer.success);
    auto* entry = (*m_Cloud->GetCloudEntries())[0];
    // The sizes are asserted first because the three-iterator std::equal reads as many bytes from
    // the second range as the first one has.
    ASSERT_EQ(bytes.size(), entry->data->Length());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), static_cast<const uint8_t*>(entry->data->Data())));

    NativePlugin::SavedGames::DeleteGame(scriptrt::StringNew("Local"));
    ASSERT_TRUE(Driver().RunUntil([&] { return CloudNames().empty(); }, 10, "the entry deleted"));

    // Names are refused as save slots are, and the refusal is an answer too.
    for (const std::string& name :
         {std::string(), std::string("../up"), std::string(".hidden"), std::string("a/b"), std::string("cut\0off", 7)})
    {
        // Reset for each name so that a count of 1 means this name's answer. The last name is
        // built with an explicit length of 7 to keep its embedded zero byte; read as a plain C
        // string it would end at "cut", a different name.
        s_CloudSaveAnswer = {};
        NativePlugin::SavedGames::SaveGame(scriptrt::StringNewLen(name.data(), name.size()), data);
        ASSERT_TRUE(Driver().RunUntil([&] { return s_CloudSaveAnswer.count == 1; }, 10, "the refusal")) << name;
        EXPECT_FALSE(s_CloudSaveAnswer.success) << name;
    }
    EXPECT_TRUE(CloudNames().empty());
}

// Guards against a store that writes "Game" by way of a temporary file called "Game.tmp", which
// would destroy an entry really named that. The two saves carry different bytes, 1s and 2s, so an
// overwrite shows.
TEST_F(CloudSaveLoadWindowTest, AnEntryWhoseNameEndsLikeAWrittenFileIsKeptAndListed)
{
    auto bytes = [](uint8_t value)
    {
        auto* data = scriptrt::NewArray<uint8_t>(3);
        std::fill_n(static_cast<uint8_t*>(data->Data()), 3, value);
        return data;
    };
    NativePlugin::SavedGames::SaveGame(scriptrt::StringNew("Game.tmp"), bytes(1));
    ASSERT_TRUE(Driver().RunUntil([&] { return s_CloudSaveAnswer.count == 1; }, 10, "the first save"));
    // Saved second on purpose: this is the write that could run over the entry already there.
    NativePlugin::SavedGames::SaveGame(scriptrt::StringNew("Game"), bytes(2));
    ASSERT_TRUE(Driver().RunUntil([&] { return s_CloudSaveAnswer.count == 2; }, 10, "the second save"));
    ASSERT_TRUE(s_CloudSaveAnswer.success);
    // The store keeps both; the window lists only the one whose name a save may carry (no dots).
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 1}), SaveLoadReadFile(StorePath("Game.tmp")))
        << "the other save wrote over it";
    // The folder was checked above; now the window's view is checked, where the dotted name is
    // left out.
    NativePlugin::SavedGames::FetchList();
    ASSERT_TRUE(
        Driver().RunUntil([&] { return CloudNames() == std::vector<std::string>{"Game"}; }, 10, "the entry listed"));
}

TEST_F(CloudSaveLoadWindowTest, NamesFromTheStoreThatNoSaveMayCarryAreSkippedAndLogged)
{
    struct Case
    {
        std::string name;
        bool listed;
        // The name as the log has it, where it differs: bytes that are no UTF-8 arrive as replacements.
        std::string logged = {};
    };
    // The last name is 100 characters but 101 bytes long, since its middle letter takes two bytes
    // in UTF-8, and it is expected to be refused. "Größe 2" shows that letters outside ASCII are
    // fine in themselves.
    const std::vector<Case> cases = {
        {"Good", true},
        {"Größe 2", true},
        {"a-b_c", true},
        {"a/b", false},
        {"a\\b", false},
        {"..", false},
        {"x..y", false},
        {".hidden", false},
        {"bell\x07", false},
        {"new\nline", false},
        {std::string(200, 'x'), false},
        {"", false},
        {"semi;colon", false},
        {"bad\xff\xfe", false, "bad\uFFFD\uFFFD"},
        {"cut\xc3", false, "cut\uFFFD"},
        {std::string(50, 'a') + "\xc3\xa4" + std::string(49, 'a'), false},
    };
    auto* records = scriptrt::List<NativePlugin::SavedGameRecord*>::New();
    for (const Case& c : cases)
        records->Add(NativePlugin::SavedGameRecord::New(scriptrt::StringNewLen(c.name.data(), c.name.size()), 0,
                                                        Bytes({1, 2, 3})));
    LogCapture log;
    // The handler is called directly, because the store refuses some of these names on saving and
    // so could not be made to list them.
    m_Cloud->OnCloudListFetched(true, records);
    std::vector<std::string> listed;
    for (const Case& c : cases)
    {
        if (c.listed)
            listed.push_back(c.name);
        else
        {
            // The expected reason is asked of the rule itself with the name as the window sees it.
            // For "bad\xff\xfe" that is the text after conversion, with two replacement
            // characters, so both message and reason must use that form.
            const std::string logged = c.logged.empty() ? c.name : c.logged;
            EXPECT_EQ(1u, log.CountOf("CloudSaveLoadWindow: the cloud save \"" + logged +
                                      "\" is skipped: " + Game::SaveNameRule::Problem(logged, m_SaveFolder)))
                << logged;
        }
    }
    // Compares order as well as content: accepted names keep the order in which the store gave
    // them.
    EXPECT_EQ(listed, CloudNames());
    // A failed fetch empties the list: nothing is downloaded from a list the store did not confirm.
    m_Cloud->OnCloudListFetched(false, records);
    EXPECT_TRUE(CloudNames().empty());
}

// Taps the real buttons through three uploads of one save: new to the list, listed and declined,
// listed and accepted.
TEST_F(CloudSaveLoadWindowTest, AnUploadOfANewNameGoesAtOnceAndOfAListedNameAsksAndDeclinedSendsNothing)
{
    SaveThroughWindow("Local");
    const std::vector<uint8_t> bytes = SaveLoadReadFile(SlotPath("Local"));
    m_Cloud->OpenLoad();
    Driver().Frames(2);
    Game::SaveSlotItem* item = ItemOf("Local");
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(ItemButton(item, "Upload")->get_activeSelf()) << "shown where the store is";
    Driver().Tap(ItemButton(item, "Upload"));
    // The name is not in the fetched list yet, so no question may appear.
    EXPECT_FALSE(PopupShown());
    ASSERT_TRUE(
        Driver().RunUntil([&] { return CloudNames() == std::vector<std::string>{"Local"}; }, 10, "the upload listed"));
    EXPECT_EQ(bytes, SaveLoadReadFile(StorePath("Local")));
    EXPECT_TRUE(item->uploadButton->get_interactable()) << "the answer gives the button back";

    // Listed now: the question comes first, and a decline sends nothing.
    SaveLoadWriteFile(StorePath("Local"), {9});
    Driver().Tap(ItemButton(item, "Upload"));
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the overwrite question"));
    EXPECT_EQ("Overwrite the save?", PopupTitle());
    Driver().Tap(PopupAnswer("Second"));
    // Gives a wrongly sent upload several frames to land before the file is checked.
    Driver().Frames(6);
    EXPECT_EQ(std::vector<uint8_t>{9}, SaveLoadReadFile(StorePath("Local")));
    EXPECT_TRUE(item->uploadButton->get_interactable());

    Driver().Tap(ItemButton(item, "Upload"));
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the question again"));
    Driver().Tap(PopupAnswer("First"));
    ASSERT_TRUE(Driver().RunUntil([&] { return SaveLoadReadFile(StorePath("Local")) == bytes; }, 10, "the upload"));
}

// Checks both ends of the wait: the button is off between the tap and the answer, and on again
// after a refusal.
TEST_F(CloudSaveLoadWindowTest, AnUploadTheStoreRefusesIsToldAndGivesTheButtonBack)
{
    SaveThroughWindow("Local");
    // A file where the store's folder goes: the store cannot keep the save.
    SaveLoadWriteFile(NativePlugin::SavedGames::GetFolder(), {0});
    m_Cloud->OpenLoad();
    Driver().Frames(2);
    Game::SaveSlotItem* item = ItemOf("Local");
    ASSERT_NE(nullptr, item);
    Driver().Tap(ItemButton(item, "Upload"));
    EXPECT_FALSE(item->uploadButton->get_interactable()) << "until the store answers";
    // Waits on the probe and not on the popup, so a missing popup fails at its own assertion below
    // and not as a timeout here.
    ASSERT_TRUE(Driver().RunUntil([&] { return s_CloudSaveAnswer.count == 1; }, 10, "the store's answer"));
    EXPECT_FALSE(s_CloudSaveAnswer.success);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ("The cloud save did not complete", PopupTitle());
    EXPECT_EQ("the save \"Local\" cannot be uploaded: the store refused it", PopupText());
    EXPECT_TRUE(item->uploadButton->get_interactable());
}

// Puts the same bytes into the store under two names, one with a local file and one without, to
// take both branches of Download from one list.
TEST_F(CloudSaveLoadWindowTest, ADownloadWritesTheSaveAtOnceOrAsksBeforeReplacingALocalOne)
{
    SaveThroughWindow("Remote");
    const std::vector<uint8_t> bytes = SaveLoadReadFile(SlotPath("Remote"));
    PutInStore("Remote", bytes);
    PutInStore("Other", bytes);
    OpenCloudTab(2);
    EXPECT_FALSE(InWindow("Panel/SaveRow")->get_activeSelf()) << "no name row on the cloud tab";
    EXPECT_TRUE(Items().empty()) << "the local items are hidden";

    // No local file: loaded at once.
    Driver().Tap(RowOf("Other")->get_transform()->Find(scriptrt::StringNew("Download"))->get_gameObject());
    EXPECT_FALSE(PopupShown());
    ASSERT_TRUE(Driver().RunUntil([&] { return SaveLoadReadFile(SlotPath("Other")) == bytes; }, 10, "the download"));
    // The file on disk is not enough: the session's manager must have scanned its slots again
    // after the write.
    EXPECT_NE(nullptr, m_Session->GetSaveGames()->FindSlot("Other")) << "the local list knows it";

    // Over a local file: asked first, and a decline keeps the local file.
    // (The local file differs from the store's, which is a whole save: a download must be one.)
    std::vector<uint8_t> local = bytes;
    // One added byte makes the local file differ from the store's, so the checks below can tell a
    // kept file from a replaced one.
    local.push_back(7);
    SaveLoadWriteFile(SlotPath("Remote"), local);
    Driver().Tap(RowOf("Remote")->get_transform()->Find(scriptrt::StringNew("Download"))->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the overwrite question"));
    Driver().Tap(PopupAnswer("Second"));
    // Time for a download started by mistake to finish before the local file is compared.
    Driver().Frames(6);
    EXPECT_EQ(local, SaveLoadReadFile(SlotPath("Remote")));
    Driver().Tap(RowOf("Remote")->get_transform()->Find(scriptrt::StringNew("Download"))->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the question again"));
    Driver().Tap(PopupAnswer("First"));
    ASSERT_TRUE(Driver().RunUntil([&] { return SaveLoadReadFile(SlotPath("Remote")) == bytes; }, 10,
                                  "the download over the local file"));

    // The switch goes back to the local tab.
    Driver().Tap(InWindow("Panel/Cloud/Tab"));
    // Going back hides the rows and brings the local items back, though no list was changed in
    // between.
    EXPECT_EQ(0, m_Cloud->GetMode());
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_FALSE(Items().empty());
}

// Two failures against the same local file: first while storing the downloaded data, then in the
// store itself. Both must leave the file byte for byte as it was.
TEST_F(CloudSaveLoadWindowTest, AFailedDownloadLeavesTheLocalSaveAndSaysSo)
{
    SaveThroughWindow("Kept");
    const std::vector<uint8_t> kept = SaveLoadReadFile(SlotPath("Kept"));
    // The store's copy is given an extra byte, so a replaced local file could not pass for the
    // kept one.
    std::vector<uint8_t> remote = kept;
    remote.push_back(1);
    PutInStore("Kept", remote);
    OpenCloudTab(1);
    // The write's last step fails: the local file stays whole.
    Game::SaveGameManager::SetFaultHook(&SaveLoadFailOnRename);
    m_Cloud->Download(RowOf("Kept"));
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the overwrite question"));
    Driver().Tap(PopupAnswer("First"));
    // Waits for the title and not just for a popup, since the overwrite question was a popup too.
    ASSERT_TRUE(
        Driver().RunUntil([&] { return PopupTitle() == "The cloud save did not complete"; }, 10, "the failure told"));
    EXPECT_EQ(kept, SaveLoadReadFile(SlotPath("Kept")));
    // The hook is set through a static function and would go on failing later writes, so it is
    // taken off as soon as the first part is done.
    Game::SaveGameManager::SetFaultHook(nullptr);
    Popup()->Hide();
    Driver().Frames(2);

    // Gone from the store between the list and the load: the store's refusal is told, the file kept.
    std::filesystem::remove(StorePath("Kept"));
    // The window's list still holds the record, so DoDownload passes its own lookup and the
    // refusal has to come from the store. Setting the name directly skips the overwrite question.
    m_Cloud->pendingName = RowOf("Kept")->GetSaveName();
    m_Cloud->DoDownload();
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the failure told"));
    EXPECT_EQ("The cloud save did not complete", PopupTitle());
    EXPECT_EQ(kept, SaveLoadReadFile(SlotPath("Kept")));
    EXPECT_TRUE(RowOf("Kept")->downloadButton->get_interactable());
}

// Covers commands that must end quietly: a row whose entry has left the list, then all three row
// commands on a platform without a store.
TEST_F(CloudSaveLoadWindowTest, ANameGoneFromTheListAndAPlatformWithoutTheStoreDoNothing)
{
    PutInStore("Gone", {1});
    OpenCloudTab(1);
    Game::CloudSaveRow* row = RowOf("Gone");
    // An empty list is handed in while the store still has the entry. The row object stays valid
    // because the window hides spare rows and does not destroy them.
    m_Cloud->OnCloudListFetched(true, scriptrt::List<NativePlugin::SavedGameRecord*>::New());
    m_Cloud->Download(row);
    Driver().Frames(6);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(std::filesystem::exists(SlotPath("Gone")));

    SaveThroughWindow("Local");
    // Code 11 has no store, so the next opening must hide the upload buttons that code 8 had
    // shown.
    m_Cloud->WakeOn(11);
    m_Cloud->OpenLoad();
    Driver().Frames(2);
    EXPECT_FALSE(ItemButton(ItemOf("Local"), "Upload")->get_activeSelf());
    m_Cloud->ShowCloudTab();
    Driver().Frames(6);
    EXPECT_TRUE(ShownRows().empty()) << "an empty list";
    // Called directly, since on this platform the buttons that would lead here are not shown.
    m_Cloud->Upload(ItemOf("Local"));
    m_Cloud->Download(row);
    m_Cloud->Delete(row);
    Driver().Frames(6);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(std::filesystem::exists(StorePath("Local")));
    // The entry was saved before the switch to code 11, so its file still being there shows that
    // Delete did not reach the store.
    EXPECT_TRUE(std::filesystem::exists(StorePath("Gone"))) << "no delete sent";
}
// A load's delegate is handed over with the request and is not among the events OnDestroy removes,
// so the window's own check for being alive is what this exercises.
TEST_F(CloudSaveLoadWindowTest, AWindowDestroyedWhileADownloadRunsIsNotCalledAndWritesNothing)
{
    SaveThroughWindow("Source");
    // A whole, valid save is used, so the missing file at the end cannot be put down to refused
    // data.
    PutInStore("Late", SaveLoadReadFile(SlotPath("Source")));
    OpenCloudTab(1);
    m_Cloud->Download(RowOf("Late"));
    EXPECT_FALSE(PopupShown()) << "no local file: the load starts at once";
    // Destroyed at once and in the same frame as the request, before the store has had a frame to
    // answer.
    VantoEngine::Object::DestroyImmediate(m_Cloud->get_gameObject());
    Driver().Frames(6);
    EXPECT_FALSE(std::filesystem::exists(SlotPath("Late"))) << "the answer came to no window";
}

// Feeds the window data that is damaged in different ways, each stored under the name of a good
// local save. Every one must be refused after the player has agreed to overwrite.
TEST_F(CloudSaveLoadWindowTest, ADownloadThatIsNoSaveKeepsTheLocalOneAndSaysSo)
{
    SaveThroughWindow("Whole");
    const std::vector<uint8_t> kept = SaveLoadReadFile(SlotPath("Whole"));
    // From empty through a few bytes and half a file to one byte short. The last case keeps the
    // full length and alters just the final byte, so a check of the size alone would not catch it.
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {0x00},
        std::vector<uint8_t>(kept.begin(), kept.begin() + 3),
        // The header whole, the body cut: the list reads it, a load never would.
        std::vector<uint8_t>(kept.begin(), kept.begin() + kept.size() / 2),
        std::vector<uint8_t>(kept.begin(), kept.end() - 1),
        Flipped(kept, kept.size() - 1),
    };
    for (const std::vector<uint8_t>& bytes : broken)
    {
        PutInStore("Whole", bytes);
        // The first pass opens the tab; later ones are already on it, where another tap would
        // switch back to the local tab. They fetch again so that the row's record carries the new
        // bytes.
        if (m_Cloud->GetMode() != 1)
            OpenCloudTab(1);
        else
        {
            m_Cloud->Refresh();
            Driver().Frames(4);
        }
        m_Cloud->Download(RowOf("Whole"));
        ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the overwrite question"));
        Driver().Tap(PopupAnswer("First"));
        ASSERT_TRUE(Driver().RunUntil([&] { return PopupTitle() == "The cloud save did not complete"; }, 10,
                                      "the failure told"))
            << bytes.size() << " bytes";
        EXPECT_EQ(kept, SaveLoadReadFile(SlotPath("Whole"))) << bytes.size() << " bytes";
        // The failure popup has to go before the next pass, or its wait for the overwrite question
        // would be met by the old popup.
        Popup()->Hide();
        Driver().Frames(2);
    }
}

// Deletes two entries, one present in the store and one already taken out of its folder, and
// compares what the window does with its list.
TEST_F(CloudSaveLoadWindowTest, ADeleteTakesTheEntryOutAndOneTheStoreRefusesKeepsTheListAndSaysSo)
{
    PutInStore("First", {1});
    PutInStore("Second", {2});
    OpenCloudTab(2);
    Driver().Tap(RowOf("First")->get_transform()->Find(scriptrt::StringNew("Delete"))->get_gameObject());
    // The row goes after two answers, the delete's and then the fetched list's, so the test waits
    // on the rows.
    ASSERT_TRUE(Driver().RunUntil([&] { return ShownRows().size() == 1; }, 10, "the list without the entry"));
    EXPECT_FALSE(std::filesystem::exists(StorePath("First")));
    EXPECT_EQ(std::vector<std::string>{"Second"}, CloudNames());
    EXPECT_FALSE(PopupShown()) << "the delete of a listed entry asks nothing";

    // Gone from the store since the list (another device): the refusal is told, the list kept.
    std::filesystem::remove(StorePath("Second"));
    // Capturing starts just before the second delete, so the count of 1 below concerns that one
    // refusal.
    LogCapture log;
    Driver().Tap(RowOf("Second")->get_transform()->Find(scriptrt::StringNew("Delete"))->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the refusal told"));
    EXPECT_EQ("The cloud save did not complete", PopupTitle());
    EXPECT_EQ("the cloud save \"Second\" cannot be deleted: the store refused it", PopupText());
    EXPECT_EQ(1, Logged(log, "CloudSaveLoadWindow: the cloud save \"Second\" cannot be deleted: the store refused it"));
    // The window keeps showing an entry that is in fact gone, because a refusal starts no fetch.
    EXPECT_EQ(std::vector<std::string>{"Second"}, CloudNames()) << "no refresh after a failed delete";
}

// Makes the fetch fail in two ways, with the folder replaced by a file and with one entry that
// cannot be read, and expects the same message and an empty list from both.
TEST_F(CloudSaveLoadWindowTest, AFetchTheStoreCannotAnswerEmptiesTheListAndSaysSo)
{
    PutInStore("Listed", {1});
    OpenCloudTab(1);
    // A file where the store's folder goes: the list cannot be read.
    std::filesystem::remove_all(NativePlugin::SavedGames::GetFolder());
    SaveLoadWriteFile(NativePlugin::SavedGames::GetFolder(), {0});
    m_Cloud->Refresh();
    ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the failure told"));
    EXPECT_EQ("the list of cloud saves cannot be read: the store refused it", PopupText());
    EXPECT_TRUE(CloudNames().empty());
    // The rows have to go along with the entries, otherwise a tap could still ask for a download
    // from an unconfirmed list.
    EXPECT_TRUE(ShownRows().empty());
    Popup()->Hide();
    Driver().Frames(2);

    // An entry whose data cannot be read (the process's memory file fails its first read): the store
    // answers, with a failure, and the same is told.
    std::filesystem::remove(NativePlugin::SavedGames::GetFolder());
    PutInStore("Listed", {1});
    Driver().Frames(4);
    // The readable entry is confirmed first, so the empty list at the end shows that one
    // unreadable entry fails the whole fetch.
    ASSERT_EQ(std::vector<std::string>{"Listed"}, CloudNames());
    std::filesystem::create_symlink("/proc/self/mem", StorePath("Unreadable"));
    LogCapture log;
    m_Cloud->Refresh();
    // The exact count of 1 is part of the condition: a second report of the same failure would
    // keep it from being met if it came before the first look.
    ASSERT_TRUE(Driver().RunUntil(
        [&] {
            return Logged(log, "CloudSaveLoadWindow: the list of cloud saves cannot be read: the store refused it") ==
                   1;
        },
        10, "the failure logged"));
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ("the list of cloud saves cannot be read: the store refused it", PopupText());
    EXPECT_TRUE(CloudNames().empty());
}

// Writes files straight into the save folder to get names that cannot be typed in the window, then
// tries to upload each through its button.
TEST_F(CloudSaveLoadWindowTest, ALocalSaveWhoseNameNoCloudSaveMayCarryIsNotSentAndThePlayerIsTold)
{
    SaveThroughWindow("Source");
    const std::vector<uint8_t> bytes = SaveLoadReadFile(SlotPath("Source"));
    // Names a file in the save folder may have (put there by hand) but a cloud save may not.
    for (const char* name : {"my.game", "semi;colon"})
    {
        SaveLoadWriteFile(SlotPath(name), bytes);
        m_Cloud->OpenLoad();
        Driver().Frames(2);
        Game::SaveSlotItem* item = ItemOf(name);
        ASSERT_NE(nullptr, item) << name << ": the local list shows it";
        LogCapture log;
        Driver().Tap(ItemButton(item, "Upload"));
        ASSERT_TRUE(Driver().RunUntil([&] { return PopupShown(); }, 10, "the refusal told")) << name;
        // One string serves both checks: the popup shows it as it is and the log has it behind the
        // class name.
        const std::string told = "the save \"" + std::string(name) +
                                 "\" cannot be uploaded: " + Game::SaveNameRule::Problem(name, m_SaveFolder);
        EXPECT_EQ(told, PopupText());
        EXPECT_EQ(1u, log.CountOf("CloudSaveLoadWindow: " + told)) << name;
        Driver().Frames(6);
        // Read after six more frames, so an upload sent despite the message would have been
        // answered and counted.
        EXPECT_EQ(0, s_CloudSaveAnswer.count) << name << ": nothing sent";
        EXPECT_TRUE(item->uploadButton->get_interactable()) << name;
        // Popup and window are closed so that the next name starts from a fresh opening whose list
        // includes its file.
        Popup()->Hide();
        m_Cloud->Hide();
        Driver().Frames(2);
    }
    // Stronger than the count: the store's folder was never even created.
    EXPECT_FALSE(std::filesystem::exists(NativePlugin::SavedGames::GetFolder()));
}

// Two cases of awkward timing, where an answer meets a state that has moved on: a button tapped
// twice, and a window hidden before its upload is answered.
TEST_F(CloudSaveLoadWindowTest, ADoubleTapOfDeleteAndAnUploadAnsweredAfterTheWindowClosedTellNoFailure)
{
    PutInStore("Twice", {1});
    OpenCloudTab(1);
    // The button is looked up once and kept, so both taps go to the same object whatever happens
    // to the row in between.
    VantoEngine::GameObject* remove =
        RowOf("Twice")->get_transform()->Find(scriptrt::StringNew("Delete"))->get_gameObject();
    LogCapture log;
    Driver().Tap(remove);
    Driver().Tap(remove);
    ASSERT_TRUE(Driver().RunUntil([&] { return ShownRows().empty(); }, 10, "the entry gone"));
    // A few more frames let the answer to a second request, if one was sent, come in before the
    // popup is checked.
    Driver().Frames(4);
    EXPECT_FALSE(PopupShown()) << (PopupShown() ? PopupText() : std::string());

    SaveThroughWindow("Closed");
    m_Cloud->OpenLoad();
    Driver().Frames(2);
    Game::SaveSlotItem* item = ItemOf("Closed");
    ASSERT_NE(nullptr, item);
    Driver().Tap(ItemButton(item, "Upload"));
    // Hidden but not destroyed, so its listeners stay subscribed: the answer still gives the
    // button back and fetches the list, while the window is inactive.
    m_Cloud->Hide();
    Driver().Frames(8);
    EXPECT_TRUE(std::filesystem::exists(StorePath("Closed")));
    EXPECT_TRUE(item->uploadButton->get_interactable());
    m_Cloud->OpenLoad();
    Driver().Frames(2);
    Driver().Tap(InWindow("Panel/Cloud/Tab"));
    // Waits for the one row by name, because the upload's entry has to come through the list
    // fetched on switching tabs.
    EXPECT_TRUE(Driver().RunUntil([&] { return RowOf("Closed") != nullptr; }, 10, "listed"));
}

} // namespace cloudsaveloadwindowtests
