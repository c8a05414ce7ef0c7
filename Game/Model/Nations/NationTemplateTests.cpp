// One nation's snapshot through its binary form: what it stores for a nation without provinces, with a
// province listed twice, without a rebel or a selection, the spare integers a file holds, the chosen option,
// and a file that ends before the optional last flag (and so before the option after it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationTemplate.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Testing/LogCapture.h"

namespace
{
using Game::Nation;
using Game::NationTemplate;

class NationTemplateTest : public nationtestsupport::NationWorldTest
{
};

TEST_F(NationTemplateTest, TheSnapshotStoresWhatItsEdgeCasesNeedAndReadsBackTheSame)
{
    struct Case
    {
        const char* name;
        void (*beforeSave)(Nation& nation);
        void (*afterSave)(NationTemplate& snapshot);
        size_t bytesCut; // taken off the end of the written snapshot
        size_t provinces;
        int32_t spareA, spareB;
        bool lastFlag;
        size_t errors;
        int32_t option = -1;
        const char* setupKey = "";
    };
    // The last flag, the chosen option after it and the set-up key's length (none switched).
    constexpr size_t kFlagAndOption = 1 + sizeof(int32_t) + 1;
    const Case cases[] = {
        {"a nation of one province", [](Nation&) {}, [](NationTemplate&) {}, 0, 1, 0, 0, false, 0},
        {"no provinces", [](Nation& nation) { nation.GetProvinces().clear(); }, [](NationTemplate&) {}, 0, 0, 0, 0,
         false, 0},
        {"a province listed twice", [](Nation& nation) { nation.GetProvinces().push_back(nation.GetProvinces()[0]); },
         [](NationTemplate&) {}, 0, 1, 0, 0, false, 0},
        {"the last flag set", [](Nation& nation) { nation.SetCreatedByOrigin(true); }, [](NationTemplate&) {}, 0, 1, 0,
         0, true, 0},
        {"the file ends after the rebel index", [](Nation& nation) { nation.SetCreatedByOrigin(true); },
         [](NationTemplate&) {}, kFlagAndOption, 1, 0, 0, false, 1},
        {"spare integers a file holds", [](Nation&) {},
         [](NationTemplate& snapshot)
         {
             snapshot.spareIntA = 5;
             snapshot.spareIntB = -9;
         },
         0, 1, 5, -9, false, 0},
        {"the third option chosen", [](Nation&) {}, [](NationTemplate& snapshot) { snapshot.activeOptionIndex = 2; }, 0,
         1, 0, 0, false, 0, 2},
        {"a switched set-up", [](Nation& nation) { nation.SetSetupKey(scriptrt::StringNew("setup.north")); },
         [](NationTemplate&) {}, 0, 1, 0, 0, false, 0, -1, "setup.north"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto [a, b] = MakeTwoNationWorld();
        c.beforeSave(*a);
        NationTemplate* written = NationTemplate::New();
        a->SaveToTemplate(written);
        EXPECT_EQ(-1, written->selectionIndex) << "a nation that is not the player's";
        EXPECT_EQ(-1, written->rebelNationIndex) << "no rebel spawned from it";
        EXPECT_EQ(-1, written->activeOptionIndex) << "no option chosen";
        EXPECT_EQ(0, written->spareIntA);
        EXPECT_EQ(0, written->spareIntB);
        c.afterSave(*written);
        Game::BinaryWriter writer;
        written->WriteTo(writer);
        const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end() - c.bytesCut);

        LogCapture log;
        Game::BinaryReader reader(bytes);
        NationTemplate* read = NationTemplate::New();
        read->ReadFrom(reader, index);
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(0u, reader.Remaining());
        EXPECT_EQ(c.provinces, read->provinces.size());
        EXPECT_EQ(-1, read->selectionIndex);
        EXPECT_EQ(-1, read->rebelNationIndex);
        EXPECT_EQ(c.spareA, read->spareIntA);
        EXPECT_EQ(c.spareB, read->spareIntB);
        EXPECT_EQ(c.lastFlag, read->createdByOrigin);
        EXPECT_EQ(c.option, read->activeOptionIndex);
        EXPECT_EQ(c.setupKey, read->setupKey != nullptr ? scriptrt::StringToUTF8(read->setupKey) : "");
        EXPECT_EQ(c.errors, log.CountOf("NationTemplate: the saved nation " + std::to_string(a->GetIndex()) +
                                        " ends before its last flag; it is taken as false"));
        DestroyGameObjects();
    }
}

// The typed getters answer the module the snapshot holds for each kind, as its class.
TEST_F(NationTemplateTest, TheTypedGettersAnswerTheSavedModulesOfTheirKinds)
{
    NationTemplate* snapshot = NationTemplate::New();
    EXPECT_EQ(snapshot->GetModule(1), snapshot->GetScoreModule());
    EXPECT_EQ(snapshot->GetModule(9), snapshot->GetStateBudget());
    EXPECT_EQ(snapshot->GetModule(25), snapshot->GetItemModule());
    EXPECT_NE(nullptr, snapshot->GetStateBudget());
    EXPECT_NE(nullptr, snapshot->GetItemModule());
    // A module of another class in the slot is none of the getter's class.
    snapshot->SetModule(9, snapshot->GetModule(1));
    EXPECT_EQ(nullptr, snapshot->GetStateBudget());
}
} // namespace
