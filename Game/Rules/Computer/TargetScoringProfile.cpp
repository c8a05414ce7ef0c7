/*
 * Rates a target nation for an acting nation as a plain sum of eight parts. One method gathers the
 * parts, and both the numeric score and its text form read them from there, so the two cannot
 * drift apart. Most inputs pass through a response curve, while level, war and player add fixed
 * amounts. Nothing is cached or changed by scoring, so each call reflects the nations and the
 * settings as they stand.
 */
#include "Game/Rules/Computer/TargetScoringProfile.h"

#include <cstdio>

#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A missing module reads as 0, which is then an ordinary curve input and may still score, if the
// curve is not 0 there.
float ModuleValue(IntValueModule* module)
{
    return module != nullptr ? static_cast<float>(module->GetValue()) : 0.0f;
}

// The value of the nation's kind-4 module, its second state set.
float StateValue(const Nation& nation)
{
    return ModuleValue(IntValueModule::Of(nation.GetKind4Module()));
}

float EconomyValue(const Nation& nation)
{
    // The state set is tested before its economy module is read; without a set the null goes on to
    // ModuleValue and comes back as 0.
    const NationStateSet* set = nation.GetStateSet();
    return ModuleValue(set != nullptr ? EconomyModule::Of(set->GetEconomyModule()) : nullptr);
}

void AppendLine(std::string& text, const char* label, float value)
{
    char line[96];
    // The sign is always printed, so 64 under "at war" gives "at war: +64.00". The size argument
    // cuts an overlong label short instead of writing past the buffer.
    std::snprintf(line, sizeof line, "%s: %+.2f\n", label, static_cast<double>(value));
    text += line;
}
} // namespace

LevelBonus* LevelBonus::New(int32_t level, float bonus)
{
    auto* made = static_cast<LevelBonus*>(scriptrt::ObjectNew(StaticClass()));
    made->level = level;
    made->bonus = bonus;
    return made;
}

TargetScoringProfile* TargetScoringProfile::New()
{
    auto* profile = static_cast<TargetScoringProfile*>(scriptrt::ObjectNew(StaticClass()));
    // The list and the curves are made here because their fields start null; a caller can then add
    // bonuses or replace a curve at once.
    profile->levelBonuses = scriptrt::List<LevelBonus*>::New();
    profile->relationCurve = VantoEngine::AnimationCurve::New();
    profile->distanceCurve = VantoEngine::AnimationCurve::New();
    profile->targetValueCurve = VantoEngine::AnimationCurve::New();
    profile->targetStateCurve = VantoEngine::AnimationCurve::New();
    profile->actorStateCurve = VantoEngine::AnimationCurve::New();
    return profile;
}

TargetScoringProfile::Parts TargetScoringProfile::PartsOf(const Nation& actor, const Nation& target) const
{
    Parts parts;
    // The target's level is the index of its stage record.
    for (int32_t i = 0; levelBonuses != nullptr && i < levelBonuses->Count(); ++i)
    {
        const LevelBonus* entry = (*levelBonuses)[i];
        // Null entries are skipped, and the search stops at the first match: with bonuses 3 and 9
        // for the same level, only 3 counts. Without a match the part stays 0.
        if (entry != nullptr && entry->level == target.GetTierIndex())
        {
            parts.level = entry->bonus;
            break;
        }
    }
    parts.distance = CurveValueOrZero(distanceCurve, actor.GetDistanceTo(&target));
    parts.targetValue = CurveValueOrZero(targetValueCurve, EconomyValue(target));
    parts.targetState = CurveValueOrZero(targetStateCurve, StateValue(target));
    const GameSession* session = GameSession::GetCurrent();
    // Without a session or its relations the input is 0, and the relation curve is still evaluated
    // at that point.
    const NationRelations* relations = session != nullptr ? session->GetRelations() : nullptr;
    parts.relation =
        CurveValueOrZero(relationCurve, relations != nullptr ? relations->GetRelation(&actor, &target) : 0.0f);
    // The same reading as for the target state, but of the actor and through its own curve.
    parts.actorState = CurveValueOrZero(actorStateCurve, StateValue(actor));
    // The question is put to the target alone, without naming the actor.
    parts.war = target.IsAtWar() ? warBonus : 0.0f;
    parts.player = target.IsPlayer() ? playerBonus : 0.0f;
    return parts;
}

float TargetScoringProfile::Score(const Nation* actor, const Nation* target) const
{
    // Checked here because PartsOf takes references and needs both nations.
    if (actor == nullptr || target == nullptr)
        return 0.0f;
    const Parts parts = PartsOf(*actor, *target);
    // The parts are added unscaled; weight and randomSpread do not enter. Parts of 2, 4, 8, 16 and
    // 32 give 62, and a war bonus of 64 with a player bonus of 128 raises that to 254.
    return parts.level + parts.distance + parts.targetValue + parts.targetState + parts.relation + parts.actorState +
           parts.war + parts.player;
}

std::string TargetScoringProfile::Describe(const Nation* actor, const Nation* target) const
{
    if (actor == nullptr || target == nullptr)
        return "";
    const Parts parts = PartsOf(*actor, *target);
    std::string text;
    AppendLine(text, "level bonus", parts.level);
    AppendLine(text, "distance", parts.distance);
    AppendLine(text, "target value", parts.targetValue);
    AppendLine(text, "target state", parts.targetState);
    AppendLine(text, "relation", parts.relation);
    AppendLine(text, "own state", parts.actorState);
    AppendLine(text, "at war", parts.war);
    // The nation decides, not the amount, so a player bonus of 0 still gets its line.
    if (target->IsPlayer())
        AppendLine(text, "player", parts.player);
    return text;
}

SCRIPTRT_CLASS(LevelBonus, "Game.dll", "Game", "LevelBonus", scriptrt::ManagedObject)
{
    c.AddField("level", &LevelBonus::level);
    c.AddField("bonus", &LevelBonus::bonus);
}

SCRIPTRT_CLASS(TargetScoringProfile, "Game.dll", "Game", "TargetScoringProfile", scriptrt::ManagedObject)
{
    c.AddField("group", &TargetScoringProfile::group);
    c.AddField("item", &TargetScoringProfile::item);
    c.AddField("needLink", &TargetScoringProfile::needLink);
    c.AddField("needActiveBlocLeadership", &TargetScoringProfile::needActiveBlocLeadership);
    c.AddField("needArmy", &TargetScoringProfile::needArmy);
    c.AddField("needBloc", &TargetScoringProfile::needBloc);
    c.AddField("levelBonuses", &TargetScoringProfile::levelBonuses);
    c.AddField("relationCurve", &TargetScoringProfile::relationCurve);
    c.AddField("distanceCurve", &TargetScoringProfile::distanceCurve);
    c.AddField("targetValueCurve", &TargetScoringProfile::targetValueCurve);
    c.AddField("targetStateCurve", &TargetScoringProfile::targetStateCurve);
    c.AddField("actorStateCurve", &TargetScoringProfile::actorStateCurve);
    c.AddField("interval", &TargetScoringProfile::interval);
    c.AddField("weight", &TargetScoringProfile::weight);
    c.AddField("nextDay", &TargetScoringProfile::nextDay);
    c.AddField("warBonus", &TargetScoringProfile::warBonus);
    c.AddField("randomSpread", &TargetScoringProfile::randomSpread);
    c.AddField("playerBonus", &TargetScoringProfile::playerBonus);
}
} // namespace Game
