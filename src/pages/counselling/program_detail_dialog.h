#pragma once

#include "counselling/counseling_catalog.h"
#include "models/preference_records.h"

#include <QDialog>
#include <QList>
#include <QString>

class QScrollArea;

// One line of the dialog's yearly figures: year, rank, score and quota texts.
struct YearlyLineTexts {
    QString year, rank, score, quota;
};
// The yearly lines of a programme, newest year first.
QList<YearlyLineTexts> yearlyLines(const PreferenceProgram &program);

// The details of one programme: its figures, the risk for the student with its explanation, every
// yearly line, the accreditations and the special conditions. Texts from the catalogue files are
// shown as plain text.
class ProgramDetailDialog : public QDialog {
    Q_OBJECT

public:
    ProgramDetailDialog(const PreferenceProgram &program, const CounselingCatalog &catalog,
                        const PreferenceStudentProfile &profile, QWidget *parent = nullptr);

    // The label and value texts of the detail boxes, in order.
    QList<std::pair<QString, QString>> detailBoxes() const { return m_boxes; }

private:
    QList<std::pair<QString, QString>> m_boxes;
};
