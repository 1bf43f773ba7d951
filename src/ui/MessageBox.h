#pragma once
// Every message box and file dialog of the program goes through this seam, so
// that tests can answer them and read what they said.

#include <QString>

class QWidget;

enum class MessageIcon { None, Information, Warning, Critical };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer showMessage(QWidget *parent, const MessageRequest &request) = 0;
    // The chosen file's full path, or an empty string when the user cancelled;
    // the dialog starts in folder.
    virtual QString getOpenFileName(QWidget *parent, const QString &filter, const QString &folder) = 0;
};

// The dialogs in use: the real ones unless a test installed its own.
Dialogs &dialogs();
// Installs replacement dialogs (nullptr restores the real ones); not owned.
void setDialogs(Dialogs *replacement);

// Shorthands for the kinds of box the program shows.
MessageAnswer showMessage(QWidget *parent, const QString &text, const QString &caption,
                          MessageIcon icon = MessageIcon::Information);
// A problem the program tells the user about: a warning captioned "Tellwick".
void showWarning(QWidget *parent, const QString &text);
MessageAnswer askYesNo(QWidget *parent, const QString &text, const QString &caption,
                       MessageAnswer defaultAnswer = MessageAnswer::No);
