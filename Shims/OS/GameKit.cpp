#include "Shims/OS/GameKit.h"

namespace osshim
{
bool LoadFrameworkBundle(const char*)
{
    return false;
}

bool FrameworkClassExists(const char*)
{
    return false;
}
} // namespace osshim
