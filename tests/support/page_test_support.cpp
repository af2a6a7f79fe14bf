#include "support/page_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

void page_testing::typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    for (const QChar character : text) {
        // QTest::keyClicks takes Latin-1 only; a key event carrying the text types any letter.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &release);
    }
}

QLineEdit *page_testing::lineEditIn(QWidget *root, const QString &name)
{
    auto *found = root->findChild<QLineEdit *>(name);
    if (!found)
        qFatal("no field %s", qPrintable(name));
    return found;
}

void page_testing::clickButtonIn(QWidget *root, const QString &name)
{
    auto *button = root->findChild<QAbstractButton *>(name);
    if (!button)
        qFatal("no button %s", qPrintable(name));
    // A button made a moment ago has its size only once the pending layouts ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTest::mouseClick(button, Qt::LeftButton);
}

CoachStudent page_testing::student(const QString &examType, const std::optional<QString> &field)
{
    CoachStudent student;
    student.id = QStringLiteral("s1");
    student.name = QStringLiteral("Deniz Kaya");
    student.examType = examType;
    student.selectedField = field;
    student.examYear = 2027;
    student.createdAt = DateTime::fromParts(2026, 1, 5, 9);
    student.updatedAt = student.createdAt;
    return student;
}
