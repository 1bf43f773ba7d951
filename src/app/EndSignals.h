#pragma once
// A request to end the process (SIGTERM, SIGINT, SIGHUP on Unix) runs the exit
// actions first, as Exit does: keys that playback holds go up, a key's
// auto-repeat comes back. Then the process ends as that signal ends it.

// Call once the application object exists.
void endOnSignals();
