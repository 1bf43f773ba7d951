#pragma once
// Command playback as the user interface uses it.
//
// The program calls, on its user-interface thread:
//   playback::setPlaybackNoticeHandler(...)  once at start-up, to show messages;
//   playback::checkPlaybackDisplay()         right after it, so that a missing
//                                            display is reported at start-up;
//   PlayCommand(command)                     for every command to type.
// Tests install a backend of their own with playback::setKeyboardBackend().

#include "playback/Keyboard.h"

#include <QString>

#include <functional>
#include <memory>

// Plays one command string into the window that has the keyboard focus, through
// the process-wide keyboard (see playback::keyboardBackend). Before every item it
// runs the pending window events (QCoreApplication::processEvents), then blocks
// 25 ms before a character or 50 ms before an escape. Works on its own copy of
// text and may be entered again from inside those events: a nested command plays
// to its end, then this one goes on. Where keys cannot be sent it types nothing
// and returns at once; the user is told once (see setPlaybackNoticeHandler).
// The keys it holds down are in playback::keysDown() (KeysDown.h), which the
// exit actions (common/ExitActions.h) let go of however the process ends.
void PlayCommand(const QString &text);

namespace playback {

// The keyboard that PlayCommand types through: the installed one, else the
// platform's, which is opened on first use. Null when keys cannot be sent here.
std::shared_ptr<Keyboard> keyboardBackend();

// Makes every later PlayCommand type through keyboard (a recorder, in tests);
// null goes back to the platform's keyboard. A playback under way keeps the
// keyboard it started with.
void setKeyboardBackend(std::shared_ptr<Keyboard> keyboard);

// Where the user is told that keys cannot be sent on this display. The handler is
// called at most once per run, with the whole text of the message. Until a
// handler is set the message goes to the program's warning output.
void setPlaybackNoticeHandler(std::function<void(const QString &message)> handler);

// Opens the platform's keyboard if that has not happened yet. Returns whether keys
// can be sent; when not, tells the user (once per run) through the notice handler.
bool checkPlaybackDisplay();

// Why keys cannot be sent, in words for the user; empty when they can.
QString playbackProblem();

} // namespace playback
