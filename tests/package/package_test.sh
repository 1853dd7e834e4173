#!/usr/bin/env bash
# Packaging checks run by ctest, on the build folder as it is (nothing is
# rebuilt):
#   package_test.sh install BUILD_DIR WITH_ROMWRITER MAN_SUFFIX VERSION
#     cmake --install into a temporary prefix: exactly the expected files;
#     the installed romwriter_tty tells its version and runs a Copy in a copy
#     of the installed example workspace.
#   package_test.sh deb BUILD_DIR WITH_ROMWRITER MAN_SUFFIX VERSION
#     cpack -G DEB into a temporary folder: dpkg-deb -c lists exactly the
#     expected files, and the control fields are filled in.
#   package_test.sh man SOURCE_DIR VERSION
#     every manual page renders through groff -ww without a warning and
#     names the version in its title line.
# Exit status 77 marks a check that cannot run here (ctest shows it skipped).
set -euo pipefail

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files the install rules put under the prefix, sorted.
expected_files() {
  local with_romwriter=$1 man=$2
  {
    echo bin/romwriter_tty
    [ "$with_romwriter" = 1 ] && echo bin/romwriter
    echo share/bash-completion/completions/romwriter
    echo share/bash-completion/completions/romwriter_tty
    echo share/doc/romwriter/README.md
    echo share/doc/romwriter/guide.md
    echo "share/man/man1/romwriter.1$man"
    echo "share/man/man1/romwriter_tty.1$man"
    echo "share/man/man5/romwriter-files.5$man"
    echo share/romwriter/examples/README.md
    echo share/romwriter/examples/ROM.CFG
    echo share/romwriter/examples/VC.CFG
    echo share/romwriter/examples/pattern27256.hex
    echo share/zsh/site-functions/_romwriter
  } | LC_ALL=C sort
}

compare_lists() {
  local what=$1 expected=$2 actual=$3
  if ! diff -u "$expected" "$actual"; then
    fail "$what: the installed files differ from the expected ones (- expected, + found)"
  fi
}

check_install() {
  local build=$1 with_romwriter=$2 man=$3 version=$4
  local prefix="$work/prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  expected_files "$with_romwriter" "$man" >"$work/expected"
  (cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/actual"
  compare_lists "cmake --install" "$work/expected" "$work/actual"

  local first
  first=$("$prefix/bin/romwriter_tty" --version </dev/null | head -n 1)
  [ "$first" = "romwriter_tty (romwriter) $version" ] || fail "--version says: $first"

  # A Copy from the Intel hex test pattern into a binary file, in a copy of
  # the installed workspace, as a new user would start.
  cp -r "$prefix/share/romwriter/examples" "$work/ws"
  local status=0
  (cd "$work/ws" && "$prefix/bin/romwriter_tty" -MC -S4 -Tpattern27256.hex -U1 -Vcopy.bin \
    -LA -X0 -Y -Z0 -C -Q </dev/null >"$work/copy.out" 2>&1) || status=$?
  if [ "$status" -ne 5 ]; then
    cat "$work/copy.out"
    fail "the installed romwriter_tty ended a Copy with status $status"
  fi
  local size
  size=$(wc -c <"$work/ws/copy.bin")
  [ "$size" -eq 32768 ] || fail "the Copy wrote $size bytes instead of 32768"
  echo "cmake --install: $(wc -l <"$work/actual") files; the installed romwriter_tty runs a Copy"
}

check_deb() {
  local build=$1 with_romwriter=$2 man=$3 version=$4
  command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"
  command -v dpkg-shlibdeps >/dev/null || skip "dpkg-shlibdeps (dpkg-dev) is not installed"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.out" 2>&1 ||
    { cat "$work/cpack.out"; fail "cpack -G DEB failed"; }
  local debs=("$work/pkg"/romwriter_*.deb)
  [ -f "${debs[0]}" ] || fail "cpack made no romwriter_*.deb"
  local deb=${debs[0]}
  expected_files "$with_romwriter" "$man" | sed 's|^|usr/|' >"$work/expected"
  dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort \
    >"$work/actual"
  compare_lists "dpkg-deb -c" "$work/expected" "$work/actual"

  local arch
  arch=$(dpkg --print-architecture)
  [ "$(basename "$deb")" = "romwriter_${version}_${arch}.deb" ] ||
    fail "package file name $(basename "$deb")"
  for field in Package Version Architecture Maintainer Depends Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the control field $field is empty"
  done
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version $(dpkg-deb -f "$deb" Version)"
  # shlibdeps found the C++ runtime the programs link.
  dpkg-deb -f "$deb" Depends | grep -q 'libstdc++6' || fail "Depends lacks libstdc++6"
  # A long description follows the summary line.
  [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 3 ] || fail "no long description"
  echo "$(basename "$deb"): $(wc -l <"$work/actual") files; Depends: $(dpkg-deb -f "$deb" Depends)"
}

check_man() {
  local source=$1 version=$2
  if ! command -v groff >/dev/null; then
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
      apt-get install -y --no-install-recommends groff-base >/dev/null 2>&1 ||
        { apt-get update -qq >/dev/null 2>&1 &&
          apt-get install -y --no-install-recommends groff-base >/dev/null 2>&1; } || true
    fi
    command -v groff >/dev/null || skip "groff is not installed (apt-get install groff-base)"
  fi
  local page
  for page in "$source"/man/*.[1-9]; do
    # preconv and tbl, as man does (the pages start with '\" t for tbl).
    local warnings
    warnings=$(groff -k -t -man -ww -z -Tutf8 "$page" 2>&1)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    # The title line names the version being built.
    grep -q "^\.TH .* \"romwriter $version\" " "$page" ||
      fail "$(basename "$page"): its .TH line does not name romwriter $version"
  done
  echo "groff -ww: no warning in $(ls "$source"/man/*.[1-9] | wc -l) pages"
}

# The manual pages are installed compressed when gzip was found ("-": not).
[ "${4:-}" = "-" ] && set -- "$1" "$2" "$3" "" "$5"

case ${1:-} in
  install) check_install "$2" "$3" "$4" "$5" ;;
  deb) check_deb "$2" "$3" "$4" "$5" ;;
  man) check_man "$2" "$3" ;;
  *) fail "usage: $0 install|deb|man ..." ;;
esac
