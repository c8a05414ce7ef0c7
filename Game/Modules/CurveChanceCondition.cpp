/*
 * Answers a nation's pending stage change by chance. Evaluate reads the steps of three drift
 * components, turns them into inputs for Draw according to the stage's advance kind, and hands the
 * resulting code to the nation's state set. CreateInstance makes further conditions that share the
 * same curve objects, and sets through Initialise the parent that Evaluate starts from.
 */
#include "Game/Modules/CurveChanceCondition.h"

#include <algorithm>
#include <array>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ActionRecords.h"
#include "Game/Modules/DriftComponent.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
constexpr const char* kCurveChanceName = "CurveChanceCondition";

// A module without a drift component counts as step 0, so it still takes part in the sum or the
// ordering.
int32_t CurveChanceStep(NationModule* module)
{
    const DriftComponent* component = DriftComponent::Of(module);
    return component != nullptr ? component->GetStep() : 0;
}
} // namespace

void CurveChanceCondition::Awake()
{
    if (firstCurve == nullptr)
        firstCurve = VantoEngine::AnimationCurve::New();
    if (secondCurve == nullptr)
        secondCurve = VantoEngine::AnimationCurve::New();
}

void CurveChanceCondition::Initialise(Nation* parentNation)
{
    name = scriptrt::StringNew(kCurveChanceName);
    kind = kKind;
    parent = parentNation;
}

bool CurveChanceCondition::Draw(VantoEngine::AnimationCurve* curve, float x)
{
    // The curve's value acts as a probability: 0.25 succeeds in about a quarter of draws, and a
    // value of 1 or more in all of them. The number is drawn before the null check, so a missing
    // curve fails but still uses up one random number.
    const float drawn = VantoEngine::Random::Range(0.0f, 1.0f);
    return curve != nullptr && drawn <= curve->Evaluate(x);
}

void CurveChanceCondition::Evaluate()
{
    Nation* nation = parent;
    // Leaving here sends no answer at all, which differs from answering with 0 below.
    if (!Nation::IsAlive(nation) || !nation->IsTierPeriodStarted())
        return;
    const NationStage* stage = nation->GetIndexedRecord();
    const int32_t a = CurveChanceStep(nation->GetKind13Module());
    const int32_t b = CurveChanceStep(nation->GetKind14Module());
    const int32_t c = CurveChanceStep(nation->GetKind15Module());
    int32_t code = 0;
    if (stage != nullptr && stage->advanceKind == NationStage::kAdvanceSecondEvent)
        code = Draw(secondCurve, static_cast<float>(c + a + b)) ? 1 : 0;
    else if (stage != nullptr && stage->advanceKind == NationStage::kAdvanceFirstEvent)
    {
        std::array<WeightedChoice*, 3> choices = {WeightedChoice::New(static_cast<float>(c), 4),
                                                  WeightedChoice::New(static_cast<float>(a), 2),
                                                  WeightedChoice::New(static_cast<float>(b), 3)};
        // The stable sort keeps equal weights in array order. With c = 2, a = 1 and b = 2 the
        // codes are tried as 2, 4, 3, each with its own draw and only after the ones before it
        // failed.
        std::stable_sort(choices.begin(), choices.end(),
                         [](const WeightedChoice* x, const WeightedChoice* y)
                         { return WeightedChoice::Compare(x, y) < 0; });
        for (const WeightedChoice* choice : choices)
        {
            if (Draw(firstCurve, choice->weight))
            {
                code = choice->code;
                break;
            }
        }
    }
    // The computer's answer to its pending stage change, through the state set as the player's window
    // answers: the components advance by the code; 0 ends the pending resolution.
    Checked::Ref(nation->GetStateSet(), "the nation's state set").AnswerLevelChange(code);
}

CurveChanceCondition* CurveChanceCondition::CreateInstance(Nation* parentNation) const
{
    VantoEngine::GameObject* object = VantoEngine::GameObject::New(scriptrt::StringNew(kCurveChanceName));
    auto* condition = object->AddComponent<CurveChanceCondition>();
    // Only the pointers are copied, so a change to a curve shows in both conditions.
    condition->firstCurve = firstCurve;
    condition->secondCurve = secondCurve;
    condition->Initialise(parentNation);
    return condition;
}

SCRIPTRT_CLASS(CurveChanceCondition, "Game.dll", "Game", "CurveChanceCondition", VantoEngine::NovaBehaviour)
{
    c.AddField("firstCurve", &CurveChanceCondition::firstCurve);
    c.AddField("secondCurve", &CurveChanceCondition::secondCurve);
}
} // namespace Game
