#!/usr/bin/env bash
# The program as a desktop starts it: --version and --help answer without a
# display; on a session bus of its own, the first instance owns the name and a
# second one hands its path to the first and returns.
#
#   single_instance_test.sh SKARBO VERSION
set -euo pipefail
skarbo=$1 version=$2

work=$(mktemp -d)
first=""
bus=""
cleanup() {
  [ -z "$first" ] || kill "$first" 2>/dev/null || true
  [ -z "$bus" ] || kill "$bus" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A home of its own: nothing of this machine is listed or written.
export HOME=$work/home XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/home/.config \
  XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"

# No display at all.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus")
out=$("${headless[@]}" "$skarbo" --version) || fail "--version failed without a display"
[ "$out" = "skarbo $version" ] || fail "--version printed '$out'"
out=$("${headless[@]}" "$skarbo" --help) || fail "--help failed without a display"
grep -q '^Usage: skarbo \[options\] \[PATH\]' <<<"$out" || fail "--help printed no usage: $out"
grep -q -- '--version' <<<"$out" || fail "--help does not list --version: $out"
status=0
"${headless[@]}" "$skarbo" --no-such-option 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited $status, not 2"

# A session bus of our own.
address_file=$work/bus-address
dbus-daemon --session --nofork --print-address=3 3>"$address_file" &
bus=$!
for _ in $(seq 100); do [ -s "$address_file" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
export DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || { echo "FAIL: dbus-daemon gave no address" >&2; exit 1; }

owned() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.skarbo.Skarbo 2>/dev/null | grep -q true
}

QT_LOGGING_RULES='skarbo.activation.info=true' "$skarbo" >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 300); do owned && break; kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
owned || fail "the first instance does not own org.skarbo.Skarbo: $(cat "$work/first.log")"
gdbus introspect --session --dest org.skarbo.Skarbo --object-path /org/skarbo/Skarbo |
  grep -q 'interface org.freedesktop.Application' || fail "org.freedesktop.Application is not served"

# The second instance, given a path relative to its own folder, returns at
# once (well before the guard's time) and leaves the first running.
target="$work/Some Café App.app"
mkdir -p "$target"
status=0
(cd "$work" && timeout 30 "$skarbo" "Some Café App.app") >"$work/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second instance exited $status: $(cat "$work/second.log")"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
for _ in $(seq 100); do grep -qF "scanning $target" "$work/first.log" && break; sleep 0.1; done
grep -qF "scanning $target" "$work/first.log" || fail "the first instance did not scan the path: $(cat "$work/first.log")"

[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "one instance per session: ok"
