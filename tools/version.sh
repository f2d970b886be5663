# Sourced, not run: the project's version, the one place the scripts read it from.
#
#   kestrova_version   prints the version of project(Kestrova VERSION ...) in CMakeLists.txt,
#                      which also fills the exe's version record; fails when there is none

kestrova_version() {
  local lists version
  lists=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/CMakeLists.txt
  version=$(sed -n 's/^project(Kestrova VERSION \([0-9.]*\).*/\1/p' "$lists")
  [ -n "$version" ] || { echo "no version in $lists" >&2; return 1; }
  echo "$version"
}
