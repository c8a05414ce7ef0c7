#pragma once

// A designer test of one nation (optionally with a second nation): a module value against a
// threshold, a flag of the nation, a province it holds, today's date, and more, 45 kinds in all.
// Numeric kinds can be relative: captured once, they compare with factor x the value at capture
// instead of their fixed threshold. Lists fold with each condition's connector (Combine). Main
// thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;

class NationCondition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationCondition)
public:
    static constexpr int32_t kKindCount = 45;

    // Texts empty, everything else zero or false.
    static NationCondition* New();

    int32_t kind = 0;
    // 0 equal, 1 not equal, 2 greater, 3 less; for true/false kinds 0 is-true and 1 is-false; other
    // values make the condition false.
    int32_t comparison = 0;
    float floatThreshold = 0.0f;
    scriptrt::String* textValue = nullptr;
    int32_t intThreshold = 0;
    bool expectedFlag = false;
    scriptrt::String* key = nullptr;
    scriptrt::String* foundName = nullptr; // output of kinds 37, 40, 41, 42
    int32_t connector = 0;                 // 0 AND, 1 OR, other: true
    bool relative = false;
    float factor = 0.0f;
    float baseline = 0.0f;
    scriptrt::ManagedObject* reference = nullptr; // held for the owners; the evaluation does not read it

    bool Evaluate(Nation* nation);
    // Kinds 37, 40, 41 and 43 measure the other nation when one is given; 42 and 44 need both.
    bool EvaluatePair(Nation* nation, Nation* other);
    // Relative numeric conditions store their baseline and answer false; others evaluate as usual.
    bool CaptureBaseline(Nation* nation);
    bool Combine(bool accumulated, Nation* nation);

    static bool EvaluateKind(NationCondition& condition, Nation* nation, bool capture, Nation* other);
    bool CompareInt(int32_t value, bool capture);
    bool CompareFloat(float value, bool capture);
    bool CompareText(const scriptrt::String* text) const;
    // The truth rule of the true/false kinds: b for comparison 0, not b for 1, false otherwise.
    static bool ApplyTruth(int32_t comparison, bool truth);
    static Nation* ChooseSubject(Nation* nation, Nation* other);

    // For the condition editor: 1 text value, 2 int threshold, 3 true/false, 4 item or nation key,
    // 0 none; `needsKey` when the kind reads `key`.
    struct ParameterShape
    {
        int32_t shape;
        bool needsKey;
    };
    static ParameterShape GetParameterShape(int32_t kind);
};
} // namespace Game
