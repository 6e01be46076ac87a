# The launch to a painted sign-in dialog, against bare programs that paint an empty dialog, all in
# this one warm prefix.
cp "$BUILD/bench/SignInBench.exe" "$BUILD/bench/BareDialog.exe" "$BUILD/bench/ManifestDialog.exe" .
wine 'C:\work\SignInBench.exe'
