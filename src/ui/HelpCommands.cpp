#include "ui/HelpCommands.h"

#include "ui/Settings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool DesktopDocumentOpener::openDocument(const QString &path)
{
    // The desktop reports success as soon as a viewer is started, also for a
    // missing file; checking first lets the caller fall back to another file.
    if (!QFileInfo(path).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopDocumentOpener::openAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

bool RecordingDocumentOpener::openDocument(const QString &path)
{
    // Recorded before the refusal is looked up: with index.htm refused, OpenHelp leaves two
    // requests here.
    requests.append({Request::Document, path});
    return !refused.contains(path);
}

bool RecordingDocumentOpener::openAddress(const QString &address)
{
    requests.append({Request::Address, address});
    return !refused.contains(address);
}

void OpenHelp(const QString &programFolder, DocumentOpener &opener)
{
    if (opener.openDocument(programFolder + QStringLiteral("/Readme (Html)/index.htm")))
        return;
    opener.openDocument(programFolder + QStringLiteral("/Readme.txt"));
}

void OpenDonationPage(DocumentOpener &opener)
{
    opener.openAddress(QString::fromLatin1(settings::DonationPageAddress));
}
