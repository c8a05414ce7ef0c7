// The map camera's per-frame step with nothing pressed (its one hover sphere cast, the motion, the
// clamps, the zoom and the three viewport rays) over the sample's grid of 40 provinces and over a
// generated grid of 2,000, beside the bare sphere cast a plain camera would make over the same map;
// and a frame of the province views that changes no colour (no property block written) beside the
// plain frame that writes every view's block; and the province markers following the camera through
// 600 frames of a glide (the zoom changing every frame, and a pan at one zoom that rewrites no marker)
// beside the plain loop that sets the same scales and tilts every frame; and every province label of
// the sample relabelled on a map-mode switch (badge, texts, the war parts and the offer marker) beside
// the label state update alone (the mode, province and nations each label keeps).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Benchmarks/MapGridBenchWorld.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

namespace
{
constexpr int kSampleColumns = 8;
constexpr int kSampleRows = 5;
constexpr int kLargeColumns = 50;
constexpr int kLargeRows = 40;

// The map built over the grid with no material, every province owned.
struct MapBenchScene : MapGridBenchWorld
{
    MapBenchScene(int columns, int rows) : MapGridBenchWorld(columns, rows)
    {
        built = Game::Authoring::MapBuilder::Build(map->get_transform(), nullptr);
        OwnBuiltMap();
    }
    // The engine's frame (the views and the rig start in the first ones), then the physics step.
    void Frame(GameSessionBenchEngine& engine)
    {
        engine.Frame();
        physics->FixedUpdate();
    }
};

// Whether the pointer is over a province: the province pick's mask (the hover mask reaches only the markers'
// targets, which this map has none of).
bool PointerCastHits(MapBenchScene& scene)
{
    VantoEngine::Camera* camera = scene.built.camera->GetCamera();
    const VantoEngine::Ray ray = camera->ScreenPointToRay({400.0f, 300.0f, 0.0f}); // the middle of the engine's screen
    VantoEngine::RaycastHit hit;
    return VantoEngine::Physics::SphereCast(ray, 0.02f, &hit, 100.0f, Game::MapNames::kClickMask);
}

template <class Step> void RunOverMap(benchmark::State& state, int columns, int rows, Step step)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    MapBenchScene scene(columns, rows);
    for (int i = 0; i < 3; ++i)
        scene.Frame(engine);
    // The casts must meet the provinces' colliders, or the figures are of casts into nothing.
    if (!PointerCastHits(scene))
    {
        state.SkipWithError("the cast under the pointer meets no province");
        return;
    }
    for (auto _ : state)
        step(scene);
    state.counters["provinces"] = static_cast<double>(scene.built.views.size());
}

void CameraStep(MapBenchScene& scene)
{
    scene.built.camera->Update();
}

// What a camera without the controller would do each frame: the controller's hover cast alone.
void BareCast(MapBenchScene& scene)
{
    VantoEngine::Camera* camera = scene.built.camera->GetCamera();
    const VantoEngine::Ray ray = camera->ScreenPointToRay({400.0f, 300.0f, 0.0f});
    VantoEngine::RaycastHit hit;
    benchmark::DoNotOptimize(
        VantoEngine::Physics::SphereCast(ray, 0.02f, &hit, 100.0f, Game::MapNames::kInteractiveMask));
}

void BM_MapCameraStepSample(benchmark::State& state)
{
    RunOverMap(state, kSampleColumns, kSampleRows, CameraStep);
}
BENCHMARK(BM_MapCameraStepSample)->Unit(benchmark::kMicrosecond);

void BM_BareSphereCastSampleReference(benchmark::State& state)
{
    RunOverMap(state, kSampleColumns, kSampleRows, BareCast);
}
BENCHMARK(BM_BareSphereCastSampleReference)->Unit(benchmark::kMicrosecond);

void BM_MapCameraStep2000Provinces(benchmark::State& state)
{
    RunOverMap(state, kLargeColumns, kLargeRows, CameraStep);
}
BENCHMARK(BM_MapCameraStep2000Provinces)->Unit(benchmark::kMicrosecond);

void BM_BareSphereCast2000ProvincesReference(benchmark::State& state)
{
    RunOverMap(state, kLargeColumns, kLargeRows, BareCast);
}
BENCHMARK(BM_BareSphereCast2000ProvincesReference)->Unit(benchmark::kMicrosecond);

// Every view asked to draw its colours, none changed: no block is written.
void RunViewFrames(benchmark::State& state, bool force)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    MapBenchScene scene(kSampleColumns, kSampleRows);
    for (int i = 0; i < 3; ++i)
        scene.Frame(engine);
    // The first pass draws what the set-up painted.
    for (Game::ProvinceView* view : scene.built.views)
        view->ApplyColors(false);
    int64_t before = 0;
    for (Game::ProvinceView* view : scene.built.views)
        before += view->GetBlockWrites();
    for (auto _ : state)
        for (Game::ProvinceView* view : scene.built.views)
            view->ApplyColors(force);
    int64_t after = 0;
    for (Game::ProvinceView* view : scene.built.views)
        after += view->GetBlockWrites();
    state.counters["blocks_written_per_frame"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
}

void BM_ProvinceViewsUnchangedFrame(benchmark::State& state)
{
    RunViewFrames(state, false);
}
BENCHMARK(BM_ProvinceViewsUnchangedFrame)->Unit(benchmark::kMicrosecond);

// Reference: the plain frame that writes every view's block whether or not it changed.
void BM_ProvinceViewsRewriteEveryBlockReference(benchmark::State& state)
{
    RunViewFrames(state, true);
}
BENCHMARK(BM_ProvinceViewsRewriteEveryBlockReference)->Unit(benchmark::kMicrosecond);

constexpr int kGlideFrames = 600;

// One marker per view from the map's prefab, shown, under a holder lying in the map's plane.
std::vector<Game::ProvinceMarker*> MakeMarkers(MapBenchScene& scene, GameSessionBenchEngine& engine)
{
    VantoEngine::GameObject* holder = scene.Made("Markers");
    holder->get_transform()->set_rotation(VantoEngine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    holder->SetActive(true);
    std::vector<Game::ProvinceMarker*> markers;
    for (Game::ProvinceView* view : scene.built.views)
    {
        auto* made = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(scene.built.markerPrefab);
        made->get_transform()->SetParent(holder->get_transform(), false);
        const VantoEngine::Vector3 anchor = view->GetAnchorPosition();
        made->get_transform()->set_localPosition({anchor.x, anchor.z, 0.0f});
        made->SetActive(true);
        auto* marker = made->GetComponent<Game::ProvinceMarker>();
        marker->SetProvinceView(view);
        markers.push_back(marker);
    }
    scene.Frame(engine); // the markers start: they take the session's camera
    for (Game::ProvinceMarker* marker : markers)
        marker->SetVisible(true);
    return markers;
}

// 600 frames of the markers' late step; with `zoom` the zoom fraction glides from far to close.
void RunMarkerGlide(benchmark::State& state, int columns, int rows, bool zoom, bool plain)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    MapBenchScene scene(columns, rows);
    for (int i = 0; i < 3; ++i)
        scene.Frame(engine);
    const std::vector<Game::ProvinceMarker*> markers = MakeMarkers(scene, engine);
    Game::MapCameraController* camera = scene.built.camera;
    VantoEngine::Transform* cameraTransform = camera->GetCamera()->get_transform();
    std::vector<VantoEngine::Transform*> transforms;
    for (Game::ProvinceMarker* marker : markers)
        transforms.push_back(marker->get_transform());
    int64_t writes = 0;
    for (auto _ : state)
    {
        for (int frame = 0; frame < kGlideFrames; ++frame)
        {
            camera->zoomFraction = zoom ? 1.0f - static_cast<float>(frame) / kGlideFrames : 0.5f;
            if (plain)
            {
                // What the screens would write without the marker: every transform, every frame.
                const float s = camera->GetProvinceGuiScale();
                const VantoEngine::Quaternion tilt =
                    VantoEngine::Quaternion::Euler(-(90.0f - cameraTransform->get_eulerAngles().x), 0.0f, 0.0f);
                for (VantoEngine::Transform* transform : transforms)
                {
                    transform->set_localScale({s, s, 1.0f});
                    transform->set_localRotation(tilt);
                }
                continue;
            }
            for (Game::ProvinceMarker* marker : markers)
                marker->LateUpdate();
        }
    }
    for (Game::ProvinceMarker* marker : markers)
        writes += marker->GetTransformWrites();
    state.counters["provinces"] = static_cast<double>(markers.size());
    if (!plain)
        state.counters["marker_writes_per_frame"] =
            static_cast<double>(writes) / static_cast<double>(state.iterations() * kGlideFrames);
}

void BM_ProvinceMarkersZoomGlideSample(benchmark::State& state)
{
    RunMarkerGlide(state, kSampleColumns, kSampleRows, true, false);
}
BENCHMARK(BM_ProvinceMarkersZoomGlideSample)->Unit(benchmark::kMillisecond);

void BM_PlainMarkerTransformsZoomGlideSampleReference(benchmark::State& state)
{
    RunMarkerGlide(state, kSampleColumns, kSampleRows, true, true);
}
BENCHMARK(BM_PlainMarkerTransformsZoomGlideSampleReference)->Unit(benchmark::kMillisecond);

void BM_ProvinceMarkersZoomGlide2000Provinces(benchmark::State& state)
{
    RunMarkerGlide(state, kLargeColumns, kLargeRows, true, false);
}
BENCHMARK(BM_ProvinceMarkersZoomGlide2000Provinces)->Unit(benchmark::kMillisecond);

void BM_PlainMarkerTransformsZoomGlide2000ProvincesReference(benchmark::State& state)
{
    RunMarkerGlide(state, kLargeColumns, kLargeRows, true, true);
}
BENCHMARK(BM_PlainMarkerTransformsZoomGlide2000ProvincesReference)->Unit(benchmark::kMillisecond);

// A pan at one zoom: after the first frame no marker is rewritten.
void BM_ProvinceMarkersPanGlide2000Provinces(benchmark::State& state)
{
    RunMarkerGlide(state, kLargeColumns, kLargeRows, false, false);
}
BENCHMARK(BM_ProvinceMarkersPanGlide2000Provinces)->Unit(benchmark::kMillisecond);

void BM_PlainMarkerTransformsPanGlide2000ProvincesReference(benchmark::State& state)
{
    RunMarkerGlide(state, kLargeColumns, kLargeRows, false, true);
}
BENCHMARK(BM_PlainMarkerTransformsPanGlide2000ProvincesReference)->Unit(benchmark::kMillisecond);

// The sample's labels relabelled as the map switches between the political and the culture mode, one
// switch an iteration: the controller's forced label pass (each label's badge, texts and nation parts).
// The plain reference writes only what a label keeps of a switch: its mode, province and nations.
void RunLabelSwitch(benchmark::State& state, bool plain)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    MapBenchScene scene(kSampleColumns, kSampleRows);
    for (int i = 0; i < 3; ++i)
        scene.Frame(engine);
    const std::vector<Game::ProvinceMarker*> markers = MakeMarkers(scene, engine);
    for (size_t i = 0; i < markers.size(); ++i)
        scene.built.views[i]->SetMarker(markers[i]);
    scene.owner->SetCapitalView(scene.built.views[0]);
    Game::MapModeController* modes = scene.world->GetMapModeController();
    int32_t mode = Game::MapModeController::Political;
    for (auto _ : state)
    {
        mode = mode == Game::MapModeController::Political ? Game::MapModeController::Culture
                                                          : Game::MapModeController::Political;
        if (plain)
        {
            for (Game::ProvinceMarker* marker : markers)
            {
                Game::Province* province = marker->GetProvinceView()->GetProvince();
                marker->mapMode = mode;
                marker->province = province;
                marker->nation = province->GetOwner();
                marker->focusedNation = nullptr;
                benchmark::DoNotOptimize(marker);
            }
            continue;
        }
        modes->mode = mode;
        modes->UpdateLabels(true);
    }
    state.counters["labels"] = static_cast<double>(markers.size());
}

void BM_ProvinceLabelsModeSwitchSample(benchmark::State& state)
{
    RunLabelSwitch(state, false);
}
BENCHMARK(BM_ProvinceLabelsModeSwitchSample)->Unit(benchmark::kMicrosecond);

void BM_PlainLabelStateModeSwitchSampleReference(benchmark::State& state)
{
    RunLabelSwitch(state, true);
}
BENCHMARK(BM_PlainLabelStateModeSwitchSampleReference)->Unit(benchmark::kMicrosecond);
} // namespace
