#pragma once
// How readily Hands Free takes a phrase as said: a step from "fewer misses"
// to "fewer false commands", the middle one the recogniser's calibrated point
// (the steps of DecoderSettings::sensitivity).
// Kept in a file of its own: one line, ended by CR LF, with the step's number.
// No file, or a line that is not a step, means the calibrated step.

#include <QString>
#include <QStringList>

class SensitivityChoice {
public:
    static constexpr int Steps = 5;
    static constexpr int Calibrated = 3;

    // The captions of the steps in the menu, step 1 first.
    static QStringList captions();

    // Reads the file; a missing or unreadable file leaves the calibrated step.
    void load(const QString &path);
    // Empty on success, else why the file could not be written.
    QString save(const QString &path) const;

    // 1 (fewest misses) to Steps (fewest false commands).
    int step() const { return m_step; }
    void choose(int step);

private:
    int m_step = Calibrated;
};
