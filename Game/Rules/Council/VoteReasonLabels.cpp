/*
 * Picks the text key for one term of a vote's score. The term's number is used twice: in a table
 * of member pointers to read the matching field of the labels object, and in the table of default
 * keys. The enum, kVoteReasonFields and Keys::kVoteReasonKeys must therefore keep one common
 * order.
 */
#include "Game/Rules/Council/VoteReasonLabels.h"

#include "Game/Data/Keys.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
namespace
{
// The labels' field of each term, in term order.
scriptrt::String* VoteReasonLabels::*const kVoteReasonFields[VoteReasonLabels::kTermCount] = {
    &VoteReasonLabels::attitudeKey,       &VoteReasonLabels::affinityKey, &VoteReasonLabels::relationKey,
    &VoteReasonLabels::targetRelationKey, &VoteReasonLabels::sameBlocKey, &VoteReasonLabels::targetKey,
    &VoteReasonLabels::lobbyKey,          &VoteReasonLabels::itemKey};
} // namespace

scriptrt::String* VoteReasonLabels::KeyOf(const VoteReasonLabels* labels, VoteReasonTerm term)
{
    // The index is not range-checked, so the term must be one of the enumerators, 0 to 7.
    const auto index = static_cast<size_t>(term);
    if (VantoEngine::IsAlive(const_cast<VoteReasonLabels*>(labels)))
        if (scriptrt::String* key = labels->*kVoteReasonFields[index]; key != nullptr)
            return key;
    // Reached for null or destroyed labels and for a null field: Lobby with lobbyKey unset reads
    // kVoteReasonKeys[6].
    return scriptrt::StringNew(Keys::kVoteReasonKeys[index]);
}

SCRIPTRT_CLASS(VoteReasonLabels, "Game.dll", "Game", "VoteReasonLabels", VantoEngine::NovaBehaviour)
{
    c.AddField("attitudeKey", &VoteReasonLabels::attitudeKey);
    c.AddField("affinityKey", &VoteReasonLabels::affinityKey);
    c.AddField("relationKey", &VoteReasonLabels::relationKey);
    c.AddField("targetRelationKey", &VoteReasonLabels::targetRelationKey);
    c.AddField("sameBlocKey", &VoteReasonLabels::sameBlocKey);
    c.AddField("targetKey", &VoteReasonLabels::targetKey);
    c.AddField("lobbyKey", &VoteReasonLabels::lobbyKey);
    c.AddField("itemKey", &VoteReasonLabels::itemKey);
}
} // namespace Game
