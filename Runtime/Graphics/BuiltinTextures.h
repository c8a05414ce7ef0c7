#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

class Cubemap;
class CubemapArray;
class Texture;
class Texture2D;
class Texture2DArray;
class Texture3D;

// The textures shaders sample when nothing else is bound: constants, a flat normal map, lookup tables,
// dither masks and one neutral default per texture dimension. Made procedurally once, after the device and
// its capabilities exist, and kept as hidden objects for the whole run; main thread only.
class BuiltinTextures
{
public:
    // A per-pixel fill: writes the pixel at (x, y) of a width × height texture.
    using FillFunction = void (*)(BuiltinTextures& set, uint8_t* pixel, int x, int y, int width, int height);
    using FillFunction16 = void (*)(BuiltinTextures& set, uint16_t* pixel, int x, int y, int width, int height);

    static constexpr int kDimensionCount = 7;

    BuiltinTextures();
    // Destroys what this set made and is still alive, and withdraws the default ids it published.
    ~BuiltinTextures();
    BuiltinTextures(const BuiltinTextures&) = delete;
    BuiltinTextures& operator=(const BuiltinTextures&) = delete;

    // Makes every texture the device's capabilities allow, registers the default ids and texture values and
    // the built-in shader texture names; later calls do nothing.
    void Create();
    bool IsCreated() const { return m_Created; }

    Texture2D* GetWhiteTexture() const { return m_White; }
    Texture2D* GetBlackTexture() const { return m_Black; }
    Texture2D* GetAttenuationTexture() const { return m_Attenuation; }
    Texture2D* GetHaloTexture() const { return m_Halo; }
    Cubemap* GetBlackCubeTexture() const { return m_BlackCube; }
    TextureID GetBlackTextureID() const;
    TextureID GetBlackCubeTextureID() const;
    // Dimension 0-6 to the id of its default texture; 0 outside, before creation or without device support.
    TextureID GetDefaultTextureID(int dimension) const;
    // Dimension 0-6 to the default texture value of that dimension.
    const ShaderTextureValue& GetDefaultTexEnv(int dimension) const;
    // Any built-in by its object name ("VantoHalo"); null when it was not made.
    Texture* FindTexture(const char* name) const;

    Texture2D* CreateBuiltinTexture2D(const char* name, int width, int height, int format, FillFunction fill,
                                      int colorSpace, bool mipMaps);
    Texture2D* CreateBuiltinTexture2D16(const char* name, int width, int height, int format, FillFunction16 fill,
                                        int colorSpace, bool mipMaps);
    void FillTexturePixels(Texture2D& texture, FillFunction fill);
    void FillTexturePixels16(Texture2D& texture, FillFunction16 fill);
    void CreateDitherMaskTextures();
    void SetBuiltinShaderTextures();

    // The next number of the random-rotation generator (xorshift128), from the start-up state on.
    uint32_t NextRandom();

private:
    Texture2D* NewTexture2D(const char* name, int width, int height, int format, int colorSpace, bool mipMaps);
    // A 1 × 1 cube with every face one RGBA32 pixel.
    Cubemap* NewCube(const char* name, uint32_t pixel);
    // The 3D, 2D-array and cube-array defaults the device supports.
    void CreateDefaultArraysAnd3D();
    void Keep(Texture* texture);

    Texture2D* m_NormalMap = nullptr;
    Texture2D* m_White = nullptr;
    Texture2D* m_Black = nullptr;
    Texture2D* m_RandomRotation = nullptr;
    Texture2D* m_Red = nullptr;
    Texture2D* m_Grey = nullptr;
    Texture2D* m_GrayscaleRamp = nullptr;
    Texture2D* m_Halo = nullptr;
    Texture2D* m_Attenuation = nullptr;
    Cubemap* m_BlackCube = nullptr;
    Texture2D* m_Default2D = nullptr;
    Texture3D* m_Default3D = nullptr;
    Texture2DArray* m_Default2DArray = nullptr;
    CubemapArray* m_DefaultCubeArray = nullptr;
    Cubemap* m_DefaultCube = nullptr;
    Texture2D* m_DitherMask2D = nullptr;
    Texture3D* m_DitherMask3D = nullptr;
    Texture2D* m_NHxRoughness = nullptr;

    static constexpr int kMaxTextures = 18;
    int32_t m_All[kMaxTextures] = {}; // instance ids: engine clean-up may have destroyed the objects
    int m_Count = 0;

    TextureID m_DefaultIDs[kDimensionCount] = {};
    ShaderTextureValue m_DefaultTexEnvs[kDimensionCount];
    bool m_Created = false;
    uint32_t m_Random[4] = {0, 1, 0x6C078966u, 0x714ACB3Fu};
};

// The engine's set, made at start-up once the device exists and kept for the run. Only engine clean-up releases
// it: static destruction never does, since the object registry its textures live in may be gone by then.
BuiltinTextures& GetBuiltinTextures();
// Engine clean-up: destroys the engine's set with its textures; the next start fills a new one.
void ReleaseBuiltinTextures();
