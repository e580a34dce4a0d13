#!/usr/bin/env bash
# An install into a temporary prefix holds every file a desktop needs, valid,
# and both programs run from it.
#
#   install_test.sh CMAKE BUILD_DIR VERSION
set -euo pipefail
cmake=$1 build=$2 version=$3
. "$(dirname "$0")/check_tree.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
"$cmake" --install "$build" --prefix "$root/prefix" >/dev/null
check_tree "$root/prefix" "$version"
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "install into a temporary prefix: ok"
