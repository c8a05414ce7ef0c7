#include "UILibrary/Tweens/TweenValue.h"

#include "UILibrary/Core/InterfaceMembers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
SCRIPTRT_INTERFACE(ITweenValue, kUIAssembly, kUINamespace, "ITweenValue")
{
    // In the interface's order; bodies are the implementing tween's own.
    DeclareInterfaceMethod(c, "ApplyProgress", scriptrt::ClassFor<void>(), {scriptrt::ClassFor<float>()});
    DeclareInterfaceMethod(c, "get_ignoreTimeScale", scriptrt::ClassFor<bool>(), {});
    DeclareInterfaceMethod(c, "get_duration", scriptrt::ClassFor<float>(), {});
    DeclareInterfaceMethod(c, "HasTarget", scriptrt::ClassFor<bool>(), {});
}
} // namespace VantoEngine::UI
