# Sourced by the set-up scripts: installs the Debian packages named, the missing ones only.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "wavedemo: need root or sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  echo "wavedemo: installing ${missing[*]}"
  # Another install may hold dpkg's lock (parallel set-up runs): wait for it.
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
      --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake g++ make pkg-config libsdl2-dev libx11-dev libpng-dev zlib1g-dev
  hershey-fonts-data console-setup-linux libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libqrcodegencpp-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick
  x11-utils clang libclang-rt-14-dev dpkg-dev file groff-base python3 python3-numpy python3-pywt lintian
  desktop-file-utils openbox cmark-gfm poppler-utils zbar-tools)
# The page (scripts/web) and its tests in a real browser.
WEB_PACKAGES=(emscripten node-acorn python3 cmark-gfm chromium chromium-driver python3-selenium
  firefox-esr webkit2gtk-driver python3-websockets xvfb xauth xdotool imagemagick python3-numpy poppler-utils
  zbar-tools)
