#include "ui/status/StatusLine.h"

#include "ui/status/StatusText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace {

// Screen readers meet the line as a status bar, not as a plain area.
QAccessibleInterface *statusBarAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("StatusLine") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StatusBar);
    return nullptr;
}

} // namespace

StatusLine::StatusLine(QWidget *parent) : QWidget(parent)
{
    static const bool accessibleInstalled = (QAccessible::installFactory(statusBarAccessible), true);
    Q_UNUSED(accessibleInstalled);
    setAccessibleName(QStringLiteral("Status line"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_mode = new QLabel(this);
    m_mode->setObjectName(QStringLiteral("StatusMode"));
    QFont bold = m_mode->font();
    bold.setBold(true);
    m_mode->setFont(bold);
    m_meter = new QProgressBar(this);
    m_meter->setObjectName(QStringLiteral("StatusLevel"));
    m_meter->setAccessibleName(QStringLiteral("Input level"));
    m_meter->setRange(0, 100);
    m_meter->setTextVisible(false);
    m_meter->setFixedSize(60, 10);
    m_utterance = new QLabel(this);
    m_utterance->setObjectName(QStringLiteral("StatusUtterance"));
    m_utterance->setMinimumWidth(0);
    m_utterance->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_mode);
    layout->addWidget(m_meter);
    layout->addWidget(m_utterance, 1);
    m_utterance->installEventFilter(this); // the text is shortened to the label's width
}

void StatusLine::showStatus(const StatusText &status)
{
    m_mode->setText(status.modeText());
    m_meter->setVisible(status.levelShown());
    m_meter->setValue(status.levelPercent());
    // Every change of the description is an event for screen readers: one
    // only when the text is new, not at each reading of the level.
    if (status.text() != m_text) {
        m_text = status.text();
        setAccessibleDescription(m_text);
    }
    if (status.utteranceText() != m_utteranceText) {
        m_utteranceText = status.utteranceText();
        // Readers of the screen get the whole text, not the shortened one.
        m_utterance->setAccessibleName(m_utteranceText);
        m_utterance->setToolTip(m_utteranceText);
        elide();
    }
}

int StatusLine::levelPercent() const
{
    return m_meter->value();
}

bool StatusLine::levelShown() const
{
    return !m_meter->isHidden();
}

bool StatusLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_utterance && event->type() == QEvent::Resize)
        elide();
    return QWidget::eventFilter(watched, event);
}

void StatusLine::elide()
{
    m_utterance->setText(
        m_utterance->fontMetrics().elidedText(m_utteranceText, Qt::ElideRight, std::max(0, m_utterance->width())));
}
