#!/usr/bin/env bash
# The photo fixtures as files: texture_photo_fixtures writes them, and the
# probe reads each one in a process of its own and must give what the
# manifest says, within 64 MiB of its own. Skipped (77) where a sanitizer
# keeps the probe from limiting itself.
#   photo_fixtures.sh MAKER PROBE DIR
set -uo pipefail
maker=$1 probe=$2 dir=$3
rm -rf "$dir"
"$maker" "$dir" || exit 1
failed=0 count=0
while IFS=$'\t' read -r name outcome; do
    said=$("$probe" "$dir/$name" 1638)
    status=$?
    ((status == 77)) && { echo "skipped: a sanitizer holds the address space"; exit 77; }
    got=$(grep -v '^peak ' <<<"$said")
    peak=$(sed -n 's/^peak \([0-9]*\) MiB$/\1/p' <<<"$said")
    count=$((count + 1))
    if ((status != 0)) || [[ $got != "$outcome" ]]; then
        echo "FAIL: $name: $got (status $status), not $outcome"
        failed=$((failed + 1))
    elif [[ -z $peak || $peak -gt 64 ]]; then
        echo "FAIL: $name: peak ${peak:-unknown} MiB"
        failed=$((failed + 1))
    else
        echo "ok: $name: $got, $peak MiB"
    fi
done <"$dir/manifest.tsv"
echo "$((count - failed)) of $count fixtures as the manifest says"
((failed == 0))
