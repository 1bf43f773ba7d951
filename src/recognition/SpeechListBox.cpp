#include "SpeechListBox.h"

SpeechListBox::SpeechListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

SpeechListBox::~SpeechListBox() = default;

void SpeechListBox::setShown(bool shown) { setVisible(shown); }

void SpeechListBox::setEditorMode(bool editor) { m_editorMode = editor; }

void SpeechListBox::setListening(bool listening) { m_listening = listening; }

void SpeechListBox::clearPhrases()
{
    m_phrases.clear();
    clear();
}

void SpeechListBox::addPhrase(const QString &phrase)
{
    m_phrases.append(phrase);
    addItem(phrase);
}

QString SpeechListBox::selectedPhrase() const
{
    const int row = currentRow();
    if (row < 0 || row >= m_phrases.size() || !item(row)->isSelected())
        return {};
    return m_phrases.at(row);
}

void SpeechListBox::clearSelection()
{
    setCurrentRow(-1);
    QListWidget::clearSelection();
}

void SpeechListBox::selectRecognised(int index)
{
    if (index < 0 || index >= m_phrases.size())
        return;
    setCurrentRow(index);
}
