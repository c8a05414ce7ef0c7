/*
 * Stores a holder's names and enters its callbacks in the process-wide init and cleanup table.
 */
#include "Runtime/Core/Init/RuntimeStatic.h"

#include <cstring>

namespace
{
void CopyName(char (&field)[RuntimeStaticBase::kNameCapacity], const char* name)
{
    if (name == nullptr)
        name = "";
    std::strncpy(field, name, RuntimeStaticBase::kNameCapacity - 1);
    // strncpy writes no terminator when the name fills all 31 characters.
    field[RuntimeStaticBase::kNameCapacity - 1] = '\0';
}
} // namespace

void RuntimeStaticBase::Register(const char* areaName, const char* objectName, int32_t mode, int32_t order,
                                 InitCleanupFunction create, InitCleanupFunction destroy)
{
    CopyName(m_AreaName, areaName);
    CopyName(m_ObjectName, objectName);
    RuntimeStaticBase* holder = this;
    if (mode == kRuntimeStaticCreateAtRegistration)
        create(holder);
    // A null init makes RunInit skip the entry, while its cleanup still runs.
    RegisterInitAndCleanupCallbacks(mode == kRuntimeStaticCreateAtInit ? create : nullptr, destroy, order, holder);
}
