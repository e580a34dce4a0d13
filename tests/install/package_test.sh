#!/usr/bin/env bash
# The Debian package: its control fields, its contents and, unpacked into a
# temporary root (never the machine's own system), the same checks as an
# install.
#
#   package_test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/check_tree.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/skarbo_"$version"_*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no skarbo_${version}_*.deb made" >&2; ls "$work/out" >&2; exit 1; }
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = skarbo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"

# Depends: the libraries the programs link (found by dpkg-shlibdeps) and
# every run-time package of the shared list; Recommends: the optional ones.
depends=", $(field Depends),"
recommends=", $(field Recommends),"
for library in libc6 libqt6core6 libqt6qml6 libqt6quick6 libplist3 libicu72; do
  grep -q ", ${library}[ ,]" <<<"$depends" || fail "Depends lacks $library: $depends"
done
while read -r name kind; do
  [ -n "$name" ] || continue
  if [ "$kind" = recommended ]; then
    grep -q ", ${name}[ ,]" <<<"$recommends" || fail "Recommends lacks $name: $recommends"
  else
    grep -q ", ${name}[ ,]" <<<"$depends" || fail "Depends lacks $name: $depends"
  fi
done < <(sed 's/#.*//' "$here/../../scripts/runtime-packages")

# Files belong to root, programs are executable and stripped, data is not
# executable.
while read -r mode owner _ _ _ path; do
  [ "$owner" = root/root ] || fail "$path belongs to $owner"
  case "$path" in
    ./usr/bin/?*) [ "$mode" = -rwxr-xr-x ] || fail "$path has mode $mode" ;;
    */) ;;
    *) [ "$mode" = -rw-r--r-- ] || fail "$path has mode $mode" ;;
  esac
done < <(dpkg-deb --contents "$deb")

dpkg-deb -x "$deb" "$work/root"
# The copyright file carries the licence in LICENSE's words.
licence=$(sed -n '/^Permission/,$p' "$here/../../LICENSE")
copied=$(sed -n '/^ /{s/^ //;s/^\.$//;p}' "$work/root/usr/share/doc/skarbo/copyright")
[ "$licence" = "$copied" ] || fail "the licence in the copyright file is not LICENSE's"
for program in skarbo skarbo-cli; do
  file -b "$work/root/usr/bin/$program" | grep -q ', stripped' || fail "usr/bin/$program is not stripped"
done
check_tree "$work/root/usr" "$version"

# Debian's checks find no error and no warning, pedantic ones included.
if command -v lintian >/dev/null; then
  lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
    fail "lintian: $(grep -v '^running with root privileges' "$work/lintian.txt")"
else
  echo "lintian is not installed: the package was not checked by it" >&2
fi
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "package $(basename "$deb"): ok"
