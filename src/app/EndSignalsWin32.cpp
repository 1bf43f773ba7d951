// Windows asks a program without a console to end through its windows (the
// close and end-session messages), which the main window's own handlers answer;
// there is no signal to catch.
#include "app/EndSignals.h"

void endOnSignals() {}
