#pragma once

#include "KinweaveCore/Reports/ReportRichText.h"

#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

// A report text broken into lines at one width. The same lines are measured, drawn and hit-tested,
// on screen, in a PDF file and on paper: widths come from the fonts alone (no hinting, no device),
// and the measures of words are kept across layouts, since reports repeat their words (names, places,
// months) thousands of times.
class ReportTextLines
{
public:
    struct Segment
    {
        int run;
        QString text;
        qreal x;
        qreal width;
    };
    struct Line
    {
        qreal top;
        qreal height;
        qreal baseline;
        int firstSegment;
        int segmentCount;
    };

    // The text's lines at width; a paragraph that is empty still takes one line.
    static std::shared_ptr<const ReportTextLines> layout(const ReportRichText &text, qreal width);
    // The same lines without what draws them (no segments, runs or fonts): for measuring a text that
    // no page shows yet.
    static std::shared_ptr<const ReportTextLines> measure(const ReportRichText &text, qreal width);

    qreal width() const { return m_width; }
    qreal height() const { return m_height; }
    const std::vector<Line> &lines() const { return m_lines; }
    const std::vector<Segment> &segments() const { return m_segments; }
    const QList<ReportTextRun> &runs() const { return m_runs; }

    // Draws the lines whose top lies in [from, to), moved up by from, at origin.
    void draw(QPainter *painter, const QPointF &origin, qreal from, qreal to) const;
    // The run under a point of the text's own coordinates; -1 between words or beside the lines.
    int runAtPoint(const QPointF &point) const;

    // Forgets the kept measures (fonts installed or removed).
    static void clearMeasureCache();

private:
    static std::shared_ptr<const ReportTextLines> layout(
        const ReportRichText &text, qreal width, bool toDraw);

    qreal m_width = 0;
    qreal m_height = 0;
    QList<ReportTextRun> m_runs;
    std::vector<QFont> m_fonts;
    std::vector<Line> m_lines;
    std::vector<Segment> m_segments;
};
