#pragma once

class Object;

// An object script code just created (a scriptable object, a component added by script) is reset to its
// defaults, then reset from its creation context (a behaviour runs the script's "Reset" while the world is
// not playing), then, when asked, awoken as an object created from code. Script code may destroy the
// object at any of these steps: the later steps are skipped then. The object exists when called; true when it
// still exists afterwards. Main thread.
bool ResetAndAwakeNewObject(Object& object, bool awake);
