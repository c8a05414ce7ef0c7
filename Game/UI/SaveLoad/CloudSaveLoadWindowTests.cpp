// The cloud variant of the save and load window: its section by platform code, the name row by mode,
// and a round trip through the saved-games stand-in, whose answers come on a later frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/UI/SaveLoad/CloudSaveLoadWindow.h"
#include "Game/UI/SaveLoad/SaveLoadTestSupport.h"
#include "Packages/NativePlugin/SavedGames.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"

namespace cloudsaveloadwindowtests
{
using saveloadtestsupport::SaveLoadReadFile;
using saveloadtestsupport::SaveLoadText;

struct CloudSaveAnswer
{
    int count = 0;
    bool success = false;
};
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
        m_Cloud = dynamic_cast<Game::CloudSaveLoadWindow*>(m_Window);
        ASSERT_NE(nullptr, m_Cloud) << "the built window is the cloud variant";
        s_CloudSaveAnswer = {};
        m_Probe = static_cast<NativePlugin::SavedGameSaved*>(
            scriptrt::DelegateFromFunction<&CloudSaveAnswered>(NativePlugin::SavedGameSaved::StaticClass()));
        NativePlugin::SavedGames::AddGameSaved(m_Probe);
    }

    void TearDown() override
    {
        NativePlugin::SavedGames::RemoveGameSaved(m_Probe);
        std::error_code ignored;
        std::filesystem::remove_all(NativePlugin::SavedGames::GetFolder(), ignored);
        // The store's host lives across scenes; it goes with the test's engine.
        if (VantoEngine::GameObject* host = VantoEngine::GameObject::Find(scriptrt::StringNew("SavedGames")))
            VantoEngine::Object::DestroyImmediate(host);
        SaveLoadWindowTest::TearDown();
    }

    std::vector<std::string> CloudNames() const
    {
        std::vector<std::string> names;
        auto* entries = m_Cloud->GetCloudEntries();
        for (int32_t i = 0; i < entries->Count(); ++i)
            names.push_back(scriptrt::StringToUTF8((*entries)[i]->name));
        return names;
    }

    Game::CloudSaveLoadWindow* m_Cloud = nullptr;
    NativePlugin::SavedGameSaved* m_Probe = nullptr;
};

TEST_F(CloudSaveLoadWindowTest, OnAPlatformWithoutTheStoreTheSectionIsHiddenAndTheBaseListUsed)
{
    ASSERT_TRUE(m_Cloud->IsCloudAvailable()) << "this player is platform 8";
    EXPECT_EQ(m_Cloud->cloudListParent, m_Cloud->GetListParent());
    m_Cloud->WakeOn(11);
    EXPECT_FALSE(m_Cloud->IsCloudAvailable());
    EXPECT_FALSE(m_Cloud->cloudTitleText->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    EXPECT_EQ(m_Cloud->itemParent, m_Cloud->GetListParent());
    m_Cloud->WakeOn(7);
    EXPECT_TRUE(m_Cloud->IsCloudAvailable());
}

TEST_F(CloudSaveLoadWindowTest, LoadModeHidesTheSaveNameAndSaveModeShowsItWithTheCloudSection)
{
    m_Cloud->OpenLoad();
    Driver().Frames(2);
    EXPECT_FALSE(m_Cloud->GetSaveRow()->get_activeSelf());
    EXPECT_EQ("Cloud saves", SaveLoadText(m_Cloud->cloudTitleText));
    EXPECT_TRUE(m_Cloud->cloudShownObject->get_activeSelf());
    EXPECT_FALSE(m_Cloud->cloudHiddenObject->get_activeSelf());
    EXPECT_EQ(0, m_Cloud->GetCloudPending());
    m_Cloud->Hide();
    m_Cloud->OpenSave();
    Driver().Frames(2);
    EXPECT_TRUE(m_Cloud->GetSaveRow()->get_activeSelf());
}

TEST_F(CloudSaveLoadWindowTest, ASaveRoundTripsThroughTheStoresCompletionEventsOnLaterFrames)
{
    SaveThroughWindow("Local");
    const std::vector<uint8_t> bytes = SaveLoadReadFile(SlotPath("Local"));
    auto* data = scriptrt::NewArray<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(data->Data()));
    NativePlugin::SavedGames::SaveGame(scriptrt::StringNew("Local"), data);
    EXPECT_EQ(0, s_CloudSaveAnswer.count) << "never answered inside the call";
    ASSERT_TRUE(Driver().RunUntil([&] { return CloudNames() == std::vector<std::string>{"Local"}; }, 10,
                                  "the saved entry listed"));
    EXPECT_EQ(1, s_CloudSaveAnswer.count);
    EXPECT_TRUE(s_CloudSaveAnswer.success);
    auto* entry = (*m_Cloud->GetCloudEntries())[0];
    ASSERT_EQ(bytes.size(), entry->data->Length());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), static_cast<const uint8_t*>(entry->data->Data())));

    NativePlugin::SavedGames::DeleteGame(scriptrt::StringNew("Local"));
    ASSERT_TRUE(Driver().RunUntil([&] { return CloudNames().empty(); }, 10, "the entry deleted"));

    // Names are refused as save slots are, and the refusal is an answer too.
    for (const std::string& name :
         {std::string(), std::string("../up"), std::string(".hidden"), std::string("a/b"), std::string("cut\0off", 7)})
    {
        s_CloudSaveAnswer = {};
        NativePlugin::SavedGames::SaveGame(scriptrt::StringNewLen(name.data(), name.size()), data);
        ASSERT_TRUE(Driver().RunUntil([&] { return s_CloudSaveAnswer.count == 1; }, 10, "the refusal")) << name;
        EXPECT_FALSE(s_CloudSaveAnswer.success) << name;
    }
    EXPECT_TRUE(CloudNames().empty());
}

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
    NativePlugin::SavedGames::SaveGame(scriptrt::StringNew("Game"), bytes(2));
    ASSERT_TRUE(Driver().RunUntil([&] { return s_CloudSaveAnswer.count == 2; }, 10, "the second save"));
    ASSERT_TRUE(s_CloudSaveAnswer.success);
    NativePlugin::SavedGames::FetchList();
    ASSERT_TRUE(Driver().RunUntil(
        [&] {
            return CloudNames() == std::vector<std::string>{"Game", "Game.tmp"};
        },
        10, "both entries listed"));
    auto* first = (*m_Cloud->GetCloudEntries())[1];
    EXPECT_EQ(1, static_cast<const uint8_t*>(first->data->Data())[0]) << "the other save wrote over it";
}
} // namespace cloudsaveloadwindowtests
