#include "widgets/gradual_delete.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class CountingPage : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

} // namespace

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

    // A page replaced by another in the same place, already drawn, goes: the page standing there
    // now is not drawn again.
    void thePageInItsPlaceIsNotDrawnAgain()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *old = new QWidget(&window);
        auto *rows = new QVBoxLayout(old);
        for (int i = 0; i < 20; ++i)
            rows->addWidget(new QLabel(u"Satır %1"_s.arg(i), old));
        layout->addWidget(old);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settle();

        old->hide();
        layout->removeWidget(old);
        auto *now = new CountingPage(&window);
        layout->addWidget(now);
        now->show();
        QTRY_VERIFY(now->paints > 0);
        settle();
        QVERIFY(now->geometry().intersects(old->geometry()));

        now->paints = 0;
        const QPointer<QWidget> root = old;
        deleteGradually(old);
        for (int turns = 0; root && turns < 1000; ++turns)
            QCoreApplication::processEvents();
        QVERIFY(!root);
        settle();
        QCOMPARE(now->paints, 0);
    }
};

QTEST_MAIN(GradualDeleteTest)
#include "gradual_delete_test.moc"
