#pragma once

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Serialize/TransferKindTraits.h"

template <typename TransferFunction> void FastPropertyName::Transfer(TransferFunction& transfer)
{
    EngineString name;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
        name = GetName();
    transfer.Transfer(name, "name");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        index = kShaderPropertyNoName;
        Init(name.c_str());
    }
}
