// The special actions by kind and target text.

#include <gtest/gtest.h>

#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Actions/SpecialActionList.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace specialactionlisttests
{
// Runs SpecialActionList::Contains over a table of kind and target text pairs, each on a newly
// made definition. A listed text counts only under its own kind: RuleListStep passes as kind 22
// and fails as 23 or 6, and the same name in other letter case fails too.
TEST(SpecialActionList, KindAndNameDecide)
{
    struct Case
    {
        int32_t kind;
        const char* target;
        bool special;
    };
    for (const Case& entry :
         {Case{22, "RuleListStep", true}, Case{22, "MarkGoalsReached", true}, Case{22, "RandomEventOfTwo", true},
          Case{22, "Annex", false}, Case{22, "rulelIststep", false}, Case{23, "DissolveOwnBloc", true},
          Case{23, "RuleListStep", false}, Case{6, "RuleListStep", false}, Case{22, nullptr, false}})
    {
        SCOPED_TRACE(entry.target != nullptr ? entry.target : "null");
        Game::NationActionDefinition* definition = Game::NationActionDefinition::New();
        definition->kind = entry.kind;
        // A null target stays null instead of becoming a string, so the last row tests a
        // definition without text.
        definition->targetText = entry.target != nullptr ? scriptrt::StringNew(entry.target) : nullptr;
        EXPECT_EQ(entry.special, Game::SpecialActionList::Contains(definition));
    }
    EXPECT_FALSE(Game::SpecialActionList::Contains(nullptr));
}
} // namespace specialactionlisttests
