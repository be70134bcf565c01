#pragma once

#include "KinweaveCore/Books/BookPageReportGenerator.h"

#include <QColor>
#include <QString>

class ReportPageBackgroundRenderer;

// A book's title page: the book's title and author in their colours, a picture above, between or
// below them, and the page's own background: a watermark behind the page, a border around it and
// an ornament above and below the content, drawn by the page background renderer of the page's
// report container.
//
// Every setting is a stored property, so the book item keeps it with its options.
class BookTitlePageReportGenerator : public BookPageReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(QColor titleTextColor READ titleTextColor WRITE setTitleTextColor)
    Q_PROPERTY(QColor authorTextColor READ authorTextColor WRITE setAuthorTextColor)
    Q_PROPERTY(QByteArray titlePageImagePNGData READ titlePageImagePNGData WRITE setTitlePageImagePNGData)
    Q_PROPERTY(double imageScale READ imageScale WRITE setImageScale)
    Q_PROPERTY(int imagePosition READ imagePosition WRITE setImagePosition)
    Q_PROPERTY(QByteArray watermarkPNGData READ watermarkPNGData WRITE setWatermarkPNGData)
    Q_PROPERTY(double watermarkScale READ watermarkScale WRITE setWatermarkScale)
    Q_PROPERTY(double watermarkOpacity READ watermarkOpacity WRITE setWatermarkOpacity)
    Q_PROPERTY(int watermarkPosition READ watermarkPosition WRITE setWatermarkPosition)
    Q_PROPERTY(int pageBorder READ pageBorder WRITE setPageBorder)
    Q_PROPERTY(QString topOrnamentIdentifier READ topOrnamentIdentifier WRITE setTopOrnamentIdentifier)
    Q_PROPERTY(double topOrnamentOpacity READ topOrnamentOpacity WRITE setTopOrnamentOpacity)
    Q_PROPERTY(
        QString bottomOrnamentIdentifier READ bottomOrnamentIdentifier WRITE setBottomOrnamentIdentifier)
    Q_PROPERTY(double bottomOrnamentOpacity READ bottomOrnamentOpacity WRITE setBottomOrnamentOpacity)
public:
    static constexpr char reportNameKey[] = "_Output_BookTitlePage_Name";
    static constexpr char reportMaskIconName[] = "BookTitlePageMaskIcon";

    // Where the picture stands.
    enum ImagePosition : int {
        ImageAboveTitle = 0,
        ImageBetweenTitleAndAuthor = 1,
        ImageBelowAuthor = 2,
    };
    // The picture's scale (1: its standard size) and the watermark's (1: half the page's width).
    static constexpr double minimumScale = 0.1;
    static constexpr double maximumScale = 2.0;
    // What a new watermark starts with.
    static constexpr double newWatermarkScale = 1.0;
    static constexpr double newWatermarkOpacity = 0.5;

    explicit BookTitlePageReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BookTitlePageReportGenerator() override;

    QString reportName() const override;

    // The positions of the picture, code and title in menu order.
    static QList<QPair<int, QString>> availableImagePositions();

    // No own colour: invalid.
    QColor titleTextColor() const { return m_titleTextColor; }
    void setTitleTextColor(const QColor &color) { m_titleTextColor = color; }
    QColor authorTextColor() const { return m_authorTextColor; }
    void setAuthorTextColor(const QColor &color) { m_authorTextColor = color; }
    // The colours the page draws: its own, else the style's chapter (section) title colour, else
    // black.
    QColor effectiveTitleTextColor() const;
    QColor effectiveAuthorTextColor() const;
    // What a colour left to the style shows: the style of that identifier's chapter (section) title
    // colour, or black when the style has none.
    static QColor defaultTitleTextColorOfStyle(const QString &styleIdentifier);
    static QColor defaultAuthorTextColorOfStyle(const QString &styleIdentifier);

    // Empty: no picture. Data set here is kept at print resolution.
    QByteArray titlePageImagePNGData() const { return m_image.data(); }
    void setTitlePageImagePNGData(const QByteArray &data) { m_image.setData(data); }
    // The picture, read once from the data; null without one.
    QImage titlePageImage() const { return m_image.image(); }
    double imageScale() const { return m_imageScale; }
    void setImageScale(double scale) { m_imageScale = scale; }
    int imagePosition() const { return m_imagePosition; }
    void setImagePosition(int position) { m_imagePosition = position; }

    QByteArray watermarkPNGData() const { return m_watermark.data(); }
    void setWatermarkPNGData(const QByteArray &data) { m_watermark.setData(data); }
    QImage watermarkImage() const { return m_watermark.image(); }
    double watermarkScale() const { return m_watermarkScale; }
    void setWatermarkScale(double scale) { m_watermarkScale = scale; }
    double watermarkOpacity() const { return m_watermarkOpacity; }
    void setWatermarkOpacity(double opacity) { m_watermarkOpacity = opacity; }
    // A watermark position of the page background renderer.
    int watermarkPosition() const { return m_watermarkPosition; }
    void setWatermarkPosition(int position) { m_watermarkPosition = position; }

    // A border of the page background renderer.
    int pageBorder() const { return m_pageBorder; }
    void setPageBorder(int border) { m_pageBorder = border; }
    // An ornament identifier of the page background renderer; empty: none.
    QString topOrnamentIdentifier() const { return m_topOrnamentIdentifier; }
    void setTopOrnamentIdentifier(const QString &identifier) { m_topOrnamentIdentifier = identifier; }
    double topOrnamentOpacity() const { return m_topOrnamentOpacity; }
    void setTopOrnamentOpacity(double opacity) { m_topOrnamentOpacity = opacity; }
    QString bottomOrnamentIdentifier() const { return m_bottomOrnamentIdentifier; }
    void setBottomOrnamentIdentifier(const QString &identifier) { m_bottomOrnamentIdentifier = identifier; }
    double bottomOrnamentOpacity() const { return m_bottomOrnamentOpacity; }
    void setBottomOrnamentOpacity(double opacity) { m_bottomOrnamentOpacity = opacity; }

    // Gives the renderer of the page's report the page's watermark, border and ornaments; the title
    // page shows no page number.
    void configurePageBackgroundRenderer(ReportPageBackgroundRenderer *renderer) const;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    QColor m_titleTextColor;
    QColor m_authorTextColor;
    BookPagePicture::Stored m_image;
    double m_imageScale = 1.0;
    int m_imagePosition = ImageBetweenTitleAndAuthor;
    BookPagePicture::Stored m_watermark;
    double m_watermarkScale = newWatermarkScale;
    double m_watermarkOpacity = newWatermarkOpacity;
    int m_watermarkPosition = 5;
    int m_pageBorder = 0;
    QString m_topOrnamentIdentifier;
    double m_topOrnamentOpacity = 0.5;
    QString m_bottomOrnamentIdentifier;
    double m_bottomOrnamentOpacity = 0.5;
};
