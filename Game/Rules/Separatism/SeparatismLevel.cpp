/*
 * Prices the calming of a separatism level, draws the event that a rise may start and walks the
 * chain of levels. A level holds one cost record and one events record, both made in New, and
 * GetCost hands over to the first. The chain links are only read here:
 * SeparatismManager::LinkLevels sets them and calls LoadDisplayText, so the chain walks need that
 * step first.
 */
#include "Game/Rules/Separatism/SeparatismLevel.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Provinces/Province.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Rounded up, then held at 0 or above: a curve value of 0.25 with base 10 gives 2.5 and so 3,
// while -0.25 gives -2 and counts 0, so one negative curve cannot lower the other terms.
int32_t SeparatismCostTerm(VantoEngine::AnimationCurve* curve, float x, int32_t base)
{
    const int32_t term = VantoEngine::Mathf::CeilToInt(CurveValueOrZero(curve, x) * static_cast<float>(base));
    return term > 0 ? term : 0;
}
} // namespace

SeparatismCost* SeparatismCost::New()
{
    return static_cast<SeparatismCost*>(scriptrt::ObjectNew(StaticClass()));
}

// Each term is rounded before the sum: three curve values of 0.25 with base 10 cost 3 + 3 + 3 = 9,
// not 8.
int32_t SeparatismCost::GetCost(const Province* province) const
{
    if (province == nullptr)
        return 0;
    const ProvinceInfo* info = province->GetInfo();
    // Without info the weight is 0, but its curve is still read at 0 and may add to the cost.
    const float weight = info != nullptr ? static_cast<float>(info->GetWeight()) : 0.0f;
    return SeparatismCostTerm(economyCurve, province->GetEconomy(), baseValue) +
           SeparatismCostTerm(populationCurve, province->GetSecondValue(), baseValue) +
           SeparatismCostTerm(weightCurve, weight, baseValue);
}

SeparatismEvents* SeparatismEvents::New()
{
    auto* events = static_cast<SeparatismEvents*>(scriptrt::ObjectNew(StaticClass()));
    events->eventKeys = scriptrt::List<scriptrt::String*>::New();
    return events;
}

scriptrt::String* SeparatismEvents::PickEventKey() const
{
    // Probability 0 has to be caught here, because a draw of exactly 0 would pass the test below.
    // This path uses up no random number.
    if (eventKeys == nullptr || eventKeys->Count() == 0 || probability == 0.0f)
        return scriptrt::StringNew("");
    if (VantoEngine::Random::Range(0.0f, 1.0f) > probability)
        return scriptrt::StringNew("");
    return (*eventKeys)[VantoEngine::Random::Range(0, eventKeys->Count())];
}

SeparatismLevel* SeparatismLevel::New()
{
    auto* level = static_cast<SeparatismLevel*>(scriptrt::ObjectNew(StaticClass()));
    level->cost = SeparatismCost::New();
    level->events = SeparatismEvents::New();
    return level;
}

// An unlinked level returns itself. The walk relies on the chain having an end.
SeparatismLevel* SeparatismLevel::GetFirstOfChain()
{
    SeparatismLevel* level = this;
    while (level->previous != nullptr)
        level = level->previous;
    return level;
}

SeparatismLevel* SeparatismLevel::GetLastOfChain()
{
    SeparatismLevel* level = this;
    while (level->next != nullptr)
        level = level->next;
    return level;
}

int32_t SeparatismLevel::GetCost(const Province* province) const
{
    return cost != nullptr ? cost->GetCost(province) : 0;
}

void SeparatismLevel::LoadDisplayText()
{
    TextTable* texts = TextTable::GetInstance();
    displayText = VantoEngine::IsAlive(texts) ? texts->Get(textKey) : textKey;
}

SCRIPTRT_CLASS(SeparatismCost, "Game.dll", "Game", "SeparatismCost", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("baseValue", &SeparatismCost::baseValue);
    c.AddField("economyCurve", &SeparatismCost::economyCurve);
    c.AddField("populationCurve", &SeparatismCost::populationCurve);
    c.AddField("weightCurve", &SeparatismCost::weightCurve);
}

SCRIPTRT_CLASS(SeparatismEvents, "Game.dll", "Game", "SeparatismEvents", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("probability", &SeparatismEvents::probability);
    c.AddField("eventKeys", &SeparatismEvents::eventKeys);
}

// The links, the index and the display text are not registered, since LinkLevels sets them at run
// time.
SCRIPTRT_CLASS(SeparatismLevel, "Game.dll", "Game", "SeparatismLevel", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("id", &SeparatismLevel::id);
    c.AddField("textKey", &SeparatismLevel::textKey);
    c.AddField("daysToNextLevel", &SeparatismLevel::daysToNextLevel);
    c.AddField("iconColour", &SeparatismLevel::iconColour);
    c.AddField("provinceModifier", &SeparatismLevel::provinceModifier);
    c.AddField("cost", &SeparatismLevel::cost);
    c.AddField("events", &SeparatismLevel::events);
}
} // namespace Game
