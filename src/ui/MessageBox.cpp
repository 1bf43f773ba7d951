/*
 * Shows message boxes and the file picker through one replaceable Dialogs object. The shorthand
 * functions pack their arguments into a MessageRequest and pass it to whatever dialogs() returns,
 * which is the Qt implementation until setDialogs swaps the pointer. The Qt dialogs are modal, so
 * those calls return only once the user has answered or closed the box.
 */
#include "ui/MessageBox.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// Turns "description|pattern|..." pairs into Qt's "description (pattern);;..."
// form. Qt filters by what stands in the brackets, so the pattern replaces them.
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Description and pattern are taken two at a time, and a last part without a partner is
    // dropped. "Voice (any)|*.voi|All|*.*" becomes "Voice (*.voi);;All (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.append(parts[i].section(QLatin1Char('('), 0, 0).trimmed() + QStringLiteral(" (") + parts[i + 1] +
                       QLatin1Char(')'));
    return entries.join(QStringLiteral(";;"));
}

class RealDialogs : public Dialogs {
public:
    MessageAnswer showMessage(QWidget *parent, const MessageRequest &request) override
    {
        QMessageBox box(parent);
        box.setText(request.text);
        box.setWindowTitle(request.caption);
        switch (request.icon) {
        case MessageIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        }
        if (request.buttons == MessageButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // Enter picks the default button; a defaultAnswer other than Yes, Ok included, makes
            // that button No.
            box.setDefaultButton(request.defaultAnswer == MessageAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
        }
        const int answer = box.exec();
        if (answer == QMessageBox::Yes)
            return MessageAnswer::Yes;
        if (answer == QMessageBox::No)
            return MessageAnswer::No;
        // A box with only an Ok button ends here, whether it is closed by the button or by Escape.
        return MessageAnswer::Ok;
    }

    QString getOpenFileName(QWidget *parent, const QString &filter, const QString &folder) override
    {
        return QFileDialog::getOpenFileName(parent, QString(), folder, qtFilter(filter));
    }
};

RealDialogs realDialogs;
Dialogs *current = &realDialogs;

} // namespace

Dialogs &dialogs()
{
    return *current;
}

// The pointer is kept but never deleted here, so a replacement must stay alive until another call
// takes it out of use.
void setDialogs(Dialogs *replacement)
{
    current = replacement ? replacement : &realDialogs;
}

MessageAnswer showMessage(QWidget *parent, const QString &text, const QString &caption, MessageIcon icon)
{
    return dialogs().showMessage(parent, {text, caption, icon, MessageButtons::Ok, MessageAnswer::Ok});
}

void showWarning(QWidget *parent, const QString &text)
{
    showMessage(parent, text, QStringLiteral("Tellwick"), MessageIcon::Warning);
}

MessageAnswer askYesNo(QWidget *parent, const QString &text, const QString &caption, MessageAnswer defaultAnswer)
{
    return dialogs().showMessage(parent, {text, caption, MessageIcon::None, MessageButtons::YesNo, defaultAnswer});
}
