#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <memory>

class LocalizationManager;
class QDataStream;
class QPainter;
class ReportPageFormat;

namespace ReportPageBackgroundKeys {
// The keys of an ornament's description.
inline constexpr char OrnamentNameKey[] = "name";
inline constexpr char OrnamentIdentifierKey[] = "identifier";
} // namespace ReportPageBackgroundKeys

// What report and book pages show besides their content: a border around the page, an ornament
// above and one below the content, a watermark picture behind it and the page number under it.
// The codes of the border, the page number's place and the watermark's place are the ones listed by
// the available… operations; unknown codes draw nothing (border) or fall back to the defaults.
class ReportPageBackgroundRenderer
{
public:
    enum PageBorder : int {
        NoBorder = 0,
        ThinLineBorder = 1,
        DoubleLineBorder = 2,
        ThickAndThinBorder = 3,
        RoundedBorder = 4,
        CornerBorder = 5,
    };
    enum PageNumberAlignment : int {
        PageNumberLeft = 0,
        PageNumberCentered = 1,
        PageNumberRight = 2,
        PageNumberOutside = 3,
    };
    // The watermark's place: rows of three from the top left (1) to the bottom right (9).
    static constexpr int centeredWatermarkPosition = 5;

    ReportPageBackgroundRenderer();
    virtual ~ReportPageBackgroundRenderer();
    ReportPageBackgroundRenderer(const ReportPageBackgroundRenderer &) = default;
    ReportPageBackgroundRenderer &operator=(const ReportPageBackgroundRenderer &) = default;

    // Every ornament as {"name": its title, "identifier": its stable identifier}, in menu order.
    static QList<QVariantMap> allAvailableOrnaments();
    // The ornament's outline, centred on the origin, 180 points wide with a gap in its middle (where a
    // page number may stand); empty for an identifier that is none.
    static QPainterPath ornamentPathForIdentifier(const QString &identifier);
    // Code and title of each border, page number place and watermark place, in menu order.
    static QList<QPair<int, QString>> availablePageBorders();
    static QList<QPair<int, QString>> availablePageNumberAlignments();
    static QList<QPair<int, QString>> availableWatermarkPositions();

    // The language of the page number's words.
    void setLocalizationManager(std::shared_ptr<const LocalizationManager> manager);
    std::shared_ptr<const LocalizationManager> localizationManager() const { return m_localizationManager; }

    int pageBorder() const { return m_pageBorder; }
    void setPageBorder(int border) { m_pageBorder = border; }
    QColor pageBorderColor() const { return m_pageBorderColor; }
    void setPageBorderColor(const QColor &color) { m_pageBorderColor = color; }
    QString topOrnamentIdentifier() const { return m_topOrnamentIdentifier; }
    void setTopOrnamentIdentifier(const QString &identifier) { m_topOrnamentIdentifier = identifier; }
    QString bottomOrnamentIdentifier() const { return m_bottomOrnamentIdentifier; }
    void setBottomOrnamentIdentifier(const QString &identifier) { m_bottomOrnamentIdentifier = identifier; }
    qreal topOrnamentOpacity() const { return m_topOrnamentOpacity; }
    void setTopOrnamentOpacity(qreal opacity);
    qreal bottomOrnamentOpacity() const { return m_bottomOrnamentOpacity; }
    void setBottomOrnamentOpacity(qreal opacity);
    qreal watermarkOpacity() const { return m_watermarkOpacity; }
    void setWatermarkOpacity(qreal opacity);
    // The watermark's width as a share of the content's width.
    qreal watermarkSize() const { return m_watermarkSize; }
    void setWatermarkSize(qreal size);
    int watermarkPositon() const { return m_watermarkPosition; }
    void setWatermarkPositon(int position);
    QImage watermarkImage() const { return m_watermarkImage; }
    void setWatermarkImage(const QImage &image);
    bool showPageNumber() const { return m_showPageNumber; }
    void setShowPageNumber(bool show) { m_showPageNumber = show; }
    qreal pageNumberOpacity() const { return m_pageNumberOpacity; }
    void setPageNumberOpacity(qreal opacity);
    int pageNumberAlignment() const { return m_pageNumberAlignment; }
    void setPageNumberAlignment(int alignment) { m_pageNumberAlignment = alignment; }

    // The index of the page being drawn within its own report (from 0), whatever number it is given
    // in a longer document; set by the report controller before each page.
    int pageIndexInReport() const { return m_pageIndexInReport; }
    void setPageIndexInReport(int index) const { m_pageIndexInReport = index; }

    // Behind the content: watermark, border and ornaments of a page (page coordinates, points).
    virtual void drawPageBackground(QPainter *painter, const ReportPageFormat &format, int pageNumber) const;
    // Above the content: the page number.
    virtual void drawPageForeground(QPainter *painter, const ReportPageFormat &format, int pageNumber) const;
    // The page number's text ("Page 3" in the renderer's language).
    QString pageNumberText(int pageNumber) const;

    friend QDataStream &operator<<(QDataStream &stream, const ReportPageBackgroundRenderer &renderer);
    friend QDataStream &operator>>(QDataStream &stream, ReportPageBackgroundRenderer &renderer);

private:
    void drawBorder(QPainter *painter, const QRectF &frame) const;
    void drawOrnament(QPainter *painter, const QString &identifier, const QPointF &centre, qreal width,
        qreal height, qreal opacity, bool flipped) const;
    void drawWatermark(QPainter *painter, const QRectF &content) const;

    std::shared_ptr<const LocalizationManager> m_localizationManager;
    int m_pageBorder = NoBorder;
    QColor m_pageBorderColor = QColor::fromRgbF(0.35f, 0.35f, 0.35f, 1.0f);
    QString m_topOrnamentIdentifier;
    QString m_bottomOrnamentIdentifier;
    qreal m_topOrnamentOpacity = 0.5;
    qreal m_bottomOrnamentOpacity = 0.5;
    qreal m_watermarkOpacity = 0.25;
    qreal m_watermarkSize = 0.5;
    int m_watermarkPosition = centeredWatermarkPosition;
    QImage m_watermarkImage;
    mutable QImage m_scaledWatermark;
    bool m_showPageNumber = false;
    qreal m_pageNumberOpacity = 0.5;
    int m_pageNumberAlignment = PageNumberCentered;
    mutable int m_pageIndexInReport = 0;
};
