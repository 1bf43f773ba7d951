#pragma once
// Help, Help... and Help, Donate: hand a document or a web page to the
// desktop's own programs and take no further part.

#include <QList>
#include <QString>

// Opens documents in other programs. The real one asks the desktop; tests use
// RecordingDocumentOpener.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // A local file by its path; true when a program was asked to show it.
    virtual bool openDocument(const QString &path) = 0;
    // A web address; true when a program was asked to show it.
    virtual bool openAddress(const QString &address) = 0;
};

// The desktop's way to open a document (the registered viewer; xdg-open on
// Linux, see DesktopOpen.h). A local file that does not exist is refused
// without asking anyone.
class DesktopDocumentOpener : public DocumentOpener {
public:
    bool openDocument(const QString &path) override;
    bool openAddress(const QString &address) override;
};

// Records every request and answers from a list of refused targets.
class RecordingDocumentOpener : public DocumentOpener {
public:
    struct Request {
        enum Kind { Document, Address } kind;
        QString target;
        bool operator==(const Request &) const = default;
    };

    bool openDocument(const QString &path) override;
    bool openAddress(const QString &address) override;

    QList<Request> requests;
    QList<QString> refused; // targets answered with failure; all others succeed
};

// Opens programFolder + "/Readme (Html)/index.htm"; when that fails, opens
// programFolder + "/Readme.txt". Shows nothing; false when neither opened.
bool openHelp(const QString &programFolder, DocumentOpener &opener);

// What Help tells the user when no program could open either readme.
QString noHelpViewerMessage(const QString &programFolder);

// Opens the donation page address of Settings.h. Failures are silent.
void openDonationPage(DocumentOpener &opener);
