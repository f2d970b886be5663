#!/usr/bin/env bash
# Makes the bundle that runs the tests on Windows itself (docs/windows.md):
#
#   tools/windows-bundle.sh
#
# Writes dist/Kestrova-tests-<version>.zip, one folder Kestrova-tests-<version>/ holding
#   Kestrova.exe             the shipped exe: the release build's bytes, the tests' own copy
#   kestrova_win_tests.exe   the Windows-side tests
#   kestrova_e2e.exe         the end-to-end driver
#   sleeper.exe              a program that only waits; copies stand in for the game clients
#   dll_probe.exe, planted.dll   what the planted-DLL cases plant beside copies of the exe
#   count-results.exe        sums the results
#   run-tests.cmd            runs everything and ends with "N passed, N failed"
# The zip's order, times and permissions are fixed (tools/zip-folder.py, SOURCE_DATE_EPOCH).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/release.sh
. "$root/tools/release.sh"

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
  # release_build has checked that the tests were built against exactly these bytes.
  cp "$root/build/release/Kestrova.exe" "$stage/"
  cp "${release_test_files[@]/#/$root/build/win32/}" "$root/build/win32/count-results.exe" \
    "$stage/"
  sed 's/$/\r/' "$root/tests/bundle/run-tests.cmd" >"$stage/run-tests.cmd"  # cmd reads CR LF
  python3 "$root/tools/zip-folder.py" "$stage" "$stage.zip" "$(release_epoch)"
  echo "windows-bundle: wrote dist/$name.zip"
}

main "$@"
