#pragma once

// What a view shows of one side of a nation's stage (its indexed record): in mode 1 the stage's first
// event, in mode 2 its second, each only while the stage enables that side; mode 0 shows nothing and
// keeps what was shown. The title is the table's text of the key, with the second key's text after a
// separator when one is given. A stage's side holds at most one event: the first of its list.
// Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;

class SideRecordView : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SideRecordView)
public:
    static constexpr const char* kTitleSeparator = " - ";

    int32_t mode = 0;
    scriptrt::String* title = nullptr;
    scriptrt::List<scriptrt::ManagedObject*>* firstObjects = nullptr;
    scriptrt::List<scriptrt::ManagedObject*>* secondObjects = nullptr;
    scriptrt::ManagedObject* current = nullptr;

    // secondKey may be null.
    static SideRecordView* New(int32_t mode, const char* key, const char* secondKey);
    // Nothing without a nation or its stage.
    void Update(const Nation* nation);
    scriptrt::ManagedObject* GetCurrent() const { return current; }
};
} // namespace Game
