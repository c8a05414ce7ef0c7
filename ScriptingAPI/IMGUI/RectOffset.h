#pragma once

// VantoEngine.RectOffset: four integer edge offsets (left, right, top, bottom) held natively. One made
// by script owns its native record; one a style hands out points into the style and owns nothing.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class RectOffset final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RectOffset)
public:
    static RectOffset* New();
    // Bound to offsets inside `sourceStyle`'s native data, which the handle keeps alive.
    static RectOffset* New(scriptrt::ManagedObject* sourceStyle, void* source);
    void Construct();
    void Construct(scriptrt::ManagedObject* sourceStyle, void* source);
    // Frees an owned record, then runs the root finaliser whatever happened.
    void Finalize() override;

    int32_t get_left();
    void set_left(int32_t value);
    int32_t get_right();
    void set_right(int32_t value);
    int32_t get_top();
    void set_top(int32_t value);
    int32_t get_bottom();
    void set_bottom(int32_t value);
    int32_t get_horizontal(); // left + right
    int32_t get_vertical();   // top + bottom
    scriptrt::String* ToString();

    void* m_Ptr = nullptr;
    scriptrt::ManagedObject* m_SourceStyle = nullptr;
};
} // namespace VantoEngine
