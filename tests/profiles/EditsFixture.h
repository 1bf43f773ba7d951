#pragma once
// A main window in a temporary program folder, driven the way a user drives it:
// pop-up menus by right-clicks, menu items by clicks, typing by key events.

#include "profiles/Form2.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/WidgetHelpers.h"
#include "ui/General.h"
#include "ui/tray/SysTrayModule.h"
#include "ui/window/Form1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <memory>

// Records, with every box, whether the user could answer it: a box whose
// owner window is disabled takes no input.
class RecordingDialogs : public ScriptedDialogs {
public:
    QList<bool> answerable;

    MessageAnswer showMessage(QWidget *parent, const MessageRequest &request) override
    {
        answerable.append(parent == nullptr || parent->window()->isEnabled());
        return ScriptedDialogs::showMessage(parent, request);
    }
};

struct EditsFixture {
    ProgramFolder folder;
    RecordingDialogs dialogs;
    std::unique_ptr<Form1> form;

    Form1 &start()
    {
        form = std::make_unique<Form1>(folder.path());
        form->tray().setProcessEnd([] {});
        form->Form_Load();
        form->showCentred();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qWarning("the main window was not exposed");
        return *form;
    }

    // Starts with name.voi holding bytes open, its first profile selected.
    Form1 &startWith(const QByteArray &bytes, const QString &name = QStringLiteral("Test.voi"))
    {
        folder.write(name, bytes);
        start();
        form->state().RestoreAppIndex = -1;
        form->general().OpenVoiFile(folder.file(name));
        return *form;
    }

    QByteArray voiceFile(const QString &name = QStringLiteral("Test.voi")) const { return folder.read(name); }

    // The name dialog when it is up.
    static Form2 *shownDialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Form2 *>(w); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
};

// A right-press over item row of the list (or below its items for -1), with the pointer there.
inline void rightClick(ListBox *list, int row)
{
    const QPoint pos =
        row >= 0 ? list->visualItemRect(list->item(row)).center() : QPoint(10, list->viewport()->height() - 5);
    QCursor::setPos(list->viewport()->mapToGlobal(pos));
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    QCoreApplication::processEvents();
}

inline void leftClick(ListBox *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint pos = list->visualItemRect(list->item(row)).center();
    QCursor::setPos(list->viewport()->mapToGlobal(pos));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, pos);
    QCoreApplication::processEvents();
}

// Clicks an item of a menu that is up; false when it is not up or the item is disabled.
inline bool clickItem(QMenu *menu, QAction *item)
{
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000) || !item->isEnabled())
        return false;
    QTest::mouseMove(menu, menu->actionGeometry(item).center());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    QCoreApplication::processEvents();
    return true;
}

// Opens a menu of the menu bar with a click and chooses item.
inline bool chooseFromMenuBar(Form1 &form, QMenu *menu, QAction *item)
{
    QMenuBar *bar = form.menuBar();
    const QRect rect = bar->actionGeometry(menu->menuAction());
    if (!rect.isValid())
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, rect.center());
    const bool chosen = clickItem(menu, item);
    closePopups();
    return chosen;
}

// Right-clicks row of the list and chooses item from the pop-up that opens.
inline bool chooseFromPopup(ListBox *list, int row, QMenu *menu, QAction *item)
{
    rightClick(list, row);
    const bool chosen = clickItem(menu, item);
    closePopups();
    return chosen;
}

// Types text as key presses, one character (code point) a key, whatever the keyboard layout.
inline void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

inline void pressEnter(QWidget *widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

// Types text over whatever the name dialog shows and presses Enter; false when no dialog is up.
inline bool answerNameDialog(const QString &text)
{
    Form2 *dialog = EditsFixture::shownDialog();
    if (!dialog)
        return false;
    dialog->Text1->selectAll();
    QTest::keyClick(dialog->Text1, Qt::Key_Backspace); // typing alone would leave an initial text that is empty
    typeText(dialog->Text1, text);
    pressEnter(dialog->Text1);
    return true;
}
