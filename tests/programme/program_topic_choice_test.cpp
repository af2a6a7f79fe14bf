/*
 * Checks that a lesson made of several subjects gets its topics listed under one heading per
 * subject, while another lesson gets a flat list.
 */
#include "programme/program_topic_choice.h"

#include <QTest>

using namespace Qt::StringLiterals;

class ProgramTopicChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void groupedLessonsListTheirTopicsUnderSubjects()
    {
        const QList<TopicDropdownItem> items =
            weeklyTopicDropdownItems(u"Fen Bilimleri"_s, {u"Fizik - Kuvvet"_s, u"Kimya - Atom"_s, u"Fizik - Enerji"_s});
        // Enerji joins Kuvvet although Kimya stands between them in the input. A heading has an
        // empty second text, and a topic keeps its full name there.
        QCOMPARE(items, (QList<TopicDropdownItem>{{u"Fizik"_s, QString(), true, false},
                                                   {u"Kuvvet"_s, u"Fizik - Kuvvet"_s, false, true},
                                                   {u"Enerji"_s, u"Fizik - Enerji"_s, false, true},
                                                   {u"Kimya"_s, QString(), true, false},
                                                   {u"Atom"_s, u"Kimya - Atom"_s, false, true}}));
        QCOMPARE(weeklyTopicDropdownItems(u"Matematik"_s, {u"Türev"_s}),
                 (QList<TopicDropdownItem>{{u"Türev"_s, u"Türev"_s, false, false}}));
    }
};

QTEST_GUILESS_MAIN(ProgramTopicChoiceTest)
#include "program_topic_choice_test.moc"
