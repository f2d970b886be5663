#!/usr/bin/env bash
# Makes the download: Kestrova.exe in its release configuration, tested as shipped, signed when a
# certificate is given, with its checksums and a reproducible zip.
#
#   tools/release.sh [--smoke]
#
# Writes dist/Kestrova-<version>/ (Kestrova.exe, 使用说明.txt, SHA256SUMS) and
# dist/Kestrova-<version>.zip; <version> is the project's version in CMakeLists.txt. The Windows-side
# and end-to-end tests run under Wine against exactly the exe in dist/ (signed, if it is); the
# cases they skip are named with their reasons.
#   --smoke   only the end-to-end cases whose suite name begins with "Smoke", against that exe
#             (for CI, whose test levels have already run everything against the same release
#             build)
#
# Environment:
#   KESTROVA_SIGN_PFX        PKCS#12 file holding the code-signing certificate and its key;
#                            the exe is signed (Authenticode, SHA-256) only when this is set
#   KESTROVA_SIGN_PASSWORD   that file's password (handed to osslsigncode in a private file)
#   KESTROVA_SIGN_TIMESTAMP  URL of an RFC 3161 timestamp server; without it, no time stamp
#   SOURCE_DATE_EPOCH        time of the zip's entries; default: the last commit's time
#
# Sourced (tools/release-check.sh, tools/windows-bundle.sh), it only defines its functions.
release_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tools/version.sh
. "$release_root/tools/version.sh"
# shellcheck source=tools/wine-env.sh
. "$release_root/tools/wine-env.sh"

# The end-to-end cases of the smoke run: start-up, the window, the typical run, the second copy.
release_smoke_filter='Smoke*'
# What the tests need beside the exe they test (build/win32): the test programs, the sleeper that
# stands in for the game clients, and the program and DLL the planted-DLL cases plant.
release_test_files=(kestrova_win_tests.exe kestrova_e2e.exe sleeper.exe dll_probe.exe planted.dll)

# release_build [TARGET...]: builds Kestrova.exe in its release configuration and the test
# programs (and TARGETs of the test configuration), which run against a copy of exactly that file.
release_build() {
  (
    cd "$release_root" &&
      cmake --preset release >/dev/null &&
      cmake --build build/release -j2 &&
      cmake --preset win32 >/dev/null &&
      cmake --build build/win32 -j2 --target Kestrova kestrova_win_tests kestrova_e2e sleeper "$@" &&
      cmp build/release/Kestrova.exe build/win32/Kestrova.exe
  )
}

# release_sign IN OUT: Authenticode signature with the certificate of KESTROVA_SIGN_PFX.
release_sign() {
  local secrets status=0 timestamp=()
  secrets=$(umask 077 && mktemp -d) || return 1
  printf '%s' "${KESTROVA_SIGN_PASSWORD:-}" >"$secrets/password"
  [ -z "${KESTROVA_SIGN_TIMESTAMP:-}" ] || timestamp=(-ts "$KESTROVA_SIGN_TIMESTAMP")
  osslsigncode sign -pkcs12 "$KESTROVA_SIGN_PFX" -readpass "$secrets/password" -h sha256 \
    -n Kestrova "${timestamp[@]}" -in "$1" -out "$2" >/dev/null || status=$?
  rm -rf "$secrets"
  return $status
}

# release_stage_exe STAGE: the exe of the download, signed when a certificate is given. A
# signature must come off again to exactly the reproducible bytes.
release_stage_exe() {
  local stage=$1 built=$release_root/build/release/Kestrova.exe unsigned
  if [ -z "${KESTROVA_SIGN_PFX:-}" ]; then
    echo "== unsigned: KESTROVA_SIGN_PFX is not set (Windows will name the publisher as unknown)"
    cp "$built" "$stage/Kestrova.exe"
    return
  fi
  echo "== sign with $KESTROVA_SIGN_PFX${KESTROVA_SIGN_TIMESTAMP:+, time stamp from $KESTROVA_SIGN_TIMESTAMP}"
  release_sign "$built" "$stage/Kestrova.exe" || return 1
  unsigned=$(mktemp -d) || return 1  # osslsigncode won't overwrite a file
  osslsigncode remove-signature -in "$stage/Kestrova.exe" -out "$unsigned/Kestrova.exe" \
    >/dev/null && cmp "$unsigned/Kestrova.exe" "$built"
  local same=$?
  rm -rf "$unsigned"
  return $same
}

# release_test STAGE E2E_FILTER: the Windows-side tests (all, unless the filter is the smoke
# run's) and the end-to-end cases of the filter, under Wine in the prefix and display that are up,
# against a copy of the staged exe; then names every case they skipped.
release_test() {
  local stage=$1 filter=$2 tests=$release_root/build/release-tests status=0
  echo "== tests against $stage/Kestrova.exe"
  rm -rf "$tests"
  mkdir -p "$tests/results" || return 1
  cp "${release_test_files[@]/#/$release_root/build/win32/}" "$stage/Kestrova.exe" "$tests/" ||
    return 1
  if [ "$filter" != "$release_smoke_filter" ]; then
    (cd "$tests" && wine kestrova_win_tests.exe "--gtest_output=xml:Z:$tests/results/win.xml") ||
      status=1
    wine_env_reset
  fi
  (cd "$tests" && wine kestrova_e2e.exe "--gtest_filter=$filter" \
    "--gtest_output=xml:Z:$tests/results/e2e.xml") || status=1
  python3 "$release_root/tools/count-results.py" "$tests"/results/*.xml || status=1
  cmp "$stage/Kestrova.exe" "$tests/Kestrova.exe" || status=1
  return $status
}

# release_package STAGE VERSION: the instructions, the checksums and the zip beside the folder.
release_package() {
  local stage=$1 version=$2
  echo "== package"
  # Notepad reads UTF-8 with a byte-order mark on every Windows, whatever its code page.
  {
    printf '\xef\xbb\xbf'
    sed -e "s/@VERSION@/$version/" -e 's/$/\r/' "$release_root/resources/readme-zh.txt"
  } >"$stage/使用说明.txt" || return 1
  (cd "$stage" && sha256sum Kestrova.exe 使用说明.txt >SHA256SUMS) || return 1
  python3 "$release_root/tools/zip-folder.py" "$stage" "$stage.zip" "$(release_epoch)"
}

# The zip's time: SOURCE_DATE_EPOCH, or the last commit's.
release_epoch() {
  echo "${SOURCE_DATE_EPOCH:-$(git -C "$release_root" log -1 --format=%ct 2>/dev/null || echo 315532800)}"
}

# make_release [--smoke]: the whole release, tested under Wine in the prefix and display that are
# up (wine_env_up).
make_release() {
  local filter='*' version stage
  [ "${1:-}" != --smoke ] || filter=$release_smoke_filter
  version=$(kestrova_version) || return 1
  stage=$release_root/dist/Kestrova-$version
  echo "== build Kestrova-$version"
  release_build || return 1
  rm -rf "$stage" "$stage.zip"
  mkdir -p "$stage" || return 1
  release_stage_exe "$stage" || return 1
  release_test "$stage" "$filter" || return 1
  release_package "$stage" "$version" || return 1
  echo "release: wrote $stage/ and dist/Kestrova-$version.zip"
  cat "$stage/SHA256SUMS"
}

main() {
  set -euo pipefail
  "$release_root/tools/install-deps.sh"
  trap wine_env_down EXIT
  wine_env_up
  make_release "$@"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then main "$@"; fi
