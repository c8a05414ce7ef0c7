// A pyramid of 20 rows (210 boxes) on a ground box, stepped 600 times at 1/60 s: the whole world step
// (contact search and update, islands, solver, sleep and the time-of-impact pass), measured per step against
// the 2 ms a fixed step may take. The pyramid settles and falls asleep within the 600 steps, as a real
// scene's resting piles do, so the figure mixes the busy start with the quiet end.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Physics2D/Solver/b2PhysicsWorld.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"

namespace
{
constexpr int32_t kPyramidRows = 20;
constexpr int32_t kPyramidSteps = 600;
constexpr float kPyramidStep = 1.0f / 60.0f;

b2PolygonShape PyramidBox(float halfWidth, float halfHeight)
{
    const b2Vector2 points[4] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    b2PolygonShape box;
    box.Set(points, 4);
    return box;
}

void AddBox(b2PhysicsWorld& world, b2PhysicsBodyType type, b2Vector2 position, const b2PolygonShape& shape)
{
    b2PhysicsBodyDef def;
    def.type = type;
    def.position = position;
    b2PhysicsBody* body = world.CreateBody(def);
    b2BodyShapeDef shapeDef;
    shapeDef.shape = &shape;
    shapeDef.density = 1.0f;
    shapeDef.friction = 0.6f;
    body->CreateShape(shapeDef, true);
}

std::unique_ptr<b2PhysicsWorld> MakePyramid()
{
    auto world = std::make_unique<b2PhysicsWorld>(b2Vector2(0.0f, -10.0f));
    AddBox(*world, b2_staticBody, {0.0f, -0.5f}, PyramidBox(40.0f, 0.5f));
    const b2PolygonShape box = PyramidBox(0.5f, 0.5f);
    for (int32_t row = 0; row < kPyramidRows; ++row)
        for (int32_t i = 0; i < kPyramidRows - row; ++i)
            AddBox(*world, b2_dynamicBody, {-10.0f + float(i) * 1.05f + 0.525f * float(row), 0.5f + float(row) * 1.0f},
                   box);
    return world;
}

void Physics2DWorldStepPyramid(benchmark::State& state)
{
    constexpr int32_t kBusySteps = 120; // before any box sleeps
    double stepSeconds = 0.0;
    double busySeconds = 0.0;
    int64_t steps = 0;
    int64_t busySteps = 0;
    int32_t contacts = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<b2PhysicsWorld> world = MakePyramid();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < kPyramidSteps; ++i)
        {
            world->Step(kPyramidStep, 8, 3);
            if (i + 1 == kBusySteps)
                busySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        busySteps += kBusySteps;
        stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        steps += kPyramidSteps;
        contacts = world->GetContactCount();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["ms/step"] = 1000.0 * stepSeconds / double(steps);
    state.counters["busy ms/step"] = 1000.0 * busySeconds / double(busySteps);
    state.counters["budget ms/step"] = 2.0;
    state.counters["contacts"] = contacts;
}
} // namespace

BENCHMARK(Physics2DWorldStepPyramid)->Unit(benchmark::kMillisecond);
