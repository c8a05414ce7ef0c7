#pragma once

// One level of separatism in a province (designer data of the separatism manager's ordered list): how
// long the province stays in it, what it adds to the province's stability while it is there, what it
// costs to calm and which scenario event a rise into it may start. The manager links the list into a
// chain (previous, next, index).

#include <cstdint>

#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class Province;

// The calm cost of a level for a province: three curve terms over its economy, population and weight.
class SeparatismCost : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SeparatismCost)
public:
    static SeparatismCost* New();

    int32_t baseValue = 10;
    VantoEngine::AnimationCurve* economyCurve = nullptr;
    VantoEngine::AnimationCurve* populationCurve = nullptr;
    VantoEngine::AnimationCurve* weightCurve = nullptr;

    // Each term CeilToInt(curve(x) x base value), a negative term counting 0; 0 for no province.
    int32_t GetCost(const Province* province) const;
};

// The scenario events a rise into a level may start.
class SeparatismEvents : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SeparatismEvents)
public:
    static SeparatismEvents* New();

    float probability = 0.5f;
    scriptrt::List<scriptrt::String*>* eventKeys = nullptr;

    // With keys and a probability: a draw in [0, 1] at most the probability picks one key at random;
    // otherwise the empty text.
    scriptrt::String* PickEventKey() const;
};

class SeparatismLevel : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SeparatismLevel)
public:
    // With a new cost and new events.
    static SeparatismLevel* New();

    scriptrt::String* id = nullptr; // names the level in saved games
    scriptrt::String* textKey = nullptr;
    int32_t daysToNextLevel = 30;
    VantoEngine::Color iconColour{0.0f, 1.0f, 0.0f, 1.0f};
    float provinceModifier = 0.0f; // added to the province's stability terms while in this level
    SeparatismCost* cost = nullptr;
    SeparatismEvents* events = nullptr;
    SeparatismLevel* previous = nullptr;
    SeparatismLevel* next = nullptr;
    int32_t index = 0;
    scriptrt::String* displayText = nullptr;

    bool IsFirst() const { return previous == nullptr; }
    bool IsLast() const { return next == nullptr; }
    // The first and the last level of the chain this level belongs to.
    SeparatismLevel* GetFirstOfChain();
    SeparatismLevel* GetLastOfChain();
    // The level's calm cost for the province (0 without a cost record).
    int32_t GetCost(const Province* province) const;
    // The display text of the text key.
    void LoadDisplayText();
};
} // namespace Game
