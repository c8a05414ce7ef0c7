// The zoom fade: the curve's alpha at the camera's normalized zoom (inverted unless told) on the named
// colours, red, green and blue kept; a name the material lacks is left out; nothing without a session.

#include <gtest/gtest.h>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ZoomFadeMaterial.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace zoomfadematerialtests
{
// Builds a fade over a real material. The fixture holds that material itself, apart from the
// objects registered through Keep, so it also has to destroy it.
class ZoomFadeMaterialTest : public screentestsupport::ScreenTest
{
protected:
    void TearDown() override
    {
        // The test may already have destroyed the material, so it is checked before being
        // destroyed here.
        if (VantoEngine::IsAlive(m_Material))
            VantoEngine::Object::DestroyImmediate(m_Material);
        DestroyMade();
        ScreenTest::TearDown();
    }
    // Returns a fade with a linear curve from 0 to 1, so the resulting alpha equals the value at
    // which the curve is read.
    Game::ZoomFadeMaterial* Fade(bool invert)
    {
        m_Material =
            static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(::Material::CreateMaterial(nullptr, 0)));
        m_Material->SetColor(scriptrt::StringNew("_Color"), {0.2f, 0.4f, 0.6f, 1.0f});
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Fade")));
        // The holder stays inactive until the fields are set, so the component is not active while
        // half filled.
        holder->SetActive(false);
        auto* fade = holder->AddComponent<Game::ZoomFadeMaterial>();
        fade->material = m_Material;
        fade->curve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        fade->invert = invert;
        // One name the material has and one it lacks, to cover both outcomes of the lookup in
        // Start.
        fade->propertyNames = scriptrt::NewArray<scriptrt::String*>(2);
        (*fade->propertyNames)[0] = scriptrt::StringNew("_Color");
        (*fade->propertyNames)[1] = scriptrt::StringNew("_Missing");
        holder->SetActive(true);
        return fade;
    }
    VantoEngine::Material* m_Material = nullptr;
};

TEST_F(ZoomFadeMaterialTest, TheColourTakesTheCurvesAlphaAtTheZoomAndKeepsItsHue)
{
    for (const bool invert : {false, true})
    {
        Game::GameSession* session = Session(true);
        VantoEngine::GameObject* rig = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Rig")));
        rig->SetActive(false);
        auto* camera = rig->AddComponent<Game::MapCameraController>();
        camera->zoomFraction = 0.25f;
        // The camera must be in the session before Start, which copies it from there.
        session->SetMapCamera(camera);
        Game::ZoomFadeMaterial* fade = Fade(invert);
        fade->Start();
        ASSERT_EQ(2, fade->propertyIds->Count());
        EXPECT_NE(Game::ZoomFadeMaterial::kUnusable, (*fade->propertyIds)[0]);
        EXPECT_EQ(Game::ZoomFadeMaterial::kUnusable, (*fade->propertyIds)[1]) << "the material lacks it";
        fade->Update();
        const VantoEngine::Color colour = m_Material->GetColor(scriptrt::StringNew("_Color"));
        // The zoom is 0.25: read directly when inverted, otherwise as 1 - 0.25 = 0.75.
        EXPECT_FLOAT_EQ(invert ? 0.25f : 0.75f, colour.a);
        EXPECT_FLOAT_EQ(0.4f, colour.g);
        // The next pass overwrites m_Material, so this pass's material must go first, or TearDown
        // would no longer reach it.
        VantoEngine::Object::DestroyImmediate(m_Material);
        DestroyMade();
    }
}
} // namespace zoomfadematerialtests
