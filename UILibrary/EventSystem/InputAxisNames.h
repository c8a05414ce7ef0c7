#pragma once

// The input settings' axis and button names the input modules navigate, submit and cancel with by
// default (the project's input manager defines axes of these names).

namespace VantoEngine::UI
{
inline constexpr const char* kDefaultHorizontalAxis = "Horizontal";
inline constexpr const char* kDefaultVerticalAxis = "Vertical";
inline constexpr const char* kDefaultSubmitButton = "Submit";
inline constexpr const char* kDefaultCancelButton = "Cancel";
} // namespace VantoEngine::UI
