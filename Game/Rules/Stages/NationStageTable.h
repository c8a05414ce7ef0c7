#pragma once

// The session's table of nation stages (also called TierTable): the stage record of each stage index
// a nation carries, eight level curves evaluated at level x 0.05, two threshold tables that turn a
// value into a level, and two id tables the panels read. Scene data, checked when the session starts.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/CurveLevelMemo.h"
#include "Game/Modules/NationTieSettings.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class Nation;
class ScenarioEventDefinition;
// One row of a threshold table: values above `threshold` reach `level`.
class ThresholdEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ThresholdEntry)
public:
    float threshold = 0.0f;
    int32_t level = 0;

    static ThresholdEntry* New(float threshold, int32_t level);
};

// A descriptive entry the panels find by id.
class StageIdEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StageIdEntry)
public:
    int32_t id = 0;
    scriptrt::String* titleKey = nullptr;

    static StageIdEntry* New(int32_t id, const char* titleKey);
};

// One step of a stage's judgement of warmonger points: points above `threshold` are judged `value`.
class JudgementStep : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(JudgementStep)
public:
    float threshold = 0.0f;
    float value = 0.0f;

    static JudgementStep* New(float threshold, float value);
};

// One stage (also called the tier-table entry): the war-declaration rules of a nation at this stage
// and how it advances.
class NationStage : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationStage)
public:
    static constexpr int32_t kAdvanceFirstEvent = 1;
    static constexpr int32_t kAdvanceSecondEvent = 2;

    int32_t category = 0;
    bool claimRule = false; // a war needs a claim
    bool relationLimitEnabled = false;
    float relationLimit = 0.0f; // with the switch on: war only while the relation's whole part is not above it
    bool causeOrClaim = false;  // with the claim rule on, a listed cause is as good as a claim
    int32_t advanceKind = kAdvanceFirstEvent;
    bool secondEventEnabled = false;
    bool firstEventEnabled = false;
    ScenarioEventDefinition* firstEvent = nullptr;  // optional
    ScenarioEventDefinition* secondEvent = nullptr; // optional
    // A nation's component total at or above it reaches this stage (entries 1 and 2 are read).
    float threshold = 0.0f;
    // The months of a stage period of a nation at this stage.
    int32_t periodMonths = 12;
    // The stage-contrast relation factor a pair of a stage-0 nation and a nation at this stage gets
    // (read from the event-stage list's entries 1 and 2).
    float relationValue = 0.0f;
    // How a nation at this stage judges another's warmonger points.
    bool judgementEnabled = false;
    scriptrt::List<JudgementStep*>* judgementSteps = nullptr;
    // The three terms the component total's stat lines show for a nation at this stage.
    float firstTerm = 0.0f;
    float secondTerm = 0.0f;
    float thirdTerm = 0.0f;
    // Scales the world cycle manager's ratio threshold for a nation at this stage.
    float ratioFactor = 1.0f;
    // The text key of the stage's title in notices.
    scriptrt::String* titleKey = nullptr;

    static NationStage* New(int32_t advanceKind);
    // 0 with the judgement off; otherwise, from the last step back, the value of the first step whose
    // threshold is below the points; 0 when none is.
    float GetJudgementValue(float points) const;
};

class NationStageTable : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationStageTable)
public:
    // The stage events a component reset starts for the nation (kind one: the stage's second event,
    // kind two: its first), when the stage enables it and the event finds targets: a computer nation
    // gets its first stage at once against the first target, the player's nation gets the event shown.
    static void RunKindOneEvent(Nation* nation);
    static void RunKindTwoEvent(Nation* nation);

    static constexpr int32_t kCurveCount = 8;
    // The nation level maximum: level L is evaluated at L / 20.
    static constexpr int32_t kNationLevelMaximum = 20;
    // A nation's tier is read from the table's entries 1 and 2: a table with fewer stages is refused.
    static constexpr int32_t kMinimumStageCount = 3;

    // Scene data.
    scriptrt::List<ThresholdEntry*>* firstThresholds = nullptr;
    scriptrt::List<ThresholdEntry*>* secondThresholds = nullptr;
    scriptrt::List<NationStage*>* eventStages = nullptr;
    VantoEngine::AnimationCurve* curve1 = nullptr;
    VantoEngine::AnimationCurve* curve2 = nullptr;
    VantoEngine::AnimationCurve* curve3 = nullptr;
    VantoEngine::AnimationCurve* curve4 = nullptr;
    VantoEngine::AnimationCurve* curve5 = nullptr;
    VantoEngine::AnimationCurve* curve6 = nullptr;
    VantoEngine::AnimationCurve* curve7 = nullptr;
    VantoEngine::AnimationCurve* curve8 = nullptr;
    scriptrt::List<StageIdEntry*>* firstIds = nullptr;
    scriptrt::List<StageIdEntry*>* secondIds = nullptr;
    scriptrt::List<NationStage*>* stages = nullptr;
    // How the three drift components find their targets and how fast they follow them (also called
    // ComponentSettings): the largest step of one advance, and the additions each component's target
    // takes for the world value, the nation's economic tier category (0, 1, other), its set-up flags
    // and war.
    int32_t maximumStep = 1;
    // The notice of a bloc partner's stage change ({0} the nation, {1} the old stage, {2} the new one);
    // none: the game's default key.
    scriptrt::String* tierNoticeKey = nullptr;
    float worldUpperThreshold = 0.0f;
    int32_t worldUpperAddition = 0;
    float worldLowerThreshold = 0.0f;
    int32_t worldLowerAddition = 0;
    int32_t tierAdditionA0 = 0;
    int32_t tierAdditionA1 = 0;
    int32_t tierAdditionA2 = 0;
    int32_t warAdditionA = 0;
    int32_t tierAdditionB0 = 0;
    int32_t tierAdditionB1 = 0;
    int32_t tierAdditionB2 = 0;
    int32_t warAdditionB = 0;
    int32_t flagAdditionB1 = 0;
    int32_t flagAdditionB2 = 0;
    int32_t warAdditionC = 0;
    int32_t flagAdditionC1 = 0;
    int32_t flagAdditionC2 = 0;
    // The nations' ties toward each other.
    float tiePeaceFactor = NationTieSettings{}.peaceFactor;
    float tieBlocFactor = NationTieSettings{}.blocFactor;
    float tieNearDistance = NationTieSettings{}.nearDistance;
    float tieFarDistance = NationTieSettings{}.farDistance;
    float tieDistanceFactor = NationTieSettings{}.distanceFactor;

    void Awake();
    NationTieSettings GetTieSettings() const
    {
        return {tiePeaceFactor, tieBlocFactor, tieNearDistance, tieFarDistance, tieDistanceFactor};
    }

    // The problems of the scene data, each naming the table and the field (empty when sound).
    void CheckSceneData(std::vector<std::string>& problems) const;

    // The stage at `index` (the runtime's index error outside the list). Inline: the nations read their
    // stage several times a day each.
    NationStage* GetStage(int32_t index) const
    {
        const int32_t count = GetStageCount();
        if (index < 0 || index >= count)
            Checked::RaiseIndexOutOfRange(index, static_cast<size_t>(count));
        return (*stages)[index];
    }
    int32_t GetStageCount() const { return stages != nullptr ? stages->Count() : 0; }
    static float GetLevelStep() { return 1.0f / static_cast<float>(kNationLevelMaximum); }

    // Curve `number` (1 .. 8) at level x GetLevelStep(); a missing curve is the null-reference error.
    // Inline: the nations' days read curves nearly a million times a ten-year game.
    float EvaluateCurve(int32_t number, int32_t level) const
    {
        VantoEngine::AnimationCurve* curve = GetCurve(number);
        if (curve == nullptr)
            RaiseMissingCurve(number);
        return m_CurveMemos[number - 1].Evaluate(*curve, level);
    }
    float EvaluateCurve1(int32_t level) const { return EvaluateCurve(1, level); }
    float EvaluateCurve2(int32_t level) const { return EvaluateCurve(2, level); }
    float EvaluateCurve3(int32_t level) const { return EvaluateCurve(3, level); }
    float EvaluateCurve4(int32_t level) const { return EvaluateCurve(4, level); }
    float EvaluateCurve5(int32_t level) const { return EvaluateCurve(5, level); }
    float EvaluateCurve6(int32_t level) const { return EvaluateCurve(6, level); }
    float EvaluateCurve7(int32_t level) const { return EvaluateCurve(7, level); }
    float EvaluateCurve8(int32_t level) const { return EvaluateCurve(8, level); }
    // Whether curve `number` (1 .. 8) is set: rules that only display a curve pass over a missing one.
    bool HasCurve(int32_t number) const { return GetCurve(number) != nullptr; }

    // From the last entry back, the level of the first entry whose threshold is strictly below x;
    // 0 when none is (or the table is empty, or x is NaN).
    int32_t LookupFirstThreshold(float x) const { return LookupThreshold(firstThresholds, x); }
    int32_t LookupSecondThreshold(float x) const { return LookupThreshold(secondThresholds, x); }
    static int32_t LookupThreshold(scriptrt::List<ThresholdEntry*>* table, float x);

    // The first entry with the id, or null.
    StageIdEntry* FindFirstById(int32_t id) const { return FindById(firstIds, id); }
    StageIdEntry* FindSecondById(int32_t id) const { return FindById(secondIds, id); }
    static StageIdEntry* FindById(scriptrt::List<StageIdEntry*>* table, int32_t id);

private:
    // A table of the fields rather than a copy of the eight pointers.
    VantoEngine::AnimationCurve* GetCurve(int32_t number) const
    {
        using CurveField = VantoEngine::AnimationCurve* NationStageTable::*;
        static constexpr CurveField kCurves[kCurveCount] = {
            &NationStageTable::curve1, &NationStageTable::curve2, &NationStageTable::curve3, &NationStageTable::curve4,
            &NationStageTable::curve5, &NationStageTable::curve6, &NationStageTable::curve7, &NationStageTable::curve8};
        if (number < 1 || number > kCurveCount)
            Checked::RaiseIndexOutOfRange(number - 1, kCurveCount);
        return this->*kCurves[number - 1];
    }
    [[noreturn]] static void RaiseMissingCurve(int32_t number);

    // Not scene data: what each curve answered at the levels read.
    mutable CurveLevelMemo m_CurveMemos[kCurveCount] = {CurveLevelMemo(GetLevelStep()), CurveLevelMemo(GetLevelStep()),
                                                        CurveLevelMemo(GetLevelStep()), CurveLevelMemo(GetLevelStep()),
                                                        CurveLevelMemo(GetLevelStep()), CurveLevelMemo(GetLevelStep()),
                                                        CurveLevelMemo(GetLevelStep()), CurveLevelMemo(GetLevelStep())};
};
} // namespace Game
