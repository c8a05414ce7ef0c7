#pragma once

// A generic hook for scene events that carry a value: it hands a text, a float or an integer, as decimal
// text, to the kit label it wraps. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class TextSink : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TextSink)
public:
    // Scene data.
    WidgetKit::KitLabel* label = nullptr;

    void SetText(scriptrt::String* text);
    // The shortest decimal text that reads back as the same float ("0.1", "2", "-1.5").
    void SetFloat(float value);
    void SetInt(int32_t value);
};
} // namespace Game
