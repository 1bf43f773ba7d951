#pragma once
// The main window's status line below its controls: the mode, a level meter
// while listening, and what became of the last utterance, as StatusText says.

#include <QWidget>

class QLabel;
class QProgressBar;
class StatusText;

class StatusLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 20;

    explicit StatusLine(QWidget *parent = nullptr);

    void showStatus(const StatusText &status);
    // What the line says, mode and utterance, unshortened.
    QString text() const { return m_text; }
    int levelPercent() const;
    bool levelShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void elide();

    QLabel *m_mode = nullptr;
    QProgressBar *m_meter = nullptr;
    QLabel *m_utterance = nullptr;
    QString m_utteranceText;
    QString m_text;
};
