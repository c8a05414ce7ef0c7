/*
 * Hands out one mutable record, constant-initialized before any dynamic initializer can run.
 */
#include "Runtime/Core/Utilities/UserAuthorizationDialog.h"

namespace
{
constinit UserAuthorizationDialogHolder s_UserAuthorizationDialog;
}

UserAuthorizationDialogHolder& GetUserAuthorizationDialogHolder()
{
    return s_UserAuthorizationDialog;
}
