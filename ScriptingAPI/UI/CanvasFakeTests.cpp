// The canvas classes over fake natives: the willRenderCanvases event (order, a throwing handler, a
// handler of another type, racing adds and removes), the canvas renderer's quads-to-mesh path and its
// material defaults, and the canvas group's raycast answer.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ScriptingAPI/Events/AtomicDelegateField.h"
#include "ScriptingAPI/Graphics/MeshFakeEngine.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace canvasfaketests
{
using meshfakes::MeshFakeElements;
using meshfakes::MeshFakeOf;
using scriptingapitests::Raised;
using scriptrt::List;
using scriptrt::ManagedObject;
using scriptrt::TypedArray;
using VantoEngine::Canvas;
using VantoEngine::CanvasGroup;
using VantoEngine::CanvasRenderer;
using VantoEngine::Color32;
using VantoEngine::Material;
using VantoEngine::Mesh;
using VantoEngine::Texture;
using VantoEngine::UIVertex;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
using VantoEngine::Vector4;
using WillRenderCanvases = Canvas::WillRenderCanvases;

// Holds what the fake natives record and the two values they answer with, in one static so that
// plain functions can reach it. SetUp and TearDown both assign a fresh value, so a test starts
// with empty logs and null pointers.
struct CanvasFakeState
{
    // Native calls as text with their arguments, such as "SetMaterial(mat,0)". The SetMesh and
    // blocksRaycasts fakes add no entry here.
    std::vector<std::string> calls;
    std::vector<std::string> heard; // handler names, in call order
    int32_t materialCount = 0;
    bool blocksRaycasts = false;
    // Only compared or asked whether it is alive after SetVertices returns, because the mesh is
    // destroyed by then.
    Mesh* setMesh = nullptr;
    meshfakes::MeshFake* setMeshFake = nullptr; // its native, kept: destroying the mesh unbinds the handle
    size_t setMeshWrites = 0;                   // how many writes the mesh had when it was set
    // The destroyed flag as it stood inside SetMesh. Together with the flag read later from
    // setMeshFake it proves the order: set first, destroyed afterwards.
    bool setMeshDestroyed = false;
    // Slots by argument position: 0 vertices, 1 positions, 2 colors, 3 uv0, 4 uv1, 5 normals, 6
    // tangents, 7 indices.
    ManagedObject* streamArguments[8] = {};
};
CanvasFakeState s_CanvasFake;
// Kept out of CanvasFakeState because that struct is reset by assignment, which an atomic member
// would forbid. The racing test zeroes it itself.
std::atomic<int> s_CanvasFakeRacingCalls{0};

// A handler bound to a text target names itself by it.
void CanvasFakeHandler(ManagedObject* name)
{
    // The cast is unchecked, so this handler must be bound to a runtime string, as CanvasFakeNamed
    // does.
    s_CanvasFake.heard.push_back(scriptrt::StringToUTF8(static_cast<scriptrt::String*>(name)));
}
void CanvasFakeThrowingHandler()
{
    // Logged before the raise, since nothing after the raise runs. The entry is how the test knows
    // that this handler was reached.
    s_CanvasFake.heard.push_back("throws");
    scriptrt::RaiseCoreException("InvalidOperationException", "handler failed");
}
// Never meant to run: its signature fits RectTransform's delegate type, which is all the refusal
// test needs.
void CanvasFakeReapplyHandler(ManagedObject*, VantoEngine::RectTransform*) {}
void CanvasFakeCountingHandler(ManagedObject*)
{
    s_CanvasFakeRacingCalls.fetch_add(1);
}

// Removes the handler kept here from the event while a send runs.
WillRenderCanvases* s_CanvasFakeToRemove = nullptr;
void CanvasFakeRemovingHandler()
{
    // Logs itself before the removal, so the log shows its place in the send relative to the
    // handler it takes out.
    s_CanvasFake.heard.push_back("remover");
    Canvas::remove_willRenderCanvases(s_CanvasFakeToRemove);
}

// Builds a new delegate whose bound target is the name. The target arrives as the handler's first
// parameter, so one function can serve as many distinguishable handlers.
WillRenderCanvases* CanvasFakeNamed(const char* name)
{
    return static_cast<WillRenderCanvases*>(scriptrt::DelegateFromFunction<&CanvasFakeHandler>(
        WillRenderCanvases::StaticClass(), scriptrt::StringNew(name)));
}

int32_t CanvasFakeGetMaterialCount(CanvasRenderer*)
{
    s_CanvasFake.calls.push_back("get_materialCount");
    return s_CanvasFake.materialCount;
}
void CanvasFakeSetMaterialCount(CanvasRenderer*, int32_t count)
{
    // Only logs. The count that get_materialCount answers stays at what the test put in the state,
    // so a set is not visible to a later get.
    s_CanvasFake.calls.push_back("set_materialCount(" + std::to_string(count) + ")");
}
void CanvasFakeSetMaterial(CanvasRenderer*, Material* material, int32_t index)
{
    s_CanvasFake.calls.push_back(std::string("SetMaterial(") + (material != nullptr ? "mat" : "null") + "," +
                                 std::to_string(index) + ")");
}
void CanvasFakeSetTexture(CanvasRenderer*, Texture* texture)
{
    s_CanvasFake.calls.push_back(std::string("SetTexture(") + (texture != nullptr ? "tex" : "null") + ")");
}
void CanvasFakeSetMesh(CanvasRenderer*, Mesh* mesh)
{
    // Everything about the mesh has to be captured during this call, because SetVertices destroys
    // it as soon as the call returns.
    s_CanvasFake.setMesh = mesh;
    s_CanvasFake.setMeshFake = &MeshFakeOf(mesh);
    // A count is copied, not a reference to the list, so writes made after SetMesh would show up
    // as a difference from the final size.
    s_CanvasFake.setMeshWrites = MeshFakeOf(mesh).writes.size();
    s_CanvasFake.setMeshDestroyed = MeshFakeOf(mesh).destroyed;
}
bool CanvasFakeBlocksRaycasts(CanvasGroup*)
{
    return s_CanvasFake.blocksRaycasts;
}
// N only labels the log entry, as in "Split7"; the number of parameters is fixed at seven whatever
// N is.
template <size_t N>
void CanvasFakeStreams7(ManagedObject* a, ManagedObject* b, ManagedObject* c, ManagedObject* d, ManagedObject* e,
                        ManagedObject* f, ManagedObject* g)
{
    s_CanvasFake.calls.push_back("Split" + std::to_string(N));
    ManagedObject* arguments[] = {a, b, c, d, e, f, g};
    // Fills slots 0 to 6 and leaves slot 7 alone, which is the slot CanvasFakeSplitIndices fills
    // for the index list.
    std::copy(std::begin(arguments), std::end(arguments), s_CanvasFake.streamArguments);
}
void CanvasFakeSplitIndices(ManagedObject* vertices, ManagedObject* indices)
{
    s_CanvasFake.calls.push_back("SplitIndicies");
    // Overwrites slot 0 with this call's own vertex list, so after a full split the comparison
    // also proves that the second native got the same vertices.
    s_CanvasFake.streamArguments[0] = vertices;
    s_CanvasFake.streamArguments[7] = indices;
}
void CanvasFakeCreateStream(ManagedObject* a, ManagedObject* b, ManagedObject* c, ManagedObject* d, ManagedObject* e,
                            ManagedObject* f, ManagedObject* g, ManagedObject* h)
{
    s_CanvasFake.calls.push_back("Create");
    ManagedObject* arguments[] = {a, b, c, d, e, f, g, h};
    std::copy(std::begin(arguments), std::end(arguments), s_CanvasFake.streamArguments);
}

// Installs the fakes over the runtime that the base fixture sets up and offers one renderer
// handle. The base SetUp runs first and the base TearDown last, so the runtime is there whenever
// handlers or natives are touched.
class CanvasFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        meshfakes::InstallMeshFakeNatives();
        meshfakes::MeshFakeReset();
        // The cast to void* drops the function's type, so the compiler can't catch a mismatch.
        // Each fake must keep the parameters and return type of the InternalCall it stands for.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        // Names are registered without the parameter lists that the wrappers in the .cpp files
        // spell out.
        add("VantoEngine.CanvasRenderer::get_materialCount", &CanvasFakeGetMaterialCount);
        add("VantoEngine.CanvasRenderer::set_materialCount", &CanvasFakeSetMaterialCount);
        add("VantoEngine.CanvasRenderer::SetMaterial", &CanvasFakeSetMaterial);
        add("VantoEngine.CanvasRenderer::SetTexture", &CanvasFakeSetTexture);
        add("VantoEngine.CanvasRenderer::SetMesh", &CanvasFakeSetMesh);
        add("VantoEngine.CanvasGroup::get_blocksRaycasts", &CanvasFakeBlocksRaycasts);
        add("VantoEngine.CanvasRenderer::SplitUIVertexStreamsInternal", &CanvasFakeStreams7<7>);
        add("VantoEngine.CanvasRenderer::SplitIndiciesStreamsInternal", &CanvasFakeSplitIndices);
        add("VantoEngine.CanvasRenderer::CreateUIVertexStreamInternal", &CanvasFakeCreateStream);
        s_CanvasFake = CanvasFakeState{};
        m_Renderer = Handle<CanvasRenderer>(&m_Native);
    }
    void TearDown() override
    {
        // The event is static and outlives the test, so a handler left in it would run in the next
        // one. Some were already removed by the test itself; removing those again must change
        // nothing.
        for (WillRenderCanvases* handler : m_Added)
            Canvas::remove_willRenderCanvases(handler);
        s_CanvasFake = CanvasFakeState{};
        meshfakes::MeshFakeReset();
        ScriptingApiFakeTest::TearDown();
    }
    // Adds the handler and notes it for TearDown. Returning it lets a test keep the one it wants
    // to remove later.
    WillRenderCanvases* Add(WillRenderCanvases* handler)
    {
        Canvas::add_willRenderCanvases(handler);
        m_Added.push_back(handler);
        return handler;
    }
    // Makes vertices whose index can be read back from several streams: vertex 5 has position x 5,
    // red 5 and uv1 y 5. Red is a byte, so the indices are distinct there only up to 255. Normal
    // and tangent keep the simpleVert defaults.
    static TypedArray<UIVertex>* Vertices(size_t count)
    {
        auto* vertices = scriptrt::NewArray<UIVertex>(count);
        for (size_t i = 0; i < count; ++i)
        {
            UIVertex& vertex = (*vertices)[i];
            vertex = UIVertex::simpleVert();
            vertex.position = {static_cast<float>(i), 0.0f, 0.0f};
            vertex.color = {static_cast<uint8_t>(i), 0, 0, 255};
            vertex.uv1 = {0.0f, static_cast<float>(i)};
        }
        return vertices;
    }

    // Its address serves as the native pointer behind the handles. The fakes here ignore the
    // renderer and group they get, so one integer can back several handles in a test.
    int m_Native = 0;
    CanvasRenderer* m_Renderer = nullptr;
    std::vector<WillRenderCanvases*> m_Added; // roots: the delegates are also in the static event
};

// Both entry points raise the event, so one call to each runs the two handlers twice, in the order
// they were added. After the first is removed, only the second is heard.
TEST_F(CanvasFakeTest, WillRenderCanvasesRunsItsHandlersInOrder)
{
    Canvas::ForceUpdateCanvases(); // no handler: nothing happens
    EXPECT_TRUE(s_CanvasFake.heard.empty());

    WillRenderCanvases* first = Add(CanvasFakeNamed("first"));
    Add(CanvasFakeNamed("second"));
    Canvas::SendWillRenderCanvases();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ((std::vector<std::string>{"first", "second", "first", "second"}), s_CanvasFake.heard);

    Canvas::remove_willRenderCanvases(first);
    s_CanvasFake.heard.clear();
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(std::vector<std::string>{"second"}, s_CanvasFake.heard);
}

// The engine calls the entry by class and method name through the runtime's invoke.
TEST_F(CanvasFakeTest, TheEngineReachesSendWillRenderCanvasesByName)
{
    Add(CanvasFakeNamed("by name"));
    // The zero asks for the overload without parameters. A null result means the method was not
    // registered under that name, so the test stops there instead of invoking it.
    const scriptrt::Method* entry =
        scriptrt::ClassGetMethodFromName(Canvas::StaticClass(), "SendWillRenderCanvases", 0);
    ASSERT_NE(nullptr, entry);
    ManagedObject* exception = nullptr;
    // The method is static, so no instance is passed. An exception from a handler would come back
    // through the last argument, which is why it is checked along with the log.
    scriptrt::RuntimeInvoke(entry, nullptr, nullptr, &exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(std::vector<std::string>{"by name"}, s_CanvasFake.heard);
}

// The exception is not swallowed between handlers: "after" is never heard, and the caller receives
// the same type and message the handler raised.
TEST_F(CanvasFakeTest, AThrowingHandlerStopsTheRestAndReachesTheCaller)
{
    Add(CanvasFakeNamed("before"));
    Add(static_cast<WillRenderCanvases*>(
        scriptrt::DelegateFromFunction<&CanvasFakeThrowingHandler>(WillRenderCanvases::StaticClass())));
    Add(CanvasFakeNamed("after"));
    EXPECT_EQ("System.InvalidOperationException: handler failed", Raised([] { Canvas::SendWillRenderCanvases(); }));
    EXPECT_EQ((std::vector<std::string>{"before", "throws"}), s_CanvasFake.heard);
}

// A delegate of another type is refused and the event keeps what it had. Typed C++ callers cannot pass
// one, so the event's field is driven directly, as a caller holding an untyped delegate would.
TEST_F(CanvasFakeTest, AHandlerOfAnotherDelegateTypeIsRefused)
{
    // Static, so it survives a repeated run of the test in one process; the final Remove leaves it
    // empty again for that case.
    static VantoEngine::AtomicDelegateField<WillRenderCanvases> s_CanvasFakeEvent;
    scriptrt::Delegate* other = scriptrt::DelegateFromFunction<&CanvasFakeReapplyHandler>(
        VantoEngine::RectTransform::ReapplyDrivenProperties::StaticClass(), scriptrt::StringNew("other"));
    // The 27 characters are exactly the exception's type name, so the message after it is not
    // pinned down. With the field still empty, the refusal is a failed cast.
    EXPECT_EQ("System.InvalidCastException", Raised([&] { s_CanvasFakeEvent.Add(other); }).substr(0, 27));
    EXPECT_EQ(nullptr, s_CanvasFakeEvent.Load());
    WillRenderCanvases* kept = CanvasFakeNamed("kept");
    s_CanvasFakeEvent.Add(kept);
    // With a handler already present the same delegate is refused with a different exception, an
    // argument error, and the 24 characters again cover only the type name.
    EXPECT_EQ("System.ArgumentException", Raised([&] { s_CanvasFakeEvent.Add(other); }).substr(0, 24));
    EXPECT_EQ(kept, s_CanvasFakeEvent.Load());
    s_CanvasFakeEvent.Remove(kept);
    EXPECT_EQ(nullptr, s_CanvasFakeEvent.Load());
}

// A send runs the handlers the event held when it started: one removed meanwhile still runs this time.
TEST_F(CanvasFakeTest, AHandlerRemovedDuringASendRunsUntilTheNextOne)
{
    // The remover is added first, so in the first send it takes "removed" out before that
    // handler's turn comes.
    Add(static_cast<WillRenderCanvases*>(
        scriptrt::DelegateFromFunction<&CanvasFakeRemovingHandler>(WillRenderCanvases::StaticClass())));
    s_CanvasFakeToRemove = Add(CanvasFakeNamed("removed"));
    Canvas::SendWillRenderCanvases();
    // The remover runs again and asks to remove a handler that is already gone, which must leave
    // the event as it is.
    Canvas::SendWillRenderCanvases();
    // Cleared because the pointer is a global and the delegate belongs to this test.
    s_CanvasFakeToRemove = nullptr;
    EXPECT_EQ((std::vector<std::string>{"remover", "removed", "remover"}), s_CanvasFake.heard);
}

// Threads add and remove handlers at once: no change is lost.
TEST_F(CanvasFakeTest, RacingAddsAndRemovesLoseNothing)
{
    // Each of the 4 threads adds 100 handlers and removes the even-numbered half, so 4 * 100 / 2 =
    // 200 must remain.
    constexpr int kThreads = 4;
    constexpr int kHandlers = 100;
    // The handlers that stay, kept reachable here while the threads run.
    std::vector<WillRenderCanvases*> kept(kThreads * kHandlers / 2, nullptr);
    // Started after kept has its full size: the vector must not reallocate while the threads write
    // into it.
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [t, &kept]
            {
                // A thread has to be attached to the runtime before it creates delegates or
                // strings, and it detaches as its last step.
                scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                for (int n = 0; n < kHandlers; ++n)
                {
                    auto* handler =
                        static_cast<WillRenderCanvases*>(scriptrt::DelegateFromFunction<&CanvasFakeCountingHandler>(
                            WillRenderCanvases::StaticClass(), scriptrt::StringNew("racing")));
                    Canvas::add_willRenderCanvases(handler);
                    // Each thread removes only the handler it has just added, while the others
                    // keep changing the same event. A lost update would show as a final count
                    // other than 200.
                    if (n % 2 == 0)
                        Canvas::remove_willRenderCanvases(handler);
                    else
                        kept[static_cast<size_t>(t * kHandlers / 2 + n / 2)] = handler;
                }
                scriptrt::ThreadDetach(attached);
            });
    for (std::thread& thread : threads)
        thread.join();
    // Done after the joins, since m_Added is not synchronized. TearDown then removes these
    // handlers too.
    m_Added.insert(m_Added.end(), kept.begin(), kept.end());
    s_CanvasFakeRacingCalls.store(0);
    // A single send on one thread: each surviving handler adds one, so the counter equals the
    // number of handlers left.
    Canvas::SendWillRenderCanvases();
    EXPECT_EQ(kThreads * kHandlers / 2, s_CanvasFakeRacingCalls.load());
}

// Two quads: every vertex's streams in order, six indices per quad, then the mesh is set and destroyed.
TEST_F(CanvasFakeTest, SetVerticesTurnsQuadsIntoTrianglesAndDestroysTheMesh)
{
    m_Renderer->SetVertices(Vertices(8), 8);
    ASSERT_NE(nullptr, s_CanvasFake.setMesh);
    EXPECT_FALSE(s_CanvasFake.setMeshDestroyed);
    EXPECT_TRUE(s_CanvasFake.setMeshFake->destroyed);
    // The handle itself is dead as well, which is why the writes are read through the fake and not
    // through the mesh.
    EXPECT_FALSE(VantoEngine::IsAlive(s_CanvasFake.setMesh));

    const std::vector<meshfakes::MeshFakeWrite>& writes = s_CanvasFake.setMeshFake->writes;
    ASSERT_EQ(7u, writes.size());
    ASSERT_EQ(7u, s_CanvasFake.setMeshWrites); // everything was written before SetMesh
    // Channel numbers in write order: positions 0, colors 2, normals 1, tangents 7, uv0 3, uv1 4.
    // The seventh write is the triangles and is checked by submesh below.
    const int32_t channels[] = {0, 2, 1, 7, 3, 4};
    for (size_t i = 0; i < std::size(channels); ++i)
    {
        EXPECT_EQ(channels[i], writes[i].channel) << i;
        EXPECT_EQ(8, writes[i].count) << i;
    }
    const std::vector<Vector3> positions = MeshFakeElements<Vector3>(writes[0]);
    // Each check picks a different vertex, so a stream that was shifted or repeated its first
    // element would fail.
    EXPECT_EQ(7.0f, positions[7].x);
    EXPECT_EQ(5, MeshFakeElements<Color32>(writes[1])[5].r);
    // Normals and tangents were not set by Vertices, so these values come from simpleVert and show
    // that the defaults are carried through.
    EXPECT_EQ(-1.0f, MeshFakeElements<Vector3>(writes[2])[3].z);
    EXPECT_EQ(-1.0f, MeshFakeElements<Vector4>(writes[3])[0].w);
    EXPECT_EQ(6.0f, MeshFakeElements<Vector2>(writes[5])[6].y);
    EXPECT_EQ(0, writes[6].submesh);
    // The second quad starts at vertex 4, so its indices are the first quad's pattern plus 4.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}), MeshFakeElements<int32_t>(writes[6]));
}

TEST_F(CanvasFakeTest, SetVerticesOfNothingSetsAnEmptyMesh)
{
    // A null array is fine here because a size of 0 means that no vertex is read. The mesh is
    // still built, set and destroyed.
    m_Renderer->SetVertices(nullptr, 0);
    ASSERT_NE(nullptr, s_CanvasFake.setMesh);
    for (const meshfakes::MeshFakeWrite& write : s_CanvasFake.setMeshFake->writes)
        EXPECT_EQ(0, write.count);
    EXPECT_TRUE(s_CanvasFake.setMeshFake->destroyed);
}

// Reads are tested against the array, not the size: a last group past the end raises before SetMesh.
TEST_F(CanvasFakeTest, SetVerticesPastTheArrayRaisesBeforeTheMeshIsSet)
{
    // Size 6 gives groups starting at 0 and 4, and the second reads vertices 4 to 7, so two full
    // quads produce 12 indices.
    m_Renderer->SetVertices(Vertices(8), 6); // the last group still reads four vertices, all present
    ASSERT_NE(nullptr, s_CanvasFake.setMesh);
    EXPECT_EQ(12, s_CanvasFake.setMeshFake->writes[6].count);

    // Cleared so that the last check covers all three raising calls below, not the successful one
    // above.
    s_CanvasFake.setMesh = nullptr;
    EXPECT_EQ("System.IndexOutOfRangeException: Index was outside the bounds of the array.",
              Raised([&] { m_Renderer->SetVertices(Vertices(6), 6); }));
    // The groups at 0 and 4 are read in full; the one at 8 fails on its first vertex.
    EXPECT_EQ("System.IndexOutOfRangeException: Index was outside the bounds of the array.",
              Raised([&] { m_Renderer->SetVertices(Vertices(8), 12); }));
    EXPECT_EQ("System.NullReferenceException", Raised([&] { m_Renderer->SetVertices(nullptr, 4); }).substr(0, 29));
    EXPECT_EQ(nullptr, s_CanvasFake.setMesh);
}

// With a count of 0 the renderer sets 1 before it touches slot 0. With a count of 3 it writes 3
// back, so existing slots are not cut off. A null texture is passed on like any other.
TEST_F(CanvasFakeTest, SetMaterialRaisesACountOfZeroToOne)
{
    auto* material = Handle<Material>(&m_Native);
    auto* texture = Handle<Texture>(&m_Native);
    m_Renderer->SetMaterial(material, texture);
    s_CanvasFake.materialCount = 3;
    m_Renderer->SetMaterial(material, nullptr);
    EXPECT_EQ((std::vector<std::string>{"get_materialCount", "set_materialCount(1)", "SetMaterial(mat,0)",
                                        "SetTexture(tex)", "get_materialCount", "set_materialCount(3)",
                                        "SetMaterial(mat,0)", "SetTexture(null)"}),
              s_CanvasFake.calls);
}

TEST_F(CanvasFakeTest, StreamConversionsPassTheirListsInOrder)
{
    // The lists stay empty: only their identity and position matter, because the fakes store the
    // pointers and never read the contents.
    auto* vertices = List<UIVertex>::New();
    auto* positions = List<Vector3>::New();
    auto* colors = List<Color32>::New();
    auto* uv0 = List<Vector2>::New();
    auto* uv1 = List<Vector2>::New();
    auto* normals = List<Vector3>::New();
    auto* tangents = List<Vector4>::New();
    auto* indices = List<int32_t>::New();
    const std::vector<ManagedObject*> all = {vertices, positions, colors, uv0, uv1, normals, tangents, indices};

    CanvasRenderer::SplitUIVertexStreams(vertices, positions, colors, uv0, uv1, normals, tangents, indices);
    EXPECT_EQ((std::vector<std::string>{"Split7", "SplitIndicies"}), s_CanvasFake.calls);
    EXPECT_EQ(all, std::vector<ManagedObject*>(std::begin(s_CanvasFake.streamArguments),
                                               std::end(s_CanvasFake.streamArguments)));

    s_CanvasFake.calls.clear();
    // Cleared so that pointers left from the split cannot make the check of the create call pass.
    std::fill(std::begin(s_CanvasFake.streamArguments), std::end(s_CanvasFake.streamArguments), nullptr);
    CanvasRenderer::CreateUIVertexStream(vertices, positions, colors, uv0, uv1, normals, tangents, indices);
    EXPECT_EQ(std::vector<std::string>{"Create"}, s_CanvasFake.calls);
    EXPECT_EQ(all, std::vector<ManagedObject*>(std::begin(s_CanvasFake.streamArguments),
                                               std::end(s_CanvasFake.streamArguments)));

    s_CanvasFake.calls.clear();
    CanvasRenderer::AddUIVertexStream(vertices, positions, colors, uv0, uv1, normals, tangents);
    // Adding a stream goes through the split native with seven lists and no index call.
    EXPECT_EQ(std::vector<std::string>{"Split7"}, s_CanvasFake.calls);
}

// A far-off point, the origin and a null camera all give the flag's current value, so neither
// argument plays a part. Flipping the flag between rounds also shows that it is read on every
// call.
TEST_F(CanvasFakeTest, ACanvasGroupAnswersItsBlocksRaycastsForAnyPoint)
{
    auto* group = Handle<CanvasGroup>(&m_Native);
    for (bool blocks : {true, false})
    {
        s_CanvasFake.blocksRaycasts = blocks;
        EXPECT_EQ(blocks, group->IsRaycastLocationValid({-1e9f, 3.0f}, nullptr));
        EXPECT_EQ(blocks, group->IsRaycastLocationValid({0.0f, 0.0f}, nullptr));
    }
}
} // namespace canvasfaketests
