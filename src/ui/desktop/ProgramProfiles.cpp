/*
 * Keeps a list of profile and program pairs in memory, reads and writes it as a text file, and
 * finds the profile that fits a set of program names. A stamp of the file, renewed when it is read
 * and after a successful write, lets change() notice that the file is no longer what this object
 * last saw and read it again before writing. The list holds at most one entry a profile; load()
 * and setProgram() both see to that.
 */
#include "ui/desktop/ProgramProfiles.h"

#include "history/StateFile.h"
#include "history/TextFile.h"

#include <QHash>

namespace {

// " Game.EXE " gives "Game"; ".exe" alone gives an empty name, which sameProgram() never matches.
QString withoutExe(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return trimmed.chopped(4);
    return trimmed;
}

} // namespace

QString ProgramProfiles::load(const QString &path)
{
    m_entries.clear();
    const statefile::Lines read =
        statefile::readLines(path, {2 * MaxEntries, statefile::Limits{}.maxLineLength, 4 * 1024 * 1024});
    m_loaded = read.ok() || read.status == statefile::Lines::Status::Missing ? textfile::stampOnDisk(path)
                                                                             : textfile::FileStamp{};
    if (!read.ok())
        return read.status == statefile::Lines::Status::OverLimits ? statefile::overLimitsMessage(path, read.error)
                                                                   : QString();
    // Blank lines between entries are skipped; the rest pair up, profile then program.
    QStringList lines;
    // The lines keep their spaces here: a profile's name is matched exactly, and only the program
    // is trimmed below.
    for (const QString &line : read.lines)
        if (!line.trimmed().isEmpty())
            lines.append(line);
    QHash<QString, qsizetype> index;
    // A last profile without a program line is dropped: of five lines, i takes 0 and 2, and the
    // fifth is left out.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString &profile = lines.at(i);
        const QString program = lines.at(i + 1).trimmed();
        if (const auto it = index.constFind(profile); it != index.constEnd()) {
            m_entries[*it].program = program; // a later entry of the profile wins
            continue;
        }
        index.insert(profile, m_entries.size());
        m_entries.append({profile, program});
    }
    return {};
}

std::optional<QString> ProgramProfiles::save(const QString &path) const
{
    return writeLocked(path, nullptr);
}

// lock is null when save() calls. The stamp is made from the bytes just written, so that change()
// does not take this object's own write for someone else's; a failed write leaves the old stamp.
std::optional<QString> ProgramProfiles::writeLocked(const QString &path, const textfile::SaveLock *lock) const
{
    QString text;
    for (const Entry &entry : m_entries)
        text += entry.profile + QStringLiteral("\r\n") + entry.program + QStringLiteral("\r\n");
    const QByteArray bytes = textfile::encode(text);
    const textfile::WriteResult written = textfile::replaceFile(path, bytes, lock);
    if (written.ok) {
        m_loaded = textfile::FileStamp::of(bytes);
        return std::nullopt;
    }
    return written.error;
}

std::optional<QString> ProgramProfiles::change(const QString &path, const QString &profile, const QString &program)
{
    // Held from the check to the rename. What another Tellwick kept in the file
    // since it was read is taken in first, so neither change is lost.
    const textfile::SaveLock lock(path);
    const textfile::FileStamp now = textfile::stampOnDisk(path);
    if (now.state != textfile::FileStamp::State::Unknown && !now.sameAs(m_loaded)) {
        if (const QString refused = load(path); !refused.isEmpty())
            return refused;
    }
    // Comes after load(), which clears the list and would wipe the change if it were made earlier.
    setProgram(profile, program);
    return writeLocked(path, &lock);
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
        // One entry a profile, so the search ends here, before i is used on a list that may have
        // shrunk.
        return;
    }
    if (!program.isEmpty())
        m_entries.append({profile, program});
}

bool ProgramProfiles::sameProgram(const QString &a, const QString &b)
{
    const QString left = withoutExe(a);
    return !left.isEmpty() && left.compare(withoutExe(b), Qt::CaseInsensitive) == 0;
}

// The order of profiles decides, not that of names: with A set to "game" and B to "editor", the
// names "editor" and "game" still give A when A is listed first.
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
