/*
 * Attaches the texture level to a temporary framebuffer, reads its pixels and puts the earlier
 * framebuffer binding back.
 */
#pragma once

// Test support: one level of a GL texture read back as RGBA bytes, bottom row first.

#include <cstdint>
#include <vector>

#include "Testing/GLES/GLESTestDevice.h"

inline std::vector<uint8_t> ReadTextureLevelRGBA(GLESTestDevice& device, GLuint texture, int level, int width,
                                                 int height)
{
    const GLESEntryPoints& raw = device.Context().Raw();
    // Saved so that the caller's later draws and reads still reach its own target.
    GLint previous = 0;
    raw.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    raw.glGenFramebuffers(1, &framebuffer);
    raw.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    raw.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    // Four bytes per pixel keep rows free of padding at GL's default pack alignment of 4.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    raw.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    raw.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    raw.glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}
