/*
 * Builds projectors, materials and cameras and checks four things: the render manager's projector
 * order, the frustum limits, the node a projector adds to a render queue, and the stored form of
 * its fields. The fixture creates a projector on an inactive game object and activates it once its
 * material is set, because the queue is taken at enable. Node tests make a camera current before
 * preparing and clear it at the end, as the render manager is shared state. Stream tests compare
 * bytes, type trees and read-back values, including data under older field names and in the other
 * byte order.
 */
#include "Runtime/Camera/Projector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/Serialize/ProjectorWriter.h"

namespace
{
// Keeps what its helpers create in two lists that TearDown destroys. A test that destroys a game
// object itself has to take it off the list first, or it would be destroyed a second time.
class ProjectorTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        Projector::InitializeClass();
    }
    void TearDown() override
    {
        // Materials can go before the projectors that use them: a projector keeps its material as
        // an identifier, not as a pointer that would be left dangling.
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        CameraTestBase::TearDown();
    }

    // Returns an enabled projector on a game object of its own, already listed by the render
    // manager. A null material gives one filed under the default queue, 2501.
    Projector& MakeProjector(const char* name, Material* material = nullptr)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        m_GameObjects.push_back(&gameObject);
        // The component is added while the object is inactive, so it is not enabled until
        // SetActive(true) below. Enabled earlier, it would be filed at 2501 whatever material
        // followed, since SetMaterial does not move a listed projector.
        gameObject.SetActive(false);
        EngineString error;
        auto* projector = static_cast<Projector*>(AddComponentByClassName(gameObject, "Projector", &error));
        EXPECT_NE(nullptr, projector) << error.c_str();
        projector->SetMaterial(material);
        gameObject.SetActive(true);
        return *projector;
    }

    // The queue given here decides where a projector with this material is filed: 3000 is used as
    // it is, while 2000 lies in the geometry queue and so becomes 2501.
    Material& MakeMaterial(int customQueue)
    {
        Material* material = Material::NewRuntimeMaterial();
        material->SetCustomRenderQueue(customQueue);
        m_Objects.push_back(material);
        return *material;
    }

    // The projectors in render order, by game-object name and queue.
    static std::vector<std::string> Order()
    {
        std::vector<std::string> order;
        for (const auto& [queue, projector] : GetRenderManager().GetProjectors())
            order.push_back(projector->GetGameObject().GetName() + std::string(":") + std::to_string(queue));
        return order;
    }

    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
};

// "late" is made first but lists last, because 3000 sorts after 2501. "none" and "geometry" share
// 2501 and keep the order in which they were enabled.
TEST_F(ProjectorTest, EnabledProjectorsStandInQueueOrderAndEqualQueuesInTheOrderEnabled)
{
    Material& geometry = MakeMaterial(2000);
    Material& transparent = MakeMaterial(3000);
    Projector& late = MakeProjector("late", &transparent);
    MakeProjector("none");
    Projector& geometric = MakeProjector("geometry", &geometry);
    EXPECT_EQ((std::vector<std::string>{"none:2501", "geometry:2501", "late:3000"}), Order());

    // Re-enabling files a projector again, once, behind its equals.
    geometric.SetEnabled(false);
    // The expected list does not change: "geometry" already stood behind "none", its one equal, so
    // leaving and coming back lands it in the same place. A second entry for it would show up
    // here.
    geometric.SetEnabled(true);
    late.SetMaterial(&geometry);
    EXPECT_EQ((std::vector<std::string>{"none:2501", "geometry:2501", "late:3000"}), Order())
        << "a new material counts from the next enable";
    late.SetEnabled(false);
    EXPECT_EQ((std::vector<std::string>{"none:2501", "geometry:2501"}), Order());
    // This enable picks up the material set earlier, so the queue falls from 3000 to 2501 and
    // "late" goes behind the two already there.
    late.SetEnabled(true);
    EXPECT_EQ((std::vector<std::string>{"none:2501", "geometry:2501", "late:2501"}), Order());

    DestroyGameObjectHierarchy(late.GetGameObject());
    // "late" was the first projector made, so its game object is the first entry; it is removed
    // because TearDown would otherwise destroy it again.
    m_GameObjects.erase(m_GameObjects.begin());
    EXPECT_EQ(2u, GetRenderManager().GetProjectors().size()) << "a destroyed projector leaves the list";
}

TEST_F(ProjectorTest, ConsistencyKeepsTheFrustumOpen)
{
    struct Case
    {
        const char* name;
        bool orthographic;
        float nearPlane, farPlane, fov, aspect, size;
        float expectedNear, expectedFar, expectedFov, expectedAspect, expectedSize;
    };
    // Perspective lifts a near plane of 0 to 0.01 and puts a far plane that lies below near at
    // near + 0.01, so 0.005 becomes 0.02. Orthographic keeps near and moves a far plane that is
    // too close to 0.01 away on the side it is on: 5 becomes 5.01, but 4.995 becomes 4.99. Angle,
    // aspect and size are held at least 1e-8 from zero with their sign kept, and -0.0 counts as
    // positive.
    const Case cases[] = {
        {"perspective near 0", false, 0.0f, 100.0f, 60.0f, 1.0f, 10.0f, 0.01f, 100.0f, 60.0f, 1.0f, 10.0f},
        {"perspective far below near", false, 0.01f, 0.005f, 60.0f, 1.0f, 10.0f, 0.01f, 0.02f, 60.0f, 1.0f, 10.0f},
        {"orthographic equal planes", true, 5.0f, 5.0f, 60.0f, 1.0f, 10.0f, 5.0f, 5.01f, 60.0f, 1.0f, 10.0f},
        {"orthographic far just below", true, 5.0f, 4.995f, 60.0f, 1.0f, 10.0f, 5.0f, 4.99f, 60.0f, 1.0f, 10.0f},
        {"orthographic near 0 kept", true, 0.0f, 100.0f, 60.0f, 1.0f, 10.0f, 0.0f, 100.0f, 60.0f, 1.0f, 10.0f},
        {"zero angles and sizes", false, 1.0f, 10.0f, 0.0f, -0.0f, -1e-9f, 1.0f, 10.0f, 1e-8f, 1e-8f, -1e-8f},
    };
    // One projector serves all the cases; each sets all six inputs, so nothing corrected in one
    // case carries over to the next.
    Projector& projector = MakeProjector("checked");
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        projector.SetOrthographic(test.orthographic);
        projector.SetNearClipPlane(test.nearPlane);
        projector.SetFarClipPlane(test.farPlane);
        projector.SetFieldOfView(test.fov);
        projector.SetAspectRatio(test.aspect);
        projector.SetOrthographicSize(test.size);
        // The setters store what they are given, so the limits apply only when this is called.
        projector.CheckConsistency();
        EXPECT_FLOAT_EQ(test.expectedNear, projector.GetNearClipPlane());
        EXPECT_FLOAT_EQ(test.expectedFar, projector.GetFarClipPlane());
        EXPECT_FLOAT_EQ(test.expectedFov, projector.GetFieldOfView());
        EXPECT_FLOAT_EQ(test.expectedAspect, projector.GetAspectRatio());
        EXPECT_FLOAT_EQ(test.expectedSize, projector.GetOrthographicSize());
    }
}

TEST_F(ProjectorTest, StoredFieldsRoundTripWithTheMaterialBeforeTheIgnoredLayers)
{
    Material& material = MakeMaterial(3000);
    Projector& written = MakeProjector("written", &material);
    written.SetNearClipPlane(0.5f);
    written.SetFarClipPlane(40.0f);
    written.SetFieldOfView(30.0f);
    written.SetAspectRatio(2.0f);
    written.SetOrthographic(true);
    written.SetOrthographicSize(7.0f);
    written.SetIgnoreLayers(0x104u);

    TypeTree tree(kMemTest);
    // The names are those of the root's direct children in stored order. The material comes before
    // the layer mask there, although the class declares the two members the other way round.
    GenerateTypeTree(written, tree, 0);
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.Next())
        names.push_back(child.GetName());
    EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled", "m_NearClipPlane", "m_FarClipPlane",
                                        "m_FieldOfView", "m_AspectRatio", "m_Orthographic", "m_OrthographicSize",
                                        "m_Material", "m_IgnoreLayers"}),
              names);

    // The tools' writer gives the projector's own bytes.
    ProjectorRecord record;
    // References are written as a file and path pair. An object that belongs to no file puts its
    // instance identifier in the file half and 0 in the path half.
    record.gameObject = {written.GetGameObject().GetInstanceID(), 0};
    record.nearClipPlane = 0.5f;
    record.farClipPlane = 40.0f;
    record.fieldOfView = 30.0f;
    record.aspectRatio = 2.0f;
    record.orthographic = true;
    record.orthographicSize = 7.0f;
    record.material = {material.GetInstanceID(), 0};
    record.ignoreLayers = 0x104u;
    const dynamic_array<uint8_t> own = WriteObjectBytes(written);
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> tool(kMemTest);
        WriteProjector(record, bigEndian, tool);
        // Byte order must not change the length. The contents are compared in full only for the
        // little-endian form, the order in which the projector's own bytes are expected.
        ASSERT_EQ(own.size(), tool.size());
        if (!bigEndian)
            EXPECT_EQ(std::vector<uint8_t>(own.begin(), own.end()), std::vector<uint8_t>(tool.begin(), tool.end()));
        else
            EXPECT_EQ(0x04, tool[tool.size() - 1]) << "the layer mask's low byte last";
    }

    // The same values are read back along two paths, from the plain bytes and through the checked
    // read that matches fields by name, and both must give equal results.
    Projector& streamed = MakeProjector("streamed");
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    Projector& checked = MakeProjector("checked");
    ASSERT_TRUE(SafeReadObject(written, checked));
    for (Projector* read : {&streamed, &checked})
    {
        EXPECT_EQ(0.5f, read->GetNearClipPlane());
        EXPECT_EQ(40.0f, read->GetFarClipPlane());
        EXPECT_EQ(30.0f, read->GetFieldOfView());
        EXPECT_EQ(2.0f, read->GetAspectRatio());
        EXPECT_TRUE(read->GetOrthographic());
        EXPECT_EQ(7.0f, read->GetOrthographicSize());
        EXPECT_EQ(0x104u, read->GetIgnoreLayers());
        EXPECT_EQ(&material, read->GetMaterial());
    }
}

// A projector as older data stored it: the orthographic fields under their old names.
class OldNamedProjector final : public Behaviour
{
public:
    explicit OldNamedProjector(MemLabelIdentifier label) : Behaviour(label) {}
    // Reports the projector's own type, so the checked read takes this object's data for that of a
    // Projector.
    const TypeRecord* GetType() const override { return &TypeOf::Projector; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        // The tree is opened by hand and the base class is not transferred, so the data holds just
        // the two old-named fields and the others are absent for the reader.
        transfer.BeginTransfer("Base", "Projector", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

protected:
    // Stays out of the render manager: this object exists to be written, not to project.
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(orthographic, "m_IsOrthoGraphic");
        // The bool takes one byte; the padding after it puts the float that follows on a four-byte
        // boundary.
        transfer.Align();
        transfer.Transfer(size, "m_OrthoGraphicSize");
    }

    // Both values differ from a new projector's false and 10, so finding them after the read
    // proves that the old names were matched.
    bool orthographic = true;
    float size = 3.0f;
};

TEST_F(ProjectorTest, TheOldOrthographicNamesAreRead)
{
    OldNamedProjector old(kMemTest);
    Projector& read = MakeProjector("read");
    ASSERT_TRUE(SafeReadObject(old, read));
    EXPECT_TRUE(read.GetOrthographic());
    EXPECT_EQ(3.0f, read.GetOrthographicSize());
    EXPECT_EQ(100.0f, read.GetFarClipPlane()) << "absent fields keep their values";
}
} // namespace

namespace
{
// A receiver node of world bounds `box` on `layer`.
void AddReceiverNode(RenderNodeQueue& queue, const AABB& box, int32_t layer)
{
    // A node's index is its place in the order of adding, and the receiver lists below are checked
    // against these indices.
    RenderNode& node = queue.GetNode(queue.AddNode());
    node.worldAABB = box;
    node.layer = layer;
}

const ProjectorNodeData& ProjectorNodeRecord(const RenderNodeQueue& queue, int extra)
{
    // The cast holds only for an extra node that a projector appended, as its user data then
    // points to this record.
    return *static_cast<const ProjectorNodeData*>(queue.GetExtraNode(extra).userData);
}
} // namespace

// A projector at the origin looking along +z, orthographic over -2..2 in x and y from 0.1 to 10: receivers are
// the nodes whose bounds meet that box and whose layer it does not ignore, in node order.
TEST_F(ProjectorTest, ItsNodeListsTheReceiversInsideItsFrustumOnLayersItDoesNotIgnore)
{
    Material& material = MakeMaterial(2000);
    Projector& projector = MakeProjector("caster", &material);
    projector.SetOrthographic(true);
    projector.SetOrthographicSize(2.0f);
    projector.SetNearClipPlane(0.1f);
    projector.SetFarClipPlane(10.0f);
    Camera& camera = MakeCamera("eye");
    // PrepareRenderNode takes the camera from the render manager rather than as an argument, so
    // one has to be current before the call.
    GetRenderManager().SetCurrentCamera(&camera);

    RenderNodeQueue queue;
    AddReceiverNode(queue, AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), 0);    // inside
    AddReceiverNode(queue, AABB(Vector3f(0, 0, -5), Vector3f(1, 1, 1)), 0);   // behind
    // The centre at x = 2.5 is past the side plane at 2, but an extent of 1 reaches back over it:
    // bounds are tested, not centres.
    AddReceiverNode(queue, AABB(Vector3f(2.5f, 0, 5), Vector3f(1, 1, 1)), 0); // reaches in from the side
    AddReceiverNode(queue, AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), 4);    // ignored layer
    AddReceiverNode(queue, AABB(Vector3f(0, 0, 12), Vector3f(1, 1, 1)), 0);   // beyond the far plane
    projector.SetIgnoreLayers(1u << 4);
    // Of the five nodes, 0 and 2 pass. Node 1 is behind, node 3 is on ignored layer 4 and node 4
    // starts beyond the far plane at 10, so the record lists the indices 0 and 2.
    ASSERT_EQ(1, projector.PrepareRenderNode(2501, queue));
    ASSERT_EQ(1, queue.GetExtraNodeCount());
    EXPECT_EQ(2501, queue.GetExtraNode(0).queue);
    const ProjectorNodeData& record = ProjectorNodeRecord(queue, 0);
    ASSERT_EQ(2, record.receiverCount);
    EXPECT_EQ(0, record.receivers[0]);
    EXPECT_EQ(2, record.receivers[1]);
    EXPECT_EQ(material.GetInstanceID(), record.materialID);

    // The same nodes with their layer ignored, or seen by a camera that culls the projector's layer, or one that
    // renders with a replacement shader: no node.
    RenderNodeQueue ignored;
    AddReceiverNode(ignored, AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), 4);
    EXPECT_EQ(0, projector.PrepareRenderNode(2501, ignored));
    EXPECT_EQ(0, ignored.GetExtraNodeCount());
    // Clears bit 0, the layer of the projector's own game object. The receivers in the queue still
    // qualify, so the camera's mask alone accounts for the refusal.
    camera.SetCullingMask(~1u);
    EXPECT_EQ(0, projector.PrepareRenderNode(2501, queue));
    // The full mask is put back first, so that the next refusal can come only from the replacement
    // shader.
    camera.SetCullingMask(~0u);
    // The identifier passed is a material's, not a shader's, and the projector is still expected
    // to hold back its node.
    camera.SetReplacementShader(material.GetInstanceID(), "");
    EXPECT_EQ(0, projector.PrepareRenderNode(2501, queue));
    camera.SetReplacementShader(0, "");
    // The refused calls reused the queue that already held one extra node, so a count still at 1
    // shows that neither of them appended anything.
    EXPECT_EQ(1, queue.GetExtraNodeCount());
    GetRenderManager().SetCurrentCamera(nullptr);
}

TEST_F(ProjectorTest, WithoutAMaterialItStandsInTheListButPreparesNoNode)
{
    Projector& projector = MakeProjector("bare");
    EXPECT_EQ((std::vector<std::string>{"bare:2501"}), Order());
    Camera& camera = MakeCamera("eye");
    GetRenderManager().SetCurrentCamera(&camera);
    RenderNodeQueue queue;
    // This box lies well inside the default frustum, 60 degrees from 0.1 to 100, and a camera is
    // current, so the missing material is what stops the node.
    AddReceiverNode(queue, AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), 0);
    EXPECT_EQ(0, projector.PrepareRenderNode(2501, queue));
    EXPECT_EQ(0, queue.GetExtraNodeCount());
    GetRenderManager().SetCurrentCamera(nullptr);
}

// The texture matrix maps the frustum to 0..1, the distance matrix gives depth over far, the clip matrix 0 at the
// near plane and 1 at the far one; the projector's position and rotation move them, its scale does not.
TEST_F(ProjectorTest, RenderDataMatricesMapTheFrustumToTextureDistanceAndClipRanges)
{
    Material& material = MakeMaterial(2000);
    Projector& projector = MakeProjector("caster", &material);
    projector.SetNearClipPlane(1.0f);
    projector.SetFarClipPlane(11.0f);
    projector.SetFieldOfView(90.0f);
    Transform& transform = *projector.GetGameObject().QueryTransform();
    transform.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    // The scale must have no effect. If it counted, a point at depth 5 would be taken as 5/3 deep
    // and miss the expected distance of 5/11.
    transform.SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    const ProjectorRenderData data = projector.CalculateRenderData(material);
    struct Case
    {
        Vector3f world;
        float u, v, distance, clip;
    };
    // Take the last case: relative to the projector at x = 10, the point is (-2, -1, 4). At 90
    // degrees the half-width at depth 4 is 4, so u = 0.5 + 0.5 * (-2/4) = 0.25 and v = 0.5 + 0.5 *
    // (-1/4) = 0.375. Distance is 4/11 and clip is (4 - 1) / (11 - 1) = 0.3.
    const Case cases[] = {
        {{10.0f, 0.0f, 1.0f}, 0.5f, 0.5f, 1.0f / 11.0f, 0.0f},
        {{10.0f, 0.0f, 11.0f}, 0.5f, 0.5f, 1.0f, 1.0f},
        {{15.0f, 5.0f, 5.0f}, 1.0f, 1.0f, 5.0f / 11.0f, 0.4f}, // the corner of a 90-degree frustum
        {{8.0f, -1.0f, 4.0f}, 0.25f, 0.375f, 4.0f / 11.0f, 0.3f},
    };
    for (const Case& c : cases)
    {
        // Texture coordinates are projective and need the divide by w. The distance and clip
        // values are linear in depth, so they are read straight from x.
        const Vector4f t = data.textureMatrix.MultiplyVector4(Vector4f(c.world.x, c.world.y, c.world.z, 1.0f));
        EXPECT_NEAR(c.u, t.x / t.w, 1e-5f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(c.v, t.y / t.w, 1e-5f);
        EXPECT_NEAR(c.distance, data.distanceMatrix.MultiplyPoint3(c.world).x, 1e-5f);
        EXPECT_NEAR(c.clip, data.clipMatrix.MultiplyPoint3(c.world).x, 1e-5f);
    }
    EXPECT_EQ(0, data.passCount) << "a material without a shader has no passes";
}

TEST(ProjectorReceivers, StaticallyBatchedSlotsPastTheBatchRepeatItsLastSubMesh)
{
    struct Case
    {
        uint16_t first, count;
        int slot, expected;
    };
    // With first 5 and count 2, slot 2 is past the batch and is held at the last index, 1, giving
    // 5 + 1 = 6. With first 3 and count 3, slot 2 is still inside the batch and gives 3 + 2 = 5.
    const Case cases[] = {
        {0, 0, 0, 0}, {0, 0, 2, 2},               // not batched: the slot itself
        {5, 2, 0, 5}, {5, 2, 1, 6}, {5, 2, 2, 6}, // batched over 2: first + 0, first + 1, first + 1
        {3, 3, 2, 5},
    };
    for (const Case& c : cases)
    {
        StaticBatchInfo batch;
        batch.firstSubMesh = c.first;
        batch.subMeshCount = c.count;
        EXPECT_EQ(c.expected, ProjectorReceiverSubMesh(batch, c.slot)) << c.first << " " << c.count << " " << c.slot;
    }
}

// A projector destroyed after its node was queued leaves the projector list; the queued node keeps what it draws
// with (material identifier, matrices, receivers), so the draw later in the frame reads nothing of the projector.
TEST_F(ProjectorTest, AProjectorDestroyedWhileItsNodeIsQueuedLeavesTheNodeWhole)
{
    Material& material = MakeMaterial(3000);
    Projector& projector = MakeProjector("gone", &material);
    Camera& camera = MakeCamera("eye");
    GetRenderManager().SetCurrentCamera(&camera);
    RenderNodeQueue queue;
    AddReceiverNode(queue, AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1)), 0);
    ASSERT_EQ(1, projector.PrepareRenderNode(3000, queue));
    // Copied by value before the projector goes, so the comparison at the end is against the
    // matrix as it was when queued.
    const Matrix4x4f textureMatrix = ProjectorNodeRecord(queue, 0).data.textureMatrix;
    // The last entry is the projector's game object, since MakeProjector alone adds to this list.
    // It is popped afterwards to keep TearDown from destroying it again.
    DestroyGameObjectHierarchy(*m_GameObjects.back());
    m_GameObjects.pop_back();
    EXPECT_TRUE(Order().empty());
    const ProjectorNodeData& record = ProjectorNodeRecord(queue, 0);
    EXPECT_EQ(material.GetInstanceID(), record.materialID);
    ASSERT_EQ(1, record.receiverCount);
    EXPECT_EQ(0, record.receivers[0]);
    // The floats are compared exactly: the record is only kept, not recomputed, so no rounding is
    // allowed for.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(textureMatrix.m_Data[i], record.data.textureMatrix.m_Data[i]);
    GetRenderManager().SetCurrentCamera(nullptr);
}

namespace
{
// Copies the bytes out because a stored value need not be aligned for its type: the 64-bit path
// identifier below starts at offset 44, which is not a multiple of 8.
template <class T> T StoredValue(const dynamic_array<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Notes the identifiers it is asked about, in order, and answers with a different one, so that a
// reference written back would no longer name its object. Zero, meaning no reference, stays zero.
struct CountingRemap final : GenerateIDFunctor
{
    int32_t GenerateInstanceID(int32_t id, uint32_t) override
    {
        asked.push_back(id);
        return id == 0 ? 0 : id + 1000;
    }
    std::vector<int32_t> asked;
};
} // namespace

// After the behaviour's part: four floats, the orthographic byte and three bytes of padding, the size, the material
// reference (32-bit file, 64-bit path) and the 32-bit mask.
TEST_F(ProjectorTest, TheStreamFormHoldsTheFieldsInTheirStoredOrderAndSizes)
{
    Material& material = MakeMaterial(3000);
    Projector& written = MakeProjector("written", &material);
    written.SetNearClipPlane(0.5f);
    written.SetFarClipPlane(40.0f);
    written.SetFieldOfView(30.0f);
    written.SetAspectRatio(2.0f);
    written.SetOrthographic(true);
    written.SetOrthographicSize(7.0f);
    // The highest bit is set too, so a mask that lost its upper half on the way would be noticed.
    written.SetIgnoreLayers(0x80000104u);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    constexpr size_t kBehaviourBytes = 12 + 4; // the game-object reference; the enabled byte, padded
    // The sum is 16 + 16 + 4 + 4 + 12 + 4 = 56 bytes. Stopping on a mismatch keeps the reads at
    // fixed offsets below within the buffer.
    ASSERT_EQ(kBehaviourBytes + 4 * 4 + 4 + 4 + 12 + 4, bytes.size());
    size_t at = kBehaviourBytes;
    for (const float expected : {0.5f, 40.0f, 30.0f, 2.0f})
    {
        EXPECT_EQ(expected, StoredValue<float>(bytes, at));
        at += 4;
    }
    EXPECT_EQ(1, bytes[at]);
    // The bitwise or is zero only when all three padding bytes are zero.
    EXPECT_EQ(0, bytes[at + 1] | bytes[at + 2] | bytes[at + 3]) << "padding";
    at += 4;
    EXPECT_EQ(7.0f, StoredValue<float>(bytes, at));
    at += 4;
    // A material of no file is stored by its instance identifier in the file slot.
    EXPECT_EQ(material.GetInstanceID(), StoredValue<int32_t>(bytes, at)) << "file identifier";
    EXPECT_EQ(0, StoredValue<int64_t>(bytes, at + 4)) << "path identifier";
    at += 12;
    EXPECT_EQ(0x80000104u, StoredValue<uint32_t>(bytes, at));
}

TEST_F(ProjectorTest, TheTypeTreeNamesTheStoredTypesAndTheLayerMaskBitField)
{
    Projector& projector = MakeProjector("tree");
    TypeTree tree(kMemTest);
    GenerateTypeTree(projector, tree, 0);
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
    struct Field
    {
        const char* name;
        const char* type;
        uint32_t metaFlags;
    };
    const Field fields[] = {
        {"m_NearClipPlane", "float", 0},     {"m_FarClipPlane", "float", 0},     {"m_FieldOfView", "float", 0},
        {"m_AspectRatio", "float", 0},       {"m_Orthographic", "bool", 0x4000}, {"m_OrthographicSize", "float", 0},
        {"m_Material", "PPtr<Material>", 0}, {"m_IgnoreLayers", "BitField", 0},
    };
    // Starts past the fields of the behaviour and walks from sibling to sibling, so the order of
    // the fields is checked along with their names and types.
    TypeTreeIterator child = tree.Root().FindByPath("m_NearClipPlane");
    for (const Field& field : fields)
    {
        // Must stop the test here, as the lines below read from the node.
        ASSERT_FALSE(child.IsNull()) << field.name;
        EXPECT_STREQ(field.name, child.GetName());
        EXPECT_STREQ(field.type, child.GetType()) << field.name;
        EXPECT_EQ(field.metaFlags, child.GetNode().m_MetaFlag) << field.name;
        child = child.Next();
    }
    EXPECT_TRUE(child.IsNull()) << "nothing after the mask";
    const TypeTreeIterator mask = tree.Root().FindByPath("m_IgnoreLayers");
    // The bit field carries a version of its own and wraps a single unsigned value, so the mask is
    // one level deeper in the tree than the plain floats.
    EXPECT_EQ(2, mask.GetNode().m_Version);
    const TypeTreeIterator bits = mask.FirstChild();
    EXPECT_STREQ("m_Bits", bits.GetName());
    EXPECT_STREQ("unsigned int", bits.GetType());
    EXPECT_EQ(0x400001u, bits.GetNode().m_MetaFlag);
    EXPECT_TRUE(bits.Next().IsNull());
    const TypeTreeIterator material = tree.Root().FindByPath("m_Material");
    EXPECT_STREQ("m_FileID", material.FirstChild().GetName());
    EXPECT_STREQ("m_PathID", material.FirstChild().Next().GetName());
    EXPECT_STREQ("SInt64", material.FirstChild().Next().GetType());
}

// The other byte order reads the same values; the remap visits the game object and the material, writing back
// only when asked.
TEST_F(ProjectorTest, SwappedReadsAndTheRemapCarryEveryReference)
{
    Material& material = MakeMaterial(3000);
    ProjectorRecord record;
    record.nearClipPlane = 0.25f;
    record.farClipPlane = 12.0f;
    record.fieldOfView = 45.0f;
    record.aspectRatio = 1.5f;
    record.orthographic = true;
    record.orthographicSize = 3.0f;
    record.material = {material.GetInstanceID(), 0};
    // Four different bytes, so a mask left in the wrong order would read as 0x78563412 and fail.
    record.ignoreLayers = 0x12345678u;
    Projector& swapped = MakeProjector("swapped");
    // The record names the projector's own game object, so reading it leaves the component
    // attached where it was. It has to be set before the bytes are written.
    record.gameObject = {swapped.GetGameObject().GetInstanceID(), 0};
    dynamic_array<uint8_t> big(kMemTest);
    WriteProjector(record, true, big);
    ReadSwappedObjectBytes(swapped, big);
    EXPECT_EQ(0.25f, swapped.GetNearClipPlane());
    EXPECT_EQ(12.0f, swapped.GetFarClipPlane());
    EXPECT_EQ(45.0f, swapped.GetFieldOfView());
    EXPECT_EQ(1.5f, swapped.GetAspectRatio());
    EXPECT_TRUE(swapped.GetOrthographic());
    EXPECT_EQ(3.0f, swapped.GetOrthographicSize());
    EXPECT_EQ(0x12345678u, swapped.GetIgnoreLayers());
    EXPECT_EQ(&material, swapped.GetMaterial());

    CountingRemap look;
    // The false asks for no write-back: the identifiers are shown to the functor, but its answers
    // are dropped.
    ReferenceRemapper reader(0, false);
    reader.SetGenerateIDFunctor(&look);
    swapped.TransferRemap(reader);
    EXPECT_EQ((std::vector<int32_t>{swapped.GetGameObject().GetInstanceID(), material.GetInstanceID()}), look.asked);
    // Had the answer been stored, the projector would hold the material's identifier plus 1000 and
    // no longer resolve to this material.
    EXPECT_EQ(&material, swapped.GetMaterial()) << "no write-back asked";
}
