#pragma once

// A dynamic DejaVu Sans font of size 16 with its own glyph texture, for the UI benchmarks that lay out text.
// Declared after the engine and freed after the canvas whose texts use it.

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontEngine.h"

struct UIBenchFont
{
    UIBenchFont()
    {
        GetGraphicsCaps().maxTextureSize = 4096;
        TextRendering::InitializeFontEngine();
        texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemDefault)(kMemDefault)));
        texture->Reset();
        font = static_cast<TextRendering::Font*>(
            Object::AssignNewInstanceID(VANTO_NEW(TextRendering::Font, kMemDefault)(kMemDefault)));
        font->Reset();
        font->m_FontSize = 16;
        font->GetImpl().m_ConvertCase = TextRendering::kDynamicFontConvertCase;
        font->GetImpl().m_FontNames.emplace_back("DejaVu Sans");
        font->m_Texture = PPtr<Texture>(texture->GetInstanceID());
        font->AwakeFromLoad(2);
    }
    ~UIBenchFont()
    {
        DestroyAndFreeObject(font);
        DestroyAndFreeObject(texture);
    }
    UIBenchFont(const UIBenchFont&) = delete;
    UIBenchFont& operator=(const UIBenchFont&) = delete;

    Texture2D* texture = nullptr;
    TextRendering::Font* font = nullptr;
};
