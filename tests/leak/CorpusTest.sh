# Replays the fuzzer's corpus, which the sandbox can only see once it is copied in.
cp -r "$ROOT/tests/leak/corpus" .
run_tests "$BUILD/tests/leak_tests.exe" --file=leak/CorpusReplay.cpp
