#pragma once
// The programs that adapt the acoustic model to a speaker: the feature
// extractor, the Baum-Welch statistics and the MAP update. One source file per
// platform says where they are.

#include <QString>

struct TrainingTools {
    QString featureExtractor; // sphinx_fe
    QString baumWelch;        // bw
    QString mapAdapt;         // map_adapt
};

TrainingTools trainingTools();
// Empty when every tool is there, else which one is missing, for a person.
QString missingTrainingTool(const TrainingTools &tools);
