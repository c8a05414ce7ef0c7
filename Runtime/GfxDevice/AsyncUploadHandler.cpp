/*
 * Keeps one handler pointer without owning it; the release store and acquire load show readers a
 * fully built handler.
 */
#include "Runtime/GfxDevice/AsyncUploadHandler.h"

#include <atomic>

namespace
{
std::atomic<IAsyncUploadHandler*> s_Handler{nullptr};
} // namespace

IAsyncUploadHandler* GetAsyncUploadHandler()
{
    return s_Handler.load(std::memory_order_acquire);
}

void SetAsyncUploadHandler(IAsyncUploadHandler* handler)
{
    s_Handler.store(handler, std::memory_order_release);
}
