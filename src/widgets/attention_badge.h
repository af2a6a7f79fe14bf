#pragma once

#include <QLabel>

// The red pill with the number of coach notes that need attention (overdue or due today): the
// count, "99+" above 99. Hidden while the count is 0.
class AttentionBadge : public QLabel {
    Q_OBJECT

public:
    explicit AttentionBadge(int count = 0, QWidget *parent = nullptr);
    // A badge named `objectName` that takes its look from the style sheet of an ancestor holding
    // sheetFor(objectName): a list of hundreds of badges then reads one sheet, not one each.
    AttentionBadge(int count, QWidget *parent, const QString &objectName);

    // The badge's look for the badges of that object name.
    static QString sheetFor(const QString &objectName);

    void setCount(int count);
    int count() const { return m_count; }

private:
    void setUp(const QString &objectName, bool ownSheet, int count);

    int m_count = 0;
};
