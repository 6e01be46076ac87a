# What every script needs: paths, messages, options and Debian packages. Source it.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# Downloads, third-party libraries and pristine Wine prefixes; shared by all checkouts.
CACHE=${MARVOLT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marvolt}
BUILDS=${MARVOLT_BUILDS:-$ROOT/build}
ALL_ARCHS=(i686 x86_64)

say() { printf '==> %s\n' "$*" >&2; }

die() {
  printf '%s: %s\n' "${0##*/}" "$*" >&2
  exit 1
}

# Prints the comment at the top of the calling script.
usage() {
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
  exit 0
}

# Takes --help and --arch from the front of the arguments. Sets ARCH (empty when not given),
# ARCHS (that one, else both) and ARGS (what is left).
parse_options() {
  ARCH=
  while (($#)); do
    case $1 in
      -h | --help) usage ;;
      --arch)
        ARCH=${2-}
        [[ $ARCH == i686 || $ARCH == x86_64 ]] || die "--arch takes i686 or x86_64"
        shift 2
        ;;
      --*) die "unknown option $1 (see --help)" ;;
      *) break ;;
    esac
  done
  ARGS=("$@")
  if [[ $ARCH ]]; then ARCHS=("$ARCH"); else ARCHS=("${ALL_ARCHS[@]}"); fi
}

# quietly WHAT COMMAND...: runs the command and shows its output only when it fails.
quietly() {
  local what=$1 log status=0
  shift
  log=$(mktemp)
  "$@" >"$log" 2>&1 </dev/null || status=$?
  ((status == 0)) || tail -n 40 "$log" >&2
  rm -f "$log"
  ((status == 0)) || die "$what failed"
}

# once FOLDER FUNCTION [ARGS...]: calls FUNCTION FOLDER ARGS... to fill the folder, unless an
# earlier call finished. Safe against other checkouts doing the same, and against interruption.
once() {
  local folder=$1 fill=$2
  shift 2
  [[ -e $folder/.complete ]] && return
  mkdir -p "${folder%/*}"
  (
    flock 9
    [[ -e $folder/.complete ]] && exit
    rm -rf "$folder"
    mkdir "$folder"
    "$fill" "$folder" "$@" 9>&-
    touch "$folder/.complete"
  ) 9>"$folder.lock"
}

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

has_package() {
  [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$1" 2>/dev/null) == installed* ]]
}

need_packages() {
  local package missing=()
  for package; do has_package "$package" || missing+=("$package"); done
  ((${#missing[@]})) || return 0
  say "Installing ${missing[*]}"
  # Asks for the password once, before the quiet steps. Not `sudo -v`: that asks for one even
  # where this user may run everything without, as on cloud machines.
  ((EUID == 0)) || sudo true || die "installing packages needs root or sudo"
  [[ ${missing[*]} != *:i386* ]] || as_root dpkg --add-architecture i386
  # An unrelated source that is down must not stop us; a missing package will say so below.
  as_root apt-get update >/dev/null 2>&1 || true
  quietly "installing ${missing[*]}" as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
}

# private_apt FOLDER KIND SUITE ARGS...: runs apt-get in FOLDER against one suite of the mirror
# that this machine already uses, leaving the system's source lists alone.
private_apt() {
  local folder=$1 kind=$2 suite=$3 mirror
  shift 3
  mirror=$(debian_mirror)
  [[ $mirror ]] || { as_root apt-get update >/dev/null 2>&1 || true; mirror=$(debian_mirror); }
  [[ $mirror ]] || die "no Debian 12 mirror is configured on this machine"
  mkdir -p "$folder"/apt/{lists/partial,cache,parts}
  echo "$kind [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    >"$folder/apt/sources.list"
  local options=(-o "Dir::Etc::SourceList=$folder/apt/sources.list"
    -o "Dir::Etc::SourceParts=$folder/apt/parts" -o "Dir::State::Lists=$folder/apt/lists"
    -o "Dir::Cache=$folder/apt/cache" -o Acquire::Retries=3)
  quietly "reading the $suite package list" apt-get "${options[@]}" update
  (cd "$folder" && quietly "apt-get $*" apt-get "${options[@]}" "$@")
  rm -rf "$folder/apt"
}

debian_mirror() {
  apt-get indextargets --format '$(REPO_URI)' 'Label: Debian' 'Codename: bookworm' | sed -n 1p
}
