#pragma once

// src/pages/notes: the coach notes page, its note dialog and their pieces.

#include "base/clock.h"
#include "models/coach_note.h"
#include "pages/module_page.h"
#include "notes/coach_note_views.h"
#include "widgets/staged_list.h"

#include <QList>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class CoachNoteCard;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ElidedLabel;
class ScrollSurface;
class StagedBuild;

// The coach's notes about the selected student: the pending, planned and completed views with
// their counts, a search and a category filter, and adding, editing, completing, postponing and
// deleting notes. The page owns no notes: every change goes through CoachNoteService on the
// student's whole list and the changed student goes to onStudentChanged. The filter, the search
// text and the scroll position survive setStudent.
class CoachNotesPage : public ModulePage {
    Q_OBJECT

public:
    CoachNotesPage(const CoachStudent &student, StudentChangedCallback onStudentChanged, QWidget *parent = nullptr,
                   const Clock &clock = Clock::system());

    void setStudent(const CoachStudent &student) override;
    const CoachStudent &student() const { return m_student; }

    const CoachNoteFilter &filter() const { return m_filter; }
    void selectView(CoachNoteView view);
    void selectCategory(std::optional<CoachNoteCategory> category);

    // The view's notes against the current time; filter and search play no part.
    int countFor(CoachNoteView view) const;
    // The notes the list shows, in its order.
    QList<CoachNote> visibleNotes() const;
    QList<CoachNoteCard *> cards() const;

    // The editor for a new note (none) or the given one; a saved note is upserted.
    QCoro::Task<> openEditor(std::optional<CoachNote> note = std::nullopt);
    // Opens the read-only details of the note; returns when it is closed.
    QCoro::Task<> openDetails(CoachNote note);
    void complete(const CoachNote &note);
    QCoro::Task<> postpone(CoachNote note, PostponeChoice choice);
    // Asks first; only a "Sil" deletes.
    QCoro::Task<> deleteNote(CoachNote note);

private:
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildFilterBand(QWidget *parent);
    void refresh();
    void rebuildList(const QList<CoachNote> &notes, const DateTime &now);
    CoachNoteCard *makeCard(const CoachNote &note, CoachNoteTiming timing);
    QWidget *emptyView(QWidget *parent);
    void apply(const CoachStudent &changed);
    std::optional<CoachNote> currentNote(const QString &id) const;
    bool stillShown(const QPointer<CoachNotesPage> &self) const;

    CoachStudent m_student;
    StudentChangedCallback m_onStudentChanged;
    const Clock &m_clock;
    CoachNoteFilter m_filter;

    ScrollSurface *m_surface = nullptr;
    ElidedLabel *m_subtitle = nullptr;
    QLabel *m_attention = nullptr;
    QLabel *m_planned = nullptr;
    QLabel *m_completed = nullptr;
    QList<QPushButton *> m_chips;
    QLineEdit *m_search = nullptr;
    QComboBox *m_category = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    // A card with its look takes a couple of milliseconds: one per stage, so that a turn of the
    // event loop that makes one still has room for the coach's next click and the redraw after it.
    static constexpr int kCardsPerStage = 1;
    StagedBuild *m_build = nullptr;
    std::unique_ptr<StagedList> m_cards;
    QWidget *m_emptyBox = nullptr;
    QWidget *m_empty = nullptr;
};
