#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Tools/Serialize/SpriteWriter.h"

// A whole-texture sprite, read from the bytes the tools write, sampling `texture` (may be null).
inline void ReadRectSprite(Sprite& sprite, Texture2D* texture, float width, float height)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteSprite(MakeRectSprite("Test sprite", {}, width, height, 0.5f, 0.5f, 100.0f), false, bytes);
    MemoryCacheReader cache(bytes);
    StreamReader reader(0, kMemTest);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    sprite.TransferRead(reader);
    sprite.GetRenderData().texture = PPtr<Texture2D>(texture);
}

// The process's built-in table replaced by one whose engine splash logo is a sprite in memory (over the
// given texture, may be null); the previous table comes back at the end.
class ScopedSplashEngineLogo
{
public:
    ScopedSplashEngineLogo(Texture2D* texture, float width, float height)
    {
        EnsureAllTypesInitialized();
        m_Resources.InitializeResources();
        m_Previous = ExchangeBuiltinResourceManager(&m_Resources);
        const int32_t id = m_Resources.FindResourceInstanceID(&TypeOf::Sprite, "VantoSplash-cube.png");
        m_Sprite = static_cast<Sprite*>(Object::Produce(&TypeOf::Sprite, id, kMemBaseObject, kCreateObjectDefault));
        EXPECT_NE(nullptr, m_Sprite);
        if (m_Sprite != nullptr)
            ReadRectSprite(*m_Sprite, texture, width, height);
    }
    ~ScopedSplashEngineLogo()
    {
        ExchangeBuiltinResourceManager(m_Previous);
        m_Resources.DestroyAllResources();
    }
    ScopedSplashEngineLogo(const ScopedSplashEngineLogo&) = delete;
    ScopedSplashEngineLogo& operator=(const ScopedSplashEngineLogo&) = delete;

    Sprite* GetSprite() const { return m_Sprite; }

private:
    BuiltinResourceManager m_Resources;
    BuiltinResourceManager* m_Previous = nullptr;
    Sprite* m_Sprite = nullptr;
};
