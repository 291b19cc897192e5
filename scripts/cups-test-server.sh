#!/bin/sh
# A private CUPS server for the printing tests, one per build folder, without systemd:
#   scripts/cups-test-server.sh start [build-dir]   starts cupsd and its cups-pdf queue
#   scripts/cups-test-server.sh stop  [build-dir]   stops that cupsd by its pid
#   scripts/cups-test-server.sh status [build-dir]
# Everything lives in <build-dir>/cups: the configuration, the spool, the logs, the socket
# cupsd listens on (no network port, so servers of several worktrees run side by side), the
# pid file and pdf/, where the queue's PDFs arrive. The queue (named after the build folder)
# is the server's default printer and renders with pdftocairo, which keeps Japanese text
# intact. Clients reach the server with CUPS_SERVER=<build-dir>/cups/cups.sock.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ACTION="${1:-status}"
BUILD="$(mkdir -p "${2:-$ROOT/build}" && cd "${2:-$ROOT/build}" && pwd)"
DIR="$BUILD/cups"
SOCK="$DIR/cups.sock"
PIDFILE="$DIR/cupsd.pid"
QUEUE="kestrov-$(printf '%s' "$BUILD" | md5sum | cut -c1-10)"
# cups-pdf reads the settings of a queue from /etc/cups/cups-pdf-<queue>.conf.
PDFCONF="/etc/cups/cups-pdf-$QUEUE.conf"
export CUPS_SERVER="$SOCK"
# cupsd runs the cups-pdf backend as root only when it runs as root itself.
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

running() {
  [ -f "$PIDFILE" ] && $SUDO kill -0 "$(cat "$PIDFILE")" 2>/dev/null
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
  $SUDO rm -f "$PIDFILE" "$SOCK"
  [ -f "$PDFCONF" ] && $SUDO rm -f "$PDFCONF"
  return 0
}

start() {
  for tool in cupsd lpadmin lpstat; do
    command -v "$tool" >/dev/null 2>&1 || { echo "cups-test-server: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
  done
  [ -x /usr/lib/cups/backend/cups-pdf ] || { echo "cups-test-server: cups-pdf is missing" >&2; exit 1; }
  stop
  $SUDO rm -rf "$DIR"
  mkdir -p "$DIR/etc/ppd" "$DIR/etc/ssl" "$DIR/spool/tmp" "$DIR/cache" "$DIR/state" "$DIR/log" "$DIR/pdf"
  # The filters run as the lp user and must reach the spool through the build folder.
  chmod 0755 "$DIR" "$DIR/pdf"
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
  lpadmin -p "$QUEUE" -E -v "cups-pdf:/$QUEUE" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
    -o pdftops-renderer-default=pdftocairo -o printer-error-policy=abort-job
  lpadmin -d "$QUEUE"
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
