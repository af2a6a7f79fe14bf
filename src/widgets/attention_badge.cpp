#include "widgets/attention_badge.h"

#include "panel/student_list_service.h"

using namespace Qt::StringLiterals;

QString AttentionBadge::sheetFor(const QString &objectName)
{
    return u"QLabel#"_s + objectName
        + u" { background: #DC2626; color: white; font-weight: 800; font-size: 11px;"
          " border-radius: 9px; padding: 0 6px; min-width: 6px; min-height: 18px; max-height: 18px; }"_s;
}

AttentionBadge::AttentionBadge(int count, QWidget *parent) : QLabel(parent)
{
    setUp(u"attentionBadge"_s, true, count);
}

AttentionBadge::AttentionBadge(int count, QWidget *parent, const QString &objectName) : QLabel(parent)
{
    setUp(objectName, false, count);
}

void AttentionBadge::setUp(const QString &objectName, bool ownSheet, int count)
{
    // Named and styled before it is first sized (which polishes it), so that its sheet finds it.
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    if (ownSheet)
        setStyleSheet(sheetFor(objectName));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCount(count);
}

void AttentionBadge::setCount(int count)
{
    m_count = count;
    setText(count > 0 ? StudentListService::attentionBadgeText(count) : QString());
    // Only hidden explicitly: a badge without a parent yet must not open as a window of its own.
    if (count <= 0)
        hide();
    else if (parentWidget())
        show();
    adjustSize();
}
