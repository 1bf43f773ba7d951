/*
 * Builds the training programs' paths from the folder of the running executable and reports the
 * first one that is not a file.
 */
#include "recognition/TrainingTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The tools ship in the program folder's tools folder, beside Tellwick.exe.
TrainingTools trainingTools()
{
    // applicationDirPath() needs a QCoreApplication, so this must not run before one exists.
    const QDir tools(QCoreApplication::applicationDirPath() + QStringLiteral("/tools"));
    return {QDir::toNativeSeparators(tools.filePath(QStringLiteral("sphinx_fe.exe"))),
            QDir::toNativeSeparators(tools.filePath(QStringLiteral("bw.exe"))),
            QDir::toNativeSeparators(tools.filePath(QStringLiteral("map_adapt.exe")))};
}

QString missingTrainingTool(const TrainingTools &tools)
{
    // A folder of that name does not pass as the program.
    for (const QString &tool : {tools.featureExtractor, tools.baumWelch, tools.mapAdapt})
        if (!QFileInfo(tool).isFile())
            return QStringLiteral("The training program %1 is not installed.").arg(tool);
    return {};
}
