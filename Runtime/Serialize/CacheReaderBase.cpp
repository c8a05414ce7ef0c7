/*
 * Supplies the default GetAddressOfMemory, which logs an error and returns null.
 */
#include "Runtime/Serialize/CacheReaderBase.h"

#include "Runtime/Core/Log/LogAssert.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}
