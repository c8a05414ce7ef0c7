/*
 * Rewrites the helper's vertices in place, one at a time, so that each carries its own x and y as
 * a texture coordinate.
 */
#include "UILibrary/Effects/PositionAsUV1.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/VertexHelper.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void PositionAsUV1::ModifyMesh(VertexHelper* helper)
{
    UIVertex vertex{};
    for (int32_t i = 0; i < helper->get_vertexCount(); ++i)
    {
        // The whole vertex is read first so that writing it back keeps its other channels;
        // position (12, -5, 0) gives uv1 (12, -5).
        helper->ReadVertex(vertex, i);
        vertex.uv1 = Vector2{vertex.position.x, vertex.position.y};
        helper->WriteVertex(vertex, i);
    }
}

SCRIPTRT_CLASS(PositionAsUV1, kUIAssembly, kUINamespace, "PositionAsUV1", BaseMeshEffect)
{
    using Self = PositionAsUV1;
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Effects/Position As UV1"), 16); });
    c.AddMethod<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>(
        "ModifyMesh", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace VantoEngine::UI
