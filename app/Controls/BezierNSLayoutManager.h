#pragma once

#include <QPainterPath>
#include <QPointF>

#include <optional>

class QGlyphRun;
class QTextLayout;

// Lays text out like a text layout but, instead of drawing glyphs, adds their outlines to a path
// (y grows downward, the baseline of the first line at the layout's origin). Without a path it
// produces nothing; it never draws.
class BezierNSLayoutManager
{
public:
    bool hasBezierPath() const { return m_path.has_value(); }
    QPainterPath theBezierPath() const { return m_path.value_or(QPainterPath()); }
    void setTheBezierPath(const QPainterPath &path) { m_path = path; }
    void clearTheBezierPath() { m_path.reset(); }

    // Appends the outlines of glyphs placed at point (their positions are relative to it).
    void showPackedGlyphs(const QGlyphRun &glyphs, const QPointF &point);
    // Appends the outlines of every line of an already laid-out text at point.
    void drawGlyphsForLayout(const QTextLayout &layout, const QPointF &point);

private:
    std::optional<QPainterPath> m_path;
};
