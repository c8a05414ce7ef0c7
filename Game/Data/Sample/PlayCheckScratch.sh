# Sourced by the suite's play checks: the check's scratch folder ($scratch), removed when the check passes
# or skips and kept, with a line saying where, when it fails, so that its runs' logs can be read.
scratch="$(mktemp -d)"
keep_scratch_on_failure() {
  local status=$?
  if [ "$status" -eq 0 ] || [ "$status" -eq 77 ]; then
    rm -rf "$scratch"
  else
    echo "$(basename "$0"): the runs' folders are kept in $scratch" >&2
  fi
}
trap keep_scratch_on_failure EXIT
