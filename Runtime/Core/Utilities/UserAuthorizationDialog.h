#pragma once

#include <cstdint>

// The state behind the user-authorization dialog, one per process.
struct UserAuthorizationDialogHolder
{
    // Bit set of the authorizations the dialog asks for (1 camera, 2 microphone).
    int32_t requestedAuthorizations = 3;
    // Non-zero while the dialog should be shown; nothing in the engine core sets it.
    int32_t wanted = 0;
    // Instance identifier of the dialog's game object; 0 while there is none.
    int32_t dialogInstanceID = 0;
};

UserAuthorizationDialogHolder& GetUserAuthorizationDialogHolder();
