# The library has one export, and nothing that is installed needs more than Windows XP has.
stage=$BUILD/stage
tools=$MARVOLT_ARCH-w64-mingw32

exports=$($tools-objdump -p "$stage/Host/Client/MarvoltApp.dll" |
  sed -n '/Ordinal\/Name Pointer/,/^$/s/^\s*\[ *[0-9]*\] //p')
[[ $exports == AppEntry ]] || die "MarvoltApp.dll exports: $exports"
[[ $MARVOLT_ARCH == i686 ]] || return 0

system_libraries='^(advapi32|comctl32|comdlg32|gdi32|gdiplus|imm32|iphlpapi|kernel32|msimg32|msvcrt'
system_libraries+='|netapi32|ole32|oleaut32|psapi|shell32|shlwapi|user32|version|ws2_32)\.dll$'

# A function is known to XP when the headers declare it for that version.
printf '#include <%s.h>\n' winsock2 windows aclapi commctrl commdlg gdiplus imm iphlpapi lm psapi \
  sddl shellapi shlobj shlwapi tlhelp32 wincrypt |
  $tools-g++-posix -D_WIN32_WINNT=0x0501 -D_WIN32_IE=0x0600 -DPSAPI_VERSION=1 -x c++ -E -P - |
  grep -oE '\w+' | sort -u >declared

while read -r binary; do
  $tools-objdump -p "$binary" |
    awk '/DLL Name:/ { dll = tolower($3) } /^$/ { dll = "" } dll && $2 ~ /^[0-9]+$/ { print dll, $3 }' >imports
  [[ -s imports ]] || die "found no imports in $binary"
  ! cut -d' ' -f1 imports | grep -vE "$system_libraries" || die "$binary needs a foreign library"
  ! grep -E '^msvcrt.dll (\w+_[sl]|\w+32|_f(seek|tell)i64)$' imports || die "$binary needs a newer C runtime"
  # XP's common controls of version 5 have these only by number.
  ! grep -E '^comctl32.dll ((Set|Get|Remove)WindowSubclass|DefSubclassProc)$' imports ||
    die "$binary needs the common controls of version 6"
  ! awk '$1 != "msvcrt.dll" { print $2 }' imports | grep -vxFf declared || die "$binary needs a newer Windows"
done < <(find "$stage" -name '*.dll' -o -name '*.exe')
