#pragma once

// The shader runtime's start and end (init and cleanup callbacks, after the property-name table): the
// keyword registry with its built-in keywords, then the tag table with its built-in texts.
void InitializeShaderModule();
void CleanupShaderModule();
