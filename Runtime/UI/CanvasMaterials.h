#pragma once

class Material;

namespace UI
{
// The shared materials of UI graphics, made on first request from the shaders "UI/Default" and "UI/DefaultETC1"
// (the error shader when one is missing), hidden and never saved. Made again if something destroyed them.
Material* GetDefaultCanvasMaterial();
Material* GetETC1SupportedCanvasMaterial();
} // namespace UI
