#include "profiles/EditHistory.h"

void EditHistory::recordSave(const QString &path, const QByteArray &before, const QByteArray &after)
{
    if (path != m_path) {
        clear();
        m_path = path;
    }
    if (before == after)
        return;
    m_undo.push_back({before, after});
    if (m_undo.size() > MaxSteps)
        m_undo.erase(m_undo.begin());
    m_redo.clear();
}

void EditHistory::loaded(const QString &path, const QByteArray &bytes)
{
    if (path != m_path)
        return;
    const QByteArray *expected = !m_undo.empty()   ? &m_undo.back().after
                                 : !m_redo.empty() ? &m_redo.back().before
                                                   : nullptr;
    if (expected && *expected != bytes)
        clear();
}

void EditHistory::clear()
{
    m_path.clear();
    m_undo.clear();
    m_redo.clear();
}

std::optional<QByteArray> EditHistory::undoBytes(const QString &path) const
{
    if (!canUndo(path))
        return std::nullopt;
    return m_undo.back().before;
}

std::optional<QByteArray> EditHistory::redoBytes(const QString &path) const
{
    if (!canRedo(path))
        return std::nullopt;
    return m_redo.back().after;
}

void EditHistory::undone()
{
    if (m_undo.empty())
        return;
    m_redo.push_back(m_undo.back());
    m_undo.pop_back();
}

void EditHistory::redone()
{
    if (m_redo.empty())
        return;
    m_undo.push_back(m_redo.back());
    m_redo.pop_back();
}
