#pragma once

#include "KinweaveCore/Reports/ReportBaseElement.h"
#include "KinweaveCore/Reports/ReportRichText.h"

#include <QImage>
#include <QSizeF>

// A picture with an optional title under it, never broken between pages (scaled down to fit on
// one).
class ReportImageElement : public ReportBaseElement
{
public:
    // What decides the picture's width.
    enum HorizontalElementWidth : int {
        // Its own size, no wider than the column.
        OwnSize = 0,
        // The column's width, its height in proportion.
        FullWidth = 1,
    };

    ReportImageElement() = default;
    ReportImageElement(const QImage &image, const QSizeF &size);

    Kind kind() const override { return Kind::Image; }

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    const ReportRichText &title() const { return m_title; }
    void setTitle(const ReportRichText &title);
    int horizontalElementWidth() const { return m_horizontalElementWidth; }
    void setHorizontalElementWidth(int width);
    // In points.
    QSizeF elementSize() const { return m_elementSize; }
    void setElementSize(const QSizeF &size);
    // Where a picture narrower than its column stands.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    std::unique_ptr<ReportElementLayout> newLayout(qreal width, const ReportLayoutContext &context) override;

protected:
    ReportImageElement(const ReportImageElement &other) = default;
    std::shared_ptr<ReportBaseElement> copyElement(bool setOriginalElement) const override;
    void writeContent(QDataStream &stream) const override;
    bool readContent(QDataStream &stream, int depth) override;

private:
    QImage m_image;
    ReportRichText m_title;
    int m_horizontalElementWidth = OwnSize;
    QSizeF m_elementSize;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};
