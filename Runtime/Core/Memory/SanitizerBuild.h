#pragma once

// Whether this translation unit is built with AddressSanitizer or ThreadSanitizer. g++ announces them with
// __SANITIZE_ADDRESS__ / __SANITIZE_THREAD__; clang only through __has_feature. Code that must know whether
// the sanitizers' heap serves the allocations (its size classes lie far apart) tests these, never the
// compiler's macros directly.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTO_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define VANTO_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VANTO_ADDRESS_SANITIZER)
#define VANTO_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__) && !defined(VANTO_THREAD_SANITIZER)
#define VANTO_THREAD_SANITIZER 1
#endif

#if defined(VANTO_ADDRESS_SANITIZER) || defined(VANTO_THREAD_SANITIZER)
#define VANTO_SANITIZED_HEAP 1
inline constexpr bool kVantoSanitizedHeap = true;
#else
inline constexpr bool kVantoSanitizedHeap = false;
#endif
