/*
 * Gets the text by handing all 16 bytes to BytesToHexString.
 */
#include "Runtime/Core/Utilities/Hash128.h"

#include "Runtime/Core/Strings/HexConversion.h"

EngineString Hash128::ToString() const
{
    return BytesToHexString(bytes, sizeof(bytes));
}
