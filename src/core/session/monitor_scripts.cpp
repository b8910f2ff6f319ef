/*
 * Holds the commands whose output MonitorReadings parses, so a changed key or field here needs the
 * matching change in the reading code. The uptime is cut to whole seconds because applyUptime()
 * accepts nothing else. The raw strings carry a delimiter of their own, since the process script
 * contains a closing parenthesis followed by a quote, which would end a plain raw string. That
 * script drops the monitor's own processes before it counts to TOP_N, 8 by default, but skips
 * ended ones afterwards, so its list can be shorter.
 */
#include "monitor_scripts.h"

// The scripts print JSON on standard output; they need bash for arrays, mapfile and [[ =~ ]].
const QString MonitorScripts::kUptime = QStringLiteral("awk '{print int($1)}' /proc/uptime");

// The counters in /proc/stat only add up, so two samples a second apart are subtracted and each
// difference is set against the total. With user 20, system 10, idle 60, iowait 10 and the rest 0,
// the total is 100, usage 30.0 and idle 60.0: iowait counts in the total but not in usage. A total
// of 0 yields zeros instead of a division by zero. The summary line "cpu" is renamed "avg"; the
// mean of the cores is worked out only if that line is absent. Each entry ends in a comma, and the
// last one is stripped before the braces close.
const QString MonitorScripts::kCpu = QStringLiteral(R"ovrant(#!/bin/bash

timestamp=$(date +%s)

cpu_data1=$(grep '^cpu' /proc/stat)
sleep 1
cpu_data2=$(grep '^cpu' /proc/stat)

mapfile -t lines1 <<< "$cpu_data1"
mapfile -t lines2 <<< "$cpu_data2"

result=""
core_count=0
sum_user=0.0
sum_system=0.0
sum_idle=0.0
sum_usage=0.0

for i in "${!lines1[@]}"; do
  line1="${lines1[i]}"
  line2="${lines2[i]}"

  # ✅ 安全解析字段，忽略 guest 等多余列
  set -- $line1
  cpu1=$1; user1=$2; nice1=$3; system1=$4; idle1=$5; iowait1=$6; irq1=$7; softirq1=$8; steal1=$9

  set -- $line2
  cpu2=$1; user2=$2; nice2=$3; system2=$4; idle2=$5; iowait2=$6; irq2=$7; softirq2=$8; steal2=$9

  user=$((user2 - user1))
  nice=$((nice2 - nice1))
  system=$((system2 - system1))
  idle=$((idle2 - idle1))
  iowait=$((iowait2 - iowait1))
  irq=$((irq2 - irq1))
  softirq=$((softirq2 - softirq1))
  steal=$((steal2 - steal1))

  total=$((user + nice + system + idle + iowait + irq + softirq + steal))

  if [ "$total" -eq 0 ]; then
    user_pct="0.0"
    system_pct="0.0"
    idle_pct="0.0"
    usage_pct="0.0"
  else
    user_pct=$(awk "BEGIN {printf \"%.1f\", 100 * ($user + $nice) / $total}")
    system_pct=$(awk "BEGIN {printf \"%.1f\", 100 * $system / $total}")
    idle_pct=$(awk "BEGIN {printf \"%.1f\", 100 * $idle / $total}")
    usage_pct=$(awk "BEGIN {printf \"%.1f\", 100 * ($user + $nice + $system + $irq + $softirq + $steal) / $total}")
  fi

  cpu_key="${cpu1}"
  [ "$cpu_key" = "cpu" ] && cpu_key="avg"

  result+="\"$cpu_key\": {\"user\": $user_pct, \"system\": $system_pct, \"idle\": $idle_pct, \"usage\": $usage_pct},"

  if [ "$cpu_key" != "avg" ]; then
    sum_user=$(awk "BEGIN {printf \"%.1f\", $sum_user + $user_pct}")
    sum_system=$(awk "BEGIN {printf \"%.1f\", $sum_system + $system_pct}")
    sum_idle=$(awk "BEGIN {printf \"%.1f\", $sum_idle + $idle_pct}")
    sum_usage=$(awk "BEGIN {printf \"%.1f\", $sum_usage + $usage_pct}")
    core_count=$((core_count + 1))
  fi
done

# ✅ 如果 avg 行不存在，则补一个
if ! echo "$result" | grep -q '"avg":'; then
  if [ "$core_count" -gt 0 ]; then
    avg_user=$(awk "BEGIN {printf \"%.1f\", $sum_user / $core_count}")
    avg_system=$(awk "BEGIN {printf \"%.1f\", $sum_system / $core_count}")
    avg_idle=$(awk "BEGIN {printf \"%.1f\", $sum_idle / $core_count}")
    avg_usage=$(awk "BEGIN {printf \"%.1f\", $sum_usage / $core_count}")
  else
    avg_user="0.0"
    avg_system="0.0"
    avg_idle="0.0"
    avg_usage="0.0"
  fi
  result="\"avg\": {\"user\": $avg_user, \"system\": $avg_system, \"idle\": $avg_idle, \"usage\": $avg_usage},$result"
fi

# ✅ 去掉末尾逗号
result="${result%,}"
result="{\"timestamp\": $timestamp, $result}"

echo "$result"
)ovrant");

// Collects the values first and calculates in END, so the order of lines in /proc/meminfo does not
// matter. The patterns are anchored at the line start, which keeps SwapCached out of the Cached
// value. Buffers and cache do not count as used: with total 8000, free 1000, buffers 500 and
// cached 2500, buffcache is 3000 and used is 4000. The figures stay in the kB of /proc/meminfo.
const QString MonitorScripts::kMemory = QStringLiteral(R"ovrant(awk '
/^MemTotal:/ {total=$2}
/^MemFree:/ {free=$2}
/^Buffers:/ {buff=$2}
/^Cached:/ {cache=$2}
/^SwapTotal:/ {swap_total=$2}
/^SwapFree:/ {swap_free=$2}
END {
  buffcache=buff+cache;
  used=total-free-buffcache;
  swap_used=swap_total-swap_free;
  printf("{\"memory\":{\"total\":%d,\"free\":%d,\"used\":%d,\"buffcache\":%d,\"swapTotal\":%d,\"swapUsed\":%d,\"swapFree\":%d}}\n", total, free, used, buffcache, swap_total, swap_used, swap_free)
}' /proc/meminfo
)ovrant");

// The awk fields $1 to $6 follow the order of the --output list, so both must change together.
// tail drops the header line, and the flag first puts a comma before each entry but the first.
// BEGIN and END print the frame even without input, so an empty df result is still valid JSON. All
// values are sent as strings, the percentage with its sign.
const QString MonitorScripts::kDisk = QStringLiteral(R"ovrant(df -x tmpfs --output=source,fstype,size,avail,pcent,target | tail -n +2 | awk 'BEGIN{printf("{\"fsSize\":["); first=1} {if (!first) printf(","); first=0; printf("{\"fs\":\"%s\",\"type\":\"%s\",\"size\":\"%s\",\"available\":\"%s\",\"percent\":\"%s\",\"mount\":\"%s\"}", $1, $2, $3, $4, $5, $6)} END{print "]}"}'
)ovrant");

// Prints the running byte totals of each interface; the rates come later, when applyNetwork()
// compares two snapshots. The blanks around the list and the name make only whole names match:
// without them an interface called "eth" would be found inside "veth" and left out. The comma goes
// before an entry and depends on the flag, not on the loop position, so skipped interfaces leave
// no stray comma.
const QString MonitorScripts::kNetwork = QStringLiteral(R"ovrant(ovrant_net_network_dir="/sys/class/net"
ovrant_net_excluded_interfaces=("lo" "docker0" "veth")
echo "{\"networkStat\":["
ovrant_net_first_entry=true
for ovrant_net_iface in "${ovrant_net_network_dir}"/*; do
    ovrant_net_iface=${ovrant_net_iface##*/}
    if [[ ! " ${ovrant_net_excluded_interfaces[@]} " =~ " ${ovrant_net_iface} " ]]; then
        ovrant_net_rx=$(cat "${ovrant_net_network_dir}/${ovrant_net_iface}/statistics/rx_bytes")
        ovrant_net_tx=$(cat "${ovrant_net_network_dir}/${ovrant_net_iface}/statistics/tx_bytes")
        if [ "$ovrant_net_first_entry" = false ]; then
            echo ","
        fi
        ovrant_net_first_entry=false
        echo "{\"interface\":\"$ovrant_net_iface\",\"rxBytes\":$ovrant_net_rx,\"txBytes\":$ovrant_net_tx}"
    fi
done
echo "]}"
)ovrant");

// The command name comes last from ps, so blanks in it stay in it, and is escaped for JSON like the path.
// The monitor's own commands are left out: sshd starts each of them in a session of its own (no
// terminal), as a child of the connection's process that is also this script's parent, while the
// user's shell has its terminal. A field the host does not tell is null.
const QString MonitorScripts::kProcesses = QStringLiteral(R"ovrant(#!/bin/bash

TOP_N=${1:-8}
connection=$(awk '/^PPid:/ {print $2}' /proc/$$/status)

json_text() {
  if [ -z "$1" ]; then
    printf 'null'
    return
  fi
  printf '"%s"' "$(printf '%s' "$1" | tr -d '\000-\037' | sed 's/\\/\\\\/g; s/"/\\"/g')"
}

echo -n '{"top_processes":['

count=0

ps -eo pid=,ppid=,sid=,tty=,%cpu=,%mem=,comm= --sort=-%cpu | awk -v connection="$connection" -v top="$TOP_N" '
  { line[NR] = $0; sid[NR] = $3; if ($2 == connection && $4 == "?") probe[$3] = 1 }
  END {
    shown = 0
    for (i = 1; i <= NR && shown < top; i++) {
      if (sid[i] in probe)
        continue
      split(line[i], f)
      name = line[i]
      sub(/^ *[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ /, "", name)
      print f[1], f[5], f[6], name
      shown++
    }
  }' | while read -r pid cpu mem name; do
  # A process that ended since ps saw it has nothing left to show.
  [ -d "/proc/$pid" ] || continue
  exe=""
  if [ -L "/proc/$pid/exe" ]; then
    exe=$(readlink -f "/proc/$pid/exe" 2>/dev/null | tr -cd '\40-\176')
  fi

  mem_usage=""
  if [ -f "/proc/$pid/statm" ]; then
    mem_usage=$(awk '{print $2 * 4}' /proc/$pid/statm 2>/dev/null)
  fi

  cmd=""
  if [ -f "/proc/$pid/cmdline" ]; then
    cmd=$(tr '\0' ' ' < /proc/$pid/cmdline 2>/dev/null)
  fi
  cmd_b64=$(echo "$cmd" | base64 -w 0)

  state=$(awk '/^State:/ {print $2}' /proc/$pid/status 2>/dev/null)
  threads=$(awk '/^Threads:/ {print $2}' /proc/$pid/status 2>/dev/null)
  ppid=$(awk '/^PPid:/ {print $2}' /proc/$pid/status 2>/dev/null)
  user=$(stat -c '%U' /proc/$pid 2>/dev/null)

  read_bytes=$(awk '/^read_bytes:/ {print $2}' /proc/$pid/io 2>/dev/null)
  write_bytes=$(awk '/^write_bytes:/ {print $2}' /proc/$pid/io 2>/dev/null)
  fd_count=""
  if [ -d "/proc/$pid/fd" ]; then
    fd_count=$(ls /proc/$pid/fd 2>/dev/null | wc -l)
  fi

  if [ "$count" -gt 0 ]; then
    echo -n ','
  fi
  printf '{"pid":%s,"name":%s,"cpu":%.1f,"mem":%.1f,"mem_usage":%s,"cmd_b64":"%s","exe":%s,"state":%s,"threads":%s,"ppid":%s,"user":%s,"read_bytes":%s,"write_bytes":%s,"fd_count":%s}' \
    "$pid" "$(json_text "$name")" "$cpu" "$mem" "${mem_usage:-null}" "$cmd_b64" "$(json_text "$exe")" "$(json_text "$state")" \
    "${threads:-null}" "${ppid:-null}" "$(json_text "$user")" "${read_bytes:-null}" "${write_bytes:-null}" "${fd_count:-null}"

  count=$((count + 1))
done

echo ']}'
)ovrant");
