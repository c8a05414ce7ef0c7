// A unit type's own operations: its cost for a nation (the base cost alone without one, the nation's
// adjustment added, the sum kept within 0 and the largest integer), its texts with the placeholder for
// an empty one, its category key, and the requirements taken from its modifiers.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PriceModule.h"

namespace unittypetests
{
namespace Keys = Game::Keys;
using Game::UnitType;
using worldtestsupport::NewRecord;
using worldtestsupport::Text;
using worldtestsupport::Utf8;

class UnitTypeTest : public worldtestsupport::WorldEngineTest
{
};

// Checks the price first without a nation, then through a nation's price module with adjustments
// that reach both limits.
TEST_F(UnitTypeTest, TheCostForANationIsTheBasePlusItsAdjustmentKeptWithinZeroAndTheLargestInteger)
{
    Game::DefinitionDatabase* database = worldtestsupport::NewDatabase();
    UnitType* type = NewRecord<UnitType>("infantry");
    type->basePrice = 40;
    database->unitTypes->Add(type);
    EXPECT_EQ(40, Game::NationModuleHost::GetPrice(*type, nullptr)) << "no nation: the base cost";

    Game::Nation* nation = MakeNation();
    nation->SetModuleHost(Game::NationModuleHost::New(nation, database, nullptr));
    Game::PriceModule* prices = nation->GetModuleHost()->GetPriceModule();
    // Stops the test here if there is no price module, since the loop below uses the pointer.
    ASSERT_NE(nullptr, prices);
    // With a base of 40: 40 + 15 = 55, 40 - 60 = -20 is raised to 0, and 40 + INT_MAX would not
    // fit in 32 bits, so it stays at INT_MAX.
    const std::pair<int32_t, int32_t> cases[] = {{0, 40}, {15, 55}, {-60, 0}, {INT_MAX, INT_MAX}};
    for (const auto& [adjustment, cost] : cases)
    {
        // Each call replaces the adjustment set before it. If they added up, the last case would
        // hold INT_MAX - 45 and give INT_MAX - 5.
        prices->SetAdjustment(type, adjustment);
        EXPECT_EQ(cost, Game::NationModuleHost::GetPrice(*type, nation)) << "adjustment " << adjustment;
    }
}

TEST_F(UnitTypeTest, AnEmptyTextGivesThePlaceholderAndTheCategoryFollowsTheKind)
{
    UnitType* type = NewRecord<UnitType>("tank");
    type->descriptionKey = Text("def.tank.about");
    type->kind = 2;
    // Answers every key with an empty text, so both the name and the description have to fall back
    // to the placeholder.
    const auto empty = [](scriptrt::String*) { return Text(""); };
    type->PrepareTexts(empty);
    EXPECT_EQ(Keys::kMissingNameText, Utf8(type->displayName));
    EXPECT_EQ(Keys::kMissingNameText, Utf8(type->description));

    // Wraps the key it is given in brackets, so each result shows which key was looked up.
    const auto bracketed = [](scriptrt::String* key) { return Text(("<" + Utf8(key) + ">").c_str()); };
    type->PrepareTexts(bracketed);
    // The test sets no nameKey itself; NewRecord has given the record "def.tank" for the key
    // "tank".
    EXPECT_EQ("<def.tank>", Utf8(type->displayName));
    EXPECT_EQ("<def.tank.about>", Utf8(type->description));
    EXPECT_EQ(std::string("<") + Keys::kUnitCategoryKeys[2] + ">", Utf8(type->GetCategoryText()));

    // The description still holds "<def.tank.about>" from the call before, so this also shows that
    // the old text is replaced and not left standing.
    type->descriptionKey = nullptr;
    type->PrepareTexts(bracketed);
    EXPECT_EQ("", Utf8(type->description)) << "no key, no description to miss";

    for (const auto& [kind, category] :
         {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 0}, std::pair{-1, 0}})
    {
        type->kind = kind;
        EXPECT_STREQ(Keys::kUnitCategoryKeys[category], type->GetCategoryKey()) << "kind " << kind;
    }
}

TEST_F(UnitTypeTest, RequirementsSkipUnresolvedNamesAndValuesOfZeroOrLess)
{
    Game::DefinitionDatabase* database = worldtestsupport::NewDatabase();
    // No type named "dragon" is added, which makes the modifier of that name below one that cannot
    // be resolved.
    for (const char* key : {"infantry", "tank", "ship"})
        database->unitTypes->Add(NewRecord<UnitType>(key));
    Game::WorldIndex* index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
    UnitType* type = NewRecord<UnitType>("artillery");
    type->modifiers = scriptrt::List<Game::UnitModifier*>::New();
    // Only two entries pass: tank with 3 and the last infantry with 1. The dragon has no type, and
    // ship 0 and infantry -2 fail the test for a value above 0. The second infantry shows that a
    // skipped entry does not rule out a later one of the same name.
    for (const auto& [name, value] : {std::pair{"tank", 3}, std::pair{"dragon", 5}, std::pair{"ship", 0},
                                      std::pair{"infantry", -2}, std::pair{"infantry", 1}})
        type->modifiers->Add(Game::UnitModifier::New(name, value));
    type->modifiers->Add(nullptr);

    auto* out = scriptrt::List<Game::UnitCount*>::New();
    // An entry already in the list must survive, which shows that the method appends and does not
    // clear.
    out->Add(Game::UnitCount::New(Text("kept"), 9));
    type->AppendRequirements(*index, out);
    // The entries are turned into plain pairs so that one comparison covers keys, counts, order
    // and length.
    std::vector<std::pair<std::string, int32_t>> listed;
    for (int32_t i = 0; i < out->Count(); ++i)
        listed.emplace_back(Utf8((*out)[i]->key), (*out)[i]->count);
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{"kept", 9}, {"tank", 3}, {"infantry", 1}}), listed)
        << "appended after what the list held, in modifier order";
}
} // namespace unittypetests
