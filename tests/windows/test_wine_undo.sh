#!/usr/bin/env bash
# Undo and Redo of tests/profiles/test_undo.cpp, built for Windows and run by
# wine from the unzipped program folder (its Qt and MinGW DLLs and plugins):
# after each edit, Undo must write back the voice file's exact bytes there too.
# Usage: test_wine_undo.sh ZIP HELPERS_DIR
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

run_qt_test test_undo "Undo and Redo"
echo "wine undo: passed"
