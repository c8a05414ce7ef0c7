#pragma once

// A report that reaches the player once: the first post files the scene template's alert of its key with
// the session's notification manager, every later post does nothing. Main thread only.

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class NotificationManager;

class OneShotReport : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(OneShotReport)
public:
    static OneShotReport* New(scriptrt::String* key);

    // Done after the first call, with or without a manager to post to: a report that found no manager
    // is not held back for a later one.
    void Post(NotificationManager* notifications);
    // Through the current session's manager.
    void Post();
    bool IsDone() const { return done; }

    bool done = false;
    scriptrt::String* key = nullptr;
};
} // namespace Game
