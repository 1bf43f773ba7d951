#pragma once
// Form3: the full-screen credits window of Help, About. The credits scroll up
// from the bottom edge once; the end of the scroll, a click or Escape hides the window
// and gives the main window back.

#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

class Form3 : public QWidget {
    Q_OBJECT

public:
    // mainWindow is disabled while the credits are up and enabled again when
    // they end. Form3 is a window of its own, not a child of mainWindow (a
    // disabled widget disables its child windows too), and is deleted together
    // with mainWindow.
    explicit Form3(QWidget *mainWindow);

    // Disables the main window and shows the credits full screen; each showing
    // builds the text afresh and starts the scroll from the bottom.
    void showCredits();

    // Composes the credits text into the Credits label.
    void BuildCredits();

    // One tick of TmrMove: the label moves up 25 twips; the credits end when
    // the label's bottom edge reaches the window's top edge.
    void tmrMoveTick();

    // The two click handlers: the window's background and the Credits label.
    void formClick();
    void creditsClick();

    QLabel *creditsLabel() const { return m_credits; }
    QLabel *licenceLabel() const { return m_licence; }
    QTimer *tmrMove() const { return m_tmrMove; }

    // Twips to pixels at this window's real scale (its logical dpi).
    int twipsToPixels(int twips) const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activate();
    void endCredits();
    void placeCredits();

    QPointer<QWidget> m_mainWindow;
    QLabel *m_credits = nullptr;
    QLabel *m_licence = nullptr; // fixed at the foot of the window, under the scrolling credits
    QTimer *m_tmrMove = nullptr;
    int m_startTop = 0; // the label's top at activation, pixels
    int m_ticks = 0;    // ticks since activation
};
