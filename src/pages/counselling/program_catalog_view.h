#pragma once

#include "counselling/counseling_catalog.h"
#include "models/preference_records.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <functional>

// The rows of the catalogue card: the visible programmes as indexes into the catalogue, so that a
// keystroke swaps one list of numbers and the view paints only the rows in sight.
class ProgramCatalogModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ProgramIndexRole = Qt::UserRole + 1, CodeRole };

    explicit ProgramCatalogModel(QObject *parent = nullptr);

    void setCatalog(const CounselingCatalog *catalog);
    void setRows(const QList<qsizetype> &rows);
    void setProfile(const PreferenceStudentProfile &profile);

    const CounselingCatalog *catalog() const { return m_catalog; }
    const PreferenceStudentProfile &profile() const { return m_profile; }
    const PreferenceProgram &programAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const CounselingCatalog *m_catalog = nullptr;
    QList<qsizetype> m_rows;
    PreferenceStudentProfile m_profile;
};

// Paints a catalogue row (score type square, name, university and city, tags, risk badge, add
// button) and turns clicks into "add" on the button and "details" anywhere else.
class ProgramCatalogDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 96;
    static constexpr int kRowGap = 8;

    explicit ProgramCatalogDelegate(QObject *parent = nullptr);

    // The add button's circle within a row's rectangle.
    static QRect addButtonRect(const QRect &rowRect);
    // The tag texts of a row, in order.
    static QStringList tagTexts(const PreferenceProgram &program);

    std::function<void(int row)> onAdd;
    std::function<void(int row)> onDetails;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
