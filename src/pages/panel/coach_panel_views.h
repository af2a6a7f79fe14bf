#pragma once

#include "models/coach_student.h"
#include "theme/app_icons.h"

#include <QFrame>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class ElidedLabel;
class QLabel;
class QPushButton;
class QToolButton;

// A turning arc: the panel's progress indicator.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(int size = 40, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_timer;
    int m_size;
    int m_angle = 0;
};

// The blank page of a running load: the indicator in its centre, nothing else.
class LoadingView : public QWidget {
    Q_OBJECT

public:
    explicit LoadingView(QWidget *parent = nullptr);
};

// A failed load: a struck-through cloud, the error text and "Tekrar dene".
class LoadErrorView : public QWidget {
    Q_OBJECT

public:
    explicit LoadErrorView(std::function<void()> onRetry, QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_text = nullptr;
};

// The bar across the content column: the selected student with "Düzenle" and the delete button,
// "Öğrenci seç" without one, or the calendar's or the library's title. At its right the unsaved
// mark appears while writes are failing, the saving mark while a write takes long.
class PanelTopBar : public QFrame {
    Q_OBJECT

public:
    PanelTopBar(std::function<void()> onEdit, std::function<void()> onDelete, std::function<void()> onRetrySaving,
                QWidget *parent = nullptr);

    void showStudent(const std::optional<CoachStudent> &student);
    void showCalendar();
    void showLibrary();
    // Unsaved changes: a small amber mark that writes them again when clicked.
    void setUnsaved(bool unsaved);
    // A write on its way: a turning indicator and "Kaydediliyor…".
    void setSaving(bool saving);

    QString title() const;
    QString subtitle() const;
    QPushButton *editButton() const { return m_edit; }
    QToolButton *deleteButton() const { return m_delete; }
    QPushButton *unsavedMark() const { return m_unsaved; }
    QWidget *savingMark() const { return m_saving; }

private:
    void showTitle(const QString &title, const QString &subtitle, std::optional<AppIcon> icon, AppIcon subtitleIcon,
                   bool studentActions);

    QLabel *m_icon = nullptr;
    ElidedLabel *m_title = nullptr;
    QLabel *m_subtitleIcon = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_subtitleRow = nullptr;
    QPushButton *m_edit = nullptr;
    QToolButton *m_delete = nullptr;
    QPushButton *m_unsaved = nullptr;
    QWidget *m_saving = nullptr;
};

// The content without a selected student: a card with "İlk Öğrenciyi Ekle".
class EmptyStudents : public QWidget {
    Q_OBJECT

public:
    explicit EmptyStudents(std::function<void()> onAdd, QWidget *parent = nullptr);
};

// Covers the panel while it waits for the queue before the workspace ends.
class SavingOverlay : public QWidget {
    Q_OBJECT

public:
    explicit SavingOverlay(QWidget *parent);
    static QString text();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
