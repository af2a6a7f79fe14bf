/*
 * Packs a block's day name and id into drag data as a small JSON object, reads them back with
 * checks, and decides what a drop means. Writer and reader share one MIME type and the same two
 * keys, so a change to one needs the same change in the other.
 */
#include "pages/programme/program_drag.h"

#include "base/json_support.h"

#include <QMimeData>

#include <algorithm>

using namespace Qt::StringLiterals;

QString DraggedProgramBlock::mimeType() { return u"application/x-vestrel-program-block"_s; }

QMimeData *DraggedProgramBlock::toMimeData() const
{
    Json json = Json::object();
    json["dayName"] = toStd(dayName);
    json["blockId"] = toStd(blockId);
    auto *data = new QMimeData;
    data->setData(mimeType(), QByteArray::fromStdString(json.dump()));
    return data;
}

std::optional<DraggedProgramBlock> DraggedProgramBlock::fromMimeData(const QMimeData *data)
{
    if (!data || !data->hasFormat(mimeType()))
        return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // in the check below.
    const Json json = Json::parse(data->data(mimeType()).toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const Json *day = jsonio::find(json, "dayName");
    const Json *id = jsonio::find(json, "blockId");
    if (!day || !id || !day->is_string() || !id->is_string())
        return std::nullopt;
    return DraggedProgramBlock{toQString(day->get<std::string>()), toQString(id->get<std::string>())};
}

bool cardAcceptsDrop(const DraggedProgramBlock &dragged, const DraggedProgramBlock &card) { return dragged != card; }

ProgramDrop resolveProgramDrop(const DraggedProgramBlock &dragged, const QString &dayName, ProgramTimePeriod period,
                               const std::optional<DraggedProgramBlock> &cardUnderPointer)
{
    if (cardUnderPointer && cardAcceptsDrop(dragged, *cardUnderPointer))
        return {ProgramDrop::Kind::swap, cardUnderPointer->dayName, period, cardUnderPointer->blockId};
    return {ProgramDrop::Kind::move, dayName, period, QString()};
}

QPoint dragHotSpot(const QPoint &grabPoint, const QSize &imageSize)
{
    // An image 165 wide holds x to 0 … 164, so a grab at 200 becomes 164. The inner max keeps the
    // upper bound at 0 for an empty image, as std::clamp needs bounds in order.
    return {std::clamp(grabPoint.x(), 0, std::max(0, imageSize.width() - 1)),
            std::clamp(grabPoint.y(), 0, std::max(0, imageSize.height() - 1))};
}
