#pragma once

// Programmer errors (broken preconditions) go through VANTO_ASSERT. The handler can be
// replaced (tests install one that throws or records); the default prints and aborts.
using AssertHandler = void (*)(const char* condition, const char* file, int line);

AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);

#define VANTO_ASSERT(condition) ((condition) ? static_cast<void>(0) : AssertFailed(#condition, __FILE__, __LINE__))
