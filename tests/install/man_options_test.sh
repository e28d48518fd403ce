#!/usr/bin/env bash
# The man page against the program's own help: the options of `korvantelix --help` are
# exactly those of the man page's OPTIONS section, every option of
# `korvantelix convert --help` is named in the man page, and its FILES section names the
# files the help names (window.conf, keys.txt).  Compared by option name only, so that
# the two may word their descriptions as they like.
set -euo pipefail
exe=$1
man=$2

# The option names of a help text: the lines that start with two blanks and a dash,
# up to the description (two or more blanks).
helpOptions() {
    grep -E '^  -' | sed -E 's/^  //; s/ {2,}.*//' | grep -oE '(^|[ ,])--?[a-z][a-z-]*' |
        tr -d ' ,' | sort -u
}

# The option names that the man page's OPTIONS section puts in its item tags.
manOptions() {
    sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$man" | grep -A1 '^\.TP' | grep -E '^\.B[IR]? ' |
        sed 's/\\-/-/g' | grep -oE '(^|[ "])--?[a-z][a-z-]*' | tr -d ' "' | sort -u
}

status=0
diff <("$exe" --help | helpOptions) <(manOptions) >"${TMPDIR:-/tmp}/man-options.$$" || {
    echo "options of --help (<) and of the man page's OPTIONS section (>) differ:"
    cat "${TMPDIR:-/tmp}/man-options.$$"
    status=1
}
rm -f "${TMPDIR:-/tmp}/man-options.$$"

text=$(sed 's/\\-/-/g' "$man")
for option in $("$exe" convert --help | helpOptions); do
    grep -qF -- "$option" <<<"$text" || { echo "convert option $option is not in the man page"; status=1; }
done

files=$(sed -n '/^\.SH FILES/,/^\.SH /p' "$man")
for f in window.conf keys.txt; do
    grep -qF "$f" <<<"$files" || { echo "the man page's FILES section does not name $f"; status=1; }
done
[ "$status" = 0 ] && echo "man page and --help: the same options"
exit "$status"
