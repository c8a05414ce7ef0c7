/*
 * Registers the older field names accepted when stored controller constants are read, and frees a
 * constant whose layer and state-machine arrays were allocated separately.
 */
#include "Runtime/Animation/Kinetra/ControllerConstant.h"

#include "Runtime/Serialize/AllowNameConversionTable.h"

namespace kinetra
{
void RegisterControllerConstantNameConversions()
{
    RegisterAllowNameConversion("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterAllowNameConversion("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterAllowNameConversion("StateConstant", "m_ID", "m_PathID");
}

void DestroyControllerConstant(ControllerConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    if (!constant->m_LayerArray.IsNull())
        allocator.Deallocate(constant->m_LayerArray.Get());
    if (!constant->m_StateMachineArray.IsNull())
        allocator.Deallocate(constant->m_StateMachineArray.Get());
    // The record goes last, because its offsets are needed to find the two arrays.
    allocator.Deallocate(constant);
}
} // namespace kinetra
