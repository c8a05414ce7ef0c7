# Sourced by the suite's play checks: the player's user folders (preferences, saves, caches) and temporary
# folder lie in the scratch folder $1, so that checks running side by side, two clones' suites or a user's own
# play never share them, and nothing is written into the user's home. The software renderer's shader cache
# stays the user's, so that each run does not compile the shaders again.
if [ -z "${MESA_SHADER_CACHE_DIR:-}" ]; then
  if [ -n "${XDG_CACHE_HOME:-}" ]; then
    export MESA_SHADER_CACHE_DIR="$XDG_CACHE_HOME/mesa_shader_cache"
  elif [ -n "${HOME:-}" ]; then
    export MESA_SHADER_CACHE_DIR="$HOME/.cache/mesa_shader_cache"
  fi
fi
export HOME="$1/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_STATE_HOME="$HOME/.local/state"
export XDG_CACHE_HOME="$HOME/.cache" TMPDIR="$1/tmp"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" "$TMPDIR"
