# Sourced, not run: a private Wine prefix and an Xvfb display for running the Windows programs.
#
#   wine_env_up              fresh prefix in a temp folder, Xvfb of $KESTROVA_SCREEN (WxHxD);
#                            with KESTROVA_DISPLAY set, that display instead of an Xvfb
#   wine_env_reset           end every process of the prefix (between suites: a window left
#                            from one would be found by the next)
#   wine_env_screen WxHxD    swap the Xvfb for one of another size, keeping the prefix
#   wine_env_windows_look    for pictures: SimSun drawn with AR PL UMing, Wine's light theme,
#                            Windows 10's caption colours and size (needs install-deps --pictures)
#   wine_env_down            stop this prefix's wineserver and this Xvfb, remove the prefix
#
# Only what these functions started is stopped, by pid; the user's own ~/.wine is never touched.

: "${KESTROVA_SCREEN:=1920x1080x24}"

# Starts Xvfb of the given size on a free display number and exports DISPLAY.
wine_env_start_xvfb() {
  local size=$1 tries n deadline
  for tries in 1 2 3 4 5 6 7 8 9 10; do
    n=$((50 + RANDOM % 50))
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
    KESTROVA_XVFB_PID=$!
    deadline=$((SECONDS + 10))
    while [ $SECONDS -lt $deadline ] && kill -0 "$KESTROVA_XVFB_PID" 2>/dev/null; do
      if [ -S "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n" KESTROVA_XVFB_PID
        return 0
      fi
      sleep 0.1
    done
    kill "$KESTROVA_XVFB_PID" 2>/dev/null
  done
  echo "wine-env: could not start Xvfb" >&2
  return 1
}

wine_env_stop_xvfb() {
  if [ -n "${KESTROVA_XVFB_PID:-}" ]; then
    kill "$KESTROVA_XVFB_PID" 2>/dev/null
    wait "$KESTROVA_XVFB_PID" 2>/dev/null
  fi
  unset KESTROVA_XVFB_PID
}

wine_env_up() {
  export WINEDEBUG=-all LC_ALL=zh_CN.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-wine.XXXXXX") || return 1
  export WINEPREFIX
  if [ -n "${KESTROVA_DISPLAY:-}" ]; then
    export DISPLAY=$KESTROVA_DISPLAY
  else
    wine_env_start_xvfb "$KESTROVA_SCREEN" || return 1
  fi
  timeout 180 wineboot -i >/dev/null 2>&1 || { echo "wine-env: wineboot failed" >&2; return 1; }
  if [ -n "${KESTROVA_XVFB_PID:-}" ]; then
    # Without a window manager every hide of a managed window stalls two seconds.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || return 1
  fi
  # A crashing test program ends instead of waiting for someone to close a crash dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 || return 1
  export KESTROVA_WINE_READY=$WINEPREFIX
}

# For the demo and the screenshots only, so the tests keep running on what every machine has.
#
# A Chinese Windows draws DEFAULT_GUI_FONT in SimSun at 9 points, 12 pixels a line. Wine has no
# SimSun and falls back to a taller face, so seven lines no longer fit a label sized for Windows.
# AR PL UMing (fonts-arphic-uming) is a Song face with Windows-like metrics.
#
# The caption buttons are glyphs of the symbol font Marlett, one of Wine's own fonts (fonts-wine);
# without it they draw as the letters "0 ! r". Debian's Wine 8 does not find its fonts folder, so
# the font goes into the prefix's. Wine's light theme draws the common
# controls 6 styles the manifest asks for, and the caption takes Windows 10's white bar, black
# title and 22-pixel height (values in twips: -15 a pixel).
wine_env_windows_look() {
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
  local settings
  settings=$(mktemp --suffix=.reg "${TMPDIR:-/tmp}/kestrova-look.XXXXXX") || return 1
  # regedit reads a version 5 file as UTF-16 with its byte-order mark.
  iconv -f UTF-8 -t UTF-16 >"$settings" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"SimSun"="AR PL UMing CN"
"NSimSun"="AR PL UMing CN"
"宋体"="AR PL UMing CN"
"新宋体"="AR PL UMing CN"

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="1"
"DllName"="C:\\windows\\resources\\themes\\light\\light.msstyles"
"ColorName"="Blue"
"SizeName"="NormalSize"

[HKEY_CURRENT_USER\Control Panel\Colors]
"ActiveTitle"="255 255 255"
"GradientActiveTitle"="255 255 255"
"InactiveTitle"="255 255 255"
"GradientInactiveTitle"="255 255 255"
"TitleText"="0 0 0"
"InactiveTitleText"="153 153 153"

[HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics]
"CaptionHeight"="-330"
"CaptionWidth"="-330"
REG
  wine regedit /S "$(winepath -w "$settings")" >/dev/null 2>&1
  local status=$?
  rm -f "$settings"
  # The colours and sizes are read when the prefix's session starts.
  wine_env_reset
  return $status
}

# With no server running both calls fail: nothing is left to end, and a caller under set -e
# goes on.
wine_env_reset() {
  wineserver -k 2>/dev/null || :
  wineserver -w 2>/dev/null || :
}

# The display size is read when Wine starts, so the prefix's processes are ended first.
wine_env_screen() {
  wine_env_reset
  wine_env_stop_xvfb
  wine_env_start_xvfb "$1"
}

wine_env_down() {
  if [ -n "${KESTROVA_WINE_READY:-}" ]; then
    WINEPREFIX=$KESTROVA_WINE_READY wineserver -k 2>/dev/null
    WINEPREFIX=$KESTROVA_WINE_READY wineserver -w 2>/dev/null
    rm -rf "$KESTROVA_WINE_READY"
  fi
  wine_env_stop_xvfb
  unset KESTROVA_WINE_READY
}
