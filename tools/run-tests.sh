#!/usr/bin/env bash
# Installs what is missing, builds both presets and runs every level of tests:
#   unit (native, and again with AddressSanitizer), fuzz (libFuzzer targets, a bounded time
#   each), analysis (clang-tidy, cppcheck), workflows (the GitHub Actions workflow's schema),
#   bundle (the Windows bundle's run-tests.cmd under Wine: the Windows-side tests and the real
#   Kestrova.exe driven end to end on Xvfb), bundle-1252 (a part of it again in code page 1252, as
#   hosted Windows runners have), win-forced (the Windows-side tests with the Win32-only host),
#   e2e-model and screen-size cases (each on an Xvfb of its own), release (two clean builds give
#   the same exe, the signing round trip, the release zip).
# Ends with one line "N passed, N failed" over all levels; exits non-zero if any level failed,
# did not build or wrote no results.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 1
results=$root/build/test-results
level_timeout=300  # seconds; a hung level fails instead of stalling the run
other_screens=(1366x768)  # e2e cases named after a screen size run on an Xvfb of that size
model_sample='SwitchModelOnDisk*'  # the folder model's sample under Wine: its own level
model_timeout=600
# Run again in code page 1252: the smoke cases and the cases that skip without code page 936.
cp1252_filter='Smoke*:HostileRegistry/TakenValues*'
cp1252_skip='HostileRegistry/TakenValues.AsTheyStandAndSwitchBothWays/SecondByte5C: the system code page is 1252'
broken=()

note_broken() {
  broken+=("$1")
  echo "!! $1" >&2
}

# build NAME DIR CONFIGURE-ARGS...: configures and builds one tree; false if either step fails.
build() {
  local name=$1 dir=$2
  shift 2
  echo "== build $name (at ${SECONDS} s)"
  if ! { cmake "$@" >"$results/configure-$name.log" 2>&1 && cmake --build "$dir" -j2; }; then
    note_broken "$name: build failed (see $results/configure-$name.log and the output above)"
    return 1
  fi
}

# run_level NAME XML COMMAND...: runs one test program; the level fails if it fails or its XML
# results are missing.
run_level() {
  local name=$1 xml=$2
  shift 2
  echo "== level $name (at ${SECONDS} s)"
  timeout "$level_timeout" "$@" || note_broken "$name: tests failed (exit code $?)"
  [ -s "$xml" ] || note_broken "$name: no results in $xml"
}

# The Windows programs take the results path as a Windows path on drive Z: (the Unix root).
gtest_xml() { echo "--gtest_output=xml:$1"; }
wine_gtest_xml() { echo "--gtest_output=xml:Z:$1"; }

# run_bundle NAME FILTER [LINE]: the unpacked bundle's run-tests.cmd under Wine, the end-to-end
# cases of FILTER only; its XML is kept as NAME-win.xml and NAME-e2e.xml. Checked as a level of
# its own (NAME.xml): what it prints after its results line is what count-results.py makes of
# the same XML, its exit code is 0 exactly when nothing failed, and it printed LINE, if given.
run_bundle() {
  local name=$1 filter=$2 line=${3:-} status expected counted shown
  echo "== level $name (at ${SECONDS} s)"
  wine_env_reset
  (cd "$bundle" && timeout "$level_timeout" wine cmd /c run-tests.cmd "$filter") |
    tr -d '\r' | tee "$results/$name.log"
  status=${PIPESTATUS[0]}
  [ "$status" = 0 ] || note_broken "$name: run-tests.cmd failed (exit code $status)"
  for part in win e2e; do
    cp "$bundle/results/$part.xml" "$results/$name-$part.xml" ||
      note_broken "$name: no results in $bundle/results/$part.xml"
  done
  expected=$(python3 "$root/tools/count-results.py" "$results/$name"-{win,e2e}.xml)
  counted=$?
  shown=$(sed -n '/^== results in /,$p' "$results/$name.log" | tail -n +2)
  result_lines=()
  if [ "$shown" = "$expected" ]; then
    result_case EndsWithTheCount ok
  else
    result_case EndsWithTheCount fail "run-tests.cmd's summary is not count-results.py's (see $name.log)"
  fi
  if [ $((status == 0)) = $((counted == 0)) ]; then
    result_case ExitCodeFollowsTheCount ok
  else
    result_case ExitCodeFollowsTheCount fail "exit code $status, count-results.py $counted"
  fi
  if [ -n "$line" ]; then
    if grep -qF "$line" "$results/$name.log"; then
      result_case PrintsItsSkip ok
    else
      result_case PrintsItsSkip fail "it names no skip \"$line\""
    fi
  fi
  results_write "$results/$name.xml" "$name"
}

"$root/tools/install-deps.sh" || { echo "installing the dependencies failed" >&2; exit 1; }
rm -rf "$results"
mkdir -p "$results"

native_ok=0 asan_ok=0 win32_ok=0
build native build/native --preset native && native_ok=1
build native-asan build/native-asan --preset native -B build/native-asan -DKESTROVA_SANITIZE=ON &&
  asan_ok=1
build win32 build/win32 --preset win32 && win32_ok=1

if [ $native_ok = 1 ]; then
  run_level unit "$results/unit.xml" build/native/kestrova_unit_tests \
    "$(gtest_xml "$results/unit.xml")"
fi
if [ $asan_ok = 1 ]; then
  run_level unit-asan "$results/unit-asan.xml" build/native-asan/kestrova_unit_tests \
    "$(gtest_xml "$results/unit-asan.xml")"
fi

# Each fuzz target for a bounded time (FUZZ_SECONDS, 20 s), then clang-tidy and cppcheck: one
# counted case per target and per tool.
run_level fuzz "$results/fuzz.xml" "$root/tools/fuzz.sh" --xml "$results/fuzz.xml"
run_level analysis "$results/analysis.xml" "$root/tools/analyze.sh" --xml "$results/analysis.xml"
run_level workflows "$results/workflows.xml" "$root/tools/check-workflows.sh" \
  --xml "$results/workflows.xml"

# The Windows bundle, unpacked as on a Windows machine.
bundle=""
if [ $win32_ok = 1 ]; then
  echo "== build the Windows bundle (at ${SECONDS} s)"
  # shellcheck source=tools/version.sh
  . "$root/tools/version.sh"
  bundle_name=Kestrova-tests-$(kestrova_version)
  rm -rf build/bundle
  if "$root/tools/windows-bundle.sh" >"$results/bundle-build.log" 2>&1 && mkdir -p build/bundle &&
    unzip -q "dist/$bundle_name.zip" -d build/bundle; then
    bundle=$root/build/bundle/$bundle_name
  else
    note_broken "bundle: tools/windows-bundle.sh failed (see $results/bundle-build.log)"
  fi
fi

if [ $win32_ok = 1 ]; then
  # shellcheck source=tools/wine-env.sh
  . "$root/tools/wine-env.sh"
  # shellcheck source=tools/results-xml.sh
  . "$root/tools/results-xml.sh"
  trap wine_env_down EXIT
  if wine_env_up; then
    # The Windows-side tests and the end-to-end cases run once, from the bundle; the model's
    # sample and the other screen sizes are levels of their own.
    if [ -n "$bundle" ]; then
      screen_filter=-$model_sample:
      for screen in "${other_screens[@]}"; do screen_filter+="*$screen*:"; done
      run_bundle bundle "$screen_filter"
      wine_env_reset
      run_level win-forced "$results/win-forced.xml" wine "$bundle/kestrova_win_tests.exe" \
        --host=win32 "$(wine_gtest_xml "$results/win-forced.xml")"
    fi
    # The folder model's sample under Wine, with a longer timeout, in a fresh prefix: after the
    # Windows-side tests had run in the same prefix, a question box of the sample's 136th drive
    # answered no WM_GETTEXT and Wine's SendMessageTimeoutA waited past its deadline.
    wine_env_down
    wine_env_up || note_broken "e2e-model: could not prepare a prefix and a display"
    level_timeout=$model_timeout run_level e2e-model "$results/e2e-model.xml" \
      wine build/win32/kestrova_e2e.exe "$(wine_gtest_xml "$results/e2e-model.xml")" \
      "--gtest_filter=$model_sample"
    for screen in "${other_screens[@]}"; do
      wine_env_screen "${screen}x24" || { note_broken "e2e-$screen: no Xvfb"; continue; }
      run_level "e2e-$screen" "$results/e2e-$screen.xml" wine build/win32/kestrova_e2e.exe \
        "$(wine_gtest_xml "$results/e2e-$screen.xml")" "--gtest_filter=*$screen*"
    done
    # Last, as the locale changes: Wine takes code page 1252 from it.
    if [ -n "$bundle" ]; then
      LC_ALL=C.UTF-8 run_bundle bundle-1252 "$cp1252_filter" "$cp1252_skip"
    fi
  else
    note_broken "wine: could not prepare a prefix and a display"
  fi
fi

# The download: two clean builds of the exe give the same bytes, the signing round trip, the
# release command's zip (tools/release-check.sh).
if [ $win32_ok = 1 ]; then
  run_level release "$results/release.xml" "$root/tools/release-check.sh" --xml "$results/release.xml"
fi

# The benchmark once with tiny figures, in a prefix of its own: it must run and write its table.
# No timing is judged. Counted as one case.
if [ $win32_ok = 1 ]; then
  echo "== level bench-smoke"
  # shellcheck source=tools/results-xml.sh
  . "$root/tools/results-xml.sh"
  if timeout "$level_timeout" "$root/tools/bench.sh" --smoke "$results/benchmarks-smoke.md" &&
    grep -q '^| Start-up to first paint' "$results/benchmarks-smoke.md"; then
    result_case SmokeRun ok
  else
    result_case SmokeRun fail "tools/bench.sh --smoke wrote no table"
  fi
  results_write "$results/bench-smoke.xml" bench
fi

echo "== results (after ${SECONDS} s)"
for problem in "${broken[@]}"; do echo "failed: $problem"; done
shopt -s nullglob
xml_files=("$results"/*.xml)
python3 "$root/tools/count-results.py" "${xml_files[@]}"
counted=$?
[ ${#broken[@]} -eq 0 ] && [ $counted -eq 0 ]
