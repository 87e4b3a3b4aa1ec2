# Shared by the cluster tests (sourced, bash): a run directory of their own,
# free ports, and a cleanup that ends every process and network namespace a
# run started, on every way out. A run killed outright (a ctest timeout sends
# SIGKILL to the script, and the daemons it started are no children of it)
# is cleaned up by the next run of either test, from what it recorded.
#
# Each run lives in $TESSORA_CLUSTER_ROOT/run.XXXXXX and records there:
#   owner     the test script's pid (the run is abandoned once it is gone)
#   netns     the namespaces it made, one a line
#   marker    a string in the environment of every process it started

# The system's temporary directory (TMPDIR or its default).
CLUSTER_ROOT=$(dirname "$(mktemp -u)")/tessora-cluster-tests

skip() {
  echo "SKIP: $*"
  exit 77
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The processes of a run: those with its marker in their environment or its
# directory on their command line, and those left in its namespaces.
run_processes() {
  local dir=$1 marker proc pid ns
  marker=$(cat "$dir/marker" 2>/dev/null) || marker=
  for proc in /proc/[0-9]*; do
    pid=${proc#/proc/}
    [ "$pid" = "$$" ] && continue
    if { [ -n "$marker" ] && grep -qaF "$marker" "$proc/environ" 2>/dev/null; } ||
      tr '\0' ' ' 2>/dev/null <"$proc/cmdline" | grep -qF "$dir/"; then
      echo "$pid"
    fi
  done
  if [ -f "$dir/netns" ]; then
    while read -r ns; do
      ip netns pids "$ns" 2>/dev/null
    done <"$dir/netns"
  fi
}

# Ends what a run started and removes its directory.
cleanup_run() {
  local dir=$1 pids ns round
  unset TESSORA_CLUSTER_RUN
  for round in TERM TERM KILL; do
    pids=$(run_processes "$dir" | sort -u)
    [ -n "$pids" ] || break
    # shellcheck disable=SC2086
    kill -s "$round" $pids 2>/dev/null
    sleep 0.5
  done
  if [ -f "$dir/netns" ]; then
    while read -r ns; do
      ip netns delete "$ns" 2>/dev/null
    done <"$dir/netns"
  fi
  rm -rf "$dir"
}

# Cleans up the runs whose owner is gone, then makes this run's directory
# ($RUN) and cleans it up on exit, also on SIGINT, SIGTERM and SIGHUP.
start_run() {
  local old owner
  mkdir -p "$CLUSTER_ROOT"
  for old in "$CLUSTER_ROOT"/run.*; do
    [ -d "$old" ] || continue
    owner=$(cat "$old/owner" 2>/dev/null) || owner=
    # A run without an owner yet may be one starting this instant.
    [ -n "$owner" ] || [ -n "$(find "$old" -maxdepth 0 -mmin +1)" ] || continue
    if [ -z "$owner" ] || ! kill -0 "$owner" 2>/dev/null; then
      cleanup_run "$old"
    fi
  done
  RUN=$(mktemp -d "$CLUSTER_ROOT/run.XXXXXX")
  echo $$ >"$RUN/owner"
  MARKER="TESSORA_CLUSTER_RUN=$RUN"
  echo "$MARKER" >"$RUN/marker"
  export TESSORA_CLUSTER_RUN=$RUN
  trap 'cleanup_run "$RUN"' EXIT
  trap 'exit 1' INT TERM HUP
}

# A TCP port nothing listens on.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    ss -Htln "sport = :$port" 2>/dev/null | grep -q . || { echo "$port"; return; }
  done
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1 tries
  shift
  for ((tries = seconds * 10; tries > 0; --tries)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Every file under two directories, compared byte for byte.
same_tree() {
  diff -r "$1" "$2" >/dev/null || { diff -rq "$1" "$2" >&2; return 1; }
}
