/*
 * Collects glyph outlines into one growing path. A laid-out text is split into glyph runs, and
 * each run is added glyph by glyph; both steps return early until a path has been set.
 */
#include "app/Controls/BezierNSLayoutManager.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

void BezierNSLayoutManager::showPackedGlyphs(const QGlyphRun &glyphs, const QPointF &point)
{
    if (!m_path)
        return;
    const QRawFont font = glyphs.rawFont();
    if (!font.isValid())
        return;
    const QList<quint32> indexes = glyphs.glyphIndexes();
    const QList<QPointF> positions = glyphs.positions();
    // An outline is relative to its glyph's own origin, so it is shifted by the run's point plus
    // the glyph's position.
    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
        m_path->addPath(font.pathForGlyph(indexes.at(i)).translated(point + positions.at(i)));
}

void BezierNSLayoutManager::drawGlyphsForLayout(const QTextLayout &layout, const QPointF &point)
{
    if (!m_path)
        return;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs)
        showPackedGlyphs(run, point + layout.position());
}
