# shellcheck shell=bash
# Checks of an installed tree, shared by the install and package tests.
# Sourced; the caller sets `failures=0` and reads it afterwards.
#
#   check_tree PREFIX VERSION

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

check_tree() {
  local prefix=$1 version=$2

  # Exactly the listed files.
  local expected actual
  expected=$(sed -e '/^#/d' -e '/^$/d' "$here/installed-files" | sort)
  actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
  if [ "$expected" != "$actual" ]; then
    fail "installed files differ from the list (< expected, > installed):"
    diff <(echo "$expected") <(echo "$actual") >&2 || true
  fi

  local program
  for program in skarbo skarbo-cli; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
  done

  # Each PNG holds the size its folder names.
  local png size
  for png in "$prefix"/share/icons/hicolor/*x*/apps/org.skarbo.Skarbo.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    file -b "$png" | grep -q "^PNG image data, ${size%x*} x ${size#*x}," ||
      fail "$png is not a ${size} PNG: $(file -b "$png")"
  done

  # The validators report nothing at all, not even hints.
  local desktop=$prefix/share/applications/org.skarbo.Skarbo.desktop
  local report
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
  [ -z "$report" ] || fail "desktop-file-validate reports: $report"
  local metainfo=$prefix/share/metainfo/org.skarbo.Skarbo.metainfo.xml
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate failed: $report"
  if grep -Eq '^[EWI]: ' <<<"$report"; then fail "appstreamcli validate reports: $report"; fi
  # The tree as a software centre reads it: the metainfo's desktop entry is there.
  report=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || fail "appstreamcli validate-tree failed: $report"
  if grep -Eq '^ *[EWI]: ' <<<"$report"; then fail "appstreamcli validate-tree reports: $report"; fi

  # The entry starts an installed program and names an installed icon; the
  # metainfo launches the entry and carries this version.
  local exec icon
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$prefix/bin/$exec" ] || fail "Exec=$exec is not an installed program"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon is not an installed icon"
  # The D-Bus service of the entry's bus activation starts the installed
  # program by its full path.
  local service=$prefix/share/dbus-1/services/org.skarbo.Skarbo.service
  grep -qx 'Name=org.skarbo.Skarbo' "$service" || fail "the D-Bus service does not name org.skarbo.Skarbo"
  exec=$(sed -n 's/^Exec=//p' "$service")
  [[ "$exec" == /*/bin/skarbo && "$prefix" == *"${exec%/bin/skarbo}" ]] ||
    fail "the D-Bus service starts '$exec', not the installed skarbo"
  grep -qx 'DBusActivatable=true' "$desktop" || fail "the entry is not D-Bus activatable"
  grep -q '<launchable type="desktop-id">org.skarbo.Skarbo.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
  grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "$metainfo" ||
    fail "the metainfo has no release $version"

  # The man pages, compressed, render without warnings under their own
  # names. The generated one has a section for every command.
  local page
  for page in skarbo skarbo-cli; do
    local man=$prefix/share/man/man1/$page.1.gz
    report=$(zcat "$man" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff fails on $page.1"
    [ -z "$report" ] || fail "groff warns on $page.1: $report"
    zcat "$man" | grep -q "^\.TH \"\?${page^^}\"\? \"\?1\"\? .*$version" ||
      fail "$page.1 has no title line for $page(1) $version"
  done
  local command
  for command in apps scan frop history restore; do
    zcat "$prefix/share/man/man1/skarbo-cli.1.gz" | grep -q "^\.SS $command$" ||
      fail "skarbo-cli.1 has no section for $command"
  done

  # The guide that --help names is where the package puts it.
  local guide
  guide=$("$prefix/bin/skarbo-cli" --help | grep -o '/usr/share/doc/skarbo/[^ ;]*' | head -n 1)
  [ -n "$guide" ] || fail "skarbo-cli --help names no guide under /usr/share/doc/skarbo"
  [ -f "$prefix/${guide#/usr/}" ] || fail "skarbo-cli --help names $guide, which is not installed"

  # Both programs run from the tree, away from the build folder.
  local work
  work=$(mktemp -d)
  report=$(cd "$work" && "$prefix/bin/skarbo-cli" --version 2>&1) || fail "skarbo-cli --version failed: $report"
  [ "$report" = "skarbo-cli $version" ] || fail "skarbo-cli --version printed '$report'"
  # The window loads its QML modules and draws its first frame.
  report=$(cd "$work" && env -u QML_IMPORT_PATH -u QML2_IMPORT_PATH HOME="$work" XDG_RUNTIME_DIR="$work" \
    XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" QT_QPA_PLATFORM=offscreen \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
    SKARBO_EXIT_AFTER_FIRST_FRAME=1 timeout 60 "$prefix/bin/skarbo" 2>&1) ||
    fail "skarbo did not start from the tree: $report"
  grep -q '^first_frame_ms=' <<<"$report" || fail "skarbo drew no frame: $report"
  rm -rf "$work"
}
