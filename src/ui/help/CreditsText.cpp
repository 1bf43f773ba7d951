/*
 * Holds the fixed texts of the About window as literals. creditsLines() gives the credits row by
 * row, creditsText() joins those rows into the one string a label takes, and licenceText() stands
 * apart from both. The empty strings in the list are the blank rows between sections, so they
 * count as lines and survive the join.
 */
#include "ui/help/CreditsText.h"

namespace credits {
namespace {

// Each of the two names appears under two headings, so a change here reaches both places.
const QString firstProgrammer = QStringLiteral("Marten Holloway");
const QString secondProgrammer = QStringLiteral("Ines Okafor-Bright");

} // namespace

QStringList creditsLines()
{
    return {
        QStringLiteral("<Credits>"),
        QString(),
        QStringLiteral("Programmers:"),
        firstProgrammer,
        secondProgrammer,
        QString(),
        QString(),
        QStringLiteral("Lead Programmer:"),
        firstProgrammer,
        QString(),
        QString(),
        QStringLiteral("Graphix:"),
        secondProgrammer,
        QString(),
        QString(),
        QStringLiteral("Special Thanks to:"),
        QStringLiteral("Dougie Ferris, for testing every build with a headset full of static"),
        QStringLiteral("Sanna Lindqvist, for finding the words that the recogniser mixed up"),
        QString(),
        QStringLiteral("The Voice Gamers Lounge - www.voicegamers.example"),
        QStringLiteral("Accessible Play Forum - forum.accessibleplay.example"),
        QStringLiteral("and everyone who said \"computer, fire\" and waited to see what happened"),
        QString(),
        QString(),
        QStringLiteral("Made by:"),
        QStringLiteral("Holloway & Okafor-Bright Software"),
        QString(),
        QStringLiteral("</Credits>"),
    };
}

QString creditsText()
{
    // The separator goes only between lines: 28 lines give 27 breaks.
    return creditsLines().join(QStringLiteral("\r\n"));
}

QString licenceText()
{
    // Adjacent literals are joined with nothing between them, so each piece must carry its own
    // space at the seam.
    return QStringLiteral(
        "Tellwick is free software: you can redistribute it and/or modify it under the terms of the GNU General "
        "Public License as published by the Free Software Foundation, either version 3 of the License, or (at your "
        "option) any later version. It comes with ABSOLUTELY NO WARRANTY.\nThe licence, and the notices of the "
        "other projects' parts that come with Tellwick (Qt, PocketSphinx, flite and others), ship beside the "
        "program: LICENSE.txt and the Licenses folder on Windows, /usr/share/doc/tellwick/copyright on Linux.");
}

} // namespace credits
