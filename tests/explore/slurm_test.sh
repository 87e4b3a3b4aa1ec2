#!/usr/bin/env bash
# A one-machine Slurm (munged, slurmctld and slurmd, all under a directory
# of the test's own, on free ports) runs explore/cluster/slurm-array.sh as a
# four-task array; one task is requeued part-way, the shards are merged,
# and the merge must equal one local run file for file, byte for byte.
#   slurm_test.sh TESSORA_EXPLORE SOURCE_DIR
# Exit status 77: skipped (the packages are missing, or not root).
set -uo pipefail
explore=$1 source=$2
. "$source/tests/explore/cluster_lib.sh"

[ "$(id -u)" -eq 0 ] || skip "the one-machine Slurm runs its daemons as root"
for program in munged mungekey slurmctld slurmd sbatch scontrol squeue; do
  command -v "$program" >/dev/null || PATH=$PATH:/usr/sbin command -v "$program" >/dev/null ||
    skip "$program is missing (scripts/setup.sh installs slurm-wlm and munge)"
done
export PATH=$PATH:/usr/sbin
start_run

# Small enough to take a few seconds, big enough for a task to be caught
# part-way.
options=(--count 3000 --seed 35 --soups 2 --generations 300 --top 6)
tasks=4

mkdir -p "$RUN/munge" "$RUN/state" "$RUN/spool" "$RUN/work"
chmod 700 "$RUN/munge"
mungekey --create --keyfile="$RUN/munge/munge.key" || fail "mungekey failed"
env "$MARKER" munged --force --key-file="$RUN/munge/munge.key" --socket="$RUN/munge/munge.socket" \
  --pid-file="$RUN/munge/munged.pid" --log-file="$RUN/munge/munged.log" --seed-file="$RUN/munge/munged.seed" ||
  fail "munged did not start: $(cat "$RUN/munge/munged.log" 2>/dev/null)"

host=$(hostname -s)
ctld_port=$(free_port)
slurmd_port=$(free_port)
while [ "$slurmd_port" = "$ctld_port" ]; do slurmd_port=$(free_port); done
export SLURM_CONF=$RUN/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=tessora
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
AuthType=auth/munge
AuthInfo=socket=$RUN/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$RUN/state
SlurmdSpoolDir=$RUN/spool
SlurmctldPidFile=$RUN/slurmctld.pid
SlurmdPidFile=$RUN/slurmd.pid
SlurmctldLogFile=$RUN/slurmctld.log
SlurmdLogFile=$RUN/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
SlurmdParameters=config_overrides
MpiDefault=none
ReturnToService=2
MinJobAge=600
KillWait=5
NodeName=tessora NodeHostname=$host NodeAddr=127.0.0.1 CPUs=$tasks State=UNKNOWN
PartitionName=tessora Nodes=tessora Default=YES MaxTime=INFINITE State=UP
EOF

env "$MARKER" slurmctld -i || fail "slurmctld did not start: $(tail -5 "$RUN/slurmctld.log")"
env "$MARKER" slurmd -N tessora || fail "slurmd did not start: $(tail -5 "$RUN/slurmd.log")"
node_idle() { scontrol show node tessora 2>/dev/null | grep -q 'State=IDLE'; }
wait_for 30 node_idle || fail "the node did not come up: $(tail -5 "$RUN/slurmd.log")"

cd "$RUN/work" || fail "no work directory"
job=$(TESSORA_EXPLORE=$explore sbatch --parsable --array=1-$tasks --cpus-per-task=1 -o "$RUN/work/task-%a.out" \
  "$source/explore/cluster/slurm-array.sh" "${options[@]}") || fail "sbatch failed"
job=${job%%;*}

# Task 2 is requeued once some of its rules are written.
lines() { [ -f part2/rules.csv ] && [ "$(wc -l <part2/rules.csv)" -gt 20 ]; }
wait_for 40 lines || fail "task 2 wrote nothing: $(cat task-2.out 2>/dev/null)"
scontrol requeue "${job}_2" || fail "scontrol requeue failed"
# A requeued job waits out a begin time (two minutes) before it may run.
pending() { scontrol show job "${job}_2" | grep -q 'JobState=PENDING'; }
wait_for 30 pending || fail "task 2 did not go back to the queue: $(scontrol show job "${job}_2")"
scontrol update JobId="${job}_2" StartTime=now || fail "task 2's start could not be brought forward"

finished() { ! squeue -h -j "$job" 2>/dev/null | grep -q .; }
wait_for 50 finished || fail "the job did not finish: $(squeue -j "$job")"
grep -q 'interrupted' task-2.out || fail "task 2 was not stopped part-way: $(cat task-2.out)"
scontrol show job "${job}_2" | grep -q 'Restarts=1' || fail "task 2 was not requeued: $(scontrol show job "${job}_2")"
for t in $(seq $tasks); do
  scontrol show job "${job}_$t" | grep -q 'JobState=COMPLETED ' ||
    fail "task $t did not complete: $(cat "task-$t.out")"
done

"$explore" merge --out found part* || fail "merge failed"
"$explore" "${options[@]}" --out "$RUN/single" || fail "the single run failed"
same_tree found "$RUN/single" || fail "the merged shards differ from one run"
echo "PASS"
