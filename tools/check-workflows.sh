#!/usr/bin/env bash
# Checks every GitHub Actions workflow in .github/workflows against the workflows' schema with
# @action-validator/cli, which it installs from npm into build/npm first (so a fresh machine
# checks them too). One pass or fail per workflow file.
#
#   tools/check-workflows.sh [--xml FILE]
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 1
# shellcheck source=tools/results-xml.sh
. "$root/tools/results-xml.sh"
validator_version=0.6.0
xml=""
[ "${1:-}" != --xml ] || xml=$2
tools=$root/build/npm
validator=$tools/node_modules/.bin/action-validator
failed=0

mkdir -p "$tools"
if ! npm install --prefix "$tools" --no-save --no-audit --no-fund \
    "@action-validator/cli@$validator_version" >"$tools/install.log" 2>&1; then
  cat "$tools/install.log" >&2
  result_case InstallValidator fail "npm install @action-validator/cli failed (see above)"
  failed=1
fi
for workflow in .github/workflows/*.yml; do
  [ $failed = 0 ] || break
  if "$validator" "$workflow"; then
    echo "ok: $workflow"
    result_case "$(basename "$workflow")" ok
  else
    result_case "$(basename "$workflow")" fail "$workflow does not match the workflow schema"
    failed=1
  fi
done

[ -z "$xml" ] || results_write "$xml" workflows
exit $failed
