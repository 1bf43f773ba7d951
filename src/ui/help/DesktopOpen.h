#pragma once
// Hands a document or a web address to the program the desktop has for it.
// One source file per platform.

class QUrl;

// True when a program took the document; false when none could be started or
// the desktop found no program for it.
bool openWithDesktop(const QUrl &url);
