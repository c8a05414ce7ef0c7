#pragma once

// How a layout source registers its members: the interface and the nine members of ILayoutSource under
// the interface's names, each virtual, from the C++ members of the same names on `Self`.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"
#include "UILibrary/Layout/LayoutInterfaces.h"

namespace VantoEngine::UI
{
template <class Self> void AddLayoutSourceMembers(scriptrt::ClassBuilder& c)
{
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Interface(ILayoutSource::StaticClass());
    c.AddMethod<&Self::ComputeHorizontalInput>("ComputeHorizontalInput", kVirtual);
    c.AddMethod<&Self::ComputeVerticalInput>("ComputeVerticalInput", kVirtual);
    c.AddMethod<&Self::get_minWidth>("get_minWidth", kVirtual);
    c.AddMethod<&Self::get_preferredWidth>("get_preferredWidth", kVirtual);
    c.AddMethod<&Self::get_flexibleWidth>("get_flexibleWidth", kVirtual);
    c.AddMethod<&Self::get_minHeight>("get_minHeight", kVirtual);
    c.AddMethod<&Self::get_preferredHeight>("get_preferredHeight", kVirtual);
    c.AddMethod<&Self::get_flexibleHeight>("get_flexibleHeight", kVirtual);
    c.AddMethod<&Self::get_priority>("get_priority", kVirtual);
}
} // namespace VantoEngine::UI
