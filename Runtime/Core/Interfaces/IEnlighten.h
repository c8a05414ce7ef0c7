#pragma once

class Object;

// The real-time global illumination module, as other modules reach it through GetIEnlighten (null while
// global illumination is not set up).
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // A renderer's emission colour changed (an animated "_EmissionColor"): its light output follows.
    virtual void UpdateRendererEmission(Object& renderer, const float color[4]) = 0;
};
