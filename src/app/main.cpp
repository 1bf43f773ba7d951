// Tellwick: drive games and other programs by voice.
#include "Form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tellwick"));
    QApplication::setQuitOnLastWindowClosed(false); // closing the window only hides it
    Form1 form(QCoreApplication::applicationDirPath());
    form.Form_Load();
    form.showCentred();
    return QApplication::exec();
}
