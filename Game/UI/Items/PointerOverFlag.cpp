/*
 * Registers the pointer flag with the script runtime as a receiver of pointer enter and exit
 * events.
 */
#include "Game/UI/Items/PointerOverFlag.h"

#include "UILibrary/EventSystem/EventReceivers.h"

namespace Game
{
SCRIPTRT_CLASS(PointerOverFlag, "Game.dll", "Game", "PointerOverFlag", VantoEngine::NovaBehaviour)
{
    using Self = PointerOverFlag;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // Each interface declared here has its handler registered below under the event's method name.
    c.Interface(VantoEngine::UI::IPointerEnterReceiver::StaticClass());
    c.Interface(VantoEngine::UI::IPointerExitReceiver::StaticClass());
    c.AddMethod<&Self::OnPointerEnter>("OnPointerEnter", kHook);
    c.AddMethod<&Self::OnPointerExit>("OnPointerExit", kHook);
}
} // namespace Game
