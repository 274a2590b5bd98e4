#!/usr/bin/env bash
# make install into a temporary root: the files land where a Linux desktop
# looks for them, and the installed program, moved to another prefix and
# started with a fresh data folder, fills that folder from its own installed
# data and from nowhere else (not from the source or build tree it was built
# in, which still exist while this runs).
# Usage: install_tree.sh <cmake> <build dir> <source dir>
set -euo pipefail
cmake=$1 build=$2 source=$3

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR="$root/dest" "$cmake" --install "$build" --prefix /opt/quorvane >"$root/install.log" ||
  { cat "$root/install.log" >&2; fail "cmake --install failed"; }
prefix=$root/dest/opt/quorvane

for f in bin/quorvane share/quorvane/standard.tpl share/quorvane/english.dct share/quorvane/help/quorvane.html \
  share/applications/quorvane.desktop share/icons/hicolor/scalable/apps/quorvane.svg; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/quorvane" ] || fail "bin/quorvane is not executable"
# Every shipped file (templates, plug-ins, macros, help pages) is installed.
diff <(cd "$source/data" && find . -type f | sort) \
  <(cd "$prefix/share/quorvane" && find . -type f ! -name english.dct | sort) ||
  fail "share/quorvane differs from the shipped data"

desktop=$prefix/share/applications/quorvane.desktop
desktop-file-validate "$desktop" || fail "quorvane.desktop does not validate"
# The entry's icon and program are the installed ones.
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon is not installed"
exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec" ] || fail "Exec=$exec is not the installed program"

# Nothing of the prefix is compiled in: the program runs from another one.
mv "$prefix" "$root/moved"
prefix=$(cd "$root/moved" && pwd -P)
# Mark the installed template and drop one installed file: the fresh data
# folder then shows where its files came from.
printf 'installed copy\n' >>"$prefix/share/quorvane/standard.tpl"
rm "$prefix/share/quorvane/TIPS.TXT"

home=$root/home
mkdir -p "$home"
env -u QUORVANE_DATA_DIR -u QUORVANE_CONFIG_DIR HOME="$home" XDG_DATA_HOME="$home/data" \
  XDG_CONFIG_HOME="$home/config" "$prefix/bin/quorvane" --prepare-data >"$root/out.txt" ||
  fail "quorvane --prepare-data failed"
data=$home/data/quorvane

grep -qxF "shipped data: $prefix/share/quorvane" "$root/out.txt" || fail "unexpected output: $(cat "$root/out.txt")"
grep -qxF "data folder: $data" "$root/out.txt" || fail "unexpected output: $(cat "$root/out.txt")"
cmp "$prefix/share/quorvane/standard.tpl" "$data/standard.tpl" || fail "the template is not the installed one"
# The data folder holds exactly the installed files: the dictionary and the
# help pages came along, and TIPS.TXT did not come from the source tree.
diff <(cd "$prefix/share/quorvane" && find . -type f | sort) <(cd "$data" && find . -type f | sort) ||
  fail "the data folder is not filled from the installed data alone"
cmp "$prefix/share/quorvane/english.dct" "$data/english.dct" || fail "english.dct differs"

echo "PASS: installed under a prefix, run from another, data from the installed tree only"
