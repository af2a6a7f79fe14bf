#pragma once

#include "base/clock.h"
#include "models/coach_student.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AttentionBadge;
class ElidedLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The round application mark: the branding image clipped to a circle, with a light accent ring and
// a soft shadow below it.
class BrandMark : public QWidget {
    Q_OBJECT

public:
    explicit BrandMark(int size, QWidget *parent = nullptr);

    void setDiameter(int size);
    int diameter() const { return m_size; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size = 0;
};

// One student of the sidebar's list: initials, name, exam line and the attention badge on the top
// right corner. A click (or Enter / Space while focused) runs the tap operation.
class StudentTile : public QWidget {
    Q_OBJECT

public:
    StudentTile(const CoachStudent &student, bool selected, int attentionCount,
                std::function<void(const CoachStudent &)> onTap, QWidget *parent = nullptr);

    void setStudent(const CoachStudent &student, bool selected, int attentionCount);
    const CoachStudent &student() const { return m_student; }
    bool isSelected() const { return m_selected; }
    // True when the exam line is drawn in the warning colour (no exam year).
    bool warnsMissingYear() const { return !m_student.examYear.has_value(); }
    QString initialsText() const;
    QString nameText() const;
    QString examLineText() const;
    AttentionBadge *badge() const { return m_badge; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBadge();

    CoachStudent m_student;
    bool m_selected = false;
    std::function<void(const CoachStudent &)> m_onTap;
    QFrame *m_box = nullptr;
    QLabel *m_avatar = nullptr;
    ElidedLabel *m_name = nullptr;
    ElidedLabel *m_examLine = nullptr;
    AttentionBadge *m_badge = nullptr;
};

// What the sidebar shows; the panel computes it at every redraw.
struct StudentSidebarInputs {
    // Already filtered and in Turkish order.
    QList<CoachStudent> students;
    // All of the panel's students, not only the shown ones.
    int totalCount = 0;
    // None while the calendar or the library is open, so no tile is highlighted then.
    std::optional<QString> selectedStudentId;
    bool calendarOpen = false;
    bool libraryOpen = false;
    QString searchText;
    QString storageNote;
    // The window is lower than 720: a denser sidebar.
    bool shortWindow = false;
};

struct StudentSidebarCallbacks {
    std::function<void()> onSignOut;
    std::function<void(const QString &)> onSearchChanged;
    std::function<void()> onOpenCalendar;
    std::function<void()> onOpenLibrary;
    std::function<void()> onAddStudent;
    std::function<void(const CoachStudent &)> onSelectStudent;
};

// The left column of the coach panel: brand, calendar and library entries, "Öğrenci Ekle", the
// search field, the student list with its count, the storage note and "Çıkış yap". It holds no
// state of its own beyond the search field's text, which it reports at every change.
class StudentSidebar : public QFrame {
    Q_OBJECT

public:
    explicit StudentSidebar(StudentSidebarCallbacks callbacks, const Clock &clock = Clock::system(),
                            QWidget *parent = nullptr);

    // Redraws in place: tiles are reused by student id, the search field keeps focus and cursor.
    void setInputs(const StudentSidebarInputs &inputs);

    // The signed-in coach's address above "Çıkış yap"; hidden while empty.
    void setCoachEmail(const QString &email);

    QList<StudentTile *> tiles() const;
    QLineEdit *searchField() const { return m_search; }

private:
    void rebuildTiles(const StudentSidebarInputs &inputs);
    void applyDensity(bool shortWindow);

    StudentSidebarCallbacks m_callbacks;
    const Clock &m_clock;
    BrandMark *m_brand = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPushButton *m_calendarEntry = nullptr;
    QPushButton *m_libraryEntry = nullptr;
    QPushButton *m_addStudent = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_count = nullptr;
    QStackedWidget *m_listStack = nullptr;
    QScrollArea *m_listScroll = nullptr;
    QWidget *m_listBody = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QLabel *m_storageNote = nullptr;
    QLabel *m_email = nullptr;
    QPushButton *m_signOut = nullptr;
    QList<QPointer<StudentTile>> m_tiles;
    std::optional<bool> m_shortWindow;
};
