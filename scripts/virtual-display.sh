# Sourced by the test and benchmark scripts: when there is no display, starts a virtual one (Xvfb)
# for what needs one and stops it when the script ends. The sourcing script may name the display
# (virtual_display, :99 by default) and its screen (virtual_screen, 1024x768x24 by default).
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
    display=${virtual_display:-:99}
    Xvfb "$display" -screen 0 "${virtual_screen:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    export DISPLAY=$display
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.1
    done
fi
export GSETTINGS_BACKEND=memory
