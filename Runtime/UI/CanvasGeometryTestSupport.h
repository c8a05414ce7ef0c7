/*
 * Gives tests a device that keeps each buffer as a byte vector, and a fixture that installs it,
 * registers the canvas module and remembers what a test creates. Game objects and assets are
 * tracked by pointer and instance ID, so that teardown can skip those already destroyed.
 * UpdateCanvases runs the manager's frame step and then waits for the geometry jobs, after which a
 * test can look at the buffer bytes and the write counters.
 */
#pragma once

// Test support for the canvas geometry stage: a device whose buffers live in CPU memory, and a fixture
// that builds canvases, elements, meshes, materials and textures the way the UI library feeds them.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasClassesForTests.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"

// Buffers as CPU bytes; a write maps the bytes themselves.
class CanvasBufferDevice : public NullGfxDevice
{
public:
    // The map owns the buffers, so those not handed to DeleteBuffer by now are freed here.
    ~CanvasBufferDevice() override
    {
        for (auto& [buffer, bytes] : contents)
            delete buffer;
    }
    GfxBuffer* CreateVertexBuffer() override { return Track(new GfxBuffer(kGfxBufferVertex)); }
    GfxBuffer* CreateIndexBuffer() override { return Track(new GfxBuffer(kGfxBufferIndex)); }
    void UpdateBuffer(GfxBuffer* buffer, int usage, int, size_t size, const void* data, bool) override
    {
        buffer->usage = usage;
        buffer->size = size;
        std::vector<uint8_t>& bytes = contents[buffer];
        // The old bytes are dropped even when data is null, which leaves a zero-filled buffer of
        // the new size. Resizing can move the storage, so a pointer from an earlier
        // BeginBufferWrite must not be used after this.
        bytes.assign(size, 0);
        if (data != nullptr)
            std::memcpy(bytes.data(), data, size);
    }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override
    {
        std::vector<uint8_t>& bytes = contents[buffer];
        // An empty range, or one that runs past the end, maps to null and is not counted. In a
        // 64-byte buffer, offset 48 with size 16 is accepted because it ends exactly at 64, while
        // size 17 is refused.
        if (offset + size > bytes.size() || size == 0)
            return nullptr;
        ++writesBegun;
        return bytes.data() + offset;
    }
    void EndBufferWrite(GfxBuffer*, size_t) override { ++writesEnded; }
    void DeleteBuffer(GfxBuffer* buffer) override
    {
        contents.erase(buffer);
        delete buffer;
    }
    VertexDeclaration* GetVertexDeclaration(const ChannelInfoArray&) override
    {
        // A made-up non-null pointer, the same for every channel layout. It points at no object,
        // so it may be compared but never dereferenced.
        return reinterpret_cast<VertexDeclaration*>(uintptr_t(64));
    }

    std::map<GfxBuffer*, std::vector<uint8_t>> contents;
    int writesBegun = 0;
    int writesEnded = 0;

private:
    GfxBuffer* Track(GfxBuffer* buffer)
    {
        // Indexing the map inserts an empty entry, so the buffer is owned from its creation,
        // before it has any bytes.
        contents[buffer];
        return buffer;
    }
};

class CanvasGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeCanvasClassesForTests();
        m_Screen.SetScreenSize(800, 600);
        SetScreenManager(&m_Screen);
        // The test device goes in before the module is registered, so canvas code that asks for a
        // device from then on gets this one.
        m_Swap.Install(m_Device);
        UI::RegisterCanvasModule();
    }
    void TearDown() override
    {
        // Objects go first, while the module and the device they may hold buffers on are still
        // installed. The device swap is undone last, after the vertex format cache has dropped the
        // declarations it got from this device.
        DestroyCreated();
        UI::UnregisterCanvasModule();
        RectTransform::CleanupClass();
        SetScreenManager(nullptr);
        GetMessageHandler().Cleanup();
        GetVertexFormatCache().ForgetDeclarations();
        m_Swap.Restore();
    }

    // What the test made, newest first; for a test whose device must still exist while it goes.
    void DestroyCreated()
    {
        // Counting down lets a child made after its parent go before it; with three entries the
        // loop visits 2, 1 and 0, and with none it does not run. Destroying a hierarchy can take
        // other tracked objects along, so each ID is looked up first, and a pointer that is no
        // longer registered is compared but not followed.
        for (size_t i = m_Created.size(); i-- > 0;)
            if (FindObjectInRegistry(m_CreatedIDs[i]) == m_Created[i])
                DestroyGameObjectHierarchy(*m_Created[i]);
        // Assets follow the game objects, so the renderers that refer to a mesh or material are
        // gone before it is.
        for (size_t i = m_Assets.size(); i-- > 0;)
            if (FindObjectInRegistry(m_AssetIDs[i]) == m_Assets[i])
                DestroyAndFreeObject(m_Assets[i]);
        // Emptying the lists lets a test call this itself and TearDown call it again without
        // destroying anything twice.
        m_Created.clear();
        m_CreatedIDs.clear();
        m_Assets.clear();
        m_AssetIDs.clear();
    }

    GameObject& Track(GameObject& gameObject)
    {
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    template <typename T> T& TrackAsset(T* object)
    {
        // The ID has to exist before it is recorded below, since DestroyCreated finds the asset in
        // the registry by that ID.
        Object::AssignNewInstanceID(object);
        m_Assets.push_back(object);
        m_AssetIDs.push_back(object->GetInstanceID());
        return *object;
    }

    UI::Canvas& MakeCanvas(const char* name, UI::RenderMode mode = UI::kScreenSpaceOverlay, Transform* parent = nullptr)
    {
        GameObject& gameObject = Track(CreateGameObjectWithHideFlags(name, false, 0, {"RectTransform"}));
        if (parent != nullptr)
        {
            EXPECT_TRUE(gameObject.QueryTransform()->SetParent(parent, kLocalPositionStays));
        }
        auto* canvas = static_cast<UI::Canvas*>(AddComponent(gameObject, 223, nullptr, nullptr));
        // The parent and the render mode are both set before Activate, so activation and the awake
        // call that follows already see their final values.
        canvas->SetStoredRenderMode(mode);
        gameObject.Activate();
        canvas->AwakeFromLoad(0x4);
        return *canvas;
    }
    GameObject& MakeNode(const char* name, Transform& parent, bool withRenderer = false, bool withGroup = false)
    {
        GameObject& gameObject =
            Track(withRenderer ? (withGroup ? CreateGameObject(name, {"RectTransform", "CanvasRenderer", "CanvasGroup"})
                                            : CreateGameObject(name, {"RectTransform", "CanvasRenderer"}))
                               : (withGroup ? CreateGameObject(name, {"RectTransform", "CanvasGroup"})
                                            : CreateGameObject(name, {"RectTransform"})));
        // The parent is linked with the local position kept, so a node's placement is relative to
        // the parent it is given.
        EXPECT_TRUE(gameObject.QueryTransform()->SetParent(&parent, kLocalPositionStays));
        return gameObject;
    }

    // A quad covering (x, y) to (x + w, y + h) in the element's local space, z given.
    Mesh& MakeQuadMesh(float x, float y, float w, float h, float z = 0.0f, const uint8_t* rgba = nullptr)
    {
        Mesh& mesh = TrackAsset(VANTO_NEW(Mesh, kMemTest)(kMemTest));
        const Vector3f positions[4] = {Vector3f(x, y, z), Vector3f(x, y + h, z), Vector3f(x + w, y + h, z),
                                       Vector3f(x + w, y, z)};
        mesh.SetVertices(positions, 4);
        uint8_t colors[16];
        // Without rgba every byte is 255, which gives opaque white. With it, the four bytes repeat
        // for each of the four vertices: byte 6 is rgba[2], the third channel of vertex 1.
        for (int i = 0; i < 16; ++i)
            colors[i] = rgba != nullptr ? rgba[i % 4] : 255;
        mesh.SetColors32(colors, 4);
        const float uv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
        mesh.SetUv(0, uv, 2, 4);
        // The corners run around the quad from (x, y) by way of (x, y + h), so these two triangles
        // share the diagonal between vertices 0 and 2 and wind the same way.
        const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
        mesh.SetIndices16(indices, 6, 0, kPrimitiveTriangles, true);
        return mesh;
    }
    // A strip of `quads` separate quads side by side: 4 vertices each.
    Mesh& MakeQuadsMesh(uint32_t quads, uint32_t subMeshes = 1)
    {
        Mesh& mesh = TrackAsset(VANTO_NEW(Mesh, kMemTest)(kMemTest));
        std::vector<Vector3f> positions;
        std::vector<uint16_t> indices;
        for (uint32_t q = 0; q < quads; ++q)
        {
            // Quads fill rows of 100 unit cells, so quad 205 sits at x = 5, y = 2.
            const float x = static_cast<float>(q % 100);
            const float y = static_cast<float>(q / 100);
            positions.insert(positions.end(), {Vector3f(x, y, 0), Vector3f(x, y + 1, 0), Vector3f(x + 1, y + 1, 0),
                                               Vector3f(x + 1, y, 0)});
        }
        mesh.SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        mesh.SetSubMeshCount(subMeshes, false);
        for (uint32_t s = 0; s < subMeshes; ++s)
        {
            indices.clear();
            // Quads are dealt out in turn: with 5 quads and 2 submeshes, submesh 0 gets quads 0, 2
            // and 4, and submesh 1 gets 1 and 3. When there are fewer quads than submeshes, the
            // later ones get empty index lists.
            for (uint32_t q = s; q < quads; q += subMeshes)
            {
                // Indices are 16-bit, so quad 16383, which starts at vertex 65532, is the last
                // whose base fits. From quad 16384 on the base wraps round to 0, although the
                // vertices are still added.
                const uint16_t b = static_cast<uint16_t>((q * 4) & 0xFFFF);
                indices.insert(indices.end(),
                               {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 3), b});
            }
            mesh.SetIndices16(indices.data(), static_cast<uint32_t>(indices.size()), s, kPrimitiveTriangles, true);
        }
        return mesh;
    }
    Material& MakeMaterial() { return TrackAsset(VANTO_NEW(Material, kMemTest)(kMemTest)); }
    Texture2D& MakeTexture(int format = 4)
    {
        Texture2D& texture = TrackAsset(VANTO_NEW(Texture2D, kMemTest)(kMemTest));
        texture.InitTexture(8, 4, format);
        return texture;
    }

    UI::CanvasRenderer& Renderer(GameObject& gameObject)
    {
        // The object must carry a CanvasRenderer, as one from MakeNode with withRenderer set does,
        // because the result is dereferenced directly.
        return *static_cast<UI::CanvasRenderer*>(gameObject.QueryComponentByType(&TypeOf::CanvasRenderer));
    }
    // An element the way a UI graphic sets itself up: mesh, one material, texture and colour.
    UI::CanvasRenderer& MakeImage(const char* name, Transform& parent, Mesh& mesh, Material& material,
                                  Texture* texture = nullptr)
    {
        GameObject& gameObject = MakeNode(name, parent, true);
        UI::CanvasRenderer& renderer = Renderer(gameObject);
        renderer.SetMesh(&mesh);
        // The slot count comes before the material, so that index 0 exists when it is filled.
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(&material, 0);
        renderer.SetTexture(texture);
        return renderer;
    }

    // One frame's canvas work, then the batches' geometry waited for.
    void UpdateCanvases()
    {
        UI::GetCanvasManagerPtr()->WillRenderCanvases();
        for (UI::Canvas* canvas : UI::GetCanvasManagerPtr()->GetCanvases())
            WaitAll(*canvas);
    }
    static void WaitAll(UI::Canvas& canvas)
    {
        UI::WaitForBatches(canvas.GetBatchData());
        // Nested canvases need not be in the manager's list, so the wait reaches them through
        // their parents.
        for (UI::Canvas* child : canvas.GetChildCanvases())
            WaitAll(*child);
    }

    ShellScreenManager m_Screen;
    // Declared before m_Swap, so the device is destroyed after the swap object that was given it.
    CanvasBufferDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    // Entry i here pairs with entry i of m_CreatedIDs, and m_Assets pairs with m_AssetIDs in the
    // same way; each pair must be pushed and cleared together.
    std::vector<GameObject*> m_Created;
    std::vector<int32_t> m_CreatedIDs;
    std::vector<Object*> m_Assets;
    std::vector<int32_t> m_AssetIDs;
};
