#pragma once

// For the engine's thread-start routine: makes the calling thread known to the collector, so
// that managed references on its stack keep their objects alive and it may allocate. Does nothing
// before the runtime is initialised. Each call pairs with UnregisterEngineThread on the same thread.
namespace scriptrt
{
void RegisterEngineThread();
void UnregisterEngineThread();
} // namespace scriptrt
