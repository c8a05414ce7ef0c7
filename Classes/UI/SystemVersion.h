#pragma once

// The shell's operating-system version flags, computed once at program start from the system
// version the platform identity names, and read by the code paths that differ by version.
struct SystemVersionFlags
{
    bool systemAtLeast70 = true;
    bool systemAtLeast80 = true;
};

// A version "X" counts as reached when `version` does not compare below it, part by part
// numerically ("10.0" is above "8.0").
bool IsSystemVersionAtLeast(const char* version, const char* atLeast);
SystemVersionFlags SystemVersionFlagsFor(const char* version);

const SystemVersionFlags& GetSystemVersionFlags();
// Tests switch the older-system paths on and back.
void SetSystemVersionFlags(const SystemVersionFlags& flags);
