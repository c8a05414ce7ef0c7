/*
 * Turns the map camera's zoom into an alpha and writes it to named colour properties. Start
 * resolves the names to ids once and takes the camera from the session, Update reads the zoom, and
 * Apply evaluates the curve and writes the colours. Without a session at Start, there is neither
 * camera nor id list, and nothing is faded.
 */
#include "Game/Rules/Map/ZoomFadeMaterial.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"

namespace Game
{
namespace
{
// Reads the colour back first, so that only its alpha is replaced.
void FadeColour(VantoEngine::Material* material, int32_t id, float alpha)
{
    if (!VantoEngine::IsAlive(material))
        return;
    VantoEngine::Color colour = material->GetColor(id);
    colour.a = alpha;
    material->SetColor(id, colour);
}
} // namespace

void ZoomFadeMaterial::Start()
{
    const GameSession* session = GameSession::GetCurrent();
    if (session == nullptr)
        return;
    camera = session->GetMapCamera();
    propertyIds = scriptrt::List<int32_t>::New();
    for (size_t i = 0; propertyNames != nullptr && i < propertyNames->Length(); ++i)
    {
        scriptrt::String* name = (*propertyNames)[i];
        // A dead material does not rule a name out; the renderers then decide alone.
        bool usable = name != nullptr && (!VantoEngine::IsAlive(material) || material->HasProperty(name));
        // Each live renderer must have a live material with the property. The first that fails
        // ends the loop, and the name is then skipped on every target.
        for (size_t r = 0; usable && renderers != nullptr && r < renderers->Length(); ++r)
            if (VantoEngine::Renderer* renderer = (*renderers)[r]; VantoEngine::IsAlive(renderer))
                usable = VantoEngine::IsAlive(renderer->get_material()) && renderer->get_material()->HasProperty(name);
        // A marker is stored for an unusable name, so ids keep the same indices as propertyNames.
        propertyIds->Add(usable ? VantoEngine::Shader::PropertyToID(name) : kUnusable);
    }
}

void ZoomFadeMaterial::Update()
{
    if (VantoEngine::IsAlive(camera))
        Apply(camera->GetZoomFraction());
}

void ZoomFadeMaterial::Apply(float normalizedZoom)
{
    if (curve == nullptr || propertyIds == nullptr)
        return;
    // With invert false and a zoom of 0.25, the curve is read at 0.75; with invert true, at 0.25.
    const float alpha = curve->Evaluate(invert ? normalizedZoom : 1.0f - normalizedZoom);
    for (int32_t i = 0; i < propertyIds->Count(); ++i)
    {
        const int32_t id = (*propertyIds)[i];
        if (id == kUnusable)
            continue;
        FadeColour(material, id, alpha);
        for (size_t r = 0; renderers != nullptr && r < renderers->Length(); ++r)
            if (VantoEngine::Renderer* renderer = (*renderers)[r]; VantoEngine::IsAlive(renderer))
                FadeColour(renderer->get_material(), id, alpha);
    }
}

SCRIPTRT_CLASS(ZoomFadeMaterial, "Game.dll", "Game", "ZoomFadeMaterial", VantoEngine::NovaBehaviour)
{
    using Self = ZoomFadeMaterial;
    c.AddField("material", &Self::material);
    c.AddField("renderers", &Self::renderers);
    c.AddField("curve", &Self::curve);
    c.AddField("invert", &Self::invert);
    c.AddField("propertyNames", &Self::propertyNames);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
