/*
 * Gives sprite tests a fixture that makes sprites and textures with instance IDs and destroys them
 * when the test ends. The New methods put what they make in one list, which the teardown walks, so
 * tests get references and own nothing. A masked texture is a plain one whose pixels are then set
 * through a callback. SpriteMesh is a shortcut to the mesh a sprite currently holds.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ObjectRegistry.h"

// Sprites and textures made for one test and destroyed after it.
class SpriteTestBase : public ::testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
    // Runs after a failed assertion too. An object that a test destroyed itself must have been
    // passed to Forget first, or it would be freed a second time here.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    Sprite& NewSprite()
    {
        auto* sprite = static_cast<Sprite*>(Object::AssignNewInstanceID(VANTO_NEW(Sprite, kMemTest)(kMemTest)));
        m_Objects.push_back(sprite);
        return *sprite;
    }
    // A readable RGBA texture, fully transparent.
    Texture2D& NewTexture(int width, int height)
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1));
        m_Objects.push_back(texture);
        return *texture;
    }
    // A readable texture whose pixel (x, y) (row 0 first) is opaque red where `opaque` says so.
    Texture2D& NewMaskTexture(int width, int height, const std::function<bool(int, int)>& opaque)
    {
        Texture2D& texture = NewTexture(width, height);
        std::vector<ColorRGBA32> pixels(static_cast<size_t>(width) * height, ColorRGBA32{0, 0, 0, 0});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (opaque(x, y))
                    pixels[static_cast<size_t>(y) * width + x] = ColorRGBA32{255, 0, 0, 255};
        texture.SetPixels32(0, pixels.data(), static_cast<int>(pixels.size()));
        return texture;
    }
    // Forgets an object the test destroyed itself.
    void Forget(Object* object) { std::erase(m_Objects, object); }

private:
    std::vector<Object*> m_Objects;
};

// Takes no reference on the mesh. Fetch it again after a read or write that may give the sprite
// another mesh.
inline SharedSpriteRenderData& SpriteMesh(Sprite& sprite)
{
    return *sprite.GetRenderData().GetSharedData();
}
