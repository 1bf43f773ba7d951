#pragma once
// The shipped model definition, which is binary, in the text form that the
// speaker adaptation reads.

#include <QString>

// Empty on success, else a message for a person.
QString writeTextModelDefinition(const QString &binaryMdef, const QString &textMdef);
