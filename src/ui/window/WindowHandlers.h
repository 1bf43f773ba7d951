#pragma once
// The main window as the profile edits and the mode switches see it: the few
// controls and routines each declares it needs, and nothing else of Form1.

#include "profiles/EditsWindow.h"
#include "recognition/ModesWindow.h"

class Form1;

class Form1EditsWindow : public EditsWindow {
public:
    explicit Form1EditsWindow(Form1 &form) : m_form(form) {}

    QWidget &window() override;
    CommandTable &table() override;
    NameDialogState &nameDialog() override;
    QString selectedApp() const override;
    QString selectedWord() const override;
    int findSelectedApp() const override;
    QString selectedPcs() const override;
    bool handsFreeChecked() const override;
    QString commandText() const override;
    void setCommandText(const QString &text) override;
    QString dataFolder() const override;
    void openCreatedVoiceFile(const QString &path) override;
    bool saveVoiFile() override;
    void loadVoiFile() override;

private:
    Form1 &m_form;
};

class Form1ModesWindow : public ModesWindow {
public:
    explicit Form1ModesWindow(Form1 &form) : m_form(form) {}

    QWidget &window() override;
    SpeechListBox &speech() override;
    QTimer &poll() override;
    void setModeChecks(bool editor, bool handsFree) override;
    void setEditingControls(bool editing) override;
    QStringList words() const override;
    QString selectedApp() const override;
    QString selectedPcs() const override;
    const CommandTable &table() const override;

private:
    Form1 &m_form;
};
