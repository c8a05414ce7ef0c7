#pragma once

// Installs the camera cull and render as the cameras' render entry; the camera render loop draws each camera's
// scene. Does nothing when a render entry is installed already.
void InstallCameraClearRender();
