#pragma once

#include <functional>

// Kit work of audio objects destroyed under the object registry's lock (run at once otherwise). The mixer
// renders under the kit's lock and a script filter may destroy objects there, taking the registry's lock
// inside the kit's; a destruction calling the kit under the registry's lock would take the two the other
// way round. So destruction hands its kit work here. It runs on the main thread once that thread released
// the registry's lock, or at the next audio frame when the destruction came from inside a script filter's
// call (the kit is mid-block there) or from another thread. The work captures kit handles, never the object.
void DeferAudioKitWork(std::function<void()> work);
// Runs what waits, in order; work deferred meanwhile runs too. Neither inside the registry's lock
// nor inside a script filter's call.
void RunDeferredAudioKitWork();

// Marks the thread as inside a script filter's call for its lifetime.
class ScriptFilterCallScope
{
public:
    ScriptFilterCallScope();
    ~ScriptFilterCallScope();
    ScriptFilterCallScope(const ScriptFilterCallScope&) = delete;
    ScriptFilterCallScope& operator=(const ScriptFilterCallScope&) = delete;
};
