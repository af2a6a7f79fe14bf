#pragma once

#include "counselling/counseling_catalog.h"
#include "models/preference_records.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The drag payload of a preference row: its position in the list.
inline constexpr const char *kPreferenceRowMime = "application/x-vestrel-preference-row";

// Where a row dropped at `y` lands, counted before the dragged row is taken out: the number of
// rows whose middle lies above y.
int preferenceDropIndex(const QList<int> &rowMiddles, int y);

// One entry of the preference list: drag handle, position, name, university, compact risk badge
// and the remove button; an entry whose code the catalogue lacks shows a placeholder with its code.
class PreferenceListRow : public QFrame {
    Q_OBJECT

public:
    PreferenceListRow(int position, const QString &code, const std::optional<PreferenceProgram> &program,
                      const CounselingCatalog &catalog, const PreferenceStudentProfile &profile, QWidget *parent = nullptr);

    int position() const { return m_position; }
    QString code() const { return m_code; }
    bool isPlaceholder() const { return m_placeholder; }
    QWidget *handle() const { return m_handle; }
    QToolButton *removeButton() const { return m_remove; }
    QString nameText() const;
    QString universityText() const;
    QString riskText() const;

    std::function<void()> onRemove;
    std::function<void()> onDetails;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_position;
    QString m_code;
    bool m_placeholder;
    QWidget *m_handle = nullptr;
    QToolButton *m_remove = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_university = nullptr;
    QString m_risk;
};

// The body of the list card: the empty message, or the rows in a scrolling column that takes drops.
class PreferenceListView : public QFrame {
    Q_OBJECT

public:
    static constexpr int kBodyHeight = 635;

    explicit PreferenceListView(QWidget *parent = nullptr);

    void setEntries(const QList<PreferenceListItem> &items, const CounselingCatalog &catalog,
                    const PreferenceStudentProfile &profile);
    QList<PreferenceListRow *> rows() const { return m_rows; }
    bool showsEmptyMessage() const;

    std::function<void(const QString &code)> onRemove;
    std::function<void(const QString &code)> onDetails;
    std::function<void(int oldIndex, int newIndex)> onReorder;

    // As a drop of the row at `from` at the vertical position y of the rows' column.
    void dropRowAt(int from, int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStackedWidget *m_stack = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QWidget *m_dropLine = nullptr;
    QList<PreferenceListRow *> m_rows;
};
