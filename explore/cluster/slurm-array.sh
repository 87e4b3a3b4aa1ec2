#!/bin/sh
# One shard of a tessora-explore run for each task of a Slurm job array,
# written to part<task> of the directory it was submitted from; a task that
# is requeued (preempted, its node lost, scontrol requeue) goes on where it
# stopped. Run options given after the script's name come after the
# defaults here, so they win:
#   sbatch explore/cluster/slurm-array.sh [--count N] [--seed S] ...
#   build/tools/tessora-explore merge --out found part*   (once every task is done)
# TESSORA_EXPLORE names the program (build/tools/tessora-explore of the
# submitting directory by default).
#SBATCH --array=1-64 --cpus-per-task=16 --requeue --open-mode=append
exec "${TESSORA_EXPLORE:-build/tools/tessora-explore}" --count 1000000 "$@" \
  --shard "$SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --resume --out "part$SLURM_ARRAY_TASK_ID"
