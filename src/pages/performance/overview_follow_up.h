#pragma once

#include "base/clock.h"
#include "models/coach_note.h"
#include "models/coach_student.h"

#include <QFrame>

#include <functional>
#include <optional>

class AttentionBadge;
class ElidedLabel;
class QLabel;
class QPushButton;

// The strip under the overview's header: the student's most urgent open coach note with its timing,
// the number of notes that need attention, "Tamamla" for the note and the way to the notes module.
// It holds no state: every refresh reads the student and the clock anew.
class CoachFollowUpStrip : public QFrame {
    Q_OBJECT

public:
    explicit CoachFollowUpStrip(const Clock &clock = Clock::system(), QWidget *parent = nullptr);

    // From this width on the buttons stand at the right of the text, below it under the text.
    static constexpr int kButtonsBeside = 760;

    void setStudent(const CoachStudent &student);

    // "Tüm Notlar" or "Not Ekle".
    std::function<void()> onOpenNotes;
    // "Tamamla", with the shown note.
    std::function<void(const CoachNote &)> onComplete;

    const std::optional<CoachNote> &shownNote() const { return m_note; }

private:
    const Clock &m_clock;
    std::optional<CoachNote> m_note;

    QLabel *m_square = nullptr;
    AttentionBadge *m_badge = nullptr;
    QLabel *m_label = nullptr;
    QWidget *m_important = nullptr;
    ElidedLabel *m_title = nullptr;
    ElidedLabel *m_meta = nullptr;
    QPushButton *m_complete = nullptr;
    QPushButton *m_notes = nullptr;
};
