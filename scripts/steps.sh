# shellcheck shell=bash
# Sourced by scripts/run and scripts/test: one line per step on the terminal, the step's command
# line and its own output in a log file; a failing step prints the log's path and its last lines.
#
#   step LOG "what it does" COMMAND [ARGS...]
step() {
  local log="$1" what="$2"
  shift 2
  mkdir -p "$(dirname "$log")"
  echo "$what"
  # The command line first, so the log tells how to run the step again by hand.
  { printf '$'; printf ' %q' "$@"; printf '\n'; } >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    echo "failed: $what (the whole output is in $log); its last lines:" >&2
    tail -n 30 "$log" >&2
    return 1
  fi
}

# Starts LOG afresh, keeping the previous run's as LOG.1 (so a failed build's log survives one more
# look).
#
#   fresh_log LOG
fresh_log() {
  mkdir -p "$(dirname "$1")"
  if [ -s "$1" ]; then mv -f "$1" "$1.1"; fi
  : >"$1"
}

# The jobs setting: -j N on the command line, else JOBS, else the number of processors.
default_jobs() {
  echo "${JOBS:-$(nproc 2>/dev/null || echo 4)}"
}

check_jobs() {
  case "$1" in
    '' | *[!0-9]* | 0) echo "$2: -j needs a whole number of jobs, not '$1'" >&2; return 1 ;;
  esac
}
