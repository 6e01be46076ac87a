# Wine, its prefixes and their displays. Source it, then call use_wine.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

WINESERVER=/usr/lib/wine/wineserver64
INSTALL_FOLDER='Program Files/RazIdor'

kernel_runs_i686() {
  local probe=$CACHE/i686-probe
  if [[ ! -x $probe ]]; then
    # The smallest 32-bit Linux program: exit(0).
    need_packages binutils
    mkdir -p "$CACHE"
    printf '.globl _start\n_start: mov $1, %%eax\nxor %%ebx, %%ebx\nint $0x80\n' |
      as --32 -o "$probe.$$.o"
    ld -m elf_i386 -o "$probe.$$" "$probe.$$.o"
    rm "$probe.$$.o"
    mv "$probe.$$" "$probe"
  fi
  ("$probe"; exit) 2>/dev/null
}

default_arch() {
  if kernel_runs_i686; then echo i686; else echo x86_64; fi
}

# A private Wine root whose preloader, through which Wine starts every process, is qemu. Debian
# 12's own qemu spins on Wine; the backported one is static and works.
make_emulated_wine() {
  local folder=$1 bin=$1/usr/lib/wine
  say "This kernel runs no 32-bit code: fetching qemu"
  private_apt "$folder" deb bookworm-backports download qemu-user/bookworm-backports
  dpkg-deb -x "$folder"/qemu-user_*.deb "$folder/qemu"
  mv "$folder/qemu/usr/bin/qemu-i386" "$folder"
  rm -rf "$folder/qemu" "$folder"/*.deb
  mkdir -p "$bin"
  cp /usr/lib/wine/wine "$bin"
  ln -s "$WINESERVER" "$bin/wineserver"
  printf '#!/bin/sh\nexec "%s/qemu-i386" "$@"\n' "$folder" >"$bin/wine-preloader"
  chmod +x "$bin/wine-preloader"
  ln -s /usr/share "$folder/usr/share"
  ln -s /usr/lib/i386-linux-gnu "$folder/usr/lib/i386-linux-gnu"
}

# Wine draws the symbols on the frames that it draws itself (a picker's close, minimise and
# maximise buttons) with its Marlett font, which Debian ships among Wine's other fonts. Only
# that one file is taken, into new prefixes, so that the machine and the fonts that native
# controls and GDI+ get in place of Tahoma and the rest stay as they are.
fetch_wine_fonts() {
  local folder=$1
  say "Fetching the font of the window frames that Wine draws"
  private_apt "$folder" deb bookworm download fonts-wine
  dpkg-deb --fsys-tarfile "$folder"/fonts-wine_*.deb |
    tar -x -O ./usr/share/wine/fonts/marlett.ttf >"$folder/marlett.ttf"
  rm "$folder"/*.deb
}

make_locale() {
  quietly "making the Chinese locale" localedef -i zh_CN -f UTF-8 "$1/zh_CN.UTF-8"
}

# use_wine ARCH: installs what the target needs and points `wine` at it.
# The 64-bit loader needs its preloader, which Debian ships apart: without it the loader's heap,
# placed at random, now and then covers the page that Wine maps for every process at 0x7ffe0000,
# and a program ends with status 1 before it has started, saying why only on a channel that is off.
use_wine() {
  export MARVOLT_ARCH=$1
  need_packages wine64 wine64-preloader libwine:amd64 xvfb xkb-data fonts-wqy-microhei locales
  once "$CACHE/locale" make_locale
  once "$CACHE/wine-fonts" fetch_wine_fonts
  if [[ $1 == i686 ]]; then
    need_packages wine32:i386
    kernel_runs_i686 || once "$CACHE/emulated-wine" make_emulated_wine
  fi
}

# wine PROGRAM [ARGS...]: runs a Windows program in $WINEPREFIX. The crash debugger is off: with
# it, a crashed process often exits with 0.
wine() {
  local loader=(WINEARCH=win64 /usr/lib/wine/wine64) emulated=$CACHE/emulated-wine/usr/lib/wine
  if [[ $MARVOLT_ARCH == i686 ]]; then
    loader=(WINEARCH=win32 /usr/lib/wine/wine)
    kernel_runs_i686 ||
      loader=(WINEARCH=win32 WINELOADERNOEXEC=1 "$emulated/wine-preloader" "$emulated/wine")
  fi
  wine_env "${loader[@]}" "$@"
}

# wine_env COMMAND [ARGS...]: runs the command in the environment that Wine runs our programs in.
wine_env() {
  env LOCPATH="$CACHE/locale" LC_ALL=zh_CN.UTF-8 WINEDEBUG="${WINEDEBUG:--all}" \
    WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d' "$@"
}

# A test program of ours that is ended early, by a test's ExitProcess or with its server, can still
# exit 0. Only the result file that it writes once its last test has run shows that the run was
# whole, so it is asked for one in the work folder of $WINEPREFIX.
TEST_RESULT=test-result.xml

# start_program PROGRAM [ARGS...]: copies one of our programs into the work folder and runs it
# there. A test program, *_tests.exe, is asked for its result; judge_tests reads it once it ends.
start_program() {
  local work=$WINEPREFIX/drive_c/work result=()
  cp "$1" "$work" || return
  if [[ $1 == *_tests.exe ]]; then
    rm -f "$work/$TEST_RESULT"
    result=("--gtest_output=xml:C:\\work\\$TEST_RESULT")
  fi
  wine "C:\\work\\${1##*/}" "${@:2}" "${result[@]}"
}

# judge_tests NAME STATUS: returns the status that the test program NAME ended with, or fails,
# saying why, when it left no whole result or exited 0 while its result counts a failure.
judge_tests() {
  local result=$WINEPREFIX/drive_c/work/$TEST_RESULT
  if ! grep -qs '</testsuites>' "$result"; then
    echo "${0##*/}: $1 wrote no result: its run ended early" >&2
    return $(($2 == 0 ? 1 : $2))
  fi
  # The program's status and its result agree, or one of them is wrong.
  if (($2 == 0)) && ! grep -qsE '<testsuites [^>]*failures="0" [^>]*errors="0"' "$result"; then
    echo "${0##*/}: $1 exited 0 while its result counts a failure" >&2
    return 1
  fi
  return "$2"
}

# run_tests PROGRAM [ARGS...]: how a script starts a test program of ours. Fails when the program
# fails, and when it ends without the result of a whole run or hides a failure that it counts.
run_tests() {
  local status=0
  start_program "$@" || status=$?
  ((status == 0)) || echo "${0##*/}: ${1##*/} ended with status $status" >&2
  judge_tests "${1##*/}" "$status"
}

# Starts the server of $WINEPREFIX, so that a failure to start it is told apart from a program's.
# One that is there already serves a removed prefix whose folder had the number on the disk that
# this one has now: it would hand our programs that prefix's registry, so it is ended first.
start_wineserver() {
  local status=0
  # Wine's loader gives a server that it starts every file that the hard limit allows; one that we
  # start inherits the shell's soft limit, often 1024, and runs out of files for our databases.
  ulimit -Sn "$(ulimit -Hn)" 2>/dev/null || true
  wine_env "$WINESERVER" || status=$?
  if ((status == 2)); then
    say "Ending the wineserver of a removed prefix, which answered for $WINEPREFIX"
    stop_wine
    status=0
    wine_env "$WINESERVER" || status=$?
  fi
  ((status == 0)) || die "the wineserver did not start (status $status)"
}

# Ends every process of $WINEPREFIX and waits until its registry is on disk.
stop_wine() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w
}

# Starts a virtual screen; sets DISPLAY and XVFB_PID.
start_display() {
  local pipe number
  pipe=$(mktemp -u)
  mkfifo "$pipe"
  Xvfb -displayfd 3 -screen 0 "${MARVOLT_SCREEN:-1280x800}x24" -nolisten tcp -noreset \
    3>"$pipe" >/dev/null 2>&1 </dev/null &
  XVFB_PID=$!
  read -r number <"$pipe" || true
  rm "$pipe"
  [[ $number ]] || die "Xvfb did not start"
  export DISPLAY=:$number
}

make_pristine_prefix() (
  say "Making a Wine prefix for $MARVOLT_ARCH (once)"
  export WINEPREFIX=$1/prefix
  start_display
  trap 'stop_wine; kill "$XVFB_PID"' EXIT
  quietly "making the Wine prefix" wine wineboot --init
  # Wine looks through the Fonts folder at each start.
  cp "$CACHE/wine-fonts/marlett.ttf" "$WINEPREFIX/drive_c/windows/Fonts"
  iconv -f UTF-8 -t UTF-16 "$ROOT/scripts/lib/prefix.reg" >"$WINEPREFIX/drive_c/prefix.reg"
  quietly "setting up the Wine prefix" wine reg import 'C:\prefix.reg'
  "$WINESERVER" -w
  rm "$WINEPREFIX/drive_c/prefix.reg"
  # Drive C: only, and no way out of it: a full-disk scan must stay inside the prefix.
  find "$WINEPREFIX/dosdevices" -mindepth 1 ! -name c: -delete
  find "$WINEPREFIX/drive_c" -type l -exec sh -c 'rm "$1" && mkdir "$1"' sh {} \;
  echo disable >"$WINEPREFIX/.update-timestamp"
)

# clone_prefix FROM TO: the system's files are hard links where the file system allows it.
clone_prefix() {
  local from=$1 to=$2
  mkdir -p "$to/drive_c"
  cp -al "$from/drive_c/windows" "$to/drive_c" 2>/dev/null ||
    { rm -rf "$to/drive_c/windows" && cp -a "$from/drive_c/windows" "$to/drive_c"; }
  find "$from/drive_c/windows" -maxdepth 1 -type f \
    -exec cp -a --remove-destination -t "$to/drive_c/windows" {} +
  find "$from" -mindepth 1 -maxdepth 1 ! -name drive_c -exec cp -a -t "$to" {} +
  find "$from/drive_c" -mindepth 1 -maxdepth 1 ! -name windows -exec cp -a -t "$to/drive_c" {} +
}

# The pristine prefix that new prefixes are copied from: it changes with its recipe.
pristine_prefix() {
  local recipe
  recipe=$({ cat "$ROOT/scripts/lib/prefix.reg" "$CACHE/wine-fonts/marlett.ttf"; dpkg-query -W wine64; } |
    md5sum)
  echo "$CACHE/prefix-$MARVOLT_ARCH-${recipe:0:8}"
}

# Makes $WINEPREFIX unless it exists.
create_prefix() {
  [[ -d $WINEPREFIX ]] && return
  local pristine
  pristine=$(pristine_prefix)
  once "$pristine" make_pristine_prefix
  rm -rf "$WINEPREFIX.new"
  clone_prefix "$pristine/prefix" "$WINEPREFIX.new"
  echo "$pristine" >"$WINEPREFIX.new/.pristine"
  mv "$WINEPREFIX.new" "$WINEPREFIX"
}

# Brings the installation in $WINEPREFIX up to date with the staged tree; its data stays.
install_stage() {
  local stage=$BUILDS/$MARVOLT_ARCH/stage target=$WINEPREFIX/drive_c/$INSTALL_FOLDER
  local stamp=$WINEPREFIX/.installed
  [[ -e $stamp && -z $(find "$stage" -type f -newer "$stamp" -print -quit) ]] && return
  say "Installing into $WINEPREFIX"
  mkdir -p "$target"
  cp -au --remove-destination "$stage/." "$target"
  (cd "$target" && wine cmd /c install.cmd >&2 </dev/null) || die "the installation failed"
  touch "$stamp"
}

# Selects, creates and updates the installation that people use, and gives it a display.
open_home() {
  local home
  home=$(realpath -m "${MARVOLT_HOME:-$ROOT/build/home}")
  export WINEPREFIX=$home/$MARVOLT_ARCH
  mkdir -p "$home"
  create_prefix
  if [[ ${DISPLAY-} ]]; then
    match_window_manager
  else
    share_virtual_display
    set_managed N
  fi
  install_stage
}

# Wine has a window manager place the windows where one runs; where none does, Wine still waits up
# to two seconds for it to confirm each window that is hidden, holding the program meanwhile: a
# dialog then lingers after its close button, and the clicks of that time are lost.
match_window_manager() {
  need_packages x11-utils
  if [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]; then
    set_managed Y
  else
    set_managed N
  fi
}

# set_managed Y|N: whether a window manager places the windows of $WINEPREFIX.
set_managed() {
  local record=$WINEPREFIX/.managed
  [[ $(cat "$record" 2>/dev/null) == "$1" ]] && return
  quietly "telling Wine about the window manager" \
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$1" /f
  echo "$1" >"$record"
}

# All programs of one prefix share one virtual screen, which ends after the last of them.
share_virtual_display() {
  local record=$WINEPREFIX/.display
  if [[ -e $record ]] && read -r XVFB_PID DISPLAY <"$record" &&
    grep -qs Xvfb "/proc/$XVFB_PID/comm"; then
    export DISPLAY
    return
  fi
  start_display
  echo "$XVFB_PID $DISPLAY" >"$record"
  (
    tail --pid=$$ -f /dev/null
    "$WINESERVER" -w
    rm -f "$record"
    kill "$XVFB_PID"
  ) >/dev/null 2>&1 </dev/null &
}

# Makes the installed prefix that every test and benchmark gets a throw-away copy of.
prepare_sandbox() (
  export WINEPREFIX=$BUILDS/$MARVOLT_ARCH/sandbox/template
  [[ -e $WINEPREFIX/.installed && $(cat "$WINEPREFIX/.pristine" 2>/dev/null) == $(pristine_prefix) &&
    -z $(find "$BUILDS/$MARVOLT_ARCH/stage" -type f -newer "$WINEPREFIX/.installed" -print -quit) ]] &&
    exit
  rm -rf "$WINEPREFIX"
  create_prefix
  printf '\n[Software\\\\Wine\\\\X11 Driver]\n"Managed"="N"\n' >>"$WINEPREFIX/user.reg"
  start_display
  trap 'stop_wine; kill "$XVFB_PID"' EXIT
  # Made up anew each time; tests find it in the same variable.
  MARVOLT_ADMIN_PASSWORD=$(od -An -N9 -tx1 /dev/urandom | tr -d ' ')
  export MARVOLT_ADMIN_PASSWORD
  echo "$MARVOLT_ADMIN_PASSWORD" >"$WINEPREFIX/.password"
  install_stage
)
