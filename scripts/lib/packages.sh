# Sourced by the scripts: installs Debian packages the build or the tests
# need where they are missing and we may (root, or sudo without a password).
# Quiet; a failed install is left to the step that needs the package, which
# then says what is missing.

# install_packages PACKAGE...
install_packages() {
  command -v apt-get >/dev/null 2>&1 || return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1; then sudo="sudo -n"; fi
  export DEBIAN_FRONTEND=noninteractive
  { $sudo apt-get install -y -qq "$@" || { $sudo apt-get update -qq && $sudo apt-get install -y -qq "$@"; }; } >/dev/null 2>&1 || true
}

# The CRC-32 of the transfer summary comes from libdeflate: the build needs
# its header and library (libdeflate-dev); cmake stops without them.
need_libdeflate() {
  echo '#include <libdeflate.h>' | "${CXX:-c++}" -E -x c++ - >/dev/null 2>&1 || install_packages libdeflate-dev
}
