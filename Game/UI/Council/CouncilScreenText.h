#pragma once

// The council screens' texts: a key's display text, and the fixed formats they fill.

#include <cstdint>

#include "Game/Data/Keys.h"
#include "Game/Rules/Council/CouncilTexts.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game::CouncilScreenText
{
// The council window's keys.
constexpr const char* kProposableKey = "council.window.proposable";
constexpr const char* kInForceKey = "council.window.inForce";
constexpr const char* kNotMemberKey = "council.notMember";
constexpr const char* kElectionKey = "council.election";
constexpr const char* kCooldownKey = "council.cooldown";
constexpr const char* kDaysKey = Keys::kCouncilTextKeys[CouncilTexts::kDays];
constexpr const char* kDaysLeftKey = "council.daysLeft";
constexpr const char* kCooldownDaysKey = "council.cooldownDays";
constexpr const char* kProposerTitleKey = "council.proposer";
constexpr const char* kTargetsKey = "council.targets";
constexpr const char* kPassKey = "council.pass";
constexpr const char* kProposeKey = "council.propose";
constexpr const char* kRepealKey = "council.repeal";
constexpr const char* kRepealTitleKey = Keys::kCouncilTextKeys[CouncilTexts::kWidgetTitle];
constexpr const char* kWithdrawKey = "council.withdraw";
constexpr const char* kLobbyKey = "council.lobby";
constexpr const char* kSupportKey = "council.support";
constexpr const char* kUnderVoteKey = "council.window.underVote";
constexpr int32_t kRepealPopupStyle = 46;

// "days left" and 12, or 12 and "days".
constexpr const char* kTwoPartFormat = "{0} {1}";
// What the player has (capped at the need) against the need.
constexpr const char* kTwoNumberFormat = "{0}/{1}";
constexpr const char* kPercentFormat = "{0}%";

// The title of the repeal and withdrawal questions (their text the resolution's name): the council's
// confirmation key.
scriptrt::String* ConfirmTitle();
// The text table's text of the key; the key itself without a table.
scriptrt::String* Display(const char* key);
scriptrt::String* Display(scriptrt::String* key);
scriptrt::String* TwoPart(scriptrt::String* first, scriptrt::String* second);
scriptrt::String* TwoNumbers(int32_t first, int32_t second);
scriptrt::String* Percent(float value);
// The key's text with its "{0}" filled.
scriptrt::String* Formatted(scriptrt::String* format, int32_t value);
} // namespace Game::CouncilScreenText
