/*
 * Gives tests sprite renderers on real game objects. SetUp registers the classes and message
 * callbacks, then installs settings whose default sprite material the fixture owns; the sprites
 * and renderers a test asks for build on that state. TearDown undoes it so that whatever refers to
 * an object goes before the object itself. DestroySpriteRenderers may also be called early by a
 * derived fixture or a test, since it empties its own lists and a second call finds nothing to
 * destroy.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/SpriteTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Shaders/Material.h"

// Sprite renderers on game objects of their own over sprites cut from test textures, with graphics settings
// naming a default sprite material; everything goes after the test.
class SpriteRendererTestBase : public SpriteTestBase
{
protected:
    void SetUp() override
    {
        SpriteTestBase::SetUp();
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        // Callbacks are resolved only after both renderer classes have been initialised, so that
        // the handlers they register are included.
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        Renderer::InitializeClass();
        SpriteRenderer::InitializeClass();
        handler.ResolveCallbacks();
        StaticVertexFormat::ResolveAll();
        m_DefaultMaterial = Material::NewRuntimeMaterial();
        m_Settings.m_SpritesDefaultMaterial = PPtr<MaterialReference>(m_DefaultMaterial->GetInstanceID());
        // The manager in place is kept, so that TearDown can put it back.
        m_PreviousSettings = GetManagerByIndex(ManagerContext::kGraphicsSettings);
        SetManagerByIndex(ManagerContext::kGraphicsSettings, &m_Settings);
    }
    void TearDown() override
    {
        // Renderers go while the settings and the default material they name still exist.
        DestroySpriteRenderers();
        SetManagerByIndex(ManagerContext::kGraphicsSettings, m_PreviousSettings);
        DestroyAndFreeObject(m_DefaultMaterial);
        ResetMessageHandlerForTests();
        // The sprite layouts' declarations belong to the test's device.
        GetVertexFormatCache().ForgetDeclarations();
        SpriteTestBase::TearDown();
    }
    // The game objects go first: a renderer in the scene must not outlive the test.
    void DestroySpriteRenderers()
    {
        // Walks from the newest object back. An entry may already have been destroyed, for example
        // with its parent, so the pointer is followed only if the registry still gives that same
        // object for its ID.
        for (size_t i = m_GameObjects.size(); i-- > 0;)
            if (FindObjectInRegistry(m_GameObjectIDs[i]) == m_GameObjects[i])
                DestroyGameObjectHierarchy(*m_GameObjects[i]);
        m_GameObjects.clear();
        m_GameObjectIDs.clear();
        Renderer::ProcessPendingRenderers(true);
    }

    // A whole-rectangle sprite over the texture, `pixelsToUnits` pixels a unit, pivot at (pivotX, pivotY) of it.
    Sprite& NewRectSprite(Texture2D& texture, float pivotX = 0.5f, float pivotY = 0.5f, float pixelsToUnits = 1.0f)
    {
        Sprite& sprite = NewSprite();
        // The rectangle is in pixels: a 4 × 2 texture at 2 pixels a unit gives a sprite of 2 × 1
        // units.
        const Rectf rect(0.0f, 0.0f, static_cast<float>(texture.GetDataWidth()),
                         static_cast<float>(texture.GetDataHeight()));
        sprite.Initialize(&texture, rect, Vector2f(pivotX, pivotY), pixelsToUnits, 0, Sprite::kSpriteMeshRect,
                          Vector4f(0.0f, 0.0f, 0.0f, 0.0f), false, -1.0f);
        sprite.AwakeFromLoad(kDefaultAwakeFromLoad);
        return sprite;
    }
    SpriteRenderer& NewSpriteRenderer(const char* name, Sprite* sprite, const Vector3f& position = Vector3f(0, 0, 0),
                                      const char* transformClass = "Transform")
    {
        GameObject& gameObject = CreateGameObject(name, {transformClass, "SpriteRenderer"});
        m_GameObjects.push_back(&gameObject);
        // The ID is kept beside the pointer because it can be looked up without touching an object
        // that may be gone.
        m_GameObjectIDs.push_back(gameObject.GetInstanceID());
        gameObject.QueryTransform()->SetPosition(position);
        auto& renderer = *static_cast<SpriteRenderer*>(gameObject.QueryComponentByType(&TypeOf::SpriteRenderer));
        // ID 0 stands for no sprite.
        renderer.SetSprite(sprite != nullptr ? sprite->GetInstanceID() : 0);
        return renderer;
    }

    Material* m_DefaultMaterial = nullptr;

private:
    GraphicsSettings m_Settings{kMemTest};
    Object* m_PreviousSettings = nullptr;
    std::vector<GameObject*> m_GameObjects;
    std::vector<int32_t> m_GameObjectIDs;
};
