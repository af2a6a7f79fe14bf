#pragma once

#include <QFrame>
#include <QString>

class QLabel;

// The grey full-width box of empty states and hints, with one plain text.
class NoticeBox : public QFrame {
    Q_OBJECT

public:
    explicit NoticeBox(const QString &text, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_text = nullptr;
};
