#pragma once

// Screenshots: a request names a PNG file and a super-size factor; the frame that serves it reads the
// back buffer (with a factor n of 2 or more, renders the frame n × n times with sub-pixel offsets and
// interleaves the tiles into an image n times larger each way), and a writer thread encodes and writes
// the file. Requests, captures and the writer's start are main-thread work.

// Places a request; one already pending is replaced (its file is not written). A null or empty path
// drops any pending request.
void RequestScreenshot(const char* path, int superSize);
bool IsScreenshotRequested();
// Serves a pending request from the frame just rendered (the caller has bound the frame's framebuffer
// for reading); nothing without a request or a graphics device.
void UpdateCaptureScreenshot();
// Returns once the writer has finished its job (engine shutdown; tests).
void WaitForScreenshotWriter();
// Files the writer has stored since the program started; a caller that must know its file exists
// compares it before and after waiting for the writer.
int GetStoredScreenshotCount();
