#pragma once
// Undo and Redo of the edits of the open voice file. Every edit is a save; the
// history keeps the file's bytes from before and after each save, so that an
// undo writes the file back exactly as it was, byte for byte, whatever wrote it
// before (another editor, another code page), and a redo writes the edit again.
// It belongs to one file: a save or an undo of another file starts it afresh.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class EditHistory {
public:
    // The steps kept; the oldest go first.
    static constexpr std::size_t MaxSteps = 100;

    // A save of path replaced before with after.
    void recordSave(const QString &path, const QByteArray &before, const QByteArray &after);
    // The file was read as bytes: where it is no longer what the last step left
    // (another program changed it), the steps no longer apply and are dropped.
    void loaded(const QString &path, const QByteArray &bytes);
    void clear();

    bool canUndo(const QString &path) const { return path == m_path && !m_undo.empty(); }
    bool canRedo(const QString &path) const { return path == m_path && !m_redo.empty(); }

    // The bytes that undo or redo the last step: write them, then call undone()
    // or redone() once they are on disk.
    std::optional<QByteArray> undoBytes(const QString &path) const;
    std::optional<QByteArray> redoBytes(const QString &path) const;
    void undone();
    void redone();

private:
    struct Step {
        QByteArray before;
        QByteArray after;
    };
    QString m_path;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
};
