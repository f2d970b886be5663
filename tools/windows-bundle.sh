#!/usr/bin/env bash
# Makes the bundle that runs the tests on Windows itself (docs/windows.md):
#
#   tools/windows-bundle.sh
#
# Writes dist/Kestrova-tests-<version>.zip, one folder Kestrova-tests-<version>/ holding
#   Kestrova.exe             the shipped exe: the release's bytes (checked)
#   kestrova_win_tests.exe   the Windows-side tests
#   kestrova_e2e.exe         the end-to-end driver
#   sleeper.exe              a program that only waits; copies stand in for the game clients
#   count-results.exe        sums the results
#   run-tests.cmd            runs everything and ends with "N passed, N failed"
# The zip's order, times and permissions are fixed (tools/zip-folder.py, SOURCE_DATE_EPOCH).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/release.sh
. "$root/tools/release.sh"

# bundle_check_exe EXE VERSION: EXE is the release's exe. release_build has checked that the
# tests were built against the release build's bytes; a release of this version already in dist/
# must carry the same bytes (less its signature, when it has one).
bundle_check_exe() {
  local exe=$1 released=$root/dist/Kestrova-$2/Kestrova.exe unsigned
  [ -f "$released" ] || return 0
  cmp -s "$released" "$exe" && return 0
  unsigned=$(mktemp -d)
  osslsigncode remove-signature -in "$released" -out "$unsigned/Kestrova.exe" >/dev/null 2>&1 &&
    cmp "$unsigned/Kestrova.exe" "$exe"
  local same=$?
  rm -rf "$unsigned"
  [ $same = 0 ] || echo "windows-bundle: $released is not this build's exe" >&2
  return $same
}

main() {
  "$root/tools/install-deps.sh"
  local version name stage
  version=$(kestrova_version)
  name=Kestrova-tests-$version
  stage=$root/dist/$name
  echo "== build $name"
  release_build count_results
  rm -rf "$stage" "$stage.zip"
  mkdir -p "$stage"
  cp "$root/build/release/Kestrova.exe" "$stage/"
  bundle_check_exe "$stage/Kestrova.exe" "$version"
  cp "$root"/build/win32/{kestrova_win_tests,kestrova_e2e,sleeper,count-results}.exe "$stage/"
  sed 's/$/\r/' "$root/tests/bundle/run-tests.cmd" >"$stage/run-tests.cmd"  # cmd reads CR LF
  python3 "$root/tools/zip-folder.py" "$stage" "$stage.zip" "$(release_epoch)"
  echo "windows-bundle: wrote dist/$name.zip"
}

main "$@"
