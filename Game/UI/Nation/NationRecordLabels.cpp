/*
 * Writes two facts about a chosen nation into labels, the name of its tier entry and the number of
 * its first trait record. Both go through the session's shown-nation reader and pass it their
 * switch, so the choice of nation is made there and not in the labels. Nothing is kept between
 * refreshes.
 */
#include "Game/UI/Nation/NationRecordLabels.h"

#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Packages/WidgetKit/KitLabel.h"

namespace Game
{
namespace
{
ShownNationInfo& SelectedNation()
{
    return Checked::Ref(GameSession::GetSelectedNationStatic(), "the shown-nation reader");
}
} // namespace

void NationTierLabel::Refresh()
{
    Checked::Ref(label, "the tier label").set_text(SelectedNation().GetIndexEntry(usePlayerNation).name);
}

void NationValueLabel::Refresh()
{
    const Nation& nation = Checked::Ref(SelectedNation().GetShownNation(usePlayerNation), "the shown nation");
    const NationDefinition* definition = nation.GetDefinition();
    // front() needs a non-empty list, so that is tested first; a missing definition and an empty
    // list both end as a null record.
    const NamedDefinition* record = definition != nullptr && !definition->GetSharedTraitList().empty()
                                        ? definition->GetSharedTraitList().front()
                                        : nullptr;
    // A value of 0 shows as "0", which stays distinct from the empty text of a nation without a
    // record.
    const std::string text = record != nullptr ? std::to_string(record->value) : std::string();
    Checked::Ref(label, "the value label").set_text(scriptrt::StringNew(text.c_str()));
}

SCRIPTRT_CLASS(NationTierLabel, "Game.dll", "Game", "NationTierLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("usePlayerNation", &NationTierLabel::usePlayerNation);
    c.AddField("label", &NationTierLabel::label);
}

SCRIPTRT_CLASS(NationValueLabel, "Game.dll", "Game", "NationValueLabel", VantoEngine::NovaBehaviour)
{
    c.AddField("usePlayerNation", &NationValueLabel::usePlayerNation);
    c.AddField("label", &NationValueLabel::label);
}
} // namespace Game
