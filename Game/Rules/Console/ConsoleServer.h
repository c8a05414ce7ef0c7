#pragma once

// The developer console in the scene: with `--console-port N` among the game's options, in a developer
// build, it starts the listener on 127.0.0.1:N over the bundle's streaming assets and runs the commands
// the listener has read once a frame, on the main thread. Without the option it does nothing; the
// release player has no listener and logs that the option is ignored.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ConsoleListener;

class ConsoleServer : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ConsoleServer)
public:
    // Engine messages.
    void Awake();
    void Update();
    void OnDestroy();

    ConsoleListener* GetListener() const { return m_Listener; }

private:
    ConsoleListener* m_Listener = nullptr; // owned; engine memory, stopped and freed in OnDestroy
};
} // namespace Game
