#!/usr/bin/env bash
# Every configure preset of CMakePresets.json, as `cmake --preset NAME` runs
# it, configures, writes compile_commands.json and builds the demo; each into
# a scratch folder of its own instead of out/NAME (a command-line -B wins
# over the preset's folder), so that the source tree is left as it was.
#   presets.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

presets=$(cd "$source" && cmake --list-presets=configure | sed -nE 's/^  "([^"]+)".*/\1/p')
# The README's preset commands, as printed; the preset they build is built by
# them alone, in a copy of the tree, below.
source "$source/tests/install/readme.sh"
commands=$(readme_block "$source/README.md" sh '^cmake --preset ')
[[ -n $commands ]] || fail "no preset commands in the README"
readme_preset=$(sed -nE 's/^cmake --preset ([a-z]+).*/\1/p' <<<"$commands" | head -1)
for wanted in default debug sanitize release; do
    grep -qx "$wanted" <<<"$presets" || fail "no configure preset '$wanted' (got: $(echo $presets))"
done
for preset in $presets; do
    [[ $preset == "$readme_preset" ]] && continue
    dir=$tmp/$preset
    (cd "$source" && cmake --preset "$preset" -B "$dir") >"$tmp/$preset.log" 2>&1 ||
        { cat "$tmp/$preset.log" >&2; fail "cmake --preset $preset does not configure"; }
    [[ -s $dir/compile_commands.json ]] || fail "$preset: no compile_commands.json"
    grep -q '"file": ".*framework/Vexlor.cpp"' "$dir/compile_commands.json" ||
        fail "$preset: compile_commands.json lacks the framework"
    cmake --build "$dir" --target vexlor -j "${VEXLOR_PRESET_JOBS:-4}" >>"$tmp/$preset.log" 2>&1 ||
        { tail -40 "$tmp/$preset.log" >&2; fail "the $preset preset's build of the demo failed"; }
    [[ -x $dir/demo/vexlor ]] || fail "$preset: no demo built"
    "$dir/demo/vexlor" --version >/dev/null || fail "$preset: the demo built does not run"
    echo "ok: preset $preset configures and builds the demo"
done
mkdir -p "$tmp/tree"
tar -C "$source" --exclude='./build*' --exclude=./out --exclude=./.git -cf - . | tar -C "$tmp/tree" -xf -
(cd "$tmp/tree" && bash -euo pipefail -c "$commands") >"$tmp/readme.log" 2>&1 ||
    { tail -40 "$tmp/readme.log" >&2; fail "the README's preset commands failed"; }
preset=$readme_preset
[[ -x $tmp/tree/out/$preset/demo/vexlor && -s $tmp/tree/out/$preset/compile_commands.json ]] ||
    fail "the README's preset commands left no demo or compile_commands.json in out/$preset"
grep -q '"file": ".*framework/Vexlor.cpp"' "$tmp/tree/out/$preset/compile_commands.json" ||
    fail "$preset: compile_commands.json lacks the framework"
"$tmp/tree/out/$preset/demo/vexlor" --version >/dev/null || fail "$preset: the demo built does not run"
echo "ok: preset $preset configures and builds the demo, as the README has it"
echo "every preset configures and builds"
