#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed roadui there: its libraries come
# from the prefix, its add-on folders are seeded from the prefix's share/roaddesignui/data, and its
# demo runs to the end.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/roadui lib/roaddesignui/libRoadDesignUI.so share/applications/roadui.desktop \
         share/icons/hicolor/scalable/apps/roadui.svg "share/roaddesignui/data/standards/国家标准/参数配置/道路最小宽度.ini" \
         share/roaddesignui/data/help/RoadDesign.html; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
libraries=$(ldd "$prefix/bin/roadui")
grep -q "$prefix/bin/../lib/roaddesignui/libRoadDesignUI.so" <<<"$libraries" || { echo "$libraries"; echo "the module is not taken from the prefix"; exit 1; }
if grep -q "$build" <<<"$libraries"; then echo "$libraries"; echo "a library is taken from the build tree"; exit 1; fi

# A file only the installed data has shows where the add-on's folders were seeded from.
echo marker > "$prefix/share/roaddesignui/data/config/installed-marker.txt"
export ROADDESIGN_HOME="$prefix/home"
unset ROADDESIGN_DATA DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
cd "$prefix"
"$prefix/bin/roadui" demo > demo.txt 2>&1 || { cat demo.txt; exit 1; }
grep -q "What the dialogs stored in the drawing" demo.txt || { cat demo.txt; exit 1; }
# A shot reads the crossing table from the add-on's folders, seeding them.
"$prefix/bin/roadui" shot CROSSINGTABLE shot.png > shot.txt 2>&1 || { cat shot.txt; exit 1; }
find "$ROADDESIGN_HOME" -name installed-marker.txt | grep -q . || { echo "the add-on's folders were not seeded from the prefix"; exit 1; }
echo "installed roadui ran from $prefix"
