#pragma once

// VantoEngine.Coroutine: the handle of a started coroutine, which its starter may keep to stop exactly
// that coroutine. The engine makes it and stores its native record right after the header; the
// finaliser lets go of the record.

#include "ScriptingAPI/Core/YieldInstructions.h"

namespace VantoEngine
{
class Coroutine final : public YieldInstruction
{
    SCRIPTRT_MANAGED_CLASS(Coroutine)
public:
    void Finalize() override;

    void* m_Ptr = nullptr; // the engine's coroutine record
};
} // namespace VantoEngine
