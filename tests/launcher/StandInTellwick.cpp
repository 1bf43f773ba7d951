// Stands in for Tellwick in the launcher tests: appends one line to
// "started.log" beside itself, naming its working folder and its arguments,
// then ends.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFile record(QCoreApplication::applicationDirPath() + QStringLiteral("/started.log"));
    if (!record.open(QIODevice::Append))
        return 2;
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString line = QStringLiteral("cwd=%1\targc=%2\targs=%3\n")
                             .arg(QDir::currentPath())
                             .arg(args.size())
                             .arg(args.join(QLatin1Char('|')));
    record.write(line.toUtf8());
    return 0;
}
