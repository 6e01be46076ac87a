# Every element id, text key and image key that the code uses is in the skin, and so is every file
# that a layout names.
/usr/bin/python3 "$ROOT/tests/skin/check_skin.py" "$ROOT" "$BUILD/stage/Host/Client"
