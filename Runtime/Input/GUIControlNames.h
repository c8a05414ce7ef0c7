#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "Runtime/Core/Containers/EngineString.h"

// The named controls of one immediate-mode GUI state: control name to (control ID, window ID),
// the window ID being -1 when no window was being drawn.
class GUIControlNames
{
public:
    struct Entry
    {
        int32_t controlID;
        int32_t windowID;
    };

    // An ID bound to another name moves to this one.
    void SetControlName(const char* name, int32_t controlID, int32_t windowID);
    // Null when the name is not bound.
    const Entry* Find(std::string_view name) const;
    void Clear() { m_Names.clear(); }

private:
    std::map<EngineString, Entry, std::less<>> m_Names;
};
