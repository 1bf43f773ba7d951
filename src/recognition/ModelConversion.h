#pragma once
// The shipped acoustic model in the form the training tools read: the model
// definition as text, and float mixture weights in place of the 8-bit
// "sendump" the decoder loads.

#include <QString>

// Empty on success, else a message for a person.
QString writeTextModelDefinition(const QString &binaryMdef, const QString &textMdef);
// Each byte b of sendump is a weight of 1.0001^-(b << 10); each mixture's
// weights are renormalised, since the stored ones are rounded and sum a little
// below one.
QString writeMixtureWeights(const QString &sendump, const QString &mixtureWeights);
