#pragma once

// The UI library's assembly: every class of UILibrary/ registers under this assembly name and this
// namespace, so that the engine and the data find them as "VantoEngine.UI.<Name>" in
// "VantoEngine.UI.dll".

namespace VantoEngine::UI
{
inline constexpr const char* kUIAssembly = "VantoEngine.UI.dll";
inline constexpr const char* kUINamespace = "VantoEngine.UI";
} // namespace VantoEngine::UI
