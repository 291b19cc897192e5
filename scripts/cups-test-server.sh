#!/bin/sh
# A private CUPS server for the printing tests, one per build folder, without systemd:
#   scripts/cups-test-server.sh start [build-dir]   starts cupsd and its cups-pdf queue
#   scripts/cups-test-server.sh stop  [build-dir]   stops that cupsd by its pid
#   scripts/cups-test-server.sh status [build-dir]
# CUPS runs its filters as the lp user, which must reach the spool, the queue's PPD and the
# output; a build folder under a home that others cannot search (/root, or any home of mode
# 0700) is out of its reach. So the server lives in a folder of its own under /tmp, made
# afresh at each start (mktemp, named after a hash of the build folder's path), and
# <build-dir>/cups is a link to it. That folder holds the configuration, the spool, the logs,
# the socket cupsd listens on (no network port, so servers of several worktrees run side by
# side), the pid file and pdf/, where the queue's PDFs arrive. The queue (named after the
# build folder) is the server's default printer and renders with pdftocairo, which keeps
# Japanese text intact. Clients reach the server with CUPS_SERVER=<build-dir>/cups/cups.sock.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ACTION="${1:-status}"
BUILD="$(mkdir -p "${2:-$ROOT/build}" && cd "${2:-$ROOT/build}" && pwd)"
HASH="$(printf '%s' "$BUILD" | md5sum | cut -c1-10)"
QUEUE="kestrov-$HASH"
LINK="$BUILD/cups"
# The server's folder as the link names it (none before the first start; the folder itself
# where an older layout kept the server in the build folder). The paths below are the real
# ones, so that neither cupsd nor its filters pass through the build folder.
if [ -L "$LINK" ]; then DIR="$(readlink "$LINK")"; elif [ -d "$LINK" ]; then DIR="$LINK"; else DIR=""; fi
set_paths() {
  SOCK="$DIR/cups.sock"
  PIDFILE="$DIR/cupsd.pid"
}
set_paths
# cups-pdf reads the settings of a queue from /etc/cups/cups-pdf-<queue>.conf.
PDFCONF="/etc/cups/cups-pdf-$QUEUE.conf"
# cupsd runs the cups-pdf backend as root only when it runs as root itself.
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

running() {
  [ -n "$DIR" ] && [ -f "$PIDFILE" ] && $SUDO kill -0 "$(cat "$PIDFILE")" 2>/dev/null
}

stop() {
  if running; then
    pid="$(cat "$PIDFILE")"
    $SUDO kill "$pid"
    # cupsd leaves within a second; wait for it without sleeping blindly forever.
    i=0
    while $SUDO kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    $SUDO kill -0 "$pid" 2>/dev/null && $SUDO kill -9 "$pid"
  fi
  [ -n "$DIR" ] && $SUDO rm -f "$PIDFILE" "$SOCK"
  [ -f "$PDFCONF" ] && $SUDO rm -f "$PDFCONF"
  return 0
}

# The last server's folder (its logs and PDFs stay after a stop for a look) and the link.
forget() {
  # Only a folder this script made is removed, whatever the link was changed to.
  case "$DIR" in
    /tmp/kestrov-cups-"$HASH".*) $SUDO rm -rf "$DIR" ;;
  esac
  if [ -L "$LINK" ]; then rm -f "$LINK"; elif [ -d "$LINK" ]; then $SUDO rm -rf "$LINK"; fi
}

# Runs the command until it succeeds, at most 30 times, 0.2 s apart; fails like its last try.
retry() {
  n=0
  until "$@"; do
    n=$((n + 1))
    if [ $n -ge 30 ]; then
      echo "cups-test-server: $1 kept failing; see $DIR/log" >&2
      stop
      exit 1
    fi
    sleep 0.2
  done
}

start() {
  for tool in cupsd lpadmin lpstat; do
    command -v "$tool" >/dev/null 2>&1 || { echo "cups-test-server: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
  done
  [ -x /usr/lib/cups/backend/cups-pdf ] || { echo "cups-test-server: cups-pdf is missing" >&2; exit 1; }
  stop
  forget
  # Whatever the caller's umask, lp must read what is written here.
  umask 022
  # mktemp makes a new folder that nobody else can have prepared in the shared /tmp.
  DIR="$(mktemp -d "/tmp/kestrov-cups-$HASH.XXXXXX")"
  set_paths
  ln -s "$DIR" "$LINK"
  mkdir -p "$DIR/etc/ppd" "$DIR/etc/ssl" "$DIR/spool/tmp" "$DIR/cache" "$DIR/state" "$DIR/log" "$DIR/pdf"
  # The filters run as the lp user and must reach the spool, the PPD and the output.
  chmod 0755 "$DIR" "$DIR/etc" "$DIR/pdf"
  chmod 1777 "$DIR/spool/tmp"
  cat >"$DIR/etc/cups-files.conf" <<CONF
ServerRoot $DIR/etc
RequestRoot $DIR/spool
TempDir $DIR/spool/tmp
CacheDir $DIR/cache
StateDir $DIR/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $DIR/log/access_log
ErrorLog $DIR/log/error_log
PageLog $DIR/log/page_log
User lp
Group lp
SystemGroup root lpadmin
FileDevice No
CONF
  cat >"$DIR/etc/cupsd.conf" <<CONF
Listen $SOCK
LogLevel warn
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
MaxJobs 0
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  $SUDO tee "$PDFCONF" >/dev/null <<CONF
Out $DIR/pdf
AnonDirName $DIR/pdf
Label 2
Grp lp
UserUMask 0022
DecodeHexStrings 1
CONF
  # cupsd stays in the foreground of a background job, so its pid is the job's.
  if [ -z "$SUDO" ]; then
    cupsd -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" >"$DIR/log/cupsd.out" 2>&1 &
    echo $! >"$PIDFILE"
  else
    sudo sh -c 'cupsd -f -c "$1/etc/cupsd.conf" -s "$1/etc/cups-files.conf" >"$1/log/cupsd.out" 2>&1 & echo $! >"$1/cupsd.pid"' sh "$DIR"
  fi
  export CUPS_SERVER="$SOCK"
  i=0
  until lpstat -r >/dev/null 2>&1; do
    if ! running || [ $i -ge 200 ]; then
      echo "cups-test-server: cupsd did not start; see $DIR/log" >&2
      cat "$DIR/log/cupsd.out" "$DIR/log/error_log" 2>/dev/null >&2 || true
      stop
      exit 1
    fi
    sleep 0.05
    i=$((i + 1))
  done
  # Right after cupsd first answers, lpadmin now and then cannot connect ("Bad file
  # descriptor"); each step is tried again for a few seconds before the start counts as failed.
  retry lpadmin -p "$QUEUE" -E -v "cups-pdf:/$QUEUE" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo -o printer-error-policy=abort-job
  retry lpadmin -d "$QUEUE"
  echo "$QUEUE" >"$DIR/queue"
  echo "cups-test-server: cupsd $(cat "$PIDFILE") on $SOCK, default queue $QUEUE, PDFs in $DIR/pdf"
}

case "$ACTION" in
  start) start ;;
  stop) stop ;;
  status)
    if running; then echo "running: cupsd $(cat "$PIDFILE") on $SOCK, queue $QUEUE"; else echo "not running"; exit 1; fi ;;
  *) echo "usage: $0 start|stop|status [build-dir]" >&2; exit 2 ;;
esac
