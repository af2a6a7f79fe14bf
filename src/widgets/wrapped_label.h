#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>

#include <array>

// A label whose text wraps at word boundaries and which remembers the height its text takes at
// the last few widths it was asked for. A layout asks a wrapped label for its height at a width
// several times in one pass (for its minimum and for its height, neither kept by Qt), and each
// answer lays the whole text out anew.
class WrappedLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget *parent = nullptr);
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // What the height depends on besides the width; the heights are forgotten when it changes.
    struct Shape {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool operator==(const Shape &) const = default;
    };
    Shape shapeNow() const;

    struct Known {
        int width = -1;
        int height = 0;
    };
    mutable Shape m_shape;
    mutable std::array<Known, 4> m_known;
    mutable std::size_t m_nextSlot = 0;
};
