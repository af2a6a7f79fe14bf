#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QTimer;

// The floating dark message at the bottom of a window that every page shares. One per window:
// a new message replaces the one on screen and starts its time anew. Text is shown as plain text.
class SnackBar : public QFrame {
    Q_OBJECT

public:
    static constexpr int kDefaultDurationMs = 4000;

    // Shows `message` over the window of `anchor` for `durationMs`; returns the window's snack bar.
    static SnackBar *showMessage(QWidget *anchor, const QString &message,
                                 int durationMs = kDefaultDurationMs);
    // The window's snack bar when it has one (shown or not), else nullptr.
    static SnackBar *of(QWidget *anchor);

    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SnackBar(QWidget *window);
    void place();

    QLabel *m_text = nullptr;
    QTimer *m_timer = nullptr;
};
