#!/usr/bin/env bash
# Installs the build into a new prefix and runs the installed roadui from an empty folder, with no
# variable naming the data: it must find its libraries, its module and its shipped data under the
# prefix alone. Then packs the build as a .deb and checks what the package holds and depends on.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
for f in bin/roadui lib/roaddesignui/libRoadDesignUI.so share/roaddesignui/config/RoadBoard.ini \
         share/roaddesignui/drawings/site-plan.dxf share/roaddesignui/scripts/demo.roadui \
         share/applications/roaddesignui.desktop share/icons/hicolor/scalable/apps/roaddesignui.svg; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
if readelf -d "$prefix/bin/roadui" "$prefix"/lib/roaddesignui/*.so | grep -q "$build"; then
  fail "an installed file still looks for libraries in the build folder"
fi

mkdir -p "$work/empty" "$work/home"
run() {
  (cd "$work/empty" && env -u ROADDESIGN_DATA -u ROADDESIGN_HOME -u XDG_CONFIG_HOME -u XDG_DATA_HOME \
     -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" "$prefix/bin/roadui" "$@")
}
version=$(run --version) || fail "roadui --version"
echo "$version"
grep -q "^module: $prefix/lib/roaddesignui/libRoadDesignUI.so" <<<"$version" || fail "the installed roadui did not load the installed module"
grep -q "^data: $prefix/share/roaddesignui" <<<"$version" || fail "the installed roadui does not read the installed data"

run demo >"$work/demo.log" 2>&1 || { tail -20 "$work/demo.log"; fail "the installed demo failed"; }
grep -q "What the dialogs stored in the drawing" "$work/demo.log" || { tail -20 "$work/demo.log"; fail "the installed demo printed no records"; }
if run --help | grep -q "roadui gui"; then
  # The window view, offscreen: a dialog drawn from the installed module's templates and data.
  QT_QPA_PLATFORM=offscreen run shot CROSSINGTABLE "$work/shot.png" >"$work/shot.log" 2>&1 || { cat "$work/shot.log"; fail "the installed roadui took no shot"; }
  [ -s "$work/shot.png" ] || fail "the installed roadui's shot is empty"
fi

if command -v cpack >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
  deb=$(ls "$work"/package/*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  grep -q "libstdc++6" <<<"$depends" || fail "the package does not depend on Debian's libstdc++6"
  grep -q "fonts-noto-cjk" <<<"$depends" || fail "the package does not depend on the CJK font"
  grep -q "roaddesignui\|libhost\|libaddon" <<<"$depends" && fail "the package depends on its own private libraries"
  contents=$(dpkg-deb -c "$deb")
  grep -q "./usr/bin/roadui$" <<<"$contents" || fail "the package lacks usr/bin/roadui"
  grep -q "./usr/share/applications/roaddesignui.desktop$" <<<"$contents" || fail "the package lacks its desktop entry"
else
  echo "cpack or dpkg-shlibdeps missing: the package is not checked"
fi
echo "installed roadui runs from $prefix"
