#pragma once

#include "engine/exam_repetition_service.h"
#include "widgets/layout_support.h"

#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QButtonGroup;
class QLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// Pieces the exam analysis page and its recurring-topics panel share.
namespace exam_analysis_ui {

// Symbols of the analysis screens that the application's icon set lacks.
enum class Symbol { Cross, Minus, Save, Bin, ChevronUp, ChevronDown, Filter, Analytics, Subject, Target, Calendar };

QIcon symbolIcon(Symbol symbol, const QColor &color);
// A label showing only the symbol, `size` pixels square.
QLabel *symbolLabel(Symbol symbol, const QColor &color, int size, QWidget *parent);

// "rgba(r, g, b, a)" for style sheets: the colour at `opacity`.
QString cssColor(const QColor &color, double opacity = 1.0);
// The colour laid over white at `opacity`, for tinted pills and badges.
QColor tint(const QColor &color, double opacity);

// Small bold text in `color` on a light tint of it, with rounded ends.
QLabel *tintedBadge(const QString &text, const QColor &color, QWidget *parent);

// Empties a layout; its widgets are hidden at once and deleted once control returns to the loop.
void clearLayout(QLayout *layout);

// A frame that reports a left click (press and release inside it).
class ClickableFrame : public QFrame {
public:
    explicit ClickableFrame(QWidget *parent = nullptr) : QFrame(parent) { setCursor(Qt::PointingHandCursor); }
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// Two items in one line (the first taking the free width, the second at the right end) from
// `threshold` pixels of width on, else the second under the first, aligned left.
class BreakingRowLayout final : public ComputedLayout {
public:
    BreakingRowLayout(int threshold, int spacing, QWidget *parent = nullptr)
        : ComputedLayout(parent), m_threshold(threshold), m_gap(spacing)
    {
    }

protected:
    int arrange(const QRect &rect, bool apply) const override;
    int preferredWidth() const override { return m_threshold; }

private:
    int m_threshold;
    int m_gap;
};

} // namespace exam_analysis_ui

// The palette entry of a lesson: the sum of the name's UTF-16 code units modulo six, so a lesson
// keeps its colour across sessions.
QColor repeatLessonColor(const QString &lessonName);

// The recurrences by lesson, lessons in the order of their first topic, topics in the given order.
QList<std::pair<QString, QList<ExamTopicRecurrence>>> groupRecurrences(const QList<ExamTopicRecurrence> &topics);

// The height of the recurring-topics window: 68 per topic, 24, and 54 per lesson group, within 160..440.
int repeatedTopicsWindowHeight(int topicCount, int groupCount);

// The three-way choice of how many of the newest analyses the results look at, with the count of
// the analyses shown out of the relevant ones.
class AnalysisRangeToolbar : public QFrame {
    Q_OBJECT

public:
    explicit AnalysisRangeToolbar(QWidget *parent = nullptr);

    void setState(ExamAnalysisRange range, int shownCount, int relevantCount);
    std::function<void(ExamAnalysisRange)> onChange;

private:
    QLabel *m_count = nullptr;
    QButtonGroup *m_segments = nullptr;
};

// The collapsible list of the topics that recur in the analyses of the range, grouped by lesson.
// Its open state and the list's scroll position survive setTopics.
class RepeatedTopicsPanel : public QFrame {
    Q_OBJECT

public:
    explicit RepeatedTopicsPanel(QWidget *parent = nullptr);

    void setTopics(const QList<ExamTopicRecurrence> &topics);
    bool isOpen() const { return m_open; }
    void setOpen(bool open);

private:
    void rebuildBody();

    QList<ExamTopicRecurrence> m_topics;
    bool m_open = false;
    QLabel *m_lessonBadge = nullptr;
    QLabel *m_topicBadge = nullptr;
    QLabel *m_arrow = nullptr;
    QFrame *m_divider = nullptr;
    QWidget *m_body = nullptr;
    QScrollArea *m_window = nullptr;
    QWidget *m_notice = nullptr;
};
