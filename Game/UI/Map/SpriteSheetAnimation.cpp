/*
 * Plays a sprite sheet by moving a material's texture offset from tile to tile. Start, or a later
 * OnEnable, runs Init and then Play, which starts the FrameLoop coroutine at once or through a
 * delayed Invoke. FrameLoop alternates StepFrame with a wait whose length follows the rate curve,
 * and Update only adds the blend towards the next tile. The loop runs while `playing` is set, and
 * `started` keeps Play from starting a second one. Init must come before Play, since it sets up
 * the counters, the cycle duration and the material.
 */
#include "Game/UI/Map/SpriteSheetAnimation.h"

#include <algorithm>

#include "Game/Model/Base/Checked.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Invoke, CancelInvoke and the method registration at the end must all use this same name, as the
// delayed start finds its method by it.
constexpr const char* kStartFrameLoop = "StartFrameLoop";
} // namespace

void SpriteSheetAnimation::Construct()
{
    rateCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
}

void SpriteSheetAnimation::Init()
{
    renderer = &Checked::Ref(GetComponent<VantoEngine::Renderer>(), "the sprite sheet's renderer");
    // A sheet without tiles has no frame to address (the tile column and row divide by the tile counts).
    GAME_ASSERT(tilesX > 0 && tilesY > 0);
    // A finished one-shot run leaves the renderer disabled, so a replay has to show it again.
    if (!renderer->get_enabled())
        renderer->set_enabled(true);
    cycled = false;
    frameCount = tilesX * tilesY;
    cycleDuration = static_cast<float>(frameCount) / framesPerSecond;
    // The first step advances before it shows. On a 4 x 4 sheet, frame 3 becomes 4: column 0, row
    // 1, offset (0, 0.75), the top left tile. The cycle ends back on frame 3 after 16 steps.
    frame = tilesX - 1;
    stepCounter = 0;
    startFrame %= frameCount;
    material = renderer->get_material();
    if (VantoEngine::IsAlive(material))
    {
        scriptrt::String* name = scriptrt::StringNew(kTextureProperty);
        material->SetTextureScale(name, {1.0f / static_cast<float>(tilesX), 1.0f / static_cast<float>(tilesY)});
        material->SetTextureOffset(name, {0.0f, 0.0f});
    }
}

void SpriteSheetAnimation::Start()
{
    Init();
    // OnEnable does nothing until this is set, so the first run is decided here by playOnStart;
    // later enables always play.
    initialised = true;
    if (playOnStart)
    {
        playing = true;
        Play();
    }
}

void SpriteSheetAnimation::OnEnable()
{
    if (!initialised)
        return;
    Init();
    playing = true;
    Play();
}

void SpriteSheetAnimation::OnDisable()
{
    playing = false;
    started = false;
    // A stopped FrameLoop never reaches its own reset of `started`, hence the reset above; without
    // it the next Play would do nothing.
    StopAllCoroutines();
    CancelInvoke(scriptrt::StringNew(kStartFrameLoop));
}

void SpriteSheetAnimation::Play()
{
    if (!started)
    {
        if (startDelay > kNoDelay)
            Invoke(scriptrt::StringNew(kStartFrameLoop), startDelay);
        else
            StartFrameLoop();
    }
    // Set during a pending delay too, so a second Play does not queue another loop.
    started = true;
}

void SpriteSheetAnimation::StartFrameLoop()
{
    StartCoroutine(FrameLoop());
}

scriptrt::Enumerator SpriteSheetAnimation::FrameLoop()
{
    cycleStartTime = VantoEngine::Time::get_time();
    while (playing && (loop || !cycled))
    {
        StepFrame();
        if (!loop && cycled)
            break;
        const float p = std::clamp((VantoEngine::Time::get_time() - cycleStartTime) / cycleDuration, 0.0f, 1.0f);
        const float k = rateCurve->Evaluate(p);
        // At 10 frames per second, a curve value of 2 gives a wait of 1 / 20 = 0.05 s.
        co_yield VantoEngine::WaitForSeconds::New(1.0f / (k * framesPerSecond));
    }
    started = false;
    if (VantoEngine::IsAlive(renderer))
        renderer->set_enabled(false);
}

void SpriteSheetAnimation::StepFrame()
{
    ++stepCounter;
    frame = frame + 1 < frameCount ? frame + 1 : 0;
    // The counter, not the frame number, marks the end of a cycle, because the cycle does not
    // begin at frame 0. Restarting the clock takes the curve back to its beginning.
    if (stepCounter == frameCount)
    {
        cycleStartTime = VantoEngine::Time::get_time();
        stepCounter = 0;
        cycled = true;
    }
    ShowFrame();
    if (blendFrames)
        blendTime = 0.0f;
}

void SpriteSheetAnimation::ShowFrame()
{
    if (!VantoEngine::IsAlive(renderer) || !VantoEngine::IsAlive(material))
        return;
    const int32_t column = frame % tilesX;
    const int32_t row = frame / tilesX;
    material->SetTextureOffset(scriptrt::StringNew(kTextureProperty),
                               {static_cast<float>(column) / static_cast<float>(tilesX),
                                1.0f - static_cast<float>(row) / static_cast<float>(tilesY)});
}

void SpriteSheetAnimation::Update()
{
    if (!blendFrames)
        return;
    blendTime += VantoEngine::Time::get_deltaTime();
    // No wrap-around: the cycle's last frame blends into itself.
    const int32_t next = stepCounter != 0 ? frame + 1 : frame;
    if (VantoEngine::IsAlive(renderer) && VantoEngine::IsAlive(material))
    {
        const float x = static_cast<float>(tilesX);
        const float y = static_cast<float>(tilesY);
        material->SetVector(
            scriptrt::StringNew(kNextFrameProperty),
            {1.0f / x, 1.0f / y, static_cast<float>(next % tilesX) / x, 1.0f - static_cast<float>(next / tilesX) / y});
        const float p = std::clamp((VantoEngine::Time::get_time() - cycleStartTime) / cycleDuration, 0.0f, 1.0f);
        // Reaches 1 just as FrameLoop's wait ends: at 10 frames per second and a curve value of 2,
        // 0.025 s after a step gives 2 * 0.025 * 10 = 0.5.
        const float blend = std::clamp(rateCurve->Evaluate(p) * blendTime * framesPerSecond, 0.0f, 1.0f);
        material->SetFloat(scriptrt::StringNew(kBlendProperty), blend);
    }
}

void SpriteSheetAnimation::PlayIfStopped()
{
    StartCoroutine(RestartRoutine());
}

scriptrt::Enumerator SpriteSheetAnimation::RestartRoutine()
{
    // Before Start has run, OnEnable returns without playing, so this tries again each frame until
    // a run has started. If one is already under way, nothing happens.
    while (!started)
    {
        OnEnable();
        co_yield VantoEngine::WaitForEndOfFrame::New();
    }
}

void SpriteSheetAnimation::OnDestroy()
{
    // The material instance was made for this animation alone.
    if (VantoEngine::IsAlive(material))
        VantoEngine::Object::Destroy(material);
    material = nullptr;
}

SCRIPTRT_CLASS(SpriteSheetAnimation, "Game.dll", "Game", "SpriteSheetAnimation", VantoEngine::NovaBehaviour)
{
    c.AddField("playOnStart", &SpriteSheetAnimation::playOnStart);
    c.AddField("tilesX", &SpriteSheetAnimation::tilesX);
    c.AddField("tilesY", &SpriteSheetAnimation::tilesY);
    c.AddField("framesPerSecond", &SpriteSheetAnimation::framesPerSecond);
    c.AddField("blendFrames", &SpriteSheetAnimation::blendFrames);
    c.AddField("startFrame", &SpriteSheetAnimation::startFrame);
    c.AddField("loop", &SpriteSheetAnimation::loop);
    c.AddField("startDelay", &SpriteSheetAnimation::startDelay);
    c.AddField("rateCurve", &SpriteSheetAnimation::rateCurve);
    c.AddMethod<&SpriteSheetAnimation::Construct>(".ctor");
    c.AddMethod<&SpriteSheetAnimation::Start>("Start");
    c.AddMethod<&SpriteSheetAnimation::OnEnable>("OnEnable");
    c.AddMethod<&SpriteSheetAnimation::OnDisable>("OnDisable");
    c.AddMethod<&SpriteSheetAnimation::Update>("Update");
    c.AddMethod<&SpriteSheetAnimation::OnDestroy>("OnDestroy");
    c.AddMethod<&SpriteSheetAnimation::StartFrameLoop>(kStartFrameLoop);
    c.AddMethod<&SpriteSheetAnimation::PlayIfStopped>("PlayIfStopped");
}
} // namespace Game
