// The projector on engine meshes: a camera's centre reaches the mesh's first or second coordinate set,
// backups give back the arrays byte for byte (also into a mesh that grew longer), a refresh restores and
// switches live update off, a committed projection restores nothing, and the setters' side effects.

#include <gtest/gtest.h>

#include <cstring>

#include "Packages/UvProjection/MeshBackupRecord.h"
#include "Packages/UvProjection/ProjectUVFromCamera.h"
#include "Packages/UvProjection/ProjectionBackup.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "Testing/LogCapture.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace projectuvfromcameratests
{
using Packages::UvProjection::MeshBackupRecord;
using Packages::UvProjection::ProjectionBackup;
using Packages::UvProjection::ProjectUVFromCamera;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

// Engine environment for the tests: SetUp initialises the renderer-side classes and swaps in a
// 1920 by 1080 screen, the helpers build a quad and a camera, and TearDown takes it all down in
// the opposite order. A test should get its meshes from QuadObject, because only meshes listed in
// m_Meshes are destroyed here.
class ProjectUVFromCameraTest : public uilibrarytests::UIEngineTest
{
protected:
    // The first name is the same as kUvProjectionAssembly, under which the projection module's
    // classes register.
    ProjectUVFromCameraTest() : UIEngineTest("Game.dll", VantoEngine::UI::kUIAssembly) {}

    void SetUp() override
    {
        // The base is set up first here and torn down last in TearDown, so the steps in between
        // run while its environment exists.
        UIEngineTest::SetUp();
        ::Camera::InitializeClass();
        ::Renderer::InitializeClass();
        MeshFilter::InitializeClass();
        MeshRenderer::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        // The current screen manager has to be read before it is replaced: TearDown needs it to
        // put the earlier one back.
        m_SavedScreen = GetScreenManagerPtr();
        m_Screen.SetScreenSize(1920, 1080);
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        // m_Screen is a member of this fixture, so the engine must stop using it before the
        // fixture is destroyed; otherwise it would keep a pointer to a dead screen.
        SetScreenManager(m_SavedScreen);
        DestroyGameObjects();
        // A mesh that is already gone by now is skipped, so none is destroyed twice.
        for (VantoEngine::Object* mesh : m_Meshes)
            if (VantoEngine::IsAlive(mesh))
                VantoEngine::Object::DestroyImmediate(mesh);
        UIEngineTest::TearDown();
    }

    // An object with a mesh filter holding a quad of four vertices 10 units ahead of the origin.
    VantoEngine::GameObject* QuadObject(const char* name = "Quad")
    {
        ::GameObject& native =
            CreateGameObjectWithHideFlags(name, true, 0, {"Transform", "MeshFilter", "MeshRenderer"});
        Track(native);
        auto* gameObject = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
        VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
        // The list is what TearDown walks; a mesh left out of it would not be destroyed there.
        m_Meshes.push_back(mesh);
        // The fourth vertex lies straight ahead of a camera at the origin, so it lands in the
        // middle of the view; the first lies to the left of it and below.
        mesh->set_vertices(Array<Vector3>({{-1, -1, 10}, {1, -1, 10}, {1, 1, 10}, {0, 0, 10}}));
        mesh->set_normals(Array<Vector3>({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
        // Four different pairs, and the fourth is not (0.5, 0.5), so a projection in the camera's
        // view cannot reproduce this array by chance.
        mesh->set_uv(Array<Vector2>({{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}}));
        mesh->set_triangles(Array<int32_t>({0, 1, 2, 0, 2, 3}));
        gameObject->GetComponent<VantoEngine::MeshFilter>()->set_mesh(mesh);
        return gameObject;
    }

    // The camera gets an object of its own, since a projector refuses to work on an object that
    // carries a camera.
    VantoEngine::Camera* CameraAtOrigin()
    {
        ::GameObject& native = CreateGameObjectWithHideFlags("Eye", true, 0, {"Transform", "Camera"});
        Track(native);
        return static_cast<VantoEngine::Camera*>(
            GetOrCreateScriptingWrapper(native.QueryComponentByType(&TypeOf::Camera)));
    }

    // Builds a script array with the values in list order. Callers name T because it cannot be
    // deduced from nested braces such as {{0, 0, -1}}.
    template <class T> static scriptrt::TypedArray<T>* Array(std::initializer_list<T> values)
    {
        auto* array = scriptrt::NewArray<T>(values.size());
        size_t i = 0;
        for (const T& value : values)
            (*array)[i++] = value;
        return array;
    }

    // Exact comparison without tolerance, since a backup has to return the same bits. A null on
    // either side counts as different, and the lengths are compared before memcmp so that it never
    // reads past the shorter array.
    template <class T> static bool SameBytes(const scriptrt::TypedArray<T>* a, const scriptrt::TypedArray<T>* b)
    {
        return a != nullptr && b != nullptr && a->Length() == b->Length() &&
               std::memcmp(a->Data(), b->Data(), a->Length() * sizeof(T)) == 0;
    }

    static VantoEngine::Mesh* MeshOf(VantoEngine::GameObject* gameObject)
    {
        return gameObject->GetComponent<VantoEngine::MeshFilter>()->get_mesh();
    }

    // Filled by QuadObject and walked by TearDown.
    std::vector<VantoEngine::Object*> m_Meshes;
    ShellScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
};

TEST_F(ProjectUVFromCameraTest, TheVertexAtTheViewsCentreGetsTheMiddleOfTheTextureInTheChosenSet)
{
    VantoEngine::GameObject* quad = QuadObject();
    auto* projector = quad->AddComponent<ProjectUVFromCamera>();
    projector->set_targetCamera(CameraAtOrigin());
    VantoEngine::Mesh* mesh = MeshOf(quad);
    scriptrt::TypedArray<Vector2>* firstBefore = mesh->get_uv();

    // Channel 1 selects the mesh's second set; it is chosen before Project so that the first set
    // stays untouched.
    projector->set_uvChannel(1);
    projector->Project();
    scriptrt::TypedArray<Vector2>* second = mesh->get_uv2();
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(4u, second->Length());
    // Vertex 3 is (0, 0, 10): its clip x and y are 0, so (0 / w + 1) * 0.5 gives 0.5 on both axes.
    // Keeping the texture's aspect would not move it, as the fit is symmetric about the middle.
    // The tolerance covers float rounding.
    EXPECT_NEAR(0.5f, (*second)[3].x, 1e-5f);
    EXPECT_NEAR(0.5f, (*second)[3].y, 1e-5f);
    // Vertex 0 is at (-1, -1, 10), so values below one half show that neither axis is mirrored.
    EXPECT_LT((*second)[0].x, 0.5f);
    EXPECT_LT((*second)[0].y, 0.5f);
    EXPECT_TRUE(SameBytes(firstBefore, mesh->get_uv())) << "only the second set changes";
    EXPECT_EQ("", scriptrt::StringToUTF8(projector->GetStatus()));
}

TEST_F(ProjectUVFromCameraTest, SettingTheChannelItHasRestoresNothingAndAddsNoBackup)
{
    VantoEngine::GameObject* quad = QuadObject();
    auto* projector = quad->AddComponent<ProjectUVFromCamera>();
    projector->set_uvChannel(0);
    // A real channel change may store and restore meshes; setting the same value must leave no
    // ProjectionBackup component behind.
    EXPECT_EQ(0u, quad->GetComponents<ProjectionBackup>()->Length());
    EXPECT_FALSE(projector->initialised);
}

TEST_F(ProjectUVFromCameraTest, ABackupGivesTheOriginalArraysBackByteForByte)
{
    VantoEngine::GameObject* quad = QuadObject();
    VantoEngine::Mesh* mesh = MeshOf(quad);
    scriptrt::TypedArray<Vector3>* vertices = mesh->get_vertices();
    scriptrt::TypedArray<Vector3>* normals = mesh->get_normals();
    scriptrt::TypedArray<Vector2>* uvs = mesh->get_uv();
    scriptrt::TypedArray<int32_t>* triangles = mesh->get_triangles();
    auto* projector = quad->AddComponent<ProjectUVFromCamera>();
    projector->set_targetCamera(CameraAtOrigin());
    projector->RestoreSavedMeshes(); // the first snapshot of the mesh as it is
    // The snapshot is kept in a record on the mesh's own object, found by the projector's instance
    // id.
    ASSERT_NE(nullptr, MeshBackupRecord::Find(quad, projector->GetInstanceID()));

    projector->Project();
    // Without this check the comparisons below would also pass if Project had done nothing.
    EXPECT_FALSE(SameBytes(uvs, mesh->get_uv()));
    projector->RestoreSavedMeshes();
    EXPECT_TRUE(SameBytes(vertices, mesh->get_vertices()));
    EXPECT_TRUE(SameBytes(normals, mesh->get_normals()));
    EXPECT_TRUE(SameBytes(uvs, mesh->get_uv()));
    EXPECT_TRUE(SameBytes(triangles, mesh->get_triangles()));
}

// Covers the order inside WriteBack: the saved triangles and vertices must both arrive although
// the mesh's current triangles do not fit the saved vertex count.
TEST_F(ProjectUVFromCameraTest, RestoringIntoAMeshThatGrewLongerReducesItsTrianglesFirst)
{
    VantoEngine::GameObject* quad = QuadObject();
    VantoEngine::Mesh* mesh = MeshOf(quad);
    scriptrt::TypedArray<Vector3>* vertices = mesh->get_vertices();
    scriptrt::TypedArray<int32_t>* triangles = mesh->get_triangles();
    auto* projector = quad->AddComponent<ProjectUVFromCamera>();
    projector->RestoreSavedMeshes();

    // Six vertices with a triangle on the last ones, which the saved four do not have.
    mesh->set_vertices(Array<Vector3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}));
    // Indices 3, 4 and 5 are valid for six vertices, but 4 and 5 would point past the end of the
    // saved four if the vertices were set first.
    mesh->set_triangles(Array<int32_t>({3, 4, 5}));
    ProjectionBackup* backup = projector->FindBackup();
    ASSERT_NE(nullptr, backup);
    backup->RestoreAll();
    EXPECT_TRUE(SameBytes(vertices, mesh->get_vertices()));
    EXPECT_TRUE(SameBytes(triangles, mesh->get_triangles()));
    // RestoreAll destroys each record once its arrays are written back, so a new backup needs a
    // new store.
    EXPECT_EQ(nullptr, MeshBackupRecord::Find(quad, projector->GetInstanceID())) << "the record goes";
}

TEST_F(ProjectUVFromCameraTest, ARefreshWithBackupsRestoresAndLeavesLiveUpdateOffWithoutProjecting)
{
    VantoEngine::GameObject* quad = QuadObject();
    VantoEngine::Mesh* mesh = MeshOf(quad);
    scriptrt::TypedArray<Vector2>* uvs = mesh->get_uv();
    auto* projector = quad->AddComponent<ProjectUVFromCamera>();
    projector->set_targetCamera(CameraAtOrigin());
    projector->RestoreSavedMeshes();
    projector->set_liveUpdate(true); // projects at once
    // Shows that switching live update on did project, so the equality after Refresh comes from a
    // restore.
    EXPECT_FALSE(SameBytes(uvs, mesh->get_uv()));

    projector->Refresh();
    EXPECT_FALSE(projector->liveUpdate);
    // The saved coordinates are still in place after Refresh returns, so no projection followed
    // the restore.
    EXPECT_TRUE(SameBytes(uvs, mesh->get_uv()));
}

TEST_F(ProjectUVFromCameraTest, AfterACommitARestoreReportsTheErrorAndChangesNothing)
{
    VantoEngine::GameObject* quad = QuadObject();
    VantoEngine::Mesh* mesh = MeshOf(quad);
    auto* projector = quad->AddComponent<ProjectUVFromCamera>();
    projector->set_targetCamera(CameraAtOrigin());
    projector->RestoreSavedMeshes();
    projector->Project();
    // Taken before the commit, as the state that the later restore must leave alone.
    scriptrt::TypedArray<Vector2>* projected = mesh->get_uv();
    projector->CommitProjection();
    // A commit removes both halves of the backup: the ProjectionBackup component and the record on
    // the mesh's object.
    EXPECT_EQ(nullptr, projector->FindBackup());
    EXPECT_EQ(nullptr, MeshBackupRecord::Find(quad, projector->GetInstanceID()));
    {
        // The capture has to exist before the call, and its own scope ends it before the mesh is
        // compared.
        LogCapture log;
        projector->RestoreSavedMeshes();
        EXPECT_TRUE(log.Contains(ProjectUVFromCamera::kNoBackupError));
    }
    EXPECT_TRUE(SameBytes(projected, mesh->get_uv()));
}

// The object has a camera but no mesh filter, and no target camera is set. Project must leave the
// refusal text in the status and must not mark the projector as initialised.
TEST_F(ProjectUVFromCameraTest, ACameraOnTheProjectorsObjectIsRefusedThroughTheStatus)
{
    ::GameObject& native = CreateGameObjectWithHideFlags("Eye", true, 0, {"Transform", "Camera"});
    Track(native);
    auto* gameObject = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
    auto* projector = gameObject->AddComponent<ProjectUVFromCamera>();
    projector->Project();
    EXPECT_EQ(ProjectUVFromCamera::kCameraRefusal, scriptrt::StringToUTF8(projector->GetStatus()));
    EXPECT_FALSE(projector->initialised);
}

// The setter called last wins. Both directions are tried, because each setter has to clear the
// other's flag itself.
TEST_F(ProjectUVFromCameraTest, LiveUpdateAndSeamSplittingExcludeEachOther)
{
    VantoEngine::GameObject* quad = QuadObject();
    auto* projector = quad->AddComponent<ProjectUVFromCamera>();
    projector->set_targetCamera(CameraAtOrigin());
    projector->set_splitSeams(true);
    projector->set_liveUpdate(true);
    EXPECT_FALSE(projector->splitSeams);
    projector->set_splitSeams(true);
    EXPECT_FALSE(projector->liveUpdate);
}
} // namespace projectuvfromcameratests
