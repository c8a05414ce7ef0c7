#pragma once

#include <atomic>
#include <cstdint>

#include "Shims/PhysicsKit/Foundation.h"

namespace physkit::detail
{
struct FoundationImpl final : Foundation
{
    AllocatorCallback* allocator = nullptr;
    ErrorCallback* errorCallback = nullptr;
    std::atomic<uint32_t> errorLevel{kMaskAll};
    std::atomic<int32_t> children{0}; // physics and cooking objects alive under it
};

FoundationImpl* CurrentFoundation();
} // namespace physkit::detail
