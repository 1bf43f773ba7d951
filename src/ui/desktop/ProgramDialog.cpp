/*
 * Asks for the program that belongs to one profile. setProfile fills in the prompt and the present
 * program and, when names of a last focused program are given, offers one of them on a button. The
 * button only writes into the line edit, so typed and offered names both come out through
 * program().
 */
#include "ui/desktop/ProgramDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProgramDialog::ProgramDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Program of the App/Game"));
    auto *layout = new QVBoxLayout(this);
    m_prompt = new QLabel(this);
    m_prompt->setWordWrap(true);
    layout->addWidget(m_prompt);
    m_program = new QLineEdit(this);
    layout->addWidget(m_program);
    m_useLast = new QPushButton(this);
    // Stays hidden until setProfile has a name to offer.
    m_useLast->hide();
    layout->addWidget(m_useLast);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ProgramDialog::setProfile(const QString &profile, const QString &program, const QStringList &lastFocused)
{
    m_prompt->setText(QStringLiteral("In Hands Free, Tellwick switches to \"%1\" when this program gets the focus "
                                     "(its window class or executable name; empty for none):")
                          .arg(profile));
    m_program->setText(program);
    if (lastFocused.isEmpty())
        return;
    // The window class names the program best; the executable comes last.
    const QString last = lastFocused.size() > 1 ? lastFocused.at(1) : lastFocused.at(0);
    m_useLast->setText(QStringLiteral("&Use %1, which had the focus last").arg(last));
    m_useLast->show();
    // The lambda holds its own copy of the name, because the local variable is gone by the time of
    // the click.
    connect(m_useLast, &QPushButton::clicked, this, [this, last] { m_program->setText(last); });
}

QString ProgramDialog::program() const
{
    // An entry of blanks alone comes back empty, the same as no program.
    return m_program->text().trimmed();
}
