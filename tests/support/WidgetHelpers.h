#pragma once
// Small looks at and actions on real widgets, shared by the window tests.

#include <QApplication>
#include <QListWidget>
#include <QStringList>

// The texts of a list's items, top to bottom.
inline QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Closes every open pop-up menu.
inline void closePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}
