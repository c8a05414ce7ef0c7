#pragma once

// A record known by its title, shown in a fixed bracketed form ("[title]"); and the fixed text shown where
// a record has none.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class TitledRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TitledRecord)
public:
    static constexpr const char* kFormat = "[{0}]";

    scriptrt::String* title = nullptr;
    scriptrt::String* detail = nullptr;

    scriptrt::String* GetDisplayText() const;
};

class UntitledText : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(UntitledText)
public:
    static constexpr const char* kText = "(untitled)";

    static scriptrt::String* GetText();
};
} // namespace Game
