#pragma once

#include <atomic>

#include "Runtime/GfxDevice/VertexDeclarationCache.h"

class GfxDevice;

// The client's stand-in for a declaration: the real one is asked of the real device by the thread
// that drives it, the first time a command needs it.
struct ThreadedVertexDeclaration : VertexDeclaration
{
    explicit ThreadedVertexDeclaration(const ChannelInfoArray& layout) : key(layout) {}

    // Only the thread that uses the real device writes `real`, so no lock guards it.
    VertexDeclaration* GetReal(GfxDevice& realDevice);

    VertexDeclaration* real = nullptr;
    ChannelInfoArray key;
};

// The declarations every client hands out. The real declarations behind them belong to the real
// device's own cache, which destroys them; this cache frees only its stand-ins.
class ThreadedVertexDeclarationCache : public VertexDeclarationCache
{
public:
    ~ThreadedVertexDeclarationCache() override;

    // The process-wide cache: Acquire makes it on first use and counts a reference; Release drops
    // one and the last destroys it.
    static ThreadedVertexDeclarationCache* Acquire();
    static void Release();
    static ThreadedVertexDeclarationCache* GetShared();

protected:
    VertexDeclaration* CreateVertexDeclaration(const ChannelInfoArray& key) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

// The real declaration behind a client declaration, made on first use; null for null.
VertexDeclaration* GetRealVertexDeclaration(VertexDeclaration* declaration, GfxDevice& realDevice);
