#pragma once
// The tray icon of each mode: the program icon in editor mode; in Hands Free
// the same icon with a red dot at its lower right, the sign of a live microphone.

#include "recognition/Modes.h"

#include <QIcon>

QIcon modeIcon(const QIcon &programIcon, ProgramMode mode);
