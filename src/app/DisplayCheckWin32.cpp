#include "app/DisplayCheck.h"

// A Windows session always has a desktop to show windows on.
QString missingDisplay()
{
    return {};
}

// Qt's own report of a missing platform plugin is the right one here.
void reportUnopenedDisplay() {}

void stopReportingUnopenedDisplay() {}
