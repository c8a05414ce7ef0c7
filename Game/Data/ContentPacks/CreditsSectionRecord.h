#pragma once

// One section of the credits: a title and a column of names. The title's source is a text key (kind 0)
// or the title as written (kind 1); resolving puts the shown title in. The game's own sections and
// every content pack's come in this form. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class CreditsSectionRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CreditsSectionRecord)
public:
    static constexpr int32_t kKeyedTitle = 0;
    static constexpr int32_t kLiteralTitle = 1;

    int32_t kind = kKeyedTitle;
    scriptrt::String* titleSource = nullptr;
    scriptrt::List<scriptrt::String*>* names = nullptr;
    scriptrt::String* title = nullptr;

    static CreditsSectionRecord* New(int32_t kind, const char* titleSource);
    // Kind 1 shows the source, kind 0 the text table's text of it; other kinds leave the title as it is.
    void Resolve();
};
} // namespace Game
