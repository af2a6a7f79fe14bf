#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

class QFont;

// The text wrapped at word boundaries onto at most `maxLines` lines of `width` in `font`, the last
// cut with "…" when text is left; line breaks count as blanks. Nothing for an empty text.
QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines);

// A plain-text label that wraps its text onto at most `maxLines` lines and cuts the last one with
// an ellipsis. Its height follows the lines the text needs at the width it is given.
class ElidedLabel : public QFrame {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString &text = {}, int maxLines = 1, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    // The lines as painted at `width`: at most maxLines, the last cut with "…" when text is left.
    QStringList visibleLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    int m_maxLines = 1;
};
