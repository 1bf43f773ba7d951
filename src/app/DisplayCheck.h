#pragma once
// Whether this session has a display that Tellwick's window can be shown on.

#include <QString>

// Why no window can be shown here, in words for the user; empty when a display was found.
QString missingDisplay();

// Qt ends the program with its own advice when the display that was named cannot
// be opened; from now until the application exists, that end says so plainly instead.
void reportUnopenedDisplay();
void stopReportingUnopenedDisplay();
