#!/usr/bin/env bash
# The series of edits of tests/profiles/test_edit_series.cpp, built for Windows
# and run by wine from the unzipped program folder (its Qt and MinGW DLLs and
# plugins): the voice file and Recent.dat must be the same bytes the Linux build
# writes for the same steps. Usage: test_wine_edit_series.sh ZIP HELPERS_DIR
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

run_qt_test test_edit_series "the edit series"
echo "wine edit series: passed"
