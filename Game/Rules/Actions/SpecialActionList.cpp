/*
 * Decides by kind how a definition's target text is judged: kind 23 is compared with one fixed
 * name, kind 22 is looked up in a set of names, and null or another kind gives false.
 */
#include "Game/Rules/Actions/SpecialActionList.h"

#include <string>
#include <unordered_set>

#include "Game/Data/Keys.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
bool SpecialActionList::Contains(const NationActionDefinition* definition)
{
    if (definition == nullptr || definition->targetText == nullptr)
        return false;
    const std::string name = scriptrt::StringToUTF8(definition->targetText);
    // Kind 23 returns here, so the set below serves kind 22 alone.
    if (definition->kind == kLeadershipKind)
        return name == Keys::kSpecialLeadershipAction;
    if (definition->kind != kScriptKind)
        return false;
    // Built on first use.
    static const std::unordered_set<std::string> scriptNames(std::begin(Keys::kSpecialScriptActions),
                                                             std::end(Keys::kSpecialScriptActions));
    return scriptNames.count(name) != 0;
}
} // namespace Game
