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
} // namespace kinetra
