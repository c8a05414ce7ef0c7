// A game assembly built only for the tests: one behaviour deriving from the API's NovaBehaviour, loaded
// by name from the assembly folder.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace apitestgame
{
class Greeter : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Greeter)
public:
    int32_t greetings = 0;
    int32_t Greet(int32_t times)
    {
        greetings += times;
        VantoEngine::Debug::Log(scriptrt::StringNew("hello from the game assembly"));
        return greetings;
    }
};

SCRIPTRT_CLASS(Greeter, "ScriptingApiTestGame.dll", "ApiTestGame", "Greeter", VantoEngine::NovaBehaviour)
{
    c.AddField("greetings", &Greeter::greetings);
    c.AddMethod<&Greeter::Greet>("Greet");
}
} // namespace apitestgame
