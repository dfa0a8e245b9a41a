/*
 * Turns a meter's pixel size and scale position into the rectangles of its parts, and maps dB onto
 * the LED column of that layout; dbToY reads only ledArea.
 */
#include "shared/widgets/MeterGeometry.h"

std::optional<MeterGeometry> MeterGeometry::forSize (int w, int h, int scalePosition)
{
    if (w < 4 || h < 20)
        return std::nullopt;

    const int pad = scalePosition == 0 ? 22 : 2;
    const int scaleWidth = scalePosition == 0 || scalePosition == 1 ? 20 : 0;
    const int barWidth = w - scaleWidth - 4;
    // 39 px go to the caption, the gaps and the read-out: h 200 gives a 161 px bar and puts the
    // read-out at y 179.
    const int barHeight = h - 39;

    if (barWidth <= 0 || barHeight <= 0)
        return std::nullopt;

    MeterGeometry l;
    l.captionArea = { (float) pad, 0.0f, (float) barWidth, 14.0f };
    l.barArea     = { (float) pad, 16.0f, (float) barWidth, (float) barHeight };
    l.readoutArea = { (float) pad, (float) (barHeight + 18), (float) barWidth, 19.0f };
    l.scaleArea   = { scalePosition == 0 ? 0.0f : (float) (barWidth + pad + 2), 16.0f,
                      (float) scaleWidth, (float) barHeight };
    l.ledArea     = { (float) (pad + 2), 18.0f, (float) (barWidth - 4), (float) (barHeight - 4) };
    return l;
}

float MeterGeometry::dbToY (float db) const noexcept
{
    const auto top = ledArea.getY() + 7.0f;
    // This leaves a 7 px margin above and 9 px below, so -24 dB falls at top + range / 2.
    const auto range = ledArea.getHeight() - 16.0f;

    if (db >= 0.0f)
        return top - 2.0f * db;

    if (db <= -48.0f)
        return top + range;

    return top + range - (db + 48.0f) / 48.0f * range;
}
