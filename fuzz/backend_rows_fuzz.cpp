// The readers of backend table rows, as the store uses them on what the backend returns: a row
// to a record's JSON form, then the record's reader. The input is one row, or a list of a
// `students` row followed by lists of its net record, analysis, note, programme and topic rows.
// Nothing may crash or fail with anything but DataFormatError.

#include "fuzz_support.h"

#include "models/coach_appointment.h"
#include "models/coach_resource.h"
#include "models/coach_student.h"
#include "models/preference_records.h"
#include "store/backend_rows.h"

namespace {

std::vector<Json> rowsAt(const Json &input, std::size_t index)
{
    std::vector<Json> rows;
    if (index < input.size() && input[index].is_array())
        for (const Json &row : input[index])
            rows.push_back(row);
    return rows;
}

template <class Step> void guarded(Step step)
{
    try {
        step();
    } catch (const DataFormatError &) {
    }
}

void readStudent(const Json &row, backendrows::StudentChildRows children)
{
    guarded([&] {
        const CoachStudent student = CoachStudent::fromJson(backendrows::studentJson(row, std::move(children)),
                                                            fuzzing::fixedClock());
        (void)jsonio::dump(student.toJson());
    });
}

void readAsEveryRow(const Json &row)
{
    const Clock &clock = fuzzing::fixedClock();
    guarded([&] { (void)NetRecord::fromJson(backendrows::netRecordJson(row), clock); });
    guarded([&] { (void)ExamAnalysisRecord::fromJson(backendrows::analysisJson(row), clock); });
    guarded([&] { (void)CoachNote::fromJson(backendrows::coachNoteJson(row), clock); });
    guarded([&] { (void)CoachAppointment::fromJson(backendrows::appointmentJson(row), clock); });
    guarded([&] { (void)CoachResource::fromJson(backendrows::resourceJson(row), clock); });
    guarded([&] { (void)StudentResourceProgress::fromJson(backendrows::resourceProgressJson(row), clock); });
    guarded([&] { (void)PreferenceWorkspace::fromJson(backendrows::preferenceWorkspaceJson(row), clock); });
    guarded([&] { (void)backendrows::preferenceWorkspaceKey(row); });
    guarded([&] { (void)backendrows::appointmentFromRow(row); });
    guarded([&] { (void)backendrows::resourceFromRow(row); });
    guarded([&] { (void)backendrows::resourceProgressFromRow(row); });
    guarded([&] {
        (void)backendrows::topicStatusFromCloud(jsonio::find(row, "status"),
                                                jsonio::textForm(jsonio::find(row, "row_status")));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = fuzzing::parsed(data, size);
    if (!input)
        return 0;
    if (input->is_array() && !input->empty()) {
        const Json &row = (*input)[0];
        readStudent(row, backendrows::StudentChildRows{rowsAt(*input, 1), rowsAt(*input, 2), rowsAt(*input, 3),
                                                       rowsAt(*input, 4), rowsAt(*input, 5)});
        for (const Json &item : *input)
            if (item.is_array())
                for (const Json &child : item)
                    readAsEveryRow(child);
        readAsEveryRow(row);
    } else {
        readStudent(*input, {});
        readAsEveryRow(*input);
    }
    return 0;
}
