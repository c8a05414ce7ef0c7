// Loads that must refuse or apply whole: saves forged and sealed again that name what the world does not
// hold, and loads that must leave the scenario's own definitions as every later game finds them.

#include <algorithm>

#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSessionTestSupport.h"

namespace gamesessiontests
{
namespace
{
std::vector<uint8_t> RefusalBytesOf(const Game::NationDefinition& definition)
{
    Game::BinaryWriter writer;
    definition.Write(writer);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

std::vector<uint8_t> RefusalBytesOf(const Game::Province& province)
{
    Game::BinaryWriter writer;
    province.WriteBinary(writer);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

std::vector<uint8_t> RefusalTextBytes(const std::string& text)
{
    Game::BinaryWriter writer;
    writer.WriteText(scriptrt::StringNew(text.c_str()));
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// Where `part` starts in `bytes`, at or after `from`; the test fails when it is not there.
size_t RefusalFind(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part, size_t from = 0)
{
    const auto at =
        std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), part.begin(), part.end());
    EXPECT_NE(bytes.end(), at) << "the part is not in the bytes";
    return static_cast<size_t>(at - bytes.begin());
}

// The scenario's definitions as every new game starts from them.
std::vector<std::vector<uint8_t>> RefusalScenarioDefinitions(GameSession& session)
{
    std::vector<std::vector<uint8_t>> all;
    const ScenarioDefinition* scenario = session.GetCurrentScenario();
    for (int32_t i = 0; i < scenario->nationDefinitions->Count(); ++i)
        all.push_back(RefusalBytesOf(*(*scenario->nationDefinitions)[i]));
    return all;
}

// The definitions that differ from those first seen, by key; empty when none does.
std::string RefusalChangedDefinitions(const std::vector<std::vector<uint8_t>>& before, GameSession& session)
{
    const std::vector<std::vector<uint8_t>> now = RefusalScenarioDefinitions(session);
    std::string changed;
    const ScenarioDefinition* scenario = session.GetCurrentScenario();
    for (size_t i = 0; i < now.size(); ++i)
        if (i >= before.size() || before[i] != now[i])
            changed += " " + scriptrt::StringToUTF8((*scenario->nationDefinitions)[static_cast<int32_t>(i)]->key);
    return changed;
}

// A new game of the scenario (the title's New game) from the generator's state `draws`: the hash of a
// new game depends on nothing else.
uint64_t RefusalNewGameHash(GameSession& session, const VantoEngine::Random::State& draws)
{
    VantoEngine::Random::set_state(draws);
    LogCapture quiet;
    session.PrepareForScene(1, nullptr, nullptr);
    return Game::DayDriver::ComputeStateHash(session);
}

std::string RefusalKey(const Game::Province* province)
{
    return scriptrt::StringToUTF8(province->GetKey());
}
} // namespace

// Each forged save (one field changed, the checksum put in again) names something the world does not
// hold or holds twice: it is refused as it is parsed, naming the nation, with the whole state of the
// game and the scenario's definitions as they were; the good save then loads to the state it saved, and a
// new game afterwards is the scenario's new game.
TEST_F(SaveGameSessionTest, ASaveNamingWhatTheWorldDoesNotHoldOrHoldsTwiceIsRefusedAndChangesNothing)
{
    GameSession* session = PlayNewGame(0);
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    const uint64_t newGame = RefusalNewGameHash(*session, draws);
    const std::vector<std::vector<uint8_t>> definitions = RefusalScenarioDefinitions(*session);
    PlayDays(20);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    const uint64_t saved = SavedStateHashOf(*session);
    const uint64_t hash = HashOf(*session);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* first = registry->GetNations()[0];
    Game::Nation* second = registry->GetNations()[1];
    const std::string index1 = std::to_string(first->GetIndex());
    const std::string index2 = std::to_string(second->GetIndex());
    const size_t worldAt = SessionTestOffsetsOf(bytes, session->GetWorldIndex()).nations;
    const size_t firstDefinition = RefusalFind(bytes, RefusalBytesOf(*first->GetDefinition()), worldAt);
    const size_t secondDefinition = RefusalFind(bytes, RefusalBytesOf(*second->GetDefinition()), worldAt);
    const std::string firstKey = scriptrt::StringToUTF8(first->GetDefinition()->key);
    const std::string secondKey = scriptrt::StringToUTF8(second->GetDefinition()->key);
    ASSERT_EQ(firstKey.size(), secondKey.size());
    const std::string home = scriptrt::StringToUTF8((*first->GetDefinition()->homeProvinceKeys)[0]->key);
    // A province of the first nation and one of each of the others with a key of the same length.
    const Game::Province* own = first->GetProvinces()[0];
    const auto sameLength = [&](Game::Nation* nation, const Game::Province* besides)
    {
        for (const Game::Province* province : nation->GetProvinces())
            if (province != besides && RefusalKey(province).size() == RefusalKey(own).size())
                return RefusalKey(province);
        ADD_FAILURE() << "no province key of the same length";
        return RefusalKey(own);
    };
    const size_t ownAt = RefusalFind(bytes, RefusalBytesOf(*own), firstDefinition);
    const std::string unknown = std::string(RefusalKey(own).size(), 'z');

    struct Case
    {
        std::string what;
        size_t at;
        std::string from;
        std::string to;
        std::string refusal;
    };
    const Case cases[] = {
        {"a home province that is no province", RefusalFind(bytes, RefusalTextBytes(home), firstDefinition), home,
         std::string(home.size(), 'q'),
         "nation " + index1 + ": home province \"" + std::string(home.size(), 'q') + "\" is no province"},
        {"two nations of one key", secondDefinition, secondKey, firstKey,
         "nation " + index2 + ": its key \"" + firstKey + "\" is also nation " + index1 + "'s"},
        {"a province of another nation", ownAt, RefusalKey(own), sameLength(second, nullptr),
         "nation " + index2 + ": province \"" + sameLength(second, nullptr) + "\" is also nation " + index1 + "'s"},
        {"a province of its own twice", ownAt, RefusalKey(own), sameLength(first, own),
         "nation " + index1 + ": province \"" + sameLength(first, own) + "\" is listed twice"},
        {"a province that is no province", ownAt, RefusalKey(own), unknown,
         "nation " + index1 + ": province \"" + unknown + "\" is no province"},
    };
    for (const Case& forged : cases)
    {
        SCOPED_TRACE(forged.what);
        std::vector<uint8_t> changed = bytes;
        const std::vector<uint8_t> from = RefusalTextBytes(forged.from);
        const std::vector<uint8_t> to = RefusalTextBytes(forged.to);
        ASSERT_TRUE(std::equal(from.begin(), from.end(), changed.begin() + static_cast<std::ptrdiff_t>(forged.at)));
        std::copy(to.begin(), to.end(), changed.begin() + static_cast<std::ptrdiff_t>(forged.at));
        ASSERT_TRUE(Game::SaveGameFile::Seal(changed));
        {
            LogCapture quiet;
            EXPECT_EQ("record 2 (WorldRegistry): " + forged.refusal, SessionTestLoad(*session, changed));
        }
        EXPECT_EQ(hash, HashOf(*session));
        EXPECT_EQ("", RefusalChangedDefinitions(definitions, *session));
    }
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, bytes));
    }
    EXPECT_EQ(saved, SavedStateHashOf(*session));
    EXPECT_EQ("", RefusalChangedDefinitions(definitions, *session));
    EXPECT_EQ(newGame, RefusalNewGameHash(*session, draws)) << "a new game after the loads";
}

// A loaded nation whose saved definition differs from the scenario's (here its colour) shows the saved
// one, while the scenario's definition stays as it was: a new game afterwards starts from it.
TEST_F(SaveGameSessionTest, ALoadedDefinitionIsTheGamesOwnAndANewGameAfterwardsIsTheScenariosNewGame)
{
    GameSession* session = PlayNewGame(0);
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    const uint64_t newGame = RefusalNewGameHash(*session, draws);
    const std::vector<std::vector<uint8_t>> definitions = RefusalScenarioDefinitions(*session);
    PlayDays(5);
    std::vector<uint8_t> bytes = SessionTestSave(*session);
    Game::Nation* player = session->GetPlayerNation();
    const Game::NationDefinition& scenarioDefinition = *player->GetDefinition();
    const size_t at = RefusalFind(bytes, RefusalBytesOf(scenarioDefinition));
    // The colour follows the key, the name, its kind, pattern, name key and origin key.
    Game::BinaryWriter before;
    before.WriteText(scenarioDefinition.key);
    before.WriteText(scenarioDefinition.displayName);
    before.WriteBool(scenarioDefinition.customName);
    before.WriteInt32(scenarioDefinition.nameKind);
    before.WriteInt32(scenarioDefinition.namePatternIndex);
    before.WriteText(scenarioDefinition.nameKey);
    before.WriteText(scenarioDefinition.originKey);
    const size_t red = at + before.Size();
    float colour = 0.25f;
    std::memcpy(&bytes[red], &colour, sizeof(colour));
    ASSERT_TRUE(Game::SaveGameFile::Seal(bytes));
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, bytes));
    }
    player = session->GetPlayerNation();
    EXPECT_EQ(0.25f, player->GetDefinition()->colour.r);
    EXPECT_EQ(player->GetDefinition(), session->GetWorldRegistry()->FindDefinition(player->GetDefinition()->key));
    EXPECT_EQ("", RefusalChangedDefinitions(definitions, *session));
    EXPECT_EQ(newGame, RefusalNewGameHash(*session, draws)) << "a new game after the load";
}
} // namespace gamesessiontests
