// The one source of the target that builds the engine's precompiled header for every area.
