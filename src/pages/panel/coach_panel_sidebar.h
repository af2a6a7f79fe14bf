#pragma once

#include "models/coach_student.h"
#include "widgets/painted_pixmap.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPixmap>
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
    void paintMark(QPainter &painter);

    int m_size = 0;
    PaintedPixmap m_drawing;
};

// One student of the sidebar's list: initials, name, exam line and the attention badge on the top
// right corner. A click (or Enter / Space while focused) runs the tap operation with the student's
// id. The tile keeps only what it shows, so that handing it its student again costs nothing.
class StudentTile : public QWidget {
    Q_OBJECT

public:
    StudentTile(const CoachStudent &student, bool selected, int attentionCount,
                std::function<void(const QString &studentId)> onTap, QWidget *parent = nullptr);

    // Changes only what shows differently.
    void setStudent(const CoachStudent &student, bool selected, int attentionCount);
    const QString &studentId() const { return m_shown.id; }
    bool isSelected() const { return m_selected; }
    // True when the exam line is drawn in the warning colour (no exam year).
    bool warnsMissingYear() const { return !m_shown.examYear.has_value(); }
    QString initialsText() const;
    QString nameText() const;
    QString examLineText() const;
    AttentionBadge *badge() const { return m_badge; }
    // Where the box stands in the tile (its list paints the box's shadow).
    QRect boxGeometry() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBadge();

    // The fields of the student that the tile shows.
    struct Shown {
        QString id;
        QString name;
        QString examType;
        std::optional<QString> selectedField;
        std::optional<int> examYear;
        QString grade;
        bool operator==(const Shown &) const = default;
    };
    static Shown shownOf(const CoachStudent &student);

    Shown m_shown;
    bool m_selected = false;
    bool m_drawn = false;
    std::function<void(const QString &)> m_onTap;
    QFrame *m_box = nullptr;
    QLabel *m_avatar = nullptr;
    ElidedLabel *m_name = nullptr;
    ElidedLabel *m_examLine = nullptr;
    AttentionBadge *m_badge = nullptr;
};

// What the sidebar shows; the panel hands it in at every redraw, made anew only when the data, the
// search or the minute changed.
struct StudentSidebarInputs {
    // Every student of the panel in Turkish order; the search shows those whose `shown` is set. Each
    // with its attention count.
    QList<CoachStudent> students;
    QList<int> attentionCounts;
    QList<bool> shown;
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
    explicit StudentSidebar(StudentSidebarCallbacks callbacks, QWidget *parent = nullptr);

    // Redraws in place: tiles are reused by student id and change only where their student's texts,
    // badge or highlight changed; a search hides and shows tiles; the search field keeps focus and
    // cursor. Many new tiles (the first load) are made a few at a time between frames.
    void setInputs(const StudentSidebarInputs &inputs);

    // The signed-in coach's address above "Çıkış yap"; hidden while empty.
    void setCoachEmail(const QString &email);

    // The tiles shown, in list order.
    QList<StudentTile *> tiles() const;
    // True while tiles of the last inputs are still being made.
    bool isFillingList() const { return m_fillPending; }
    QLineEdit *searchField() const { return m_search; }

private:
    // Brings the tiles in line with m_inputs; false when tiles remain to be made. Without
    // `makeTiles` only the tiles made so far are brought in line.
    bool reconcileTiles(bool makeTiles = true);
    // Says whether tiles remain to be made.
    bool continueFilling();
    // The tile's student as the last inputs hold it.
    void tapStudent(const QString &studentId);
    void applyDensity(bool shortWindow);

    StudentSidebarCallbacks m_callbacks;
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
    QLabel *m_emptyLabel = nullptr;
    QLabel *m_storageNote = nullptr;
    QLabel *m_email = nullptr;
    QPushButton *m_signOut = nullptr;
    // Every tile, in list order, shown or hidden by the search.
    QList<QPointer<StudentTile>> m_tiles;
    QList<StudentTile *> m_shownTiles;
    StudentSidebarInputs m_inputs;
    bool m_fillPending = false;
    // What making and showing the last new tile cost: a turn makes no tile it would end over
    // its budget with.
    qint64 m_lastTileNs = 0;
    std::optional<bool> m_shortWindow;
};
