#pragma once

// A display text and the key it comes from: localising takes the table's text of the key, and keeps the
// text it holds when the table gives the empty text. (Not the LocalizedText component, which puts a
// key's text into a label.)

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class KeyedDisplayText : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(KeyedDisplayText)
public:
    static KeyedDisplayText* New(scriptrt::String* key, scriptrt::String* text = nullptr);

    scriptrt::String* text = nullptr;
    scriptrt::String* key = nullptr;

    void Localize();
};
} // namespace Game
