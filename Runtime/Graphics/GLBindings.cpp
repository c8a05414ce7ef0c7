// Natives of VantoEngine.GL that switch device state for the renders a script starts.
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// While on, the device culls front faces instead of back faces: a view through a mirror matrix turns every
// triangle's winding round.
void GL_SetRevertBackfacing(bool revertBackFaces)
{
    GetGfxDevice().SetUserBackfaceMode(revertBackFaces);
}

const InternalCallEntry kGLStateCalls[] = {
    {"SetRevertBackfacing", reinterpret_cast<const void*>(&GL_SetRevertBackfacing)},
};
const InternalCallRegistrar s_GLStateCalls("VantoEngine.GL", kGLStateCalls);
} // namespace
