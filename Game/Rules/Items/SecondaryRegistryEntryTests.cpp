// Secondary registry entries: the actor's risk, the culture bonus, failures and their data, counter
// actions and the popups of both sides.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Items/ItemTestSupport.h"
#include "Game/Rules/Items/SecondaryRegistryEntry.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/LogCapture.h"

namespace secondaryregistryentrytests
{
using Game::ItemOrder;
using Game::SecondaryRegistryEntry;
using nationtestsupport::Text;

std::vector<std::string> s_Popups;

std::vector<ItemOrder*> s_PopupOrders; // the order each popup's button would act on

void RecordPopup(scriptrt::String* title, scriptrt::String* message, scriptrt::String*, VantoEngine::Sprite*,
                 scriptrt::List<Game::NationActionDefinition*>*, ItemOrder* result)
{
    s_Popups.push_back(gametestsupport::Utf8(title) + "|" + gametestsupport::Utf8(message));
    s_PopupOrders.push_back(result);
}

struct CapitalPopup
{
    std::string text;    // title|message
    std::string caption; // empty without a button
    Game::Nation* capitalOf = nullptr;
};
std::vector<CapitalPopup> s_CapitalPopups;

void RecordCapitalPopup(scriptrt::String* title, scriptrt::String* message, VantoEngine::Sprite*,
                        scriptrt::String* caption, Game::Nation* capitalOf)
{
    s_CapitalPopups.push_back({gametestsupport::Utf8(title) + "|" + gametestsupport::Utf8(message),
                               caption != nullptr ? gametestsupport::Utf8(caption) : std::string(), capitalOf});
}

// "a" (the player's) acts against "b"; the registry's kind-5 action entry carries the incident to the
// target and the failing actor's kind-4 value takes the penalty.
class SecondaryEntryTest : public itemtestsupport::ItemWorldTest
{
protected:
    void SetUp() override
    {
        ItemWorldTest::SetUp();
        s_Popups.clear();
        s_PopupOrders.clear();
        s_CapitalPopups.clear();
        Build();
        incident = Action(SecondaryRegistryEntry::kFailureActionKind, 0, 3, 0);
        incident->automatic = true;
        incident->effects->Add(Effect(1.0f));
        entry = Secondary(14, 50);
    }

    void TearDown() override
    {
        Game::ItemRegistry::Screens = {};
        ItemWorldTest::TearDown();
    }

    SecondaryRegistryEntry* Secondary(int32_t kind, int32_t risk)
    {
        SecondaryRegistryEntry* made = SecondaryRegistryEntry::New();
        made->kind = kind;
        made->rawName = Text(("secret" + std::to_string(kind)).c_str());
        made->name = made->rawName;
        made->riskPercent = risk;
        made->penalty = 4;
        made->incidentValue = 7.5f;
        made->effects->Add(Effect(5.0f));
        items->secondaryEntries->Add(made);
        return made;
    }

    ItemOrder* Order(Game::Nation* source, Game::Nation* target, Game::Province* province = nullptr) const
    {
        ItemOrder* order = ItemOrder::New(entry, source, target, province);
        entry->OnOperationStarted(order, false);
        return order;
    }

    static Game::IntValueModule* Secondary(Game::Nation* nation)
    {
        return Game::IntValueModule::Of(nation->GetKind4Module());
    }

    static Game::NationActionDefinition* Counter(bool protectsTarget)
    {
        Game::NationActionDefinition* counter = Effect(100.0f);
        counter->kind = Game::NationActionDefinition::kCounterKind;
        counter->key = Text(Game::Keys::kSecondaryCounterName);
        counter->actsOnTarget = protectsTarget;
        return counter;
    }

    // The share of 200 seeded draws that succeed.
    template <class Roll> static int32_t Successes(Roll roll)
    {
        int32_t successes = 0;
        for (int32_t seed = 0; seed < 200; ++seed)
        {
            VantoEngine::Random::InitState(seed);
            successes += roll() ? 1 : 0;
        }
        return successes;
    }

    Game::ItemRegistryEntry* incident = nullptr;
    SecondaryRegistryEntry* entry = nullptr;
};

TEST_F(SecondaryEntryTest, TheActorsAdjustmentMovesTheRiskWithinZeroToAHundred)
{
    const struct
    {
        const char* rawName;
        int32_t adjustment;
        int32_t risk;
        int32_t successes; // of 200 seeded draws
    } rows[] = {
        {"secret14", -200, 0, 200},
        {"secret14", 200, 100, 0},
        {"secret14", -20, 30, -1},
        {"another", -200, 50, -1}, // another entry's adjustment does not count
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.rawName << " " << row.adjustment);
        a->GetRiskAdjustments().clear();
        a->GetRiskAdjustments().push_back({Text(row.rawName), row.adjustment});
        EXPECT_EQ(row.risk, entry->GetRiskFor(a));
        const int32_t successes = Successes([&] { return entry->RollFor(a); });
        if (row.successes >= 0)
        {
            EXPECT_EQ(row.successes, successes);
        }
        else
        {
            EXPECT_GT(successes, 0);
            EXPECT_LT(successes, 200);
        }
    }
    EXPECT_EQ(50, entry->GetRiskFor(nullptr));
}

// Kind 13 in a province of the actor's dominant culture takes the same-owner bonus off after clamping:
// a risk of 5 becomes -5 and never fails; elsewhere it does fail now and then.
TEST_F(SecondaryEntryTest, KindThirteenInTheActorsCultureSubtractsTheBonusAfterClamping)
{
    entry = Secondary(SecondaryRegistryEntry::kCultureKind, 5);
    auto* culture = static_cast<Game::NamedDefinition*>(scriptrt::ObjectNew(Game::NamedDefinition::StaticClass()));
    auto* foreign = static_cast<Game::NamedDefinition*>(scriptrt::ObjectNew(Game::NamedDefinition::StaticClass()));
    for (Game::Province* province : a->GetProvinces())
        province->GetInfo()->culture = culture;
    b->GetProvinces()[0]->GetInfo()->culture = foreign;
    ASSERT_EQ(culture, a->GetDominantCulture());
    Game::Province* home = a->GetProvinces()[0];
    Game::Province* abroad = b->GetProvinces()[0];
    EXPECT_EQ(200, Successes([&] { return entry->RollSuccess(Order(a, b, home)); }));
    const int32_t elsewhere = Successes([&] { return entry->RollSuccess(Order(a, b, abroad)); });
    EXPECT_LT(elsewhere, 200);
    EXPECT_EQ(elsewhere, Successes([&] { return entry->RollSuccess(Order(a, b)); })) << "no province: no bonus";
}

// A failed draw marks the order, raises the actor's kind-4 value, hands the incident value to the kind-5
// action and starts it toward the target; a skipped draw never fails, even at risk 100.
TEST_F(SecondaryEntryTest, AFailureCostsThePenaltyAndStartsTheIncidentUnlessTheDrawIsSkipped)
{
    entry->riskPercent = 100;
    Game::ItemRegistry::Screens.showMessage = &RecordPopup;
    const int32_t penaltyBefore = Secondary(a)->GetValue();
    const int32_t effectBefore = EffectModule(a)->GetValue();

    ItemOrder* skipped = Order(a, b);
    EXPECT_TRUE(entry->Resolve(skipped, true, false));
    EXPECT_FALSE(skipped->failed);
    EXPECT_EQ(effectBefore + 5, EffectModule(a)->GetValue()) << "the effects ran";
    EXPECT_EQ(penaltyBefore, Secondary(a)->GetValue());
    EXPECT_FALSE(Game::ItemRegistry::HasOperationToward(a, b, SecondaryRegistryEntry::kFailureActionKind));
    ASSERT_EQ(1u, s_Popups.size()) << "the player's result popup";

    ItemOrder* failed = Order(a, b);
    EXPECT_FALSE(entry->Resolve(failed, false, false));
    EXPECT_TRUE(failed->failed);
    EXPECT_EQ(penaltyBefore + 4, Secondary(a)->GetValue());
    EXPECT_FLOAT_EQ(7.5f, (*incident->effects)[0]->amount);
    EXPECT_TRUE(Game::ItemRegistry::HasOperationToward(a, b, SecondaryRegistryEntry::kFailureActionKind));
    EXPECT_EQ(effectBefore + 5 + 7, EffectModule(a)->GetValue())
        << "only the incident ran, its first effect worth the incident value (7.5, truncated)";
    for (const std::string& popup : s_Popups)
        EXPECT_EQ(std::string::npos, popup.find(Game::Keys::kSecondaryActorNoticeKey))
            << "the failure notice has its own popup";
}

// The failure notice goes to the player's side: the acting player's names the target and has no
// button; the target player's names the actor and its button (the building popup's caption) moves the
// camera to the actor's capital. A failure between two others tells nobody.
TEST_F(SecondaryEntryTest, TheFailureNoticeOfThePlayersTargetOffersTheActorsCapital)
{
    entry->riskPercent = 100;
    Game::ItemRegistry::Screens.showCapitalMessage = &RecordCapitalPopup;
    EXPECT_FALSE(entry->Resolve(Order(a, b), false, false));
    ASSERT_EQ(1u, s_CapitalPopups.size());
    EXPECT_NE(std::string::npos, s_CapitalPopups[0].text.find(Game::Keys::kSecondaryActorNoticeKey));
    EXPECT_EQ("", s_CapitalPopups[0].caption);

    EXPECT_FALSE(entry->Resolve(Order(b, a), false, false));
    ASSERT_EQ(2u, s_CapitalPopups.size());
    EXPECT_NE(std::string::npos, s_CapitalPopups[1].text.find(Game::Keys::kSecondaryTargetNoticeKey));
    EXPECT_EQ(Game::Keys::kBuildingPopupCaptionKey, s_CapitalPopups[1].caption);
    EXPECT_EQ(b, s_CapitalPopups[1].capitalOf);

    Game::SetSessionlessModuleWorld({table, cycle, registry, nullptr, items});
    EXPECT_FALSE(entry->Resolve(Order(a, b), false, false));
    EXPECT_EQ(2u, s_CapitalPopups.size()) << "neither side is the player's";
}

// A counter action is rolled for the side it protects unless the resolution is silent: without counter
// settings the roll fails, the copy is skipped and the result names the failed counter; a silent
// resolution takes no counter draw and reports no counter result.
TEST_F(SecondaryEntryTest, CounterActionsAreRolledOnlyWhenNotSilent)
{
    Game::ItemRegistry::Screens.showMessage = &RecordPopup;
    entry->riskPercent = 0;
    entry->effects->Clear();
    entry->effects->Add(Counter(true));
    EXPECT_TRUE(entry->Resolve(Order(a, b), false, false));
    ASSERT_EQ(1u, s_Popups.size());
    EXPECT_NE(std::string::npos, s_Popups[0].find(Game::Keys::kSecondaryCounterFailureKey));

    VantoEngine::Random::InitState(1);
    VantoEngine::Random::Range(0, 100); // the success draw
    const float next = VantoEngine::Random::Range(0.0f, 1.0f);
    VantoEngine::Random::InitState(1);
    EXPECT_TRUE(entry->Resolve(Order(a, b), false, true));
    EXPECT_EQ(next, VantoEngine::Random::Range(0.0f, 1.0f)) << "no counter draw was taken";
    ASSERT_EQ(2u, s_Popups.size());
    EXPECT_EQ(std::string::npos, s_Popups[1].find(Game::Keys::kSecondaryCounterFailureKey));
    EXPECT_FALSE(SecondaryRegistryEntry::IsCounterAction(Effect(1.0f)));
}

// Popups go to the player's side only: the source hears of its result, the target of what was done to
// it (but not for kind 25); with neither side the player's there is none.
TEST_F(SecondaryEntryTest, OnlyThePlayersSideSeesAPopup)
{
    Game::ItemRegistry::Screens.showMessage = &RecordPopup;
    entry->riskPercent = 0;
    EXPECT_TRUE(entry->Resolve(Order(b, a), false, false));
    ASSERT_EQ(1u, s_Popups.size()) << "the player is the target";
    EXPECT_NE(std::string::npos, s_Popups[0].find(Game::Keys::kSecondaryResultTargetKey));
    entry->kind = SecondaryRegistryEntry::kQuietTargetKind;
    EXPECT_TRUE(entry->Resolve(Order(b, a), false, false));
    EXPECT_EQ(1u, s_Popups.size()) << "kind 25 keeps it from the target";
    entry->kind = 14;
    Game::SetSessionlessModuleWorld({table, cycle, registry, nullptr, items});
    EXPECT_TRUE(entry->Resolve(Order(a, b), false, false));
    entry->riskPercent = 100;
    EXPECT_FALSE(entry->Resolve(Order(a, b), false, false));
    EXPECT_EQ(1u, s_Popups.size()) << "neither side is the player's";
}

// The result popup only tells: its button moves no camera (an item's own result popup goes to the
// target's capital; a secondary action's does not), for the acting player as for the target.
TEST_F(SecondaryEntryTest, TheResultPopupsButtonActsOnNoOrder)
{
    Game::ItemRegistry::Screens.showMessage = &RecordPopup;
    entry->riskPercent = 0;
    EXPECT_TRUE(entry->Resolve(Order(a, b), false, false));
    EXPECT_TRUE(entry->Resolve(Order(b, a), false, false));
    ASSERT_EQ(2u, s_PopupOrders.size());
    EXPECT_EQ(nullptr, s_PopupOrders[0]);
    EXPECT_EQ(nullptr, s_PopupOrders[1]);
}

// The failure needs the kind-5 action and its first effect: the scenario load warns once naming what
// is missing, and a failure at run time raises before changing anything.
TEST_F(SecondaryEntryTest, AMissingIncidentIsWarnedAtLoadAndChangesNothingWhenAFailureComes)
{
    {
        LogCapture log;
        items->Initialize();
        EXPECT_EQ(0u, log.Count()) << "the data is complete";
    }
    incident->effects->Clear();
    {
        LogCapture log;
        items->Initialize();
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kSecondaryNoFailureEffectWarning) + "action5"))
            << "naming the entry";
    }
    items->actionEntries->Clear();
    {
        LogCapture log;
        items->Initialize();
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(1u, log.CountOf(Game::Keys::kSecondaryNoFailureEntryWarning));
    }
    entry->riskPercent = 100;
    const int32_t before = Secondary(a)->GetValue();
    ItemOrder* order = Order(a, b);
    EXPECT_NE("", gametestsupport::RaisedBy([&] { entry->Resolve(order, false, false); }));
    EXPECT_EQ(before, Secondary(a)->GetValue()) << "the penalty is not taken";
}

// A secondary entry's order in preparation comes back from the nation's saved item module as an order of
// that entry, saves to the same bytes and hashes alike.
// Kind 5 is also the incident action entry's kind: the order must still come back as the secondary one.
TEST_F(SecondaryEntryTest, AnOrderInPreparationSavesLoadsAndSavesToTheSameBytesAndEntry)
{
    for (const int32_t kind : {41, SecondaryRegistryEntry::kFailureActionKind})
    {
        SCOPED_TRACE(kind);
        moduleA = Rebuild(a);
        entry->kind = kind;
        entry->duration = 10;
        entry->effectDays = 2;
        entry->SetIdentifier(kind + Game::ItemRegistry::kSecondaryIdOffset);
        ASSERT_NE(nullptr, moduleA->StartOrder(entry, b, nullptr, true, -1));
        const std::vector<uint8_t> first = Bytes(*moduleA);
        Game::BinaryReader reader({first.data(), first.size()});
        Game::NationItemModule* saved = Game::NationItemModule::New(Game::NationItemModule::kKind, nullptr);
        saved->ReadBinary(reader);
        ASSERT_FALSE(reader.Failed());
        Game::StateHash before;
        moduleA->AddToStateHash(before);
        Game::NationItemModule* restored = Rebuild(a);
        restored->ApplyTemplate(*saved);
        restored->ApplyTemplateSecondPass(*saved);
        EXPECT_EQ(first, Bytes(*restored));
        const ItemOrder* order = restored->FindOrderByKindAndTarget(kind, b);
        ASSERT_NE(nullptr, order);
        EXPECT_EQ(entry, order->entry);
        Game::StateHash after;
        restored->AddToStateHash(after);
        EXPECT_EQ(before.Value(), after.Value());
    }
}

TEST_F(SecondaryEntryTest, KindSeventeenNeedsATargetInABloc)
{
    entry->kind = SecondaryRegistryEntry::kBlocTargetKind;
    EXPECT_FALSE(entry->IsAllowed(a, b, 0));
    entry->kind = 14;
    EXPECT_TRUE(entry->IsAllowed(a, b, 0));
    entry->kind = SecondaryRegistryEntry::kCultureKind;
    EXPECT_TRUE(entry->IsAllowed(a, b, 0)) << "no province selected on the map";
}
} // namespace secondaryregistryentrytests
