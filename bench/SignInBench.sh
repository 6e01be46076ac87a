# The launch to a painted sign-in dialog, against a bare program that paints an empty dialog, both
# in this one warm prefix.
cp "$BUILD/bench/SignInBench.exe" "$BUILD/bench/BareDialog.exe" .
wine 'C:\work\SignInBench.exe'
