#pragma once

// One value that fills a placeholder of an objective's title or description: a number or a text key and
// the text shown for it, which the constructor computes once from the kind (0..9). Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class WorldRegistry;

class ObjectiveTextParameter : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ObjectiveTextParameter)
public:
    // A null key becomes the empty text. Kind 6 finds the nation named by the key in `registry` (none:
    // the text table's text of the key).
    static ObjectiveTextParameter* New(int32_t kind, scriptrt::String* key, float value,
                                       const WorldRegistry* registry = nullptr);

    float GetValue() const { return value; }
    scriptrt::String* GetKey() const { return key; }
    scriptrt::String* GetDisplay() const { return display; }
    int32_t GetKind() const { return kind; }

private:
    float value = 0.0f;
    scriptrt::String* key = nullptr;
    scriptrt::String* display = nullptr;
    int32_t kind = 0;
};
} // namespace Game
