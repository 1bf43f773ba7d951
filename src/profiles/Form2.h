#pragma once
// The name dialog: one label and one line of text, no buttons. Enter in the
// text confirms; the close box or Escape cancels; what an entry means is decided by
// whoever opened it.

#include <QWidget>

class QIcon;
class QLabel;
class QLineEdit;

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(const QIcon &icon);

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;

    // Sets the label, also as its tooltip; a text that needs more than the
    // label's two lines makes the label and the dialog taller.
    void setLabelText(const QString &text);
    // Shows the dialog, on top of owner when it has a window, with Text1 focused.
    void showFor(QWidget *owner);

signals:
    // Enter in Text1; the key itself is swallowed.
    void enterPressed();
    // The close box or Escape; the window deletes itself afterwards.
    void closedByUser();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
