/*
 * Looks up the council's text keys through two tables that run in parallel with the Key enum:
 * pointers to the members that hold the scene's own keys, and the defaults in
 * Keys::kCouncilTextKeys. KeyOf tries the first and falls back to the second, so a caller gets a
 * key with or without a texts object. The class registration at the end ties the same members to
 * the field names of the scene data.
 */
#include "Game/Rules/Council/CouncilTexts.h"

#include "Game/Data/Keys.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
namespace
{
// The object's field of each key, in key order.
scriptrt::String* CouncilTexts::*const kCouncilTextFields[CouncilTexts::kKeyCount] = {
    &CouncilTexts::windowTitleKey, &CouncilTexts::underVoteKey,   &CouncilTexts::inForceKey,
    &CouncilTexts::daysKey,        &CouncilTexts::proposerKey,    &CouncilTexts::proposeKey,
    &CouncilTexts::confirmKey,     &CouncilTexts::widgetTitleKey, &CouncilTexts::attitudeKey,
    &CouncilTexts::affinityKey,    &CouncilTexts::relationKey,    &CouncilTexts::targetRelationKey,
    &CouncilTexts::sameBlocKey,    &CouncilTexts::targetKey,      &CouncilTexts::lobbyKey,
    &CouncilTexts::itemKey};
// Checks the number of defaults only. Their order must follow the enum by hand, or a key would
// read another key's default.
static_assert(std::size(Keys::kCouncilTextKeys) == CouncilTexts::kKeyCount);
} // namespace

scriptrt::String* CouncilTexts::KeyOf(const CouncilTexts* texts, Key key)
{
    // The key must be below kKeyCount, as the index is used unchecked. Reason terms arrive shifted
    // by kFirstReason: Target is 8 + 5 = 13, which is targetKey.
    const auto index = static_cast<size_t>(key);
    if (VantoEngine::IsAlive(const_cast<CouncilTexts*>(texts)))
        // A copied object gives an unset key back as an empty text.
        if (scriptrt::String* own = texts->*kCouncilTextFields[index];
            own != nullptr && !scriptrt::StringToUTF8(own).empty())
            return own;
    return scriptrt::StringNew(Keys::kCouncilTextKeys[index]);
}

// Reads 0 also for an object that is no longer alive.
int32_t CouncilTexts::InfoPopupStyleOf(const CouncilTexts* texts)
{
    return VantoEngine::IsAlive(const_cast<CouncilTexts*>(texts)) ? texts->infoPopupStyle : 0;
}

SCRIPTRT_CLASS(CouncilTexts, "Game.dll", "Game", "CouncilTexts", VantoEngine::NovaBehaviour)
{
    using Self = CouncilTexts;
    c.AddField("windowTitleKey", &Self::windowTitleKey);
    c.AddField("underVoteKey", &Self::underVoteKey);
    c.AddField("inForceKey", &Self::inForceKey);
    c.AddField("daysKey", &Self::daysKey);
    c.AddField("proposerKey", &Self::proposerKey);
    c.AddField("proposeKey", &Self::proposeKey);
    c.AddField("confirmKey", &Self::confirmKey);
    c.AddField("widgetTitleKey", &Self::widgetTitleKey);
    c.AddField("attitudeKey", &Self::attitudeKey);
    c.AddField("affinityKey", &Self::affinityKey);
    c.AddField("relationKey", &Self::relationKey);
    c.AddField("targetRelationKey", &Self::targetRelationKey);
    c.AddField("sameBlocKey", &Self::sameBlocKey);
    c.AddField("targetKey", &Self::targetKey);
    c.AddField("lobbyKey", &Self::lobbyKey);
    c.AddField("itemKey", &Self::itemKey);
    c.AddField("infoPopupStyle", &Self::infoPopupStyle);
}
} // namespace Game
