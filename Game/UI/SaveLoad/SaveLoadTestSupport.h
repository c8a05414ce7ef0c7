#pragma once

// The save and load window's tests over a played sample game and the built HUD: the game's clock
// stopped (days pass through the day driver), its saves in a folder of the test's own, the screen
// driver over the window, its items and the popup window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/UI/SaveLoad/SaveLoadWindow.h"
#include "Game/UI/SaveLoad/SaveSlotItem.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace saveloadtestsupport
{
using VantoEngine::GameObject;

inline std::vector<uint8_t> SaveLoadReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void SaveLoadWriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What follows the header: the header's values, its mark, offset and checksum are read past.
inline std::vector<uint8_t> SaveLoadBody(const std::vector<uint8_t>& bytes)
{
    Game::BinaryReader reader(bytes);
    (void)reader.ReadBool();
    for (int i = 0; i < 5; ++i)
        (void)reader.ReadText();
    for (int i = 0; i < 6; ++i)
        (void)reader.ReadInt32();
    (void)reader.ReadBool();
    for (int i = 0; i < 3; ++i)
        (void)reader.ReadInt32();
    return {bytes.end() - static_cast<std::ptrdiff_t>(reader.Remaining()), bytes.end()};
}

inline std::string SaveLoadText(const VantoEngine::UI::Text* label)
{
    return label != nullptr ? scriptrt::StringToUTF8(const_cast<VantoEngine::UI::Text*>(label)->get_text())
                            : std::string("<none>");
}

inline bool SaveLoadFailOnRename(Game::SaveWriteStep step)
{
    return step == Game::SaveWriteStep::Rename;
}

class SaveLoadWindowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        m_PreviousTextTable = Game::TextTable::GetInstance();
        ASSERT_TRUE(m_Folder.Create("saveloadwindow"));
        m_SaveFolder = m_Folder.GetPath() + "/saves";
        m_Saves.Set(m_SaveFolder.c_str());
        const std::string started =
            m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                         [this] { Frame(kFrameSeconds); });
        ASSERT_EQ("", started);
        m_Session = m_Game.GetSession();
        // Days pass through the day driver only, so that a frame changes nothing the test compares.
        m_Session->GetClock()->SetSpeed(0);
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Driver().Frames(2);
        m_Window = Game::SaveLoadWindow::GetInstance();
        ASSERT_NE(nullptr, m_Window);
    }

    void TearDown() override
    {
        Game::SaveGameManager::SetFaultHook(nullptr);
        Game::DebugOptions::SetMask(0);
        m_Hud.Destroy();
        m_Game.Stop();
        // The sample's text table stored its language and became the current table: neither outlives the test.
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kLanguagePreference));
        Game::TextTable::SetInstance(m_PreviousTextTable);
        HudTest::TearDown();
    }

    std::string SlotPath(const char* name) const
    {
        return m_SaveFolder + "/" + name + Game::SaveGameManager::kExtension;
    }
    GameObject* InWindow(const char* path) const
    {
        VantoEngine::Transform* found = m_Window->root->get_transform()->Find(scriptrt::StringNew(path));
        return found != nullptr ? found->get_gameObject() : nullptr;
    }
    void Type(const char* name) { m_Window->GetNameField()->set_text(scriptrt::StringNew(name)); }
    std::string Typed() const { return scriptrt::StringToUTF8(m_Window->GetNameField()->get_text()); }
    // The shown items, in list order.
    std::vector<Game::SaveSlotItem*> Items() const
    {
        std::vector<Game::SaveSlotItem*> shown;
        for (int32_t i = 0; i < m_Window->GetItems()->Count(); ++i)
            if (Game::SaveSlotItem* item = (*m_Window->GetItems())[i]; item->get_gameObject()->get_activeSelf())
                shown.push_back(item);
        return shown;
    }
    Game::SaveSlotItem* ItemOf(const char* name) const
    {
        for (Game::SaveSlotItem* item : Items())
            if (scriptrt::StringToUTF8(item->GetSlot()->GetFileName()) == name)
                return item;
        return nullptr;
    }
    GameObject* ItemButton(Game::SaveSlotItem* item, const char* name) const
    {
        return item->get_transform()->Find(scriptrt::StringNew(name))->get_gameObject();
    }
    bool PopupShown() { return Popup()->IsShown(); }
    std::string PopupTitle() const { return SaveLoadText(Popup()->titleLabel); }
    std::string PopupText() const { return SaveLoadText(Popup()->textLabel); }
    GameObject* PopupAnswer(const char* name) const
    {
        return Popup()->optionGrid->get_transform()->Find(scriptrt::StringNew(name))->get_gameObject();
    }

    // Opened in save mode, the name typed, the save button tapped, and the file written.
    void SaveThroughWindow(const char* name)
    {
        m_Window->OpenSave();
        Driver().Frames(2);
        Type(name);
        Driver().Tap(InWindow("Panel/SaveRow/Save"));
        ASSERT_TRUE(Driver().RunUntil([&] { return !m_Window->IsShown(); }, 20, "the window hides after the save"));
        ASSERT_FALSE(SaveLoadReadFile(SlotPath(name)).empty()) << name;
    }

    TemporaryFolder m_Folder;
    std::string m_SaveFolder;
    ScopedEnvironment m_Saves{Game::SaveGameManager::kSaveFolderVariable};
    livegametestsupport::LiveGame m_Game;
    Game::SaveLoadWindow* m_Window = nullptr;
    Game::TextTable* m_PreviousTextTable = nullptr;
};
} // namespace saveloadtestsupport
