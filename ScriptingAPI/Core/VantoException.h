#pragma once

// VantoEngine.VantoException: the API's own exception type. Its error code is E_POINTER's value,
// which the engine reads from exceptions raised by its own checks.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class VantoException final : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(VantoException)
public:
    static constexpr int32_t kHResult = -2147467261; // 0x80004003

    static VantoException* New();
    static VantoException* New(scriptrt::String* message);
    static VantoException* New(scriptrt::String* message, scriptrt::Exception* innerException);
    void Construct();
    void Construct(scriptrt::String* text);
    void Construct(scriptrt::String* text, scriptrt::Exception* inner);
};

constexpr const char* kVantoExceptionDefaultMessage = "An error occurred in the engine.";
} // namespace VantoEngine
