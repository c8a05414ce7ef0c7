#pragma once

// The label and colour the war screens show beside a war's balance value: designer bands over the
// value, the first band holding it wins, and a built-in fallback answers a value no band holds. The war
// manager keeps one scale for the session and resolves its texts with its own.

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Math/Color.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class WarBalanceBand : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarBalanceBand)
public:
    // Empty texts, white.
    static WarBalanceBand* New();
    // The text is the label itself (no key to resolve).
    static WarBalanceBand* New(scriptrt::String* labelText, float minimum, float maximum);

    scriptrt::String* labelKey = nullptr;
    scriptrt::String* labelText = nullptr;
    float minimum = 0.0f;
    float maximum = 0.0f;
    VantoEngine::Color colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class WarBalanceScale : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarBalanceScale)
public:
    static WarBalanceScale* New();

    scriptrt::List<WarBalanceBand*>* bands = nullptr;

    // Every band's label from its key; the fallback keeps its built-in label.
    void ResolveTexts();
    // The first band with minimum <= value < maximum (the last band also takes value == maximum), else
    // the fallback, which is not range-checked.
    scriptrt::String* Lookup(float value, VantoEngine::Color& colour);
    WarBalanceBand* GetFallback();

private:
    WarBalanceBand* fallback = nullptr;
};
} // namespace Game
