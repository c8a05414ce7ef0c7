// Tessellates the input's contours (Fuzz/TessellatorFuzzInput.h) and checks the output: every run ends,
// and a successful one names only vertices it output, pads polygons only after three corners, and
// gives finite coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Fuzz/FuzzEngine.h"
#include "Fuzz/TessellatorFuzzInput.h"
#include "Runtime/Graphics/Tessellator/Tessellator.h"

namespace
{
// Beyond this the sweep's time, not its robustness, is what the fuzzer would measure.
constexpr size_t kTessellatorFuzzMaxBytes = 1 << 14;

// Each element is polygonSize corner indices, followed by as many neighbour entries when
// connected. With polygonSize 4 and connected output the stride is 8 ints, so element 2 starts at
// int 16.
void CheckTessellatorFuzzPolygons(const Tessellator& t, int polygonSize, bool connected)
{
    const int stride = polygonSize * (connected ? 2 : 1);
    for (int element = 0; element < t.OutputElementCount(); ++element)
    {
        const int* corners = t.OutputElements() + static_cast<size_t>(element) * stride;
        for (int k = 0; k < polygonSize; ++k)
        {
            // A corner of -1 is accepted only from the fourth slot on, so with polygonSize 3 no
            // padding passes.
            const bool padding = corners[k] == -1;
            if ((padding && k < 3) || (!padding && (corners[k] < 0 || corners[k] >= t.OutputVertexCount())))
                std::abort();
            // Neighbour entries name elements rather than vertices, hence the different upper
            // bound; -1 is accepted in every slot, meaning no neighbour.
            if (connected && corners[polygonSize + k] != -1 &&
                (corners[polygonSize + k] < 0 || corners[polygonSize + k] >= t.OutputElementCount()))
                std::abort();
        }
    }
}

// Here an element is a pair of first vertex and vertex count, and the pairs must tile the vertex
// array in order without gap or overlap: (0, 4) then (4, 3) needs exactly 7 vertices.
void CheckTessellatorFuzzContours(const Tessellator& t)
{
    int next = 0;
    for (int element = 0; element < t.OutputElementCount(); ++element)
    {
        const int first = t.OutputElements()[element * 2];
        const int count = t.OutputElements()[element * 2 + 1];
        if (first != next || count < 1)
            std::abort();
        next += count;
    }
    // Catches vertices after the last contour; with no elements, there must be no vertices either.
    if (next != t.OutputVertexCount())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kTessellatorFuzzMaxBytes)
        return 0;
    const TessellatorFuzzRun run = DecodeTessellatorFuzzRun(data, size);
    Tessellator* t = Tessellator::Create(nullptr);
    if (t == nullptr)
        return 0;
    const int floats = run.threeD ? 3 : 2;
    // Contours are flat float arrays, so the count is divided by the vertex size: 12 floats in 3D
    // are 4 vertices, 12 bytes apart. Empty contours are passed on as well, with a count of 0.
    for (const auto& contour : run.contours)
        t->AppendContour(floats, contour.data(), floats * static_cast<int>(sizeof(float)),
                         static_cast<int>(contour.size()) / floats);
    const int vertexSize = run.threeD ? 3 : 2;
    // Only a result of 1 has its output checked.
    if (t->Run(run.fillRule, run.outputKind, run.polygonSize, vertexSize, run.hasNormal ? run.normal : nullptr) == 1)
    {
        for (int i = 0; i < t->OutputVertexCount() * vertexSize; ++i)
        {
            // Raw input floats may be NaN or infinite, yet a run that reports success must still
            // give finite coordinates.
            if (!std::isfinite(t->OutputVertices()[i]))
                std::abort();
        }
        if (run.outputKind == kOutputBoundaryContours)
            CheckTessellatorFuzzContours(*t);
        else
            CheckTessellatorFuzzPolygons(*t, run.polygonSize, run.outputKind == kOutputConnectedPolygons);
    }
    Tessellator::Destroy(t);
    return 0;
}
