#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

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
    // The text's colour in place of the palette's: a colour of its own that needs no style sheet
    // (the application's sheet sets every widget's text colour).
    void setTextColour(const QColor &colour);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    // The lines as painted at `width`: at most maxLines, the last cut with "…" when text is left.
    QStringList visibleLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // One line is as high at every width: only a label of several lines asks its layout for the
    // height at a width (which layouts of many labels otherwise ask again and again).
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void textChanged();

    QString m_text;
    int m_maxLines = 1;
    std::optional<QColor> m_textColour;
    // Measures kept until the text, the font or the style changes: the text's width in one line,
    // and its lines at the last width asked (-1: not measured).
    mutable int m_textWidth = -1;
    mutable int m_linesWidth = -1;
    mutable QStringList m_lines;
    // The number of lines at the last few widths a layout asked for: a layout asks at its hint,
    // its minimum and its own width in turn, each of which would lay the text out again.
    struct LineCount {
        int width = -1;
        int lines = 0;
    };
    mutable std::array<LineCount, 4> m_lineCounts{};
    mutable std::size_t m_nextLineCount = 0;
};
