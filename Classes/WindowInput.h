#pragma once

union SDL_Event;

// The window's input for the engine: fingers and the mouse become touches of a view covering the
// window, keys reach the input manager (and the on-screen keyboard's editor while it is up), text
// input goes to that editor, controllers to the game-controller table polled each frame.
// Main thread only.

// Installs the window front end's event hook, the touch-frame hooks and the keyboard's text-input
// switch; the window is `width` x `height` points.
void ConnectWindowInput(int width, int height);
// The per-frame input hooks alone (the simulated mouse, the controllers' poll), for runs without a
// window, whose touches are injected.
void ConnectFrameInputHooks();
void DisconnectWindowInput();
void SetWindowInputSize(int width, int height);
// The hook itself; tests feed it synthetic events.
void HandleWindowInputEvent(const SDL_Event& event);
