#pragma once

// The pieces of the exam analysis page: a topic row with its "Yanlış" and "Boş" chips, and the card
// of a saved analysis with its figures and, when open, its lessons.

#include "models/exam_analysis.h"
#include "pages/performance/recurring_topics_panel.h"
#include "widgets/rounded_panel.h"

#include <QColor>
#include <QFrame>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class QLabel;

namespace exam_analysis_ui {

inline const QColor kWrongColor(0xD64545);
inline const QColor kBlankColor(0x7455C3);
inline const QColor kNeutralColor(0x64748B);
inline const QColor kLineColor(0xE2E8F0);
inline const QColor kDarkText(0x0F172A);

// The analysis's exam and date, as its card's title reads.
QString recordTitle(const ExamAnalysisRecord &record);
// "Konu 12": the word, a blank and the number, as the pills and tags read.
QString labelled(const QString &label, qsizetype count);
// A small grey pill of plain text.
QLabel *grayPill(const QString &text, QWidget *parent);
QLabel *plainLabel(const QString &text, const QString &style, QWidget *parent);

// One saved analysis: a head with its figures that opens and closes the card, and when open the
// lessons with their marked topics.
QFrame *analysisRecordCard(const ExamAnalysisRecord &record, bool expanded, std::function<void()> onToggle,
                           std::function<void()> onDelete, QWidget *parent);

// One toggle chip of a topic row ("Yanlış", "Boş"): a pill with the mark's symbol, filled in the
// mark's colour while on. Drawn by hand: a topic window shows a few dozen of them, and drawn from a
// style sheet of its own each cost a fifth of a millisecond to paint and more to make.
class IssueChip : public QPushButton {
public:
    IssueChip(const QString &text, const QColor &color, Symbol symbol, QWidget *parent);

    bool isOn() const { return m_on; }
    void setOn(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QColor m_color;
    Symbol m_symbol;
    bool m_on = false;
    QPixmap m_iconOn;
    QPixmap m_iconOff;
};

} // namespace exam_analysis_ui

// One topic with its "Yanlış" and "Boş" chips; the look follows the topic's marks.
class TopicIssueRow : public RoundedPanel {
public:
    TopicIssueRow(const QString &lesson, const QString &topic, QWidget *parent);

    QString topic() const { return m_topic; }
    exam_analysis_ui::IssueChip *wrongChip() const { return m_wrong; }
    exam_analysis_ui::IssueChip *blankChip() const { return m_blank; }

    // Restyles the row only when the marks changed: a new sheet styles its bar again.
    void setIssue(const TopicIssue &issue);

private:
    QString m_topic;
    std::optional<TopicIssue> m_issue;
    QFrame *m_bar = nullptr;
    exam_analysis_ui::IssueChip *m_wrong = nullptr;
    exam_analysis_ui::IssueChip *m_blank = nullptr;
};
