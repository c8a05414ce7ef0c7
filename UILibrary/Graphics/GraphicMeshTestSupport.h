#pragma once

// The fixture of the graphic mesh tests: a screen-overlay canvas, a vertex helper to build meshes into,
// and textures and sprites made for the test and destroyed after it.

#include <cstdint>
#include <vector>

#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace uilibrarytests
{
class UIGraphicMeshTest : public UICanvasEngineTest
{
protected:
    explicit UIGraphicMeshTest(const char* assemblyName) : UICanvasEngineTest(assemblyName) {}
    void SetUp() override
    {
        UICanvasEngineTest::SetUp();
        m_Canvas = MakeCanvas("Canvas");
        m_Helper = VantoEngine::UI::VertexHelper::New();
    }
    void TearDown() override
    {
        m_Helper->Dispose();
        for (VantoEngine::Object* made : m_Made)
            VantoEngine::Object::DestroyImmediate(made);
        UICanvasEngineTest::TearDown();
    }

    VantoEngine::Texture2D* MakeTexture(int32_t width, int32_t height)
    {
        VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(width, height);
        m_Made.push_back(texture);
        return texture;
    }
    // A sprite over the whole texture, border (left, bottom, right, top) in pixels.
    VantoEngine::Sprite* MakeSprite(VantoEngine::Texture2D* texture, VantoEngine::Vector4 border = {},
                                    float pixelsPerUnit = 100.0f)
    {
        const VantoEngine::Rect whole = VantoEngine::Rect::New(0.0f, 0.0f, static_cast<float>(texture->get_width()),
                                                               static_cast<float>(texture->get_height()));
        const VantoEngine::Vector2 pivot{0.5f, 0.5f};
        VantoEngine::Sprite* sprite = VantoEngine::Sprite::INTERNAL_CALL_Create(
            texture, &whole, &pivot, pixelsPerUnit, 0, VantoEngine::SpriteMeshType::FullRect, &border);
        m_Made.push_back(sprite);
        return sprite;
    }
    // A rectangle object of the size under the canvas, its pivot at the bottom-left so that its rectangle
    // starts at (0, 0).
    VantoEngine::GameObject* MakeCornerObject(const char* name, VantoEngine::Vector2 size)
    {
        VantoEngine::GameObject* object = MakeRectObject(name, m_Canvas->get_gameObject());
        auto* rect = static_cast<VantoEngine::RectTransform*>(object->get_transform());
        rect->set_sizeDelta(size);
        rect->set_pivot(VantoEngine::Vector2{0.0f, 0.0f});
        return object;
    }

    VantoEngine::Canvas* m_Canvas = nullptr;
    VantoEngine::UI::VertexHelper* m_Helper = nullptr;
    std::vector<VantoEngine::Object*> m_Made;
};
} // namespace uilibrarytests
