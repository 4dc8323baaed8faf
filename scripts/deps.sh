# Sourced by the set-up scripts: installs the Debian packages the build needs when any is missing.
rdui_packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
               libabsl-dev libfast-float-dev libdragonbox-dev python3-ezdxf
               libdxflib-dev dpkg-dev qt6-base-dev fonts-noto-cjk xvfb clang-14 libclang-rt-14-dev locales)

rdui_install_missing() {
  local missing=()
  for p in "${rdui_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
