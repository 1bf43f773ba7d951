/*
 * Carries out the Help menu's requests through whichever DocumentOpener it is given, so the choice
 * and order of targets are the same for the desktop and for the recorder.
 */
#include "ui/help/HelpCommands.h"

#include "ui/Settings.h"
#include "ui/help/DesktopOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

bool DesktopDocumentOpener::openDocument(const QString &path)
{
    // The desktop reports success as soon as a viewer is started, also for a
    // missing file; checking first lets the caller fall back to another file.
    if (!QFileInfo(path).isFile())
        return false;
    return openWithDesktop(QUrl::fromLocalFile(path));
}

bool DesktopDocumentOpener::openAddress(const QString &address)
{
    // Strict parsing makes a malformed address invalid instead of repairing it into a different
    // one.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return openWithDesktop(url);
}

bool RecordingDocumentOpener::openDocument(const QString &path)
{
    // Recorded before the answer is chosen, so refused targets are listed too: openHelp() with the
    // HTML page refused leaves two requests.
    requests.append({Request::Document, path});
    return !refused.contains(path);
}

bool RecordingDocumentOpener::openAddress(const QString &address)
{
    requests.append({Request::Address, address});
    return !refused.contains(address);
}

bool openHelp(const QString &programFolder, DocumentOpener &opener)
{
    if (opener.openDocument(programFolder + QStringLiteral("/Readme (Html)/index.htm")))
        return true;
    return opener.openDocument(programFolder + QStringLiteral("/Readme.txt"));
}

QString noHelpViewerMessage(const QString &programFolder)
{
    // These paths must match the ones openHelp() tries. The two-argument arg() fills both places
    // in one pass, so a "%2" in the folder's name stays as it is.
    return QStringLiteral("No program could open the user guide. You can read it in any web browser or text "
                          "editor:\n%1\n%2")
        .arg(QDir::toNativeSeparators(programFolder + QStringLiteral("/Readme (Html)/index.htm")),
             QDir::toNativeSeparators(programFolder + QStringLiteral("/Readme.txt")));
}

void openDonationPage(DocumentOpener &opener)
{
    opener.openAddress(QString::fromLatin1(settings::DonationPageAddress));
}
