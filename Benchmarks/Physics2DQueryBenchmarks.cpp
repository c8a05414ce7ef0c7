// 10,000 point overlaps among 1,000 box colliders of the 2D world: the manager's OverlapPoint (a box query of
// the world's tree, each candidate's shape tested) beside the plain loop a user would write without it,
// testing every collider's shapes and keeping the one of smallest depth. Both give the same collider for
// every point.

#include <benchmark/benchmark.h>

#include <limits>
#include <random>
#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DState.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
constexpr int kQueryBoxes = 1000;
constexpr int kQueryPoints = 10000;
// 1,000 boxes in 40 columns make 25 full rows.
constexpr int kQueryColumns = 40;
// Larger than the 1.2 box size, which leaves gaps of 0.3: no two boxes overlap, and a point lies
// in one box at most.
constexpr float kQuerySpacing = 1.5f;
// As a pair of limits, minus and plus this value admit every depth; as a starting value, any
// finite depth is smaller.
constexpr float kNoDepthLimit = std::numeric_limits<float>::infinity();

// The 2D physics with a world of box colliders on the ground body, each at its own depth.
class Physics2DQueryBenchWorld
{
public:
    // The manager goes into the global slot and the state is created before the first collider is
    // added. The earlier occupant of the slot is kept for the destructor to put back.
    Physics2DQueryBenchWorld()
    {
        EnsureGameObjectClassesInitialized();
        // An earlier benchmark in the same process may have created the dispatch already, and the
        // destructor leaves it in place.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        Collider2D::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Previous = GetIPhysics2D();
        SetIPhysics2D(&m_Manager);
        Physics2DState::Create();
        for (int index = 0; index < kQueryBoxes; ++index)
        {
            GameObject& gameObject = CreateGameObject("Box", {"Transform"});
            // Box 47, for example, is in column 7 of row 1 with depth 47 % 7 = 5, so it sits at
            // (10.5, 1.5, 5).
            gameObject.QueryTransform()->SetPosition(Vector3f(kQuerySpacing * static_cast<float>(index % kQueryColumns),
                                                              kQuerySpacing * static_cast<float>(index / kQueryColumns),
                                                              static_cast<float>(index % 7)));
            auto* box =
                static_cast<BoxCollider2D*>(AddComponentInternal(gameObject, TypeOf::BoxCollider2D.persistentTypeID));
            box->SetSize(Vector2f(1.2f, 1.2f));
            m_Objects.push_back(&gameObject);
            colliders.push_back(box);
        }
    }
    // Takes things down in reverse: the objects go while the physics state and the manager are
    // still there, and the slot is given back before m_Manager, which it points to, is destroyed.
    ~Physics2DQueryBenchWorld()
    {
        for (GameObject* gameObject : m_Objects)
            DestroyGameObjectHierarchy(*gameObject);
        Physics2DState::Destroy();
        SetIPhysics2D(m_Previous);
        GetMessageHandler().Cleanup();
    }
    // A copy would destroy the same game objects a second time, and the global slot holds the
    // address of this instance's manager.
    Physics2DQueryBenchWorld(const Physics2DQueryBenchWorld&) = delete;
    Physics2DQueryBenchWorld& operator=(const Physics2DQueryBenchWorld&) = delete;

    Physics2DManager& Manager() { return m_Manager; }

    // Borrowed pointers, valid until the destructor destroys the game objects that hold the
    // components.
    std::vector<Collider2D*> colliders;

private:
    Physics2DManager m_Manager;
    IPhysics2D* m_Previous = nullptr;
    std::vector<GameObject*> m_Objects;
};

// The fixed seed gives both benchmarks the same points, so their hit counts can be compared. The
// boxes cover -0.6 to 59.1 across and -0.6 to 36.6 up, while the points range from -1 to 60 and to
// 37.5, so some fall outside the grid as well as in the gaps.
std::vector<Vector2f> QueryPoints()
{
    std::mt19937 random(23);
    std::uniform_real_distribution<float> x(-1.0f, kQuerySpacing * kQueryColumns);
    std::uniform_real_distribution<float> y(-1.0f, kQuerySpacing * (kQueryBoxes / kQueryColumns));
    std::vector<Vector2f> points;
    for (int i = 0; i < kQueryPoints; ++i)
        points.emplace_back(x(random), y(random));
    return points;
}

void BM_Physics2DOverlapPoint(benchmark::State& state)
{
    Physics2DQueryBenchWorld world;
    const std::vector<Vector2f> points = QueryPoints();
    int hits = 0;
    for (auto _ : state)
        for (const Vector2f& point : points)
            hits += world.Manager().OverlapPoint(point, -1, nullptr, -kNoDepthLimit, kNoDepthLimit) != nullptr;
    benchmark::DoNotOptimize(hits);
    // Hits add up over all iterations, so the division gives the count for one pass over the
    // points, whatever number of iterations was run.
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kQueryPoints);
}
BENCHMARK(BM_Physics2DOverlapPoint)->Unit(benchmark::kMillisecond);

// The cost grows with boxes times points: 1,000 × 10,000 is 10 million overlap tests in an
// iteration, since a hit does not end the inner loop.
void BM_Physics2DOverlapPointEveryCollider(benchmark::State& state)
{
    Physics2DQueryBenchWorld world;
    const std::vector<Vector2f> points = QueryPoints();
    int hits = 0;
    for (auto _ : state)
        for (const Vector2f& point : points)
        {
            const Collider2D* found = nullptr;
            float depth = kNoDepthLimit;
            // The depth is read only for colliders that contain the point. The strict comparison
            // would keep the earlier collider if two had equal depth.
            for (const Collider2D* collider : world.colliders)
                if (collider->OverlapPoint(point) && collider->GetDepth() < depth)
                {
                    found = collider;
                    depth = collider->GetDepth();
                }
            hits += found != nullptr;
        }
    benchmark::DoNotOptimize(hits);
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kQueryPoints);
}
BENCHMARK(BM_Physics2DOverlapPointEveryCollider)->Unit(benchmark::kMillisecond);
} // namespace
