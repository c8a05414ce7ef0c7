// A province's current terrain in a saved game: a game saved with a drawn terrain loads with the same
// record and saves the same bytes again; a saved terrain the loaded definitions lack gives way to the base
// terrain, with one log line.

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/World/WorldIndex.h"

namespace gamesessiontests
{
namespace
{
// The first province of the first nation, as the session's registry has it now (a load makes it again).
Game::Province* TerrainTestProvince(GameSession& session)
{
    Game::Nation* nation = session.GetWorldRegistry()->GetNationByIndex(0);
    return nation != nullptr && !nation->GetProvinces().empty() ? nation->GetProvinces().front() : nullptr;
}
} // namespace

TEST_F(SaveGameSessionTest, AProvincesDrawnTerrainComesBackFromASaveAndAnUnknownOneGivesTheBaseTerrain)
{
    GameSession* session = PlayNewGame(3);
    Game::Province* province = TerrainTestProvince(*session);
    ASSERT_NE(nullptr, province);
    ASSERT_TRUE(province->DrawTerrain());
    ASSERT_EQ(province->GetBaseTerrain(), province->GetCurrentTerrain()) << "its one candidate is its region";
    // Another terrain of the definitions as the drawn one.
    scriptrt::List<Game::ProvinceAttributeA*>* terrains = session->GetDefinitionDatabase()->attributesA;
    Game::ProvinceAttributeA* drawn = nullptr;
    for (int32_t i = 0; i < terrains->Count() && drawn == nullptr; ++i)
        if (!scriptrt::StringEquals((*terrains)[i]->key, province->GetBaseTerrain()->key))
            drawn = session->GetWorldIndex()->FindTerrain((*terrains)[i]->key);
    ASSERT_NE(nullptr, drawn);
    province->SetCurrentTerrain(drawn);
    scriptrt::String* key = province->GetKey();
    const std::string drawnKey = scriptrt::StringToUTF8(drawn->key);

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    Game::Province* restored = TerrainTestProvince(*session);
    ASSERT_NE(nullptr, restored);
    ASSERT_TRUE(scriptrt::StringEquals(key, restored->GetKey()));
    // The load indexes the definitions again: the record of the drawn key in the new index.
    ASSERT_NE(nullptr, restored->GetCurrentTerrain());
    EXPECT_EQ(drawnKey, scriptrt::StringToUTF8(restored->GetCurrentTerrain()->key));
    EXPECT_EQ(session->GetWorldIndex()->FindTerrain(drawn->key), restored->GetCurrentTerrain());
    EXPECT_NE(restored->GetBaseTerrain(), restored->GetCurrentTerrain());
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved, again) << "first difference at byte " << (differs.first - saved.begin());

    // Saved with a terrain no definition has: loaded as the base terrain, with one line naming it.
    auto* unknown =
        static_cast<Game::ProvinceAttributeA*>(scriptrt::ObjectNew(Game::ProvinceAttributeA::StaticClass()));
    unknown->key = StringNew("marsh");
    restored->SetCurrentTerrain(unknown);
    const std::vector<uint8_t> withUnknown = SessionTestSave(*session);
    size_t lines = 0;
    {
        LogCapture log;
        ASSERT_EQ("", SessionTestLoad(*session, withUnknown));
        for (const LogCapture::Message& message : log.Messages())
            lines +=
                message.text.find(std::string(Game::Keys::kUnknownSavedTerrainText) + "marsh") != std::string::npos;
    }
    EXPECT_EQ(1u, lines);
    restored = TerrainTestProvince(*session);
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(restored->GetBaseTerrain(), restored->GetCurrentTerrain());
}
} // namespace gamesessiontests
