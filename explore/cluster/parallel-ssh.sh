#!/bin/sh
# A tessora-explore run split into SHARDS shards, run by GNU Parallel over
# ssh on HOSTS (as parallel -S reads them: 8/host1,8/host2 runs eight shards
# at a time on each), each host writing part<I> of the current directory,
# which every host must share at the same path; then merged into found/:
#   explore/cluster/parallel-ssh.sh HOSTS SHARDS [RUN OPTIONS]
# TESSORA_EXPLORE names the program (build/tools/tessora-explore of the
# current directory by default); PARALLEL_SSH the ssh command parallel uses.
set -eu
[ $# -ge 2 ] || { echo "usage: $0 HOSTS SHARDS [RUN OPTIONS]" >&2; exit 2; }
hosts=$1 shards=$2
shift 2
explore=${TESSORA_EXPLORE:-build/tools/tessora-explore}
parallel --will-cite --halt now,fail=1 -S "$hosts" --wd "$PWD" \
  "$explore" "$@" --shard {}/"$shards" --jobs 1 --resume --out part{} ::: $(seq "$shards")
"$explore" merge --out found $(seq -f part%g "$shards")
