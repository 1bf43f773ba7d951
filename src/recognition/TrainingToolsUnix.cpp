/*
 * Names the training programs by fixed system paths and reports the first one that cannot be run.
 */
#include "recognition/TrainingTools.h"

#include <QFileInfo>

// Debian's sphinxbase-utils and sphinxtrain packages.
TrainingTools trainingTools()
{
    return {QStringLiteral("/usr/bin/sphinx_fe"), QStringLiteral("/usr/lib/sphinxtrain/bw"),
            QStringLiteral("/usr/lib/sphinxtrain/map_adapt")};
}

QString missingTrainingTool(const TrainingTools &tools)
{
    // Tested in the order they are declared; a file without execute permission counts as missing.
    for (const QString &tool : {tools.featureExtractor, tools.baumWelch, tools.mapAdapt})
        if (!QFileInfo(tool).isExecutable())
            return QStringLiteral("The training program %1 is not installed.").arg(tool);
    return {};
}
