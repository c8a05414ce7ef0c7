#pragma once

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/Serialize/TransferKindTraits.h"

template <typename TransferFunction> void FastPropertyName::Transfer(TransferFunction& transfer)
{
    EngineString name;
    if constexpr (!kIsReadingTransfer<TransferFunction>)
        name = GetName();
    transfer.TransferString(name, "name");
    transfer.Align();
    // A type-tree-checked read that finds no name leaves the id as it was.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (!DidReadLastField(transfer))
            return;
        index = kShaderPropertyNoName;
        Init(name.c_str());
    }
}
