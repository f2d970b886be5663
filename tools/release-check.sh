#!/usr/bin/env bash
# CI's proof that the download can be trusted:
#   - two clean builds of Kestrova.exe alone, from copies of the source in two folders, one after
#     the other with another time zone, locale and umask, give the same bytes, and the same bytes
#     as the exe the test levels ran against (build/release);
#   - tools/release.sh signs with a throwaway self-signed certificate made here: the signature
#     verifies, the signed exe passes the end-to-end smoke run under Wine, SHA256SUMS names the
#     signed bytes, and removing the signature gives back exactly the unsigned bytes;
#   - the exe stays within its size budget (160 KiB);
#   - two unsigned runs of tools/release.sh write the same zip.
#
#   tools/release-check.sh [--xml FILE]     FILE: one GoogleTest-style case per check
# No key or certificate is kept: they live in a temporary folder removed at the end.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 1
# shellcheck source=tools/results-xml.sh
. "$root/tools/results-xml.sh"
xml=""
[ "${1:-}" != --xml ] || xml=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-release-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0

check() {  # check NAME ok|fail [MESSAGE]
  result_case "$1" "$2" "${3:-}"
  if [ "$2" = ok ]; then echo "ok: $1"; else echo "FAILED: $1: ${3:-}" >&2; failed=1; fi
}

# same_bytes A B: true when equal; otherwise prints where they first differ and how many bytes do.
same_bytes() {
  cmp "$1" "$2" >&2 && return 0
  echo "$(cmp -l "$1" "$2" 2>/dev/null | wc -l) bytes differ; the first ones (byte number from 1, then the two octal values):" >&2
  cmp -l "$1" "$2" 2>/dev/null | head -5 >&2
  return 1
}

# clean_build FOLDER UMASK ENV...: a copy of the working tree in FOLDER, built with the release
# preset under that umask and environment.
clean_build() {
  local folder=$1 mask=$2
  shift 2
  mkdir -p "$folder"
  tar -C "$root" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$folder" -xf -
  (cd "$folder" && umask "$mask" && env "$@" sh -c \
    'cmake --preset release >/dev/null && cmake --build build/release -j2 >/dev/null')
}

echo "== reproducible: two clean builds"
clean_build "$work/a" 022 TZ=UTC LC_ALL=C &&
  clean_build "$work/second-folder/elsewhere" 027 TZ=Asia/Shanghai LC_ALL=zh_CN.UTF-8 \
    SOURCE_DATE_EPOCH=1700000000
first=$work/a/build/release/Kestrova.exe second=$work/second-folder/elsewhere/build/release/Kestrova.exe
if [ -s "$first" ] && [ -s "$second" ] && same_bytes "$first" "$second"; then
  check ReproducibleFromTwoFolders ok
else
  check ReproducibleFromTwoFolders fail "two clean builds differ or did not build"
fi
if [ -s "$first" ] && same_bytes "$first" build/release/Kestrova.exe; then
  check TestedExeIsTheReproducibleOne ok
else
  check TestedExeIsTheReproducibleOne fail "build/release/Kestrova.exe differs from a clean build"
fi

# The exe at its floor stays there: a change that brings back a large part of the runtime fails.
budget=$((160 * 1024))
size=$(stat -c %s build/release/Kestrova.exe 2>/dev/null || echo 0)
if [ "$size" -gt 0 ] && [ "$size" -le "$budget" ]; then
  check ExeWithinSizeBudget ok
else
  check ExeWithinSizeBudget fail "build/release/Kestrova.exe is $size bytes, the budget $budget"
fi

# One Wine prefix and display serve the three releases below.
# shellcheck source=tools/release.sh
. "$root/tools/release.sh"
name=Kestrova-$(kestrova_version)
trap 'wine_env_down; rm -rf "$work"' EXIT
wine_env_up
release() {
  wine_env_reset
  make_release --smoke >"$work/release.log" 2>&1 || { tail -30 "$work/release.log"; return 1; }
}

echo "== release, unsigned"
if KESTROVA_SIGN_PFX='' release; then
  cp "dist/$name.zip" "$work/unsigned-1.zip"
  check UnsignedReleaseRuns ok
else
  check UnsignedReleaseRuns fail "tools/release.sh failed (see above)"
fi

echo "== release, signed with a throwaway certificate"
keys=$work/keys
mkdir -p "$keys"
openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Kestrova CI throwaway" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null &&
  openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/cert.pem" -out "$keys/sign.pfx" \
    -passout pass:throwaway
if KESTROVA_SIGN_PFX=$keys/sign.pfx KESTROVA_SIGN_PASSWORD=throwaway release; then
  check SignedExePassesSmokeRun ok
  signed=dist/$name/Kestrova.exe
  if osslsigncode verify -CAfile "$keys/cert.pem" -in "$signed" >"$work/verify.log" 2>&1 &&
      grep -q 'Signature verification: ok' "$work/verify.log" &&
      [ "$(sed -n 's/^Current message digest *: *//p' "$work/verify.log")" = \
        "$(sed -n 's/^Calculated message digest *: *//p' "$work/verify.log")" ]; then
    check SignatureVerifies ok
  else
    cat "$work/verify.log" >&2
    check SignatureVerifies fail "osslsigncode verify: see the output above"
  fi
  # The check above can fail: one byte changed in the signed code must break the signature.
  cp "$signed" "$work/tampered.exe"
  printf '\x00' | dd of="$work/tampered.exe" bs=1 seek=4096 conv=notrunc 2>/dev/null
  if osslsigncode verify -CAfile "$keys/cert.pem" -in "$work/tampered.exe" >/dev/null 2>&1; then
    check TamperedExeFailsVerification fail "a changed byte still verifies"
  else
    check TamperedExeFailsVerification ok
  fi
  osslsigncode remove-signature -in "$signed" -out "$work/removed.exe" >/dev/null
  if same_bytes "$work/removed.exe" build/release/Kestrova.exe; then
    check SignatureRemovedGivesUnsignedBytes ok
  else
    check SignatureRemovedGivesUnsignedBytes fail "remove-signature does not give the unsigned bytes"
  fi
  listed=$(sed -n 's/  Kestrova\.exe$//p' "dist/$name/SHA256SUMS")
  if [ "$listed" = "$(sha256sum <"$signed" | cut -d' ' -f1)" ] &&
      [ "$listed" != "$(sha256sum <build/release/Kestrova.exe | cut -d' ' -f1)" ]; then
    check ChecksumsNameTheSignedBytes ok
  else
    check ChecksumsNameTheSignedBytes fail "SHA256SUMS does not name the signed exe"
  fi
else
  check SignedExePassesSmokeRun fail "tools/release.sh with a certificate failed (see above)"
fi

echo "== release, unsigned again: the same zip"
if ! KESTROVA_SIGN_PFX='' release; then
  check ZipIsReproducible fail "the second unsigned tools/release.sh failed (see above)"
elif [ -s "$work/unsigned-1.zip" ] && same_bytes "$work/unsigned-1.zip" "dist/$name.zip"; then
  check ZipIsReproducible ok
else
  check ZipIsReproducible fail "two unsigned releases wrote different zips"
fi

[ -z "$xml" ] || results_write "$xml" release
exit $failed
