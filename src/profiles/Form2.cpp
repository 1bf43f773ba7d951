#include "profiles/Form2.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {

// Pixels at 96 dpi.
constexpr int DialogWidth = 283;
constexpr int DialogHeight = 77;
constexpr int LabelTop = 8;
constexpr int LabelHeight = 25;
constexpr int TextTop = 48;
constexpr int LabelGap = 3; // between the label's last line and the entry

} // namespace

Form2::Form2(const QIcon &icon)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint)
{
    // No parent: a window whose owner is disabled would be disabled with it.
    // A dialog, so that the transient owner showFor gives it reaches the window
    // manager, which then keeps it above the main window whatever is clicked.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Tellwick"));
    setWindowIcon(icon);
    setFixedSize(DialogWidth, DialogHeight);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(40, LabelTop, 193, LabelHeight);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(40, TextTop, 193, 19);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setMaxLength(std::numeric_limits<int>::max());
    Text1->installEventFilter(this);
    setFocusProxy(Text1);
    setLabelText(QStringLiteral("Please choose a name for the new Voice File"));

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Form2::setLabelText(const QString &text)
{
    Label1->setText(text);
    Label1->setToolTip(text);
    // Every line of the prompt is shown: the label grows into the room above the
    // entry, and past it (a long prompt, a large font) the entry moves down and
    // the dialog grows with it.
    const int needed = std::max(LabelHeight, Label1->heightForWidth(Label1->width()));
    const int grow = std::max(0, LabelTop + needed + LabelGap - TextTop);
    Label1->resize(Label1->width(), needed);
    Text1->move(Text1->x(), TextTop + grow);
    setFixedSize(DialogWidth, DialogHeight + grow);
}

void Form2::showFor(QWidget *owner)
{
    winId(); // creates the native window, so that it can be given its owner
    if (owner && owner->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(owner->windowHandle());
    show();
    raise();
    activateWindow();
    Text1->setFocus();
}

bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit enterPressed();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close(); // a cancel, as the close box
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form2::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closedByUser();
}
