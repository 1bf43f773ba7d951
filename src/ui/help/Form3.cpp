/*
 * Scrolls the credits once up a black full-screen window while the main window is disabled.
 * showCredits() leads to activate(), which places the label below the bottom edge, resets the tick
 * count and starts the timer; tmrMoveTick() then derives each position from that count. The end of
 * the scroll, a click and Escape all meet in endCredits(), which stops the timer and gives the
 * main window back.
 */
#include "ui/help/Form3.h"

#include "ui/help/CreditsText.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int twipsPerInch = 1440;
constexpr int stepTwips = 25;             // the scroll of one tick
constexpr int creditsHeightTwips = 13080; // the label's height, never changed
constexpr int creditsDesignTopTwips = -9000;

// Integer division rounding towards plus infinity.
qint64 ceilDiv(qint64 num, qint64 den)
{
    const qint64 q = num / den;
    // C++ division truncates towards zero, which already rounds a negative quotient up. Only an
    // inexact quotient of operands with the same sign needs one more: 7 / 2 gives 4, -7 / 2 gives
    // -3.
    return (num % den != 0 && ((num < 0) == (den < 0))) ? q + 1 : q;
}

} // namespace

Form3::Form3(QWidget *mainWindow)
    : QWidget(nullptr, Qt::Window | Qt::Tool | Qt::FramelessWindowHint), m_mainWindow(mainWindow)
{
    setWindowTitle(QStringLiteral("Form3"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus); // takes Escape

    m_credits = new QLabel(this);
    m_credits->setObjectName(QStringLiteral("Credits"));
    m_credits->setTextFormat(Qt::PlainText); // "<Credits>" is text, not a tag
    m_credits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_credits->setAutoFillBackground(false);
    QPalette labelPal = m_credits->palette();
    labelPal.setColor(QPalette::WindowText, Qt::white);
    m_credits->setPalette(labelPal);
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSizeF(14.25);
    font.setBold(true);
    font.setItalic(true);
    m_credits->setFont(font);
    m_credits->installEventFilter(this);
    m_credits->setGeometry(0, twipsToPixels(creditsDesignTopTwips), width(), twipsToPixels(creditsHeightTwips));

    m_licence = new QLabel(credits::licenceText(), this);
    m_licence->setObjectName(QStringLiteral("Licence"));
    m_licence->setTextFormat(Qt::PlainText);
    m_licence->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_licence->setWordWrap(true);
    m_licence->setPalette(labelPal);
    m_licence->installEventFilter(this); // a click on it ends the credits as one on the background does

    m_tmrMove = new QTimer(this);
    m_tmrMove->setObjectName(QStringLiteral("TmrMove"));
    m_tmrMove->setInterval(50);
    connect(m_tmrMove, &QTimer::timeout, this, &Form3::tmrMoveTick);

    // Without a parent, Qt would not delete this window along with the main one. Passing this as
    // the context drops the connection if Form3 goes first.
    if (mainWindow)
        connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
}

int Form3::twipsToPixels(int twips) const
{
    // At 96 dpi, 120 twips are 8 pixels, but one 25-twip step is 1.67 and would round to 2, so
    // placeCredits() does not add up converted steps.
    return int(qRound64(double(twips) * logicalDpiY() / twipsPerInch));
}

void Form3::showCredits()
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(false);
    QScreen *screen = m_mainWindow ? m_mainWindow->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    if (isVisible())
        activate(); // already up: start over, as a new showing would
    else
        showFullScreen();
    activateWindow();
    setFocus();
}

void Form3::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and must not restart a running scroll.
    if (!event->spontaneous())
        activate();
}

void Form3::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the width follows the window; the label's top and height stay, so a resize does not
    // disturb the scroll.
    m_credits->resize(width(), m_credits->height());
    const int margin = twipsToPixels(120);
    const int licenceWidth = qMax(0, width() - 2 * margin);
    // The wrapped text needs more rows in a narrower window, so its height is worked out anew
    // before it is set against the bottom edge.
    const int licenceHeight = m_licence->heightForWidth(licenceWidth);
    m_licence->setGeometry(margin, height() - licenceHeight - margin, licenceWidth, licenceHeight);
    m_licence->raise();
}

void Form3::activate()
{
    m_startTop = height();
    m_ticks = 0;
    m_credits->setGeometry(0, m_startTop, width(), twipsToPixels(creditsHeightTwips));
    BuildCredits();
    m_tmrMove->start();
}

void Form3::BuildCredits()
{
    m_credits->setText(QString());
    m_credits->setText(credits::creditsText());
}

void Form3::placeCredits()
{
    // The exact top is m_startTop - m_ticks * 25 twips; the label sits on the
    // pixel row at or below it, so its bottom edge reaches row 0 exactly when
    // the exact position does.
    const qint64 dpi = logicalDpiY();
    // Kept in 1/1440 pixel so that no rounding builds up over the ticks. With a start at 1080 and
    // 96 dpi, tick 1 gives 1552800, that is 1078.33, placed at 1079; tick 3 gives exactly 1075.
    const qint64 topNumerator = qint64(m_startTop) * twipsPerInch - qint64(m_ticks) * stepTwips * dpi;
    m_credits->move(0, int(ceilDiv(topNumerator, twipsPerInch)));
}

void Form3::tmrMoveTick()
{
    ++m_ticks;
    placeCredits();
    // At 96 dpi the label is 872 pixels high; from a start at 1080 this first holds at tick 1172,
    // where y is -873.
    if (m_credits->y() + m_credits->height() <= 0)
        endCredits();
}

void Form3::endCredits()
{
    m_tmrMove->stop();
    // Enabled before hide(), so that the main window can already take the activation when this one
    // disappears.
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    hide();
}

void Form3::formClick()
{
    endCredits();
}

void Form3::creditsClick()
{
    endCredits();
    m_credits->move(0, twipsToPixels(creditsDesignTopTwips));
}

// Escape ends the credits as a click on the background does.
void Form3::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        formClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form3::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget pressed keeps receiving the mouse until release, so a release dragged outside the
    // window does not count as a click.
    if (rect().contains(event->position().toPoint()))
        formClick();
}

bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_credits && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_credits->rect().contains(mouse->position().toPoint()))
            creditsClick();
        // Consumed even when the release fell outside the label; otherwise it could travel on to
        // the form's own mouseReleaseEvent().
        return true;
    }
    if (watched == m_licence && event->type() == QEvent::MouseButtonRelease) {
        formClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
