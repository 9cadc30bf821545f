# Sourced by the install tests: the blocks of the README and of docs/, taken
# as printed.
#   readme_block README KIND PATTERN
# prints the first fenced block of KIND (```KIND) in README that has a line
# matching the extended regular expression PATTERN; nothing when none has.
readme_block() {
    awk -v kind="$2" -v pattern="$3" '
        !copy && $0 == "```" kind {copy = 1; block = ""; hit = 0; next}
        copy && /^```/ {copy = 0; if (hit) {printf "%s", block; exit} next}
        copy {block = block $0 "\n"; if ($0 ~ pattern) hit = 1}' "$1"
}

# The pages of docs/, every block taken as printed:
#   md_blocks PAGE DIR
# writes each fenced block of PAGE into DIR as NN.KIND, in order (01.cpp,
# 02.cmake, ...; a block without a kind is NN.none).
md_blocks() {
    mkdir -p "$2"
    awk -v dir="$2" '
        !copy && /^```/ {
            copy = 1; n++; kind = substr($0, 4)
            if (kind !~ /^[A-Za-z0-9_+-]+$/) kind = "none"
            file = sprintf("%s/%02d.%s", dir, n, kind); printf "" > file; next
        }
        copy && /^```/ {copy = 0; close(file); next}
        copy {print > file}' "$1"
}
