#!/usr/bin/env bash
# The spoken reply's Windows voice backend (tests/windows/test_spoken_reply.cpp),
# run by wine from the unzipped program folder with its Qt DLLs and plugins, in
# a fresh wine prefix that has no voice installed.
# Usage: test_wine_feedback_voice.sh ZIP HELPERS_DIR
# shellcheck source=wine-test.sh
source "$(dirname "$0")/wine-test.sh"

run_qt_test test_spoken_reply "the spoken reply's tests"
echo "wine feedback voice: passed"
