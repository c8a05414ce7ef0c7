/*
 * Checks a nation's definition: its defaults, key and name changes, claims, checking against the
 * index, its byte stream and its flag. The claim tests build a small map with nations, then read
 * results from both sides of a claim: the claimant's claimKeys and the owner's claimsAgainstUs.
 * Several tests ask the same question again after each edit, so an answer kept from before the
 * edit shows up as a failure. The stream test writes one filled definition, reads it back and then
 * cuts the bytes at each shorter length. The flag tests paint textures and sprites from a template
 * list and destroy what they made at the end, because those objects outlive the definition
 * pointing at them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/ManagedListEdit.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Scenes/Resources.h"
#include "Testing/LogCapture.h"

namespace
{
using namespace nationtestsupport;
using Game::Nation;
using Game::NationDefinition;

// Adds to the shared nation world a text form for key lists and the two-nation setup that the
// claim count tests start from.
class NationDefinitionTest : public NationWorldTest
{
protected:
    // Writes a list as "key=value" pairs in list order, parted by single spaces: entries p1 with 3
    // and p2 with -1 give "p1=3 p2=-1". A null list and an empty one both give "", so a test that
    // cares about the difference has to check the pointer itself.
    static std::string DefinitionKeys(NationDefinition::KeyList* list)
    {
        std::string keys;
        // The null test sits in the loop condition ahead of Count(), so a null list ends the loop
        // before it is dereferenced.
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
            keys += (keys.empty() ? "" : " ") + Utf8((*list)[i]->key) + "=" + std::to_string((*list)[i]->value);
        return keys;
    }

    // Nation "a" holds p1, nation "b" p2 and p3, each list rebuilt from the map; the claimant is a's
    // definition.
    NationDefinition* MakeClaimantBesideTwoProvincesOfB()
    {
        // The map has to exist before the nations rebuild their province lists from it. Tests rely
        // on the resulting order in b's list: p2 at index 0 and p3 at index 1.
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
        MakeNations({{"a", {"p1"}, ""}, {"b", {"p2", "p3"}, ""}});
        for (Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        return NationOf("a")->GetDefinition();
    }
};

// These values hold after New alone, before any Validate, Resolve or Read. Other tests here lean
// on them too: claimKeys starts as an empty list, not null, so they can add to it straight away.
TEST_F(NationDefinitionTest, AFreshDefinitionHasTheClassDefaults)
{
    NationDefinition* definition = NationDefinition::New();
    EXPECT_EQ(-1, definition->namePatternIndex);
    EXPECT_EQ(100, definition->startSlot1Value);
    EXPECT_EQ(10, definition->startSlot2Value);
    EXPECT_EQ(6, definition->nationPeriod);
    EXPECT_FLOAT_EQ(0.3f, definition->slot8Rate);
    EXPECT_FLOAT_EQ(0.1f, definition->slot7Rate);
    const VantoEngine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_TRUE(definition->flagColour1 == white && definition->flagColour2 == white &&
                definition->flagColour3 == white);
    EXPECT_TRUE(definition->enabled);
    EXPECT_EQ(0, definition->claimKeys->Count());
    // With neither source to draw on, GetCapitalKey still gives something that converts to empty
    // text.
    EXPECT_EQ("", Utf8(definition->GetCapitalKey())) << "no capital key and no home province";
}

// Two real changes, first to second and second to third, with an empty key and a repeated one
// between them. The calls in between must not disturb the outcome: previousKey ends as "second",
// not "first" or empty.
TEST_F(NationDefinitionTest, ChangingTheKeyTwiceKeepsTheKeyBeforeTheSecondChange)
{
    NationDefinition* definition = NationDefinition::New();
    definition->key = Text("first");
    definition->ChangeKey(Text("second"));
    definition->ChangeKey(Text(""));
    definition->ChangeKey(Text("second"));
    definition->ChangeKey(Text("third"));
    EXPECT_EQ("third", Utf8(definition->key));
    EXPECT_EQ("second", Utf8(definition->previousKey));
    // originKey also ends as "second" and not as "first", the key assigned straight to the field
    // before any ChangeKey call.
    EXPECT_EQ("second", Utf8(definition->originKey));
    EXPECT_EQ("second", Utf8(definition->GetOriginalKey()));
    NationDefinition* fresh = NationDefinition::New();
    fresh->ChangeKey(nullptr);
    EXPECT_EQ("", Utf8(fresh->previousKey)) << "no key: nothing changes";
}

// customName is decided by comparing the new name with the text of nameKey, not by whether
// SetDisplayName was called: "Borealis" sets it, and going back to "Aster" clears it.
TEST_F(NationDefinitionTest, NamesTheTextOfTheNameKeyIsNotTheNationsOwn)
{
    NationDefinition* definition = NationDefinition::New();
    definition->key = Text("n");
    definition->nameKey = Text("Aster");
    definition->DisplayNameFromText();
    definition->SetDisplayName(Text("Borealis"));
    EXPECT_TRUE(definition->customName);
    EXPECT_EQ("Borealis", Utf8(definition->displayName));
    // Without a text table a key is its own text.
    definition->SetDisplayName(Text("Aster"));
    EXPECT_FALSE(definition->customName);
    // Capturing starts here, so the count below covers the empty name alone and none of the
    // earlier calls.
    LogCapture log;
    // An empty name is refused: "Aster" stays on show, and one message is logged that carries the
    // definition's key, n.
    definition->SetDisplayName(Text(""));
    EXPECT_EQ("Aster", Utf8(definition->displayName));
    EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kNationEmptyNameText) + "n"));
}

// Asks Contains before and after each kind of edit: add, remove, clear, another list and no list.
// A lookup built on the first question and kept would answer wrongly at the next step.
TEST_F(NationDefinitionTest, TheClaimLookupFollowsEveryChangeToTheClaimList)
{
    NationDefinition* definition = NationDefinition::New();
    using KeyList = NationDefinition::KeyList;
    // The text is made anew on each call, so a match has to come from comparing characters and not
    // from meeting the same string object.
    const auto claims = [definition](const char* key) { return definition->Contains(Text(key)); };
    EXPECT_FALSE(claims("p1")) << "no list";
    definition->claimKeys = KeyList::New();
    definition->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p1")));
    EXPECT_TRUE(claims("p1")) << "the text counts, not the string object";
    EXPECT_FALSE(claims("p2"));
    definition->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p2")));
    EXPECT_TRUE(claims("p2")) << "an entry added after a lookup";
    // Index 0 is p1, so p2 stays in the list and the lookup must lose just the one key.
    Game::RemoveListItemAt(*definition->claimKeys, 0);
    EXPECT_FALSE(claims("p1")) << "an entry removed after a lookup";
    definition->claimKeys->Clear();
    EXPECT_FALSE(claims("p2")) << "a cleared list";
    KeyList* other = KeyList::New();
    other->Add(Game::ProvinceKeyEntry::New(Text("p3")));
    definition->claimKeys = other;
    EXPECT_TRUE(claims("p3")) << "another list";
    // A null entry may sit in the list. The lookup has to step over it and still find p3 beside
    // it.
    definition->claimKeys->Add(nullptr);
    EXPECT_TRUE(claims("p3")) << "an empty entry is skipped";
    definition->claimKeys = nullptr;
    EXPECT_FALSE(claims("p3"));
}

// A count depends on two things that change apart from each other: the claimant's key list and the
// key of each province counted. The steps alter one at a time, and some leave the number of claims
// and of provinces as it was, so sizes alone can't tell that the answer has changed.
TEST_F(NationDefinitionTest, TheClaimedProvinceCountFollowsTheClaimsAndEveryProvinceKey)
{
    NationDefinition* claimant = MakeClaimantBesideTwoProvincesOfB();
    // A reference to b's own list, so changes made to its provinces below are seen by the next
    // count without fetching the list again.
    const Game::GameList<Game::Province*>& held = NationOf("b")->GetProvinces();
    Game::ProvinceInfo* p3 = held[1]->GetInfo();
    const auto counted = [&](int32_t limit = INT32_MAX) { return claimant->CountClaimed(held, limit); };
    claimant->claimKeys->Clear();
    EXPECT_EQ(0, counted()) << "no claims";
    claimant->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p3")));
    EXPECT_EQ(1, counted()) << "a claim added after a count";
    claimant->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p2")));
    EXPECT_EQ(2, counted());
    // Both provinces are claimed, yet a limit of 1 gives 1: the limit caps the result.
    EXPECT_EQ(1, counted(1)) << "counted up to the limit";
    EXPECT_TRUE(claimant->ClaimsAnyProvinceOf(NationOf("b")));
    p3->key = Text("p3");
    EXPECT_EQ(2, counted()) << "another key object of the same text";
    // The claims are still p3 and p2, but the provinces now carry p2 and "elsewhere", so one match
    // is left.
    p3->key = Text("elsewhere");
    EXPECT_EQ(1, counted()) << "a province whose key became another text";
    p3->key = nullptr;
    EXPECT_EQ(1, counted()) << "a province without a key";
    // Both provinces now share one definition with key p2. The result is 2 because provinces are
    // counted, not distinct keys.
    held[1]->SetInfo(held[0]->GetInfo());
    EXPECT_EQ(2, counted()) << "a province given another definition";
    // The claims were added as p3, then p2, so index 1 removes p2. The remaining claim, p3,
    // matches neither province, as both now read p2.
    Game::RemoveListItemAt(*claimant->claimKeys, 1);
    EXPECT_EQ(0, counted()) << "a claim removed after a count";
    claimant->claimKeys = nullptr;
    EXPECT_EQ(0, counted()) << "no list";
    EXPECT_FALSE(claimant->ClaimsAnyProvinceOf(NationOf("b")));
}

// A load reads the claims into a new list of as many entries, whose version is the old one's: the
// answers counted before must not outlive it.
TEST_F(NationDefinitionTest, TheClaimedProvinceCountFollowsALoadOfTheDefinition)
{
    NationDefinition* claimant = MakeClaimantBesideTwoProvincesOfB();
    const Game::GameList<Game::Province*>& held = NationOf("b")->GetProvinces();
    claimant->claimKeys = NationDefinition::KeyList::New();
    for (const char* key : {"p2", "p3"})
        claimant->claimKeys->Add(Game::ProvinceKeyEntry::New(Text(key)));
    // This count must come before the load: it produces the answer of 2 that the load has to make
    // invalid.
    ASSERT_EQ(2, claimant->CountClaimed(held, INT32_MAX));

    // Two entries again, the same number as the claimant has, with one key changed. A check that
    // compared list sizes would see no difference.
    NationDefinition* saved = NationDefinition::New();
    for (const char* key : {"p3", "elsewhere"})
        saved->claimKeys->Add(Game::ProvinceKeyEntry::New(Text(key)));
    Game::BinaryWriter writer;
    saved->Write(writer);
    Game::BinaryReader reader(writer.Bytes());
    claimant->Read(reader);
    ASSERT_FALSE(reader.Failed());
    // Of the loaded keys p3 and "elsewhere", b holds just p3, giving 1. An answer left from before
    // the load would be 2.
    EXPECT_EQ(1, claimant->CountClaimed(held, INT32_MAX));
    EXPECT_TRUE(claimant->ClaimsAnyProvinceOf(NationOf("b")));
}

// Follows a claim through its whole life on both sides: added, recorded at the owner, dropped with
// a removed claimant, withdrawn, and finally rebuilt from keys alone.
TEST_F(NationDefinitionTest, ClaimsAreRecordedOnceOnBothSidesAndDroppedWithTheirClaimant)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
    // p99 is not on the map built above, so c is a registered nation without a province there. It
    // can still stand as a claimant.
    MakeNations({{"a", {"p1"}, ""}, {"b", {"p2", "p3"}, ""}, {"c", {"p99"}, ""}});
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();
    Nation* a = NationOf("a");
    Nation* b = NationOf("b");
    Nation* c = NationOf("c");
    Game::Province* p2 = b->GetProvinces()[0];
    Game::Province* p3 = b->GetProvinces()[1];

    // AddClaim works on both sides: it puts the key into a's list and records a at b, the
    // province's owner. The second call must add nothing to the list.
    a->GetDefinition()->AddClaim(p2, b);
    a->GetDefinition()->AddClaim(p2, b);
    EXPECT_EQ("p2=0", DefinitionKeys(a->GetDefinition()->claimKeys)) << "claimed once";
    EXPECT_TRUE(a->GetDefinition()->Contains(Text("p2")));
    EXPECT_TRUE(a->GetDefinition()->ClaimsAnyProvinceOf(b));
    EXPECT_TRUE(a->HasUnheldClaims());
    b->GetDefinition()->RefreshClaimFlags();
    EXPECT_TRUE(b->HasClaimsHeldByOthers());

    NationDefinition* bDefinition = b->GetDefinition();
    // RecordClaimAgainst is called on the owner's definition and fills the owner's side, with the
    // claimant as the key and its claimed provinces as the value. Repeating it must not lengthen
    // that list.
    bDefinition->RecordClaimAgainst(p3, c);
    bDefinition->RecordClaimAgainst(p3, c);
    ASSERT_NE(nullptr, bDefinition->claimsAgainstUs.Find(c));
    EXPECT_EQ(1u, bDefinition->claimsAgainstUs.Find(c)->size()) << "recorded once";
    bDefinition->RecordClaimAgainst(p3, b);
    EXPECT_FALSE(bDefinition->claimsAgainstUs.Contains(b)) << "no claim against oneself";

    // The mark is followed by RefreshClaimFlags, after which c's entry is gone while a's entry,
    // from a live claimant, stays.
    c->MarkRemoved();
    bDefinition->RefreshClaimFlags();
    EXPECT_FALSE(bDefinition->claimsAgainstUs.Contains(c)) << "a removed claimant is dropped";
    EXPECT_TRUE(bDefinition->claimsAgainstUs.Contains(a));

    // DropClaim undoes both sides in one call. p2 was a's sole claim on b, so a's entry goes as a
    // whole and does not linger as an empty list.
    a->GetDefinition()->DropClaim(p2, b);
    EXPECT_EQ("", DefinitionKeys(a->GetDefinition()->claimKeys));
    EXPECT_FALSE(a->HasUnheldClaims());
    EXPECT_FALSE(bDefinition->claimsAgainstUs.Contains(a)) << "the last claim of a claimant drops its entry";
    bDefinition->RefreshClaimFlags();
    EXPECT_FALSE(b->HasClaimsHeldByOthers());

    // Rebinding finds the claimed provinces through the index and records them at their owners.
    a->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p3")));
    // p9 is not on the map. Rebinding passes over it, so two keys yield one claimed province.
    a->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p9")));
    // The keys were added straight to the list, bypassing AddClaim, and b has had no entry for a
    // since the drop. RebindClaims is what fills claimedProvinces and restores that entry.
    a->GetDefinition()->RebindClaims();
    ASSERT_EQ(1u, a->GetDefinition()->claimedProvinces.size());
    EXPECT_EQ(p3, a->GetDefinition()->claimedProvinces[0]);
    EXPECT_TRUE(bDefinition->claimsAgainstUs.Contains(a));
}

// A claimed province that changes hands takes the claims against it to its new owner, as a load's
// rebinding would find them there: the new owner is held to be claimed from, the old one no longer, and
// a claimant that takes the province has no claim against itself.
TEST_F(NationDefinitionTest, AClaimedProvinceTakesTheClaimsAgainstItToItsNewOwner)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}});
    MakeNations({{"a", {"p1"}, ""}, {"b", {"p2", "p3"}, ""}, {"c", {"p4"}, ""}});
    for (Nation* nation : registry->GetNations())
        nation->RebuildProvincesFromMap();
    Nation* a = NationOf("a");
    Nation* b = NationOf("b");
    Nation* c = NationOf("c");
    Game::Province* p2 = b->GetProvinces()[0];
    a->GetDefinition()->AddClaim(p2, b);
    ASSERT_TRUE(b->HasClaimsHeldByOthers());

    // TakeProvince is called on the nation that loses the province, and its first argument is the
    // one that gains it: here p2 goes from b to c.
    b->TakeProvince(c, p2, false, false, false, false);
    EXPECT_FALSE(b->GetDefinition()->claimsAgainstUs.Contains(a));
    EXPECT_FALSE(b->HasClaimsHeldByOthers());
    ASSERT_NE(nullptr, c->GetDefinition()->claimsAgainstUs.Find(a));
    // Exactly one record at c shows that the claim moved over without being doubled.
    EXPECT_EQ(1u, c->GetDefinition()->claimsAgainstUs.Find(a)->size());
    EXPECT_TRUE(c->HasClaimsHeldByOthers());
    // The claimant's own view is unchanged, since p2 went from one foreign owner to another.
    EXPECT_TRUE(a->HasUnheldClaims());

    // p2 now reaches its claimant. The claim is met, so a has no unheld claim left, and no entry
    // may appear in which a claims from itself.
    c->TakeProvince(a, p2, false, false, false, false);
    EXPECT_FALSE(c->GetDefinition()->claimsAgainstUs.Contains(a));
    EXPECT_FALSE(a->GetDefinition()->claimsAgainstUs.Contains(a));
    EXPECT_FALSE(a->HasUnheldClaims());
    EXPECT_FALSE(a->HasClaimsHeldByOthers());
}

// One definition carries several mistakes at once: a capital outside its home provinces, an
// unknown goal set and an unknown trait. Each is logged once with the nation's key, and the
// definition stays usable.
TEST_F(NationDefinitionTest, CheckingFallsBackFromACapitalOutsideTheHomeProvincesAndResolvingSkipsUnknownTraits)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}});
    NationDefinition* definition = NationDefinition::New();
    definition->key = Text("a");
    // p2 is listed ahead of p1, against the order on the map, so the fallback capital shows that
    // list order decides.
    definition->homeProvinceKeys->Add(Game::ProvinceKeyEntry::New(Text("p2")));
    definition->homeProvinceKeys->Add(Game::ProvinceKeyEntry::New(Text("p1")));
    definition->capitalKey = Text("p9");
    definition->goalSetKey = Text("goals.nowhere");
    definition->traitKeys->Add(Game::ProvinceKeyEntry::New(Text("c2")));
    definition->traitKeys->Add(Game::ProvinceKeyEntry::New(Text("zz")));
    LogCapture log;
    definition->Validate();
    definition->Resolve(*index);
    EXPECT_EQ(1u, log.CountOf(std::string("nation \"a\": capitalKey \"p9\" ") + Game::Keys::kNationCapitalNotHome));
    EXPECT_EQ("p2", Utf8(definition->GetCapitalKey())) << "the first home province";
    EXPECT_EQ(1u, log.CountOf(std::string("nation \"a\": goalSetKey \"goals.nowhere\" ") +
                              Game::Keys::kNationUnknownGoalSet));
    EXPECT_EQ(1u, log.CountOf(std::string("nation \"a\": ") + Game::Keys::kNationNoSecondaryTextKey));
    EXPECT_EQ(1u, log.CountOf(std::string("nation \"a\": ") + Game::Keys::kNationNoModuleEntries));
    // One unknown trait among two is not the same as having none, so this message must stay away.
    EXPECT_EQ(0u, log.CountOf(std::string("nation \"a\": ") + Game::Keys::kNationNoTraits));
    EXPECT_EQ(1u, log.CountOf(std::string("nation \"a\": trait \"zz\" ") + Game::Keys::kNationUnknownTrait));
    ASSERT_EQ(1u, definition->traits.size());
    EXPECT_EQ(index->FindByName(Text("c2")), definition->traits[0]);
    EXPECT_EQ(index->FindCivilisation(Text("south")), definition->traits[0]->GetCivilisation());
    // HasTraitKey still answers for zz although it did not resolve, so it goes by the listed keys.
    // The civilisation south is matched through c2, the trait that did resolve.
    EXPECT_TRUE(definition->HasTraitKey(Text("zz")));
    EXPECT_TRUE(definition->HasCivilisationKey(Text("south")));
    EXPECT_FALSE(definition->HasCivilisationKey(Text("north")));
}

// Uses values that differ from the defaults where it can, such as 2, 4, 5 and 7, so a field that
// Read skipped would not pass by chance.
TEST_F(NationDefinitionTest, TheStreamFormRoundTripsWithAlphaReadAsOneAndTheCapitalKeyLast)
{
    NationDefinition* written = NationDefinition::New();
    written->key = Text("aster");
    written->displayName = Text("Aster");
    written->customName = true;
    written->nameKind = 2;
    written->namePatternIndex = 4;
    written->nameKey = Text("name.aster");
    written->originKey = Text("p1");
    written->colour = {0.25f, 0.5f, 0.75f, 0.3f};
    written->homeProvinceKeys->Add(Game::ProvinceKeyEntry::New(Text("p1"), 3));
    written->homeProvinceKeys->Add(Game::ProvinceKeyEntry::New(Text("p2"), -1));
    written->traitKeys->Add(Game::ProvinceKeyEntry::New(Text("c1")));
    // The trait is built by hand and pushed into traits, because Resolve, which would look it up
    // from the key, is not called in this test.
    auto* trait = static_cast<Game::NamedDefinition*>(scriptrt::ObjectNew(Game::NamedDefinition::StaticClass()));
    trait->key = Text("c1");
    trait->civilisationKey = Text("north");
    written->traits.push_back(trait);
    written->hasGeneratedFlag = true;
    written->flagTemplateIndex = 2;
    written->flagColour2 = {0.0f, 1.0f, 0.0f, 0.5f};
    written->flagColourChoice1 = 5;
    written->flagColourChoice3 = 7;
    written->flagSourceKey = Text("campaign");
    written->capitalKey = Text("p2");
    Game::BinaryWriter writer;
    written->Write(writer);

    NationDefinition* read = NationDefinition::New();
    Game::BinaryReader reader(writer.Bytes());
    read->Read(reader);
    ASSERT_FALSE(reader.Failed());
    // Nothing left over means that Read took exactly the bytes Write produced. A field missing
    // from the end of Read would leave some behind.
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ("aster", Utf8(read->key));
    EXPECT_EQ("Aster", Utf8(read->displayName));
    EXPECT_TRUE(read->customName);
    EXPECT_EQ(2, read->nameKind);
    EXPECT_EQ(4, read->namePatternIndex);
    EXPECT_EQ("name.aster", Utf8(read->nameKey));
    EXPECT_EQ("p1", Utf8(read->originKey));
    // The second pair of parentheses is needed: without it the preprocessor would split the
    // macro's argument at the commas inside the braces.
    EXPECT_TRUE((read->colour == VantoEngine::Color{0.25f, 0.5f, 0.75f, 1.0f})) << "alpha reads back as 1";
    EXPECT_EQ("p1=3 p2=-1", DefinitionKeys(read->homeProvinceKeys));
    // Checked apart from the count because a null list would otherwise be dereferenced on the next
    // line.
    EXPECT_NE(nullptr, read->claimKeys);
    EXPECT_EQ(0, read->claimKeys->Count()) << "a count of 0 reads an empty list";
    EXPECT_EQ("c1=0", DefinitionKeys(read->traitKeys));
    ASSERT_EQ(1u, read->traits.size());
    EXPECT_EQ("north", Utf8(read->traits[0]->civilisationKey));
    EXPECT_TRUE(read->hasGeneratedFlag);
    EXPECT_EQ(2, read->flagTemplateIndex);
    EXPECT_TRUE((read->flagColour2 == VantoEngine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(5, read->flagColourChoice1);
    EXPECT_EQ(7, read->flagColourChoice3);
    EXPECT_EQ("campaign", Utf8(read->flagSourceKey));
    EXPECT_EQ("p2", Utf8(read->capitalKey));

    // Comparing bytes also covers written fields without an assertion of their own. It shows too
    // that the alpha of 0.3 is not stored as such, since the second write starts from an alpha of
    // 1 and still matches.
    Game::BinaryWriter again;
    read->Write(again);
    EXPECT_TRUE(std::equal(writer.Bytes().begin(), writer.Bytes().end(), again.Bytes().begin(), again.Bytes().end()))
        << "write, read, write gives the same bytes";

    // Every shorter stream fails, except the two older layouts that end before the colour choices or
    // before the capital key.
    const size_t full = writer.Bytes().size();
    // The capital key "p2" takes one length byte and two characters, 3 bytes at the very end.
    // Changing that text above means changing this sum.
    const size_t beforeCapital = full - (1 + 2);
    // Going back further: three colour choices of 4 bytes make 12, and "campaign" takes one length
    // byte plus 8 characters. That is 21 bytes before the capital key, or 24 before the end.
    const size_t beforeChoices = beforeCapital - (12 + 1 + 8);
    for (size_t length = 0; length < full; ++length)
    {
        NationDefinition* cut = NationDefinition::New();
        Game::BinaryReader shortReader(writer.Bytes().first(length));
        cut->Read(shortReader);
        const bool older = length == beforeCapital || length == beforeChoices;
        // Both directions are tested: the two older lengths must read without failure, and the
        // other short lengths must fail.
        EXPECT_EQ(!older, shortReader.Failed()) << "length " << length;
        if (length == beforeChoices)
        {
            // A stream without the choices leaves 0, 1 and 2. The written 5 and 7 would show up
            // here if the bytes had been read after all.
            EXPECT_EQ(0, cut->flagColourChoice1);
            EXPECT_EQ(1, cut->flagColourChoice2);
            EXPECT_EQ(2, cut->flagColourChoice3);
        }
        if (older)
        {
            EXPECT_EQ("", Utf8(cut->capitalKey));
        }
    }
}

// Builds the start of a stream by hand, in the order Read takes the fields, so that the huge
// number lands exactly where the count of home provinces is expected.
TEST_F(NationDefinitionTest, AListCountBeyondTheBytesLeftFailsTheRead)
{
    Game::BinaryWriter writer;
    for (const char* text : {"k", "n"})
        writer.WriteText(Text(text));
    writer.WriteBool(false);
    writer.WriteInt32(0);
    writer.WriteInt32(-1);
    writer.WriteText(Text(""));
    writer.WriteText(Text(""));
    // Three floats and no fourth, as a colour's alpha is not part of the stream.
    for (int i = 0; i < 3; ++i)
        writer.WriteFloat(1.0f);
    // The count claims 2147483647 entries and no byte follows it. The read has to fail and leave
    // the list present but empty.
    writer.WriteInt32(0x7fffffff); // home provinces
    NationDefinition* read = NationDefinition::New();
    Game::BinaryReader reader(writer.Bytes());
    read->Read(reader);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(0, read->homeProvinceKeys->Count());
}

// Template and colours are picked by chance, so the test checks a range for the index and uses a
// palette of two colours to force a single possible colour sequence.
TEST_F(NationDefinitionTest, AGeneratedFlagDrawsATemplateAndThreeNeighbouringColoursOtherThanTheOneBefore)
{
    NovaBehaviour& native = MakeBehaviour(Game::NationModuleTemplates::StaticClass(), "Templates");
    auto* templates = static_cast<Game::NationModuleTemplates*>(native.GetInstance());
    NationDefinition* definition = NationDefinition::New();
    LogCapture log;
    definition->GenerateFlag(NationDefinition::kFlagWidth, NationDefinition::kFlagHeight, templates);
    EXPECT_FALSE(definition->hasGeneratedFlag) << "no templates: nothing to paint from";
    EXPECT_EQ(1u, log.Count());

    // The module object itself stands in as both images. The assertions look just at the chosen
    // index and colours, so the entries need not be textures here.
    templates->flagImages->Add(templates);
    templates->flagImages->Add(templates);
    const VantoEngine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    const VantoEngine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    templates->colours->Add(black);
    templates->colours->Add(red);
    definition->GenerateFlag(NationDefinition::kFlagWidth, NationDefinition::kFlagHeight, templates);
    EXPECT_TRUE(definition->hasGeneratedFlag);
    EXPECT_GE(definition->flagTemplateIndex, 0);
    EXPECT_LT(definition->flagTemplateIndex, 2);
    // With black and red alone, a colour that must differ from the one before has a single choice.
    // Starting away from black, that gives red, black, red.
    EXPECT_TRUE(definition->flagColour1 == red) << "the first differs from black";
    EXPECT_TRUE(definition->flagColour2 == black);
    EXPECT_TRUE(definition->flagColour3 == red);
}

// Follows one definition through painting, rebuilding, a chosen texture, a missing one and
// regenerating. The steps build on each other, so their order matters.
TEST_F(NationDefinitionTest, APaintedFlagTakesItsColoursFromTheTemplatesGreenRedAndOtherPixels)
{
    NovaBehaviour& native = MakeBehaviour(Game::NationModuleTemplates::StaticClass(), "Templates");
    auto* templates = static_cast<Game::NationModuleTemplates*>(native.GetInstance());
    const VantoEngine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    const VantoEngine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const VantoEngine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const VantoEngine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    VantoEngine::Texture2D* pattern = VantoEngine::Texture2D::New(4, 2);
    // One colour for each column: a pure green, a pure red and two others, which covers the three
    // ways a template pixel can be mapped.
    const VantoEngine::Color pixels[4] = {green, red, blue, white};
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 2; ++y)
            pattern->SetPixel(x, y, pixels[x]);
    pattern->Apply();
    templates->flagImages->Add(pattern);
    const VantoEngine::Color yellow{1.0f, 1.0f, 0.0f, 1.0f};
    const VantoEngine::Color black{0.0f, 0.0f, 0.0f, 1.0f};
    for (const VantoEngine::Color& colour : {yellow, black, white})
        templates->colours->Add(colour);

    NationDefinition* definition = NationDefinition::New();
    // Textures and sprites made from code stay until destroyed: each one painted and not yet replaced goes
    // at the end.
    std::vector<VantoEngine::Object*> painted{pattern};
    // Call it after each step that may paint, because the next step can overwrite the two fields
    // and the pointers would be lost. It may add null or the same object again; the cleanup at the
    // end allows for that.
    const auto keep = [&painted](NationDefinition* made)
    {
        painted.push_back(made->flagTexture);
        painted.push_back(made->flagSprite);
    };
    // The size equals the template's, so each flag pixel corresponds to one template pixel and can
    // be compared directly.
    definition->GenerateFlag(4, 2, templates);
    keep(definition);
    auto* flag = static_cast<VantoEngine::Texture2D*>(definition->flagTexture);
    ASSERT_NE(nullptr, flag);
    ASSERT_EQ(4, flag->get_width());
    // Green becomes the second flag colour, red the third, and blue and white both the first.
    // Reading the colours from the definition keeps the check independent of which ones were
    // drawn.
    const VantoEngine::Color expected[4] = {definition->flagColour2, definition->flagColour3, definition->flagColour1,
                                            definition->flagColour1};
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 2; ++y)
            EXPECT_TRUE(flag->GetPixel(x, y) == expected[x]) << x << "," << y;
    // The flag's sprite covers the whole painted texture.
    auto* sprite = static_cast<VantoEngine::Sprite*>(definition->flagSprite);
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(flag, sprite->get_texture());
    EXPECT_EQ(4.0f, sprite->get_rect().get_width());
    EXPECT_EQ(2.0f, sprite->get_rect().get_height());
    EXPECT_EQ(100.0f, sprite->get_pixelsPerUnit());
    EXPECT_EQ(4.0f, sprite->get_textureRect().get_width());
    EXPECT_EQ(0.0f, sprite->get_textureRectOffset().x);
    EXPECT_EQ(0.0f, sprite->get_border().x);
    EXPECT_FALSE(sprite->get_packed());
    EXPECT_EQ(nullptr, sprite->get_associatedAlphaSplitTexture());

    // Painted again from the stored choices at the class size; an index past the templates paints nothing.
    definition->RebuildFlag(templates);
    keep(definition);
    auto* rebuilt = static_cast<VantoEngine::Texture2D*>(definition->flagTexture);
    // The flag goes from 4 by 2 to the class size and comes back as another texture object. The
    // next test rebuilds at an unchanged size and gets the same object.
    ASSERT_NE(flag, rebuilt);
    EXPECT_EQ(NationDefinition::kFlagWidth, rebuilt->get_width());
    EXPECT_TRUE(rebuilt->GetPixel(0, 0) == definition->flagColour2);
    EXPECT_EQ(rebuilt, static_cast<VantoEngine::Sprite*>(definition->flagSprite)->get_texture());

    // A chosen texture smaller than the class size is shown whole; a missing one only warns; a new flag
    // is painted for a definition that shows one.
    definition->SetFlagTexture(pattern, false);
    keep(definition);
    EXPECT_EQ(pattern, definition->flagTexture);
    EXPECT_FALSE(definition->hasGeneratedFlag);
    EXPECT_EQ(4.0f, static_cast<VantoEngine::Sprite*>(definition->flagSprite)->get_rect().get_width());
    {
        LogCapture log;
        // A null texture logs one message and leaves the current flag in place, so the pattern is
        // still shown afterwards.
        definition->SetFlagTexture(nullptr, true);
        EXPECT_EQ(1u, log.Messages().size());
    }
    EXPECT_EQ(pattern, definition->flagTexture);
    definition->RegenerateFlag(templates);
    keep(definition);
    EXPECT_TRUE(definition->hasGeneratedFlag);
    EXPECT_EQ(NationDefinition::kFlagWidth, static_cast<VantoEngine::Texture2D*>(definition->flagTexture)->get_width());
    NationDefinition* plain = NationDefinition::New();
    // This definition never had a flag, and RegenerateFlag leaves it that way: it renews a flag
    // but does not give a first one.
    plain->RegenerateFlag(templates);
    keep(plain);
    EXPECT_EQ(nullptr, plain->flagTexture);
    VantoEngine::Object* regenerated = definition->flagTexture;
    // There is one template, so index 1 is just past the end. RebuildFlag must keep the current
    // texture and not clear it.
    definition->flagTemplateIndex = 1;
    definition->RebuildFlag(templates);
    keep(definition);
    EXPECT_EQ(regenerated, definition->flagTexture);
    // The same pointers were collected several times, the pattern among them, so duplicates are
    // removed first and each object is handled once.
    std::sort(painted.begin(), painted.end());
    painted.erase(std::unique(painted.begin(), painted.end()), painted.end());
    for (VantoEngine::Object* object : painted)
    {
        // Some collected objects may already be gone, as a painted flag is destroyed when a chosen
        // texture replaces it.
        if (VantoEngine::IsAlive(object))
            VantoEngine::Object::DestroyImmediate(object);
    }
}
// Each session start registers the scenario's definitions again and repaints their flags: a repaint paints
// the definition's own texture again under the same sprite, so nothing is left behind and a rebel showing its
// owner's sprite keeps a live one; a chosen texture replaces the painted flag, which goes, and is never
// painted over.
TEST_F(NationDefinitionTest, RebuildingAFlagRepaintsItsOwnTextureAndARebelSharingTheSpriteKeepsIt)
{
    NovaBehaviour& native = MakeBehaviour(Game::NationModuleTemplates::StaticClass(), "Templates");
    auto* templates = static_cast<Game::NationModuleTemplates*>(native.GetInstance());
    // The pattern's pixels are never set to pure green or red, so the flag takes its first colour,
    // which the check of pixel (0, 0) below relies on.
    VantoEngine::Texture2D* pattern = VantoEngine::Texture2D::New(NationDefinition::kFlagWidth, 2);
    pattern->Apply();
    templates->flagImages->Add(pattern);
    for (const VantoEngine::Color& colour :
         {VantoEngine::Color{1.0f, 1.0f, 0.0f, 1.0f}, VantoEngine::Color{0.0f, 0.0f, 1.0f, 1.0f}})
        templates->colours->Add(colour);
    const auto liveTextures = [] {
        return VantoEngine::Resources::FindObjectsOfTypeAll(VantoEngine::SystemTypeOf<VantoEngine::Texture2D>())
            ->Length();
    };
    // Taken after the pattern exists, so the pattern is included and each flag texture painted
    // later adds exactly one.
    const size_t before = liveTextures();

    NationDefinition* definition = NationDefinition::New();
    definition->GenerateFlag(NationDefinition::kFlagWidth, NationDefinition::kFlagHeight, templates);
    VantoEngine::Object* flag = definition->flagTexture;
    VantoEngine::Object* sprite = definition->flagSprite;
    ASSERT_TRUE(VantoEngine::IsAlive(flag));
    NationDefinition* rebel = NationDefinition::New();
    rebel->flagSprite = definition->flagSprite; // as a rebellion gives its rebels the owner's flag
    // Only the stored colour changes here. RebuildFlag draws no new colours but paints from those
    // in the definition, which makes the change visible.
    definition->flagColour1 = VantoEngine::Color{0.0f, 1.0f, 1.0f, 1.0f};
    // Two repaints in a row, so textures left behind would add up: one lost at each repaint would
    // give a count of before + 3.
    definition->RebuildFlag(templates);
    definition->RebuildFlag(templates);
    EXPECT_EQ(before + 1, liveTextures()) << "one painted flag alive";
    EXPECT_EQ(flag, definition->flagTexture);
    EXPECT_EQ(sprite, definition->flagSprite);
    EXPECT_TRUE(VantoEngine::IsAlive(rebel->flagSprite));
    EXPECT_TRUE(static_cast<VantoEngine::Texture2D*>(flag)->GetPixel(0, 0) == definition->flagColour1)
        << "painted again in the new colour";

    // Ownership changes here: the painted texture and its sprite are destroyed, while the pattern
    // belongs to the test and is merely shown.
    definition->SetFlagTexture(pattern, false);
    EXPECT_FALSE(VantoEngine::IsAlive(flag)) << "the painted flag goes with its replacement";
    EXPECT_FALSE(VantoEngine::IsAlive(sprite));
    definition->RegenerateFlag(templates);
    EXPECT_TRUE(VantoEngine::IsAlive(pattern)) << "a chosen texture is not the definition's to destroy";
    EXPECT_NE(pattern, definition->flagTexture) << "nor to paint over";
    // The pattern was already in the starting count, so the one extra texture is the newly painted
    // flag.
    EXPECT_EQ(before + 1, liveTextures());
    // The count looks at textures across the whole process, so the test removes its own before it
    // ends.
    VantoEngine::Object::DestroyImmediate(definition->flagSprite);
    VantoEngine::Object::DestroyImmediate(definition->flagTexture);
    VantoEngine::Object::DestroyImmediate(pattern);
}
} // namespace
