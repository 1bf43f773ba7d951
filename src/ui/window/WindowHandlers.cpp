#include "ui/window/WindowHandlers.h"

#include "ui/General.h"
#include "ui/window/Form1.h"

QWidget &Form1EditsWindow::window()
{
    return m_form;
}

CommandTable &Form1EditsWindow::table()
{
    return m_form.state().AppWord;
}

NameDialogState &Form1EditsWindow::nameDialog()
{
    return m_form.state();
}

QString Form1EditsWindow::selectedApp() const
{
    return m_form.ObApp->selectedText();
}

QString Form1EditsWindow::selectedWord() const
{
    return m_form.ObWord->selectedText();
}

int Form1EditsWindow::findSelectedApp() const
{
    return m_form.general().FindSelectedApp();
}

QString Form1EditsWindow::selectedPcs() const
{
    return m_form.general().selectedPcs();
}

bool Form1EditsWindow::handsFreeChecked() const
{
    return m_form.MnuHandsFree->isChecked();
}

QString Form1EditsWindow::commandText() const
{
    return m_form.Com->text();
}

void Form1EditsWindow::setCommandText(const QString &text)
{
    if (text.isEmpty())
        m_form.Com->clear();
    else
        m_form.Com->setText(text);
}

QString Form1EditsWindow::dataFolder() const
{
    return m_form.dataFolder();
}

void Form1EditsWindow::openCreatedVoiceFile(const QString &path)
{
    General &general = m_form.general();
    m_form.state().CurrentVoiFile = path;
    general.SetActionsAvailable(true);
    m_form.LblFileName->setText(path);
    general.AddRecentFile();
    general.LoadVoiFile();
}

bool Form1EditsWindow::saveVoiFile()
{
    return m_form.general().SaveVoiFile();
}

void Form1EditsWindow::loadVoiFile()
{
    m_form.general().LoadVoiFile();
}

QWidget &Form1ModesWindow::window()
{
    return m_form;
}

SpeechListBox &Form1ModesWindow::speech()
{
    return *m_form.ObWord2;
}

QTimer &Form1ModesWindow::poll()
{
    return *m_form.TmrWordFind;
}

void Form1ModesWindow::setModeChecks(bool editor, bool handsFree)
{
    m_form.MnuDisable->setChecked(editor);
    m_form.MnuHandsFree->setChecked(handsFree);
    m_form.MnuRDisable->setChecked(editor);
    m_form.MnuRHandsfree->setChecked(handsFree);
}

void Form1ModesWindow::setEditingControls(bool editing)
{
    m_form.ObApp->setEnabled(editing);
    m_form.ObWord->setVisible(editing);
    m_form.Com->setEnabled(editing);
}

QStringList Form1ModesWindow::words() const
{
    QStringList words;
    for (int i = 0; i < m_form.ObWord->count(); ++i)
        words.append(m_form.ObWord->item(i)->text());
    return words;
}

QString Form1ModesWindow::selectedApp() const
{
    return m_form.ObApp->selectedText();
}

QString Form1ModesWindow::selectedPcs() const
{
    return m_form.general().selectedPcs();
}

const CommandTable &Form1ModesWindow::table() const
{
    return m_form.state().AppWord;
}
