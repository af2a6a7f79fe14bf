#pragma once

#include "models/coach_note.h"
#include "pages/notes/coach_note_symbols.h"
#include "widgets/page_pieces.h"
#include "notes/coach_note_service.h"
#include "notes/coach_note_views.h"
#include "widgets/column_grid.h"
#include "widgets/layout_support.h"
#include "widgets/rounded_panel.h"

#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;

// How a timing is drawn: its label, symbol, colour and background.
struct TimingVisual {
    QString label;
    NoteTableSymbol symbol;
    QColor color;
    QColor background;
};

TimingVisual visualForTiming(CoachNoteTiming timing);

// Builders the notes page and its dialogs share (bareRow and fitDialogHeight: widgets/layout_support.h).
// A light grey box with a thin border and rounded corners, for grouped content.
QFrame *subtleBox(const QString &objectName, int radius, QWidget *parent);
QColor categoryColor(CoachNoteCategory category);

// A small rounded tag: an optional symbol and a one-line text in `color` on `background`.
class NoteTag : public QWidget {
    Q_OBJECT

public:
    NoteTag(const QString &text, const QColor &color, const QColor &background, QWidget *parent = nullptr);
    NoteTag(const QString &text, const QIcon &icon, const QColor &color, const QColor &background,
            QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The tags every note shows the same way.
    static NoteTag *category(CoachNoteCategory category, QWidget *parent);
    static NoteTag *important(QWidget *parent);
    static NoteTag *repeat(CoachNoteRepeat repeat, QWidget *parent);
    static NoteTag *timing(CoachNoteTiming timing, const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QIcon m_icon;
    QColor m_color;
    QColor m_background;
};

// Two items in one row while the laid-out width (margins included) is at least `threshold`: the
// first takes the free width, the second keeps its preferred width at the right. Narrower, the
// second stands below the first, at its left.
class SplitRowLayout : public ComputedLayout {
public:
    SplitRowLayout(int threshold, int spacing, QWidget *parent = nullptr);
    bool isSideBySide(int width) const { return width >= m_threshold; }

protected:
    int arrange(const QRect &rect, bool apply) const override;
    int preferredWidth() const override;

private:
    int m_threshold;
    int m_gap;
};

// One note of the list: its timing symbol, title, description, tags and actions. The card only
// reports what the coach asked for; the page acts on it.
class CoachNoteCard : public RoundedPanel {
    Q_OBJECT

public:
    CoachNoteCard(const CoachNote &note, CoachNoteTiming timing, QWidget *parent = nullptr);

    const CoachNote &note() const { return m_note; }
    CoachNoteTiming timing() const { return m_timing; }
    // Actions beside the content from a card width of 760, below it when narrower.
    static constexpr int kSideBySideWidth = 760;
    bool actionsBeside() const;

Q_SIGNALS:
    void detailsRequested();
    void completeRequested();
    void postponeRequested(PostponeChoice choice);
    void editRequested();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CoachNote m_note;
    CoachNoteTiming m_timing;
    SplitRowLayout *m_split = nullptr;
};

// A read-only view of one note with its times and the student's name.
class CoachNoteDetailsDialog : public QDialog {
    Q_OBJECT

public:
    CoachNoteDetailsDialog(const CoachNote &note, CoachNoteTiming timing, const QString &studentName,
                           QWidget *parent = nullptr);
};
