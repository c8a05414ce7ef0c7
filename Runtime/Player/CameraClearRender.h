#pragma once

// The render loop's stand-in for a camera's turn: the camera's target (its render texture, else the
// back buffer within the camera's rectangle) is made active and cleared as its clear flags say (skybox
// and solid colour: colour and depth with the background colour, depth only: depth). Installed by the
// player when no render loop has claimed the camera's render entry.
void InstallCameraClearRender();
