#pragma once

// Text tables for game tests: engine text assets with a given text, language entries holding them and
// a woken text table over the entries. The language preference is cleared before and after each test.

#include <string>
#include <string_view>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/LanguageEntry.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/GameTestSupport.h"
#include "Runtime/Scripting/DebugBindings.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/TextAsset.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace texttabletestsupport
{
// The engine's log modes of a script's warning and information line.
inline int32_t WarningMode()
{
    return LogModeForScriptingLogType(static_cast<int32_t>(VantoEngine::LogType::Warning));
}
inline int32_t InformationMode()
{
    return LogModeForScriptingLogType(static_cast<int32_t>(VantoEngine::LogType::Log));
}

using gametestsupport::Utf8;

class TextTableEngineTest : public gametestsupport::GameEngineTest
{
protected:
    void SetUp() override
    {
        GameEngineTest::SetUp();
        ClearLanguagePreference();
    }

    void TearDown() override
    {
        ClearLanguagePreference();
        Game::TextTable::SetInstance(m_PreviousInstance);
        for (::TextAsset* asset : m_Assets)
            DestroyAndFreeObject(asset);
        m_Assets.clear();
        GameEngineTest::TearDown();
    }

    static void ClearLanguagePreference()
    {
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kLanguagePreference));
    }

    // An engine text asset holding the text (bytes as given: UTF-8).
    VantoEngine::TextAsset* MakeTextAsset(const char* name, std::string_view text)
    {
        auto* asset =
            static_cast<::TextAsset*>(Object::AssignNewInstanceID(VANTO_NEW(::TextAsset, kMemTest)(kMemTest)));
        asset->SetName(name);
        static_cast<void>(asset->SetScript(EngineString(text.data(), text.size())));
        m_Assets.push_back(asset);
        return static_cast<VantoEngine::TextAsset*>(GetOrCreateScriptingWrapper(asset));
    }

    // A woken language entry with the tables (value column 1, first row 0 unless given).
    Game::LanguageEntry* MakeEntry(const char* name, std::vector<Game::TextTableSource*> tables)
    {
        NovaBehaviour& native = MakeBehaviour(Game::LanguageEntry::StaticClass(), name);
        auto* entry = static_cast<Game::LanguageEntry*>(native.GetInstance());
        for (Game::TextTableSource* table : tables)
            entry->tables->Add(table);
        return entry;
    }

    Game::TextTableSource* Source(const char* name, std::string_view text, int32_t column = 1, int32_t row = 0)
    {
        return Game::TextTableSource::New(MakeTextAsset(name, text), column, row);
    }

    // A text table on its own game object whose slots hold the entries before it wakes.
    Game::TextTable* MakeTable(std::vector<Game::LanguageEntry*> entries)
    {
        NovaBehaviour& native = Make(Game::TextTable::StaticClass(), false, "Text Table");
        auto* table = static_cast<Game::TextTable*>(native.GetInstance());
        table->languages = scriptrt::NewArray<Game::LanguageEntry*>(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            (*table->languages)[i] = entries[i];
        native.GetGameObject().Activate();
        return table;
    }

private:
    std::vector<::TextAsset*> m_Assets;
    Game::TextTable* m_PreviousInstance = Game::TextTable::GetInstance();
};
} // namespace texttabletestsupport
