#pragma once
// What must be undone before the process ends, whichever way it ends while it
// still runs code of its own: Exit, a signal that asks it to end, an exception
// nobody caught. Keys that playback holds down and a key's auto-repeat that the
// listening key turned off register here; a kill or a crash leaves them for the
// next start to undo.

#include <functional>

namespace exitactions {

// Adds an action; the number takes it away again.
int add(std::function<void()> action);
void remove(int id);

// Runs every action added and not taken away, the latest first, each once.
void runAll();

} // namespace exitactions
