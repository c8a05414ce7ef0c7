#pragma once

// Whether a nation action is one of the few named actions that the scenario-event option code and the
// screens leave out: a kind-23 action of one name, or a kind-22 action of one of fourteen names
// (Keys::kSpecialLeadershipAction, Keys::kSpecialScriptActions).

namespace Game
{
class NationActionDefinition;

class SpecialActionList
{
public:
    static constexpr int kLeadershipKind = 23;
    static constexpr int kScriptKind = 22;

    // False for null, for another kind and for a target text outside the names (ordinal comparison).
    static bool Contains(const NationActionDefinition* definition);
};
} // namespace Game
