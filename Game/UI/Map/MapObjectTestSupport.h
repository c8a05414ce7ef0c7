#pragma once

// What the map objects' tests share: the screens' fixture with the engine's mesh drawing, an object
// holding a mesh filter and a mesh renderer, and atlas sprites on textures that go with the test.

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace mapobjecttestsupport
{
class MapObjectTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Renderer::InitializeClass();
        MeshFilter::InitializeClass();
        MeshRenderer::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }
    void TearDown() override
    {
        DestroyMade();
        for (VantoEngine::Object* asset : m_Assets)
            if (VantoEngine::IsAlive(asset))
                VantoEngine::Object::DestroyImmediate(asset);
        m_Assets.clear();
        ScreenTest::TearDown();
    }

    // An active object with a mesh filter and a mesh renderer, under `parent` when one is given.
    VantoEngine::GameObject* MeshObject(const char* name, VantoEngine::Transform* parent = nullptr)
    {
        ::GameObject& native =
            CreateGameObjectWithHideFlags(name, true, 0, {"Transform", "MeshFilter", "MeshRenderer"});
        Track(native);
        auto* gameObject = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
        if (parent != nullptr)
            gameObject->get_transform()->SetParent(parent, false);
        return gameObject;
    }

    // A sprite of `rect` (pixels) on a new texture of the given size, with a border (left, bottom,
    // right, top in pixels).
    VantoEngine::Sprite* AtlasSprite(int32_t width, int32_t height, VantoEngine::Rect rect,
                                     VantoEngine::Vector4 border = {0.0f, 0.0f, 0.0f, 0.0f})
    {
        VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(width, height);
        m_Assets.push_back(texture);
        const VantoEngine::Vector2 pivot{0.5f, 0.5f};
        VantoEngine::Sprite* sprite = VantoEngine::Sprite::INTERNAL_CALL_Create(
            texture, &rect, &pivot, 100.0f, 0, VantoEngine::SpriteMeshType::FullRect, &border);
        m_Assets.push_back(sprite);
        return sprite;
    }

    // On the collected heap, as the screens' fixture keeps its objects.
    Game::GameList<VantoEngine::Object*> m_Assets;
};
} // namespace mapobjecttestsupport
