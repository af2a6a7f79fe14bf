#include "widgets/gradual_delete.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

class GradualDeleteTest : public QObject {
    Q_OBJECT

private slots:
    // A page of a scroll area with many rows, asked to lay itself out at every turn while it goes
    // (a page's parts post such requests as they go): it goes over several turns and whole.
    void aPageWithAScrollAreaGoesOverSeveralTurnsAndWhole()
    {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *area = new QScrollArea(page);
        area->setWidgetResizable(true);
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        for (int i = 0; i < 3000; ++i)
            rows->addWidget(new QLabel(u"Satır %1"_s.arg(i), content));
        area->setWidget(content);
        layout->addWidget(area);
        page->resize(400, 300);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));

        const QPointer<QWidget> root = page;
        const QPointer<QScrollArea> watched = area;
        deleteGradually(page);
        QVERIFY(root);
        QVERIFY(root->isHidden());
        int turns = 0;
        while (root && turns < 10'000) {
            if (watched)
                QCoreApplication::postEvent(watched, new QEvent(QEvent::LayoutRequest));
            QCoreApplication::processEvents();
            ++turns;
        }
        QVERIFY(!root);
        QVERIFY2(turns > 1, "deleted in one turn");
    }
};

QTEST_MAIN(GradualDeleteTest)
#include "gradual_delete_test.moc"
