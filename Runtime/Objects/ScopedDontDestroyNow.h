#pragma once

#include "Runtime/Objects/Object.h"

// Refuses an immediate destroy of the object while alive ("Destroying object ... is not allowed at this time."),
// for code that keeps using it across calls that may run scripts. Nests; the flag is put back as it was.
class ScopedDontDestroyNow
{
public:
    explicit ScopedDontDestroyNow(Object& object)
        : m_Object(object), m_WasSet((object.GetHideFlags() & Object::kHideFlagDontDestroyNow) != 0)
    {
        if (!m_WasSet)
            m_Object.SetHideFlags(m_Object.GetHideFlags() | Object::kHideFlagDontDestroyNow);
    }
    ~ScopedDontDestroyNow()
    {
        if (!m_WasSet)
            m_Object.SetHideFlags(m_Object.GetHideFlags() & ~Object::kHideFlagDontDestroyNow);
    }
    ScopedDontDestroyNow(const ScopedDontDestroyNow&) = delete;
    ScopedDontDestroyNow& operator=(const ScopedDontDestroyNow&) = delete;

private:
    Object& m_Object;
    bool m_WasSet;
};
