#include "Runtime/Animation/Kinetra/ControllerConstant.h"

#include <algorithm>

#include "Runtime/Serialize/AllowNameConversionTable.h"

namespace kinetra
{
void RegisterControllerConstantNameConversions()
{
    RegisterAllowNameConversion("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterAllowNameConversion("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterAllowNameConversion("StateConstant", "m_ID", "m_PathID");
}

bool MotionSetCountsFitLayers(const ControllerConstant& constant)
{
    const uint32_t limit = std::max(constant.m_LayerCount, 1u);
    for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
    {
        if (constant.m_StateMachineArray[m]->m_MotionSetCount > limit)
            return false;
    }
    return true;
}

void DestroyControllerConstant(ControllerConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    if (!constant->m_LayerArray.IsNull())
        allocator.Deallocate(constant->m_LayerArray.Get());
    if (!constant->m_StateMachineArray.IsNull())
        allocator.Deallocate(constant->m_StateMachineArray.Get());
    allocator.Deallocate(constant);
}
} // namespace kinetra
