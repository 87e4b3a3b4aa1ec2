#!/usr/bin/env bash
# Three hosts, each a network namespace with an sshd of its own (keys made
# here), reached from a fourth namespace over links between the namespaces
# alone; explore/cluster/parallel-ssh.sh runs a run's shards on them through
# GNU Parallel, all sharing the one output directory, and its merge must
# equal one local run file for file, byte for byte.
#   ssh_hosts_test.sh TESSORA_EXPLORE SOURCE_DIR
# Exit status 77: skipped (the packages are missing, or not root).
set -uo pipefail
explore=$1 source=$2
. "$source/tests/explore/cluster_lib.sh"

[ "$(id -u)" -eq 0 ] || skip "network namespaces need root"
export PATH=$PATH:/usr/sbin
for program in ip sshd ssh ssh-keygen parallel; do
  command -v "$program" >/dev/null ||
    skip "$program is missing (scripts/setup.sh installs iproute2, openssh-server and parallel)"
done
start_run

options=(--count 1200 --seed 36 --soups 2 --generations 300 --top 6)
hosts=3
shards=7

# Names unique to this run; a namespace name holds at most a few dozen
# characters, an interface's 15, but each namespace has interfaces of its own.
tag=tsr$$
client=${tag}c
if ! ip netns add "$client" 2>/dev/null; then
  skip "network namespaces cannot be made here"
fi
echo "$client" >>"$RUN/netns"
ip -n "$client" link set lo up || fail "no loopback in $client"

ssh-keygen -q -t ed25519 -N '' -f "$RUN/client_key" || fail "ssh-keygen failed"
ssh-keygen -q -t ed25519 -N '' -f "$RUN/host_key" || fail "ssh-keygen failed"
cp "$RUN/client_key.pub" "$RUN/authorized_keys"
# sshd's privilege separation needs its empty directory.
mkdir -p /run/sshd

logins=()
for h in $(seq $hosts); do
  ns=$tag$h
  ip netns add "$ns" || fail "cannot make namespace $ns"
  echo "$ns" >>"$RUN/netns"
  ip -n "$client" link add "h$h" type veth peer name eth0 netns "$ns" || fail "cannot link $ns"
  ip -n "$client" addr add "10.213.$h.1/24" dev "h$h"
  ip -n "$client" link set "h$h" up
  ip -n "$ns" addr add "10.213.$h.2/24" dev eth0
  ip -n "$ns" link set eth0 up
  ip -n "$ns" link set lo up
  cat >"$RUN/sshd_$h.conf" <<EOF
ListenAddress 10.213.$h.2:22
HostKey $RUN/host_key
AuthorizedKeysFile $RUN/authorized_keys
PidFile $RUN/sshd_$h.pid
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
AcceptEnv TESSORA_CLUSTER_RUN
EOF
  ip netns exec "$ns" env "$MARKER" /usr/sbin/sshd -f "$RUN/sshd_$h.conf" -E "$RUN/sshd_$h.log" ||
    fail "sshd did not start in $ns: $(cat "$RUN/sshd_$h.log")"
  logins+=("1/root@10.213.$h.2")
done

cat >"$RUN/ssh_config" <<EOF
Host *
  IdentityFile $RUN/client_key
  IdentitiesOnly yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  BatchMode yes
  LogLevel ERROR
  ConnectTimeout 10
  SendEnv TESSORA_CLUSTER_RUN
EOF
for h in $(seq $hosts); do
  up() { ip netns exec "$client" ssh -F "$RUN/ssh_config" "root@10.213.$h.2" true 2>/dev/null; }
  wait_for 20 up || fail "the sshd of host $h does not answer: $(cat "$RUN/sshd_$h.log")"
done

mkdir -p "$RUN/work"
cd "$RUN/work" || fail "no work directory"
list=$(IFS=,; echo "${logins[*]}")
TESSORA_EXPLORE=$explore PARALLEL_SSH="ssh -F $RUN/ssh_config" \
  ip netns exec "$client" "$source/explore/cluster/parallel-ssh.sh" "$list" $shards "${options[@]}" ||
  fail "the run over ssh failed"
# Every host ran some of the shards: sshd logs each login.
for h in $(seq $hosts); do
  grep -q 'Accepted publickey' "$RUN/sshd_$h.log" || fail "host $h ran no shard"
done

"$explore" "${options[@]}" --out "$RUN/single" || fail "the single run failed"
same_tree found "$RUN/single" || fail "the merged shards differ from one run"
echo "PASS"
