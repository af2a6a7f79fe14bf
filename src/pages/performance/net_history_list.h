#pragma once

#include "models/net_record.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class ElidedLabel;
class QLabel;
class QToolButton;
class QVBoxLayout;
class StagedBuild;
class StagedList;

// One saved record in the net history: exam and total, date and note, and when open the
// correct, wrong, blank and net figures of each lesson. A click toggles it; the bin asks to delete.
class NetHistoryCard : public QFrame {
    Q_OBJECT

public:
    NetHistoryCard(const NetRecord &record, bool expanded, QWidget *parent = nullptr);

    const NetRecord &record() const { return m_record; }
    bool isExpanded() const { return m_expanded; }
    QString titleText() const;
    QString subtitleText() const;
    QToolButton *deleteButton() const { return m_delete; }

signals:
    void toggleRequested(const QString &id);
    void deleteRequested(const QString &id);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *buildDetails();

    NetRecord m_record;
    bool m_expanded = false;
    QLabel *m_title = nullptr;
    ElidedLabel *m_subtitle = nullptr;
    QToolButton *m_delete = nullptr;
};

// The body of the history card: the records newest first, or the notice of an empty history.
class NetHistoryList : public QWidget {
    Q_OBJECT

public:
    // The cards come a few per stage of `build`, the page's: a page the panel is replacing is hidden
    // and takes its parts down one by one, and a list building on its own would go on making cards
    // into it meanwhile.
    NetHistoryList(StagedBuild *build, QWidget *parent);
    ~NetHistoryList() override;

    // Shows `records` (already in list order) with the one of `expandedId` open. Lines whose record
    // and open state are unchanged are kept as they are; new ones come a few per turn.
    void setRecords(const QList<NetRecord> &records, const std::optional<QString> &expandedId);
    QList<NetHistoryCard *> cards() const;

signals:
    void toggleRequested(const QString &id);
    void deleteRequested(const QString &id);

private:
    static constexpr int kCardsPerStage = 2;

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_notice = nullptr;
    std::unique_ptr<StagedList> m_cards;
};
