/*
 * Keeps a list of profile and program pairs, reads and writes it as a text file, and finds the
 * profile that fits a focused program. Loading goes through setProgram, which keeps at most one
 * entry for a profile and none with an empty program. The lookup goes through programOf and
 * sameProgram, so the spelling is evened out when comparing and the stored text stays as given.
 */
#include "ui/desktop/ProgramProfiles.h"

#include "history/TextFile.h"

namespace {

// " Game.EXE " gives "Game"; the ending is dropped once, so "a.exe.exe" gives "a.exe".
QString withoutExe(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return trimmed.chopped(4);
    return trimmed;
}

} // namespace

void ProgramProfiles::load(const QString &path)
{
    // Cleared before reading, so a failed read leaves no entries of an earlier file.
    m_entries.clear();
    const textfile::ReadResult read = textfile::readAll(path);
    if (!read.ok)
        return;
    const QStringList lines = textfile::splitLines(textfile::decode(read.bytes));
    // Steps by pairs and ignores a last line without a partner: of five lines, those at 0 to 3
    // make two entries. When a profile occurs twice, the later program wins.
    for (int i = 0; i + 1 < lines.size(); i += 2)
        if (!lines.at(i).isEmpty() && !lines.at(i + 1).isEmpty())
            setProgram(lines.at(i), lines.at(i + 1));
}

std::optional<QString> ProgramProfiles::save(const QString &path) const
{
    QString text;
    for (const Entry &entry : m_entries)
        text += entry.profile + QStringLiteral("\r\n") + entry.program + QStringLiteral("\r\n");
    const textfile::WriteResult written = textfile::replaceFile(path, textfile::encode(text));
    if (written.ok)
        return std::nullopt;
    return written.error;
}

QString ProgramProfiles::programOf(const QString &profile) const
{
    for (const Entry &entry : m_entries)
        if (entry.profile == profile)
            return entry.program;
    return {};
}

void ProgramProfiles::setProgram(const QString &profile, const QString &program)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).profile != profile)
            continue;
        if (program.isEmpty())
            m_entries.removeAt(i);
        else
            m_entries[i].program = program;
        // Stopping here is enough, as a profile has one entry, and it also keeps the loop from
        // going on with indexes shifted by removeAt.
        return;
    }
    if (!program.isEmpty())
        m_entries.append({profile, program});
}

bool ProgramProfiles::sameProgram(const QString &a, const QString &b)
{
    const QString left = withoutExe(a);
    // Two empty names do not match, nor does a bare ".exe", which is empty once the ending is
    // gone.
    return !left.isEmpty() && left.compare(withoutExe(b), Qt::CaseInsensitive) == 0;
}

QString ProgramProfiles::profileFor(const QStringList &names, const QStringList &profiles) const
{
    for (const QString &profile : profiles) {
        const QString program = programOf(profile);
        if (program.isEmpty())
            continue;
        for (const QString &name : names)
            if (sameProgram(program, name))
                return profile;
    }
    return {};
}
