#pragma once

#include <cstdint>

struct AsyncUploadCommand;

// A queued asynchronous upload and the generation its command had when queued: done once they differ.
// Commands are recycled, so the pair stays valid after completion.
struct AsyncUploadFence
{
    AsyncUploadCommand* command = nullptr;
    uint32_t fence = 0;
};
