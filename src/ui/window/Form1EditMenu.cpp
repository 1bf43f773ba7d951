// The Edit menu: Undo and Redo of the open voice file's edits, in editor mode.
#include "ui/window/Form1.h"

#include "ui/General.h"

namespace {

bool editorMode(const Form1 &form)
{
    return form.MnuDisable->isChecked() && !form.MnuHandsFree->isChecked();
}

} // namespace

void Form1::MnuEdit_Click()
{
    MnuUndo->setEnabled(editorMode(*this) && m_general->canUndoEdit());
    MnuRedo->setEnabled(editorMode(*this) && m_general->canRedoEdit());
}

// The items are enabled again once the menu closes, so that their shortcuts
// always work; the handlers check for themselves.
void Form1::MnuUndo_Click()
{
    if (editorMode(*this))
        m_general->undoEdit();
}

void Form1::MnuRedo_Click()
{
    if (editorMode(*this))
        m_general->redoEdit();
}
