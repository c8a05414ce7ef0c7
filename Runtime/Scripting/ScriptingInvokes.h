#pragma once

// Delayed calls of a behaviour's script methods by name (Invoke, InvokeRepeating and their cancel and
// query operations), kept in the delayed-call manager. Main thread.

class NovaBehaviour;

// Calls the parameterless method `name` after `delay` seconds, then every `repeatRate` seconds when it
// is not 0. A repeat rate that is neither 0 nor above 0.00001 raises a managed exception (callers are
// bindings, inside a managed call).
void ScriptingInvoke(NovaBehaviour& behaviour, const char* name, float delay, float repeatRate);
void ScriptingCancelInvoke(NovaBehaviour& behaviour, const char* name);
void ScriptingCancelAllInvokes(NovaBehaviour& behaviour);
bool ScriptingIsInvoking(const NovaBehaviour& behaviour, const char* name);
bool ScriptingIsInvokingAny(const NovaBehaviour& behaviour);
