# Sourced by the install tests: the README's blocks, taken as printed.
#   readme_block README KIND PATTERN
# prints the first fenced block of KIND (```KIND) in README that has a line
# matching the extended regular expression PATTERN; nothing when none has.
readme_block() {
    awk -v kind="$2" -v pattern="$3" '
        !copy && $0 == "```" kind {copy = 1; block = ""; hit = 0; next}
        copy && /^```/ {copy = 0; if (hit) {printf "%s", block; exit} next}
        copy {block = block $0 "\n"; if ($0 ~ pattern) hit = 1}' "$1"
}
