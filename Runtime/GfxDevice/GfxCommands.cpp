/*
 * Turns a command number into its name through a switch generated from the command list, so a
 * number counts as assigned exactly when the list holds it.
 */
#include "Runtime/GfxDevice/GfxCommands.h"

const char* GetGfxCommandName(uint32_t id)
{
    switch (id)
    {
#define VANTO_GFX_COMMAND_NAME(number, Name)                                                                           \
    case number:                                                                                                       \
        return #Name;
        VANTO_GFX_COMMANDS(VANTO_GFX_COMMAND_NAME)
#undef VANTO_GFX_COMMAND_NAME
    default:
        return "";
    }
}

bool IsGfxCommandAssigned(uint32_t id)
{
    return GetGfxCommandName(id)[0] != '\0';
}
