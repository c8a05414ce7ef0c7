/*
 * Registers the abstract base of event data with the script runtime: the used flag and the virtual
 * methods that clear, set and read it, which derived classes may override.
 */
#include "UILibrary/EventSystem/EventDataBase.h"

#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
SCRIPTRT_CLASS(EventDataBase, kUIAssembly, kUINamespace, "EventDataBase", scriptrt::ManagedObject)
{
    using Self = EventDataBase;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Abstract();
    c.AddField("m_Used", &Self::m_Used, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Reset>("Reset", kVirtual);
    c.AddMethod<&Self::Use>("Use", kVirtual);
    c.AddMethod<&Self::get_used>("get_used", kVirtual);
}
} // namespace VantoEngine::UI
