// A test fixture that draws an overlay canvas of the library's graphics on OpenGL ES (Mesa headless) at a
// chosen screen size and reads its pixels back: textures and sprites made on the test device, objects placed
// in screen pixels, one frame drawn over a known background. The tests skip without an OpenGL ES context.

#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasDrawing.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasMaterials.h"
#include "Runtime/UI/CanvasPixelTestSupport.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Masking/StencilMaterialCache.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace uilibrarytests
{
using PixelRGB = canvaspixeltests::PixelRGB;
// What every frame is cleared to before the canvases draw.
constexpr PixelRGB kUIPixelBackground{10, 20, 30};

// The pixel an opaque colour draws as.
inline PixelRGB OpaquePixel(VantoEngine::Color colour)
{
    auto channel = [](float value) { return static_cast<int>(value * 255.0f + 0.5f); };
    return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

class UIPixelTest : public UICanvasEngineTest
{
protected:
    UIPixelTest(const char* assembly, int width, int height, const char* libraryAssembly = nullptr)
        : UICanvasEngineTest(assembly, libraryAssembly), m_Width(width), m_Height(height)
    {
    }
    void SetUp() override
    {
        UICanvasEngineTest::SetUp();
        m_PreviousScreen = GetScreenManagerPtr();
        m_Screen.SetScreenSize(m_Width, m_Height);
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        if (m_Pixels.Valid())
        {
            // Everything made on the device goes while it is the current one.
            DestroyGameObjects();
            VantoEngine::UI::StencilMaterialCache::ClearAll();
            Frame();
            for (VantoEngine::Object* made : m_Made)
                VantoEngine::Object::DestroyImmediate(made);
        }
        m_Pixels.Stop();
        SetScreenManager(m_PreviousScreen);
        UICanvasEngineTest::TearDown();
    }

    bool StartDevice()
    {
        if (!m_Pixels.Start(m_Width, m_Height))
            return false;
        // A default material an earlier test made without the mapper goes, so that "UI/Default" is found.
        if (::Material* stale = UI::GetDefaultCanvasMaterial())
            DestroyAndFreeObject(stale);
        m_UIShader = m_Pixels.MapShader("UI-Default", "UI/Default");
        if (m_UIShader == nullptr)
            return false;
        m_Canvas = MakeCanvas("Overlay");
        return true;
    }

    // A nearest-sampled, opaque `side` x `side` texture.
    VantoEngine::Texture2D* MakeTexture(int side, PixelRGB (*texel)(int x, int y))
    {
        auto* texture = VANTO_NEW(::Texture2D, kMemTest)(kMemTest);
        ::Object::AssignNewInstanceID(texture);
        EXPECT_TRUE(texture->InitTexture(side, side, kTexFormatRGBA32, 0, 1, 1));
        texture->SetFilterMode(0);
        uint8_t* bytes = texture->GetImage()->GetBytes();
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const PixelRGB value = texel(x, y);
                const uint8_t rgba[4] = {uint8_t(value.r), uint8_t(value.g), uint8_t(value.b), 255};
                std::memcpy(bytes + (y * side + x) * 4, rgba, 4);
            }
        texture->Apply(false, false);
        auto* managed = static_cast<VantoEngine::Texture2D*>(GetOrCreateScriptingWrapper(texture));
        m_Made.push_back(managed);
        return managed;
    }
    // A nearest-sampled sprite over a whole `side` x `side` texture, with a border of `border` texels.
    VantoEngine::Sprite* MakeSprite(int side, PixelRGB (*texel)(int x, int y), float border = 0.0f)
    {
        VantoEngine::Texture2D* managed = MakeTexture(side, texel);
        const VantoEngine::Rect whole =
            VantoEngine::Rect::New(0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side));
        const VantoEngine::Vector2 pivot{0.5f, 0.5f};
        const VantoEngine::Vector4 borders{border, border, border, border};
        VantoEngine::Sprite* sprite = VantoEngine::Sprite::INTERNAL_CALL_Create(
            managed, &whole, &pivot, 100.0f, 0, VantoEngine::SpriteMeshType::FullRect, &borders);
        m_Made.push_back(sprite);
        return sprite;
    }
    VantoEngine::Sprite* Flat(PixelRGB colour)
    {
        s_Flat = colour;
        return MakeSprite(2, [](int, int) { return s_Flat; });
    }
    // An object over the screen pixels (x, y) to (x + w, y + h) (the canvas's origin is the screen's centre).
    VantoEngine::GameObject* Place(const char* name, VantoEngine::GameObject* parent, float x, float y, float w,
                                   float h)
    {
        VantoEngine::GameObject* object = MakeRectObject(name, parent);
        auto* rect = static_cast<VantoEngine::RectTransform*>(object->get_transform());
        rect->set_pivot(VantoEngine::Vector2{0.0f, 0.0f});
        rect->set_sizeDelta(VantoEngine::Vector2{w, h});
        // Positions are relative to the parent's centre; every parent here is placed from the canvas's.
        const VantoEngine::Vector2 parentOrigin = ScreenOriginOf(parent);
        rect->set_anchoredPosition(VantoEngine::Vector2{x - parentOrigin.x - WidthOf(parent) * 0.5f,
                                                        y - parentOrigin.y - HeightOf(parent) * 0.5f});
        m_Origins.push_back({object, VantoEngine::Vector2{x, y}, w, h});
        return object;
    }
    VantoEngine::UI::Image* MakeImage(const char* name, VantoEngine::GameObject* parent, float x, float y, float w,
                                      float h, VantoEngine::Sprite* sprite)
    {
        auto* image = AddBehaviour<VantoEngine::UI::Image>(Place(name, parent, x, y, w, h));
        image->set_sprite(sprite);
        return image;
    }

    void Draw()
    {
        UI::GetCanvasManagerPtr()->WillRenderCanvases();
        for (UI::Canvas* canvas : UI::GetCanvasManagerPtr()->GetCanvases())
            UI::WaitForBatches(canvas->GetBatchData());
        m_Pixels.Clear(kUIPixelBackground);
        UI::RenderOverlays(0);
    }
    void ExpectPixel(int x, int y, PixelRGB expected, int tolerance, const std::string& what)
    {
        m_Pixels.ExpectPixel(x, y, expected, tolerance, what);
    }

    canvaspixeltests::CanvasPixelDevice m_Pixels;
    Shader* m_UIShader = nullptr; // "UI/Default", while the device is up
    ShellScreenManager m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    std::vector<VantoEngine::Object*> m_Made;
    VantoEngine::Canvas* m_Canvas = nullptr;
    const int m_Width;
    const int m_Height;
    static inline PixelRGB s_Flat{};

private:
    struct Placed
    {
        VantoEngine::GameObject* object;
        VantoEngine::Vector2 origin;
        float w, h;
    };
    std::vector<Placed> m_Origins;
    const Placed* Find(VantoEngine::GameObject* object) const
    {
        for (const Placed& p : m_Origins)
            if (p.object == object)
                return &p;
        return nullptr;
    }
    VantoEngine::Vector2 ScreenOriginOf(VantoEngine::GameObject* o) const
    {
        const Placed* p = Find(o);
        return p != nullptr ? p->origin : VantoEngine::Vector2{0.0f, 0.0f};
    }
    float WidthOf(VantoEngine::GameObject* o) const
    {
        const Placed* p = Find(o);
        return p != nullptr ? p->w : static_cast<float>(m_Width);
    }
    float HeightOf(VantoEngine::GameObject* o) const
    {
        const Placed* p = Find(o);
        return p != nullptr ? p->h : static_cast<float>(m_Height);
    }
};

#define VANTO_START_UI_PIXEL_DEVICE() VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice())
} // namespace uilibrarytests
