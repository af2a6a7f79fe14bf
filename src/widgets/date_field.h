#pragma once

#include "base/date_time.h"

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QToolButton;

// An optional date as a framed input: the label above, a calendar symbol, the date as formatDate
// writes it (or "Tarih seç" in grey), and an arrow, or a clear button ("Tarihi temizle") while it
// holds a date; the explanation below. It keeps no state of its own beyond what it shows: a click
// anywhere (or Space, Enter) asks for a date through tapped(), the clear button (or Delete) through
// cleared(), and the owner hands the outcome back with setDate.
class DateField : public QFrame {
    Q_OBJECT

public:
    DateField(const QString &label, const QString &explanation, QWidget *parent = nullptr);

    void setDate(const std::optional<DateTime> &date);
    const std::optional<DateTime> &date() const { return m_date; }
    // What the field reads: the date's text or "Tarih seç".
    QString text() const;
    QToolButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    void tapped();
    void cleared();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void restyleBox();

    std::optional<DateTime> m_date;
    QFrame *m_box = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_arrow = nullptr;
    QToolButton *m_clear = nullptr;
};
