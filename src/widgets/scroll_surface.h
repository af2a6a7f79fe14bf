#pragma once

#include <QMargins>
#include <QScrollArea>

// The vertically scrolling body of a module page: the child with an inset of 22 on every side,
// under a scrollbar that is always shown and follows only this view (nested views scroll alone).
class ScrollSurface : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollSurface(QWidget *child, QWidget *parent = nullptr);

    static constexpr int kInset = 22;
    QWidget *child() const { return m_child; }

    // For a surface made without a child: make the child with `content()` as its parent and hand
    // it over once it is built. Made in its place, the child takes its look once (one moved in
    // from elsewhere takes it again), and its layout is asked for its size only when complete.
    QWidget *content() const { return widget(); }
    void setChild(QWidget *child);

private:
    QWidget *m_child = nullptr;
};

// A sideways scrolling area around a child of fixed width, with `insets` kept around it and an
// always-visible scrollbar of its own. Its height follows the child's.
class HorizontalScrollArea : public QScrollArea {
    Q_OBJECT

public:
    HorizontalScrollArea(QWidget *child, const QMargins &insets, QWidget *parent = nullptr);
    // For a child made in place, with `content()` as its parent: hand it over with setChild once it
    // is built (a child moved in from elsewhere takes its look again, every widget in it).
    HorizontalScrollArea(const QMargins &insets, QWidget *parent);

    QWidget *child() const { return m_child; }
    QWidget *content() const { return widget(); }
    void setChild(QWidget *child);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_child = nullptr;
};
