#pragma once
// The credits that scroll up the About window.

#include <QString>
#include <QStringList>

namespace credits {

// The 28 lines of the credits, first to last.
QStringList creditsLines();

// The lines joined by CR LF, with no line break after the last one.
QString creditsText();

// Tellwick's licence, shown at the foot of the About window while the credits scroll.
QString licenceText();

} // namespace credits
