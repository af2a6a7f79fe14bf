#pragma once

#include <QLabel>

// The red pill with the number of coach notes that need attention (overdue or due today): the
// count, "99+" above 99. Hidden while the count is 0.
class AttentionBadge : public QLabel {
    Q_OBJECT

public:
    explicit AttentionBadge(int count = 0, QWidget *parent = nullptr);

    void setCount(int count);
    int count() const { return m_count; }

private:
    int m_count = 0;
};
