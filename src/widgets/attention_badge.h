#pragma once

#include <QLabel>

// The red pill with the number of coach notes that need attention (overdue or due today): the
// count, "99+" above 99. Hidden while the count is 0.
class AttentionBadge : public QLabel {
    Q_OBJECT

public:
    // Without `ownLook` the badge takes its look from the style sheet of an ancestor that holds
    // sheetFor(its object name): a list of hundreds of badges then reads one sheet, not one each.
    explicit AttentionBadge(int count = 0, QWidget *parent = nullptr, bool ownLook = true);

    // The badge's look for the badges of that object name.
    static QString sheetFor(const QString &objectName);

    void setCount(int count);
    int count() const { return m_count; }

private:
    int m_count = 0;
};
