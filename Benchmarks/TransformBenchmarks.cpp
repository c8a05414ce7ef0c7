/*
 * Times transform operations on hierarchies built before the state loop, so creation and teardown
 * stay out of the figures. The hierarchy benchmarks take their nodes from a Scene, which keeps
 * them until the function returns. The position pairs run on a ScriptingApiBoundEngine instead:
 * each pair makes the same access once through the API handle and once on the engine transform, so
 * the gap between them shows what the API layer costs.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/ScriptingApiBenchEngine.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"

namespace
{
// Game objects with transforms for one benchmark, destroyed with it.
class Scene
{
public:
    Scene()
    {
        EnsureGameObjectClassesInitialized();
        // The destructor leaves the dispatcher in place, so a later Scene in the same process
        // finds it and skips this.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
    }
    ~Scene()
    {
        for (GameObject* root : m_Roots)
            DestroyGameObjectHierarchy(*root);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Without a parent the new object becomes a root and is recorded for destruction. The local
    // values are set after parenting, so they hold relative to the parent whatever SetParent did
    // to them.
    Transform& Make(Transform* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObject("Node", {"Transform"});
        Transform& transform = *gameObject.QueryTransform();
        if (parent != nullptr)
            static_cast<void>(transform.SetParent(parent, kLocalPositionStays));
        else
            m_Roots.push_back(&gameObject);
        transform.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0.1f, 0.2f, 0.3f, 0.9f), Vector3f(1, 1.5f, 1));
        return transform;
    }

    // A chain of `depth` transforms below a root; returns the deepest.
    Transform& MakeChain(int depth)
    {
        // The root is extra: depth 4 makes five transforms and returns one with four ancestors,
        // and depth 0 returns the root itself.
        Transform* node = &Make();
        for (int i = 0; i < depth; ++i)
            node = &Make(node);
        return *node;
    }

private:
    // Roots only. Children go with their root's hierarchy, so recording them too would destroy
    // them twice.
    std::vector<GameObject*> m_Roots;
};

void SetLocalPosition(benchmark::State& state)
{
    Scene scene;
    Transform& node = scene.MakeChain(4);
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        node.SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
    }
}
BENCHMARK(SetLocalPosition);

void WorldPositionAtDepth(benchmark::State& state)
{
    Scene scene;
    Transform& node = scene.MakeChain(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(node.GetPosition());
}
BENCHMARK(WorldPositionAtDepth)->Arg(1)->Arg(8)->Arg(32);

void ReparentWithinBlock(benchmark::State& state)
{
    Scene scene;
    Transform& root = scene.Make();
    Transform& a = scene.Make(&root);
    Transform& b = scene.Make(&root);
    Transform& moving = scene.Make(&a);
    for (int i = 0; i < 8; ++i)
        scene.Make(&moving);
    // The moving node starts under a, so the first target has to be b; flipping after each call
    // makes every SetParent a real change of parent.
    bool toB = true;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(moving.SetParent(toB ? &b : &a));
        toB = !toB;
    }
}
BENCHMARK(ReparentWithinBlock);

// The two parents are roots of separate trees, so each move takes nine transforms, the moving node
// and its eight children, out of one hierarchy and into the other.
void ReparentAcrossBlocks(benchmark::State& state)
{
    Scene scene;
    Transform& first = scene.Make();
    Transform& second = scene.Make();
    for (int i = 0; i < 16; ++i)
    {
        scene.Make(&first);
        scene.Make(&second);
    }
    Transform& moving = scene.Make(&first);
    for (int i = 0; i < 8; ++i)
        scene.Make(&moving);
    bool toSecond = true;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(moving.SetParent(toSecond ? &second : &first));
        toSecond = !toSecond;
    }
}
BENCHMARK(ReparentAcrossBlocks);

void WorldMatricesOf10000(benchmark::State& state)
{
    Scene scene;
    std::vector<Transform*> nodes;
    for (int tree = 0; tree < 100; ++tree)
    {
        Transform* parent = &scene.Make();
        nodes.push_back(parent);
        for (int i = 0; i < 99; ++i)
        {
            // Every fourth node hangs below one of the newest nodes, the rest below the tree's
            // root. At i = 0 the newest is the root itself; at i = 4 the index steps back one, to
            // the node made at i = 2; at i = 8 it steps back two, to i = 5. It never reaches into
            // the previous tree.
            Transform& node = scene.Make(i % 4 == 0 ? nodes[nodes.size() - 1 - static_cast<size_t>(i % 3)] : parent);
            nodes.push_back(&node);
        }
    }
    Matrix4x4f matrix;
    for (auto _ : state)
    {
        for (Transform* node : nodes)
        {
            node->GetLocalToWorldMatrix(matrix);
            benchmark::DoNotOptimize(matrix);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nodes.size()));
}
BENCHMARK(WorldMatricesOf10000);

// ---- Position through the scripting API beside the engine transform called directly ------------------------
void PositionGetThroughApi(benchmark::State& state)
{
    ScriptingApiBoundEngine engine;
    VantoEngine::Transform* transform = ScriptingApiBoundEngine::Handle(engine.MakeRoot());
    for (auto _ : state)
    {
        // Makes the pointer opaque to the compiler, so the read below cannot be hoisted out of the
        // loop.
        benchmark::DoNotOptimize(transform);
        benchmark::DoNotOptimize(transform->get_position());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PositionGetThroughApi);

void PositionGetDirect(benchmark::State& state)
{
    ScriptingApiBoundEngine engine;
    Transform* transform = &engine.MakeRoot();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(transform);
        benchmark::DoNotOptimize(transform->GetPosition());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PositionGetDirect);

void PositionSetThroughApi(benchmark::State& state)
{
    ScriptingApiBoundEngine engine;
    VantoEngine::Transform* transform = ScriptingApiBoundEngine::Handle(engine.MakeRoot());
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        transform->set_position(VantoEngine::Vector3{x, 2.0f, 3.0f});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PositionSetThroughApi);

void PositionSetDirect(benchmark::State& state)
{
    ScriptingApiBoundEngine engine;
    Transform* transform = &engine.MakeRoot();
    float x = 0.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        transform->SetPosition(Vector3f(x, 2.0f, 3.0f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PositionSetDirect);
} // namespace
