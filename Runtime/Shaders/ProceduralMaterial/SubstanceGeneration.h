#pragma once

class SubstanceSystem;
struct ProceduralMaterialData;

// Computes one context on the worker: from the output cache when it holds every output, else through the kit,
// pushing the inputs that changed and asking for the outputs they alter. The generated outputs land in the
// system's map; true when something was produced.
bool GenerateMaterial(SubstanceSystem& system, ProceduralMaterialData& context);
