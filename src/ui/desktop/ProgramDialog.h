#pragma once
// Naming the program an App/Game belongs to: a window class or an executable's
// name, typed or taken from the program that last had the focus.

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QLabel;

class ProgramDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgramDialog(QWidget *parent = nullptr);

    // lastFocused: the names of the program that last had the focus (may be empty).
    void setProfile(const QString &profile, const QString &program, const QStringList &lastFocused);
    QString program() const;

private:
    QLabel *m_prompt = nullptr;
    QLineEdit *m_program = nullptr;
    QPushButton *m_useLast = nullptr;
};
