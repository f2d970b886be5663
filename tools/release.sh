#!/usr/bin/env bash
# Makes the download: Kestrova.exe in its release configuration, tested as shipped, signed when a
# certificate is given, with its checksums and a reproducible zip.
#
#   tools/release.sh [--smoke]
#
# Writes dist/Kestrova-<version>/ (Kestrova.exe, 使用说明.txt, SHA256SUMS) and
# dist/Kestrova-<version>.zip; <version> is the project's version in CMakeLists.txt. The Windows-side
# and end-to-end tests run under Wine against exactly the exe in dist/ (signed, if it is).
#   --smoke   only a short end-to-end run against that exe (for CI, whose test levels have already
#             run everything against the same release build)
#
# Environment:
#   KESTROVA_SIGN_PFX        PKCS#12 file holding the code-signing certificate and its key;
#                            the exe is signed (Authenticode, SHA-256) only when this is set
#   KESTROVA_SIGN_PASSWORD   that file's password (handed to osslsigncode in a private file)
#   KESTROVA_SIGN_TIMESTAMP  URL of an RFC 3161 timestamp server; without it, no time stamp
#   SOURCE_DATE_EPOCH        time of the zip's entries; default: the last commit's time
#   KESTROVA_WINE_LENT       set by a caller that has a Wine prefix and display up already
#                            (tools/wine-env.sh) and exported: the tests run there
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
smoke_filter='Discovery.RegistryFolderIsShownWithoutTheDialog:MainWindow.*:Switch.TypicalRun:'
smoke_filter+='SingleInstance.SecondCopyEndsWithoutShowingAnything:Closing.*'
e2e_filter=*
if [ "${1:-}" = --smoke ]; then e2e_filter=$smoke_filter; fi

"$root/tools/install-deps.sh"
version=$(sed -n 's/^project(Kestrova VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
name=Kestrova-$version
stage=$root/dist/$name
: "${SOURCE_DATE_EPOCH:=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}"

echo "== build $name"
cmake --preset release >/dev/null
cmake --build build/release -j2
cmake --preset win32 >/dev/null
cmake --build build/win32 -j2 --target Kestrova kestrova_win_tests kestrova_e2e sleeper
cmp build/release/Kestrova.exe build/win32/Kestrova.exe

rm -rf "$stage" "$root/dist/$name.zip"
mkdir -p "$stage"

# sign_exe IN OUT: Authenticode signature with the certificate of KESTROVA_SIGN_PFX.
sign_exe() {
  local secrets
  secrets=$(umask 077 && mktemp -d)
  printf '%s' "${KESTROVA_SIGN_PASSWORD:-}" >"$secrets/password"
  local timestamp=()
  [ -z "${KESTROVA_SIGN_TIMESTAMP:-}" ] || timestamp=(-ts "$KESTROVA_SIGN_TIMESTAMP")
  local status=0
  osslsigncode sign -pkcs12 "$KESTROVA_SIGN_PFX" -readpass "$secrets/password" -h sha256 \
    -n Kestrova "${timestamp[@]}" -in "$1" -out "$2" >/dev/null || status=$?
  rm -rf "$secrets"
  return $status
}

if [ -n "${KESTROVA_SIGN_PFX:-}" ]; then
  echo "== sign with $KESTROVA_SIGN_PFX${KESTROVA_SIGN_TIMESTAMP:+, time stamp from $KESTROVA_SIGN_TIMESTAMP}"
  sign_exe build/release/Kestrova.exe "$stage/Kestrova.exe"
  # The signature must come off again to exactly the reproducible bytes.
  unsigned=$(mktemp -d)  # osslsigncode won't overwrite a file
  osslsigncode remove-signature -in "$stage/Kestrova.exe" -out "$unsigned/Kestrova.exe" >/dev/null
  cmp "$unsigned/Kestrova.exe" build/release/Kestrova.exe
  rm -rf "$unsigned"
else
  echo "== unsigned: KESTROVA_SIGN_PFX is not set (Windows will name the publisher as unknown)"
  cp build/release/Kestrova.exe "$stage/Kestrova.exe"
fi

echo "== tests against $stage/Kestrova.exe"
tests=$root/build/release-tests
rm -rf "$tests"
mkdir -p "$tests"
cp build/win32/kestrova_win_tests.exe build/win32/kestrova_e2e.exe build/win32/sleeper.exe \
  "$stage/Kestrova.exe" "$tests/"
(
  # shellcheck source=tools/wine-env.sh
  . "$root/tools/wine-env.sh"
  if [ -n "${KESTROVA_WINE_LENT:-}" ]; then
    wine_env_reset  # a caller making several releases in a row lends its prefix and display
  else
    trap wine_env_down EXIT
    wine_env_up
  fi
  cd "$tests"
  if [ "$e2e_filter" = '*' ]; then wine kestrova_win_tests.exe; wine_env_reset; fi
  wine kestrova_e2e.exe "--gtest_filter=$e2e_filter"
)
cmp "$stage/Kestrova.exe" "$tests/Kestrova.exe"

echo "== package"
# Notepad reads UTF-8 with a byte-order mark on every Windows, whatever its code page.
{
  printf '\xef\xbb\xbf'
  sed -e "s/@VERSION@/$version/" -e 's/$/\r/' resources/readme-zh.txt
} >"$stage/使用说明.txt"
(cd "$stage" && sha256sum Kestrova.exe 使用说明.txt >SHA256SUMS)

# Fixed order, times and permissions: the same files always give the same zip bytes.
python3 - "$root/dist" "$name" "$SOURCE_DATE_EPOCH" <<'PY'
import sys, time, zipfile
from pathlib import Path
dist, name, epoch = Path(sys.argv[1]), sys.argv[2], max(int(sys.argv[3]), 315532800)
stamp = time.gmtime(epoch)[:6]
with zipfile.ZipFile(dist / f"{name}.zip", "w") as archive:
    for path in sorted((dist / name).iterdir()):
        entry = zipfile.ZipInfo(f"{name}/{path.name}", date_time=stamp)
        entry.create_system = 3          # Unix, so the permissions below are read
        entry.external_attr = 0o644 << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(entry, path.read_bytes(), compresslevel=9)
PY
echo "release: wrote $stage/ and dist/$name.zip"
cat "$stage/SHA256SUMS"
