#pragma once

// Installs the camera cull and render as the cameras' render entry, with a render loop that only clears the
// camera's target as its clear flags say until the scene loops take over. Does nothing when a render entry is
// installed already.
void InstallCameraClearRender();
