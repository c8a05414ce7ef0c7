#pragma once

// The nation customisation windows' tests: the war world with the HUD over it, the player the second
// nation, and a catalogue of three flag templates and a palette of twelve colours in the session. Each
// template holds blue, green and red bands, a black outline along its bottom row and a slightly off-blue
// pixel; template i differs in where its bands begin, so that each shows.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/UI/Nation/NationEditWindow.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/InputField.h"

namespace nationcustomisationtestsupport
{
constexpr int32_t kTemplates = 3;
constexpr int32_t kPaletteSize = 12;
// Pixels of every template (x, y): one of each class.
constexpr int32_t kBlueX = 10, kGreenX = 60, kRedX = 110, kBandY = 32;
constexpr int32_t kOutlineX = 64, kOutlineY = 0;
constexpr int32_t kNearBlueX = 20, kNearBlueY = 40;

// Palette colours of whole 8-bit steps, so that a texture holds them exactly.
inline VantoEngine::Color PaletteColour(int32_t i)
{
    const auto step = [](int32_t v) { return static_cast<float>(v) / 255.0f; };
    return {step(20 * i + 10), step(250 - 15 * i), step((97 * i) % 256), 1.0f};
}

class NationCustomisationTest : public warhudtestsupport::WarHudTest
{
protected:
    void BeforeHudBuilt() override
    {
        m_Interface = VantoEngine::GameObject::New(scriptrt::StringNew("Interface"));
        catalog = m_Interface->AddComponent<Game::NationModuleTemplates>();
        catalog->Awake();
        for (int32_t t = 0; t < kTemplates; ++t)
            catalog->flagImages->Add(MakeTemplate(t));
        for (int32_t i = 0; i < kPaletteSize; ++i)
            catalog->colours->Add(PaletteColour(i));
        Game::GameSession::GetCurrent()->interfaceRoot = m_Interface;
    }

    void TearDown() override
    {
        if (VantoEngine::IsAlive(m_Interface))
            VantoEngine::Object::DestroyImmediate(m_Interface);
        warhudtestsupport::WarHudTest::TearDown();
    }

    static VantoEngine::Texture2D* MakeTemplate(int32_t shift)
    {
        VantoEngine::Texture2D* image =
            VantoEngine::Texture2D::New(Game::NationDefinition::kFlagWidth, Game::NationDefinition::kFlagHeight);
        for (int32_t x = 0; x < Game::NationDefinition::kFlagWidth; ++x)
            for (int32_t y = 0; y < Game::NationDefinition::kFlagHeight; ++y)
            {
                const int32_t band = (x + shift) * 3 / Game::NationDefinition::kFlagWidth % 3;
                VantoEngine::Color colour = band == 0   ? VantoEngine::Color(0.0f, 0.0f, 1.0f, 1.0f)
                                            : band == 1 ? VantoEngine::Color(0.0f, 1.0f, 0.0f, 1.0f)
                                                        : VantoEngine::Color(1.0f, 0.0f, 0.0f, 1.0f);
                if (y == kOutlineY)
                    colour = VantoEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
                image->SetPixel(x, y, colour);
            }
        image->SetPixel(kNearBlueX, kNearBlueY, VantoEngine::Color(0.1f, 0.1f, 0.9f, 1.0f));
        image->Apply();
        return image;
    }

    static std::string Utf8(scriptrt::String* text) { return scriptrt::StringToUTF8(text); }

    VantoEngine::GameObject* m_Interface = nullptr;
    Game::NationModuleTemplates* catalog = nullptr;
};
} // namespace nationcustomisationtestsupport
