#include "pages/panel/module_content.h"

#include "support/ui_test_support.h"

#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Inputs {
    QString text;
};
struct Callbacks {};

// A page of no particular kind, counting how often it was made.
PageFactory<Inputs, Callbacks> plainPages(int &made)
{
    PageFactory<Inputs, Callbacks> factory;
    factory.create = [&made](const Inputs &inputs, const Callbacks &, QWidget *parent) {
        ++made;
        auto *page = new QWidget(parent);
        page->setObjectName(inputs.text);
        return page;
    };
    factory.refresh = [](QWidget *page, const Inputs &inputs) { page->setObjectName(inputs.text); };
    return factory;
}

} // namespace

class ModuleContentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    // A page is made at once and shown in a later turn, whether its host is on screen or comes
    // into sight with it (the panel switching to the calendar): never in the pass that made it.
    void aNewPageShowsInTheTurnAfterItWasMade_data()
    {
        QTest::addColumn<bool>("hostInSight");
        QTest::newRow("a host on screen") << true;
        QTest::newRow("a host that comes into sight with the page") << false;
    }
    void aNewPageShowsInTheTurnAfterItWasMade()
    {
        QFETCH(bool, hostInSight);
        QStackedWidget views;
        auto *other = new QWidget(&views);
        auto *host = new PageHost(&views);
        views.addWidget(other);
        views.addWidget(host);
        views.setCurrentWidget(hostInSight ? static_cast<QWidget *>(host) : other);
        views.resize(400, 300);
        views.show();
        QVERIFY(QTest::qWaitForWindowExposed(&views));

        int made = 0;
        host->show(u"a"_s, plainPages(made), Inputs{u"first"_s}, Callbacks{});
        views.setCurrentWidget(host);
        QCOMPARE(made, 1);
        QWidget *page = host->page();
        QVERIFY(page);
        QVERIFY(!page->isVisible());
        QTRY_VERIFY(page->isVisible());

        // The same key refreshes the page in place.
        host->show(u"a"_s, plainPages(made), Inputs{u"again"_s}, Callbacks{});
        QCOMPARE(made, 1);
        QCOMPARE(host->page(), page);
        QCOMPARE(page->objectName(), u"again"_s);
    }
};

QTEST_MAIN(ModuleContentTest)
#include "module_content_test.moc"
