#pragma once

#include "KinweaveCore/Books/BookPageReportGenerator.h"

#include <QImage>
#include <QString>

// A page of a book showing one picture, scaled, with its description under it.
class BookMediaPageReportGenerator : public BookPageReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(QByteArray imagePNGData READ imagePNGData WRITE setImagePNGData)
    Q_PROPERTY(double imageScale READ imageScale WRITE setImageScale)
    Q_PROPERTY(QString mediaDescription READ mediaDescription WRITE setMediaDescription)
public:
    static constexpr char reportNameKey[] = "_Output_BookMediaPage_Name";
    static constexpr char reportMaskIconName[] = "BookMediaPageMaskIcon";
    // 1: the picture as large as the page's content allows; smaller values a share of that.
    static constexpr double minimumScale = 0.1;
    static constexpr double maximumScale = 1.0;

    explicit BookMediaPageReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~BookMediaPageReportGenerator() override;

    QString reportName() const override;

    // Empty: no picture. Data set here is kept at print resolution.
    QByteArray imagePNGData() const { return m_image.data(); }
    void setImagePNGData(const QByteArray &data) { m_image.setData(data); }
    QImage image() const { return m_image.image(); }
    double imageScale() const { return m_imageScale; }
    void setImageScale(double scale) { m_imageScale = scale; }
    // Plain text; empty: none.
    QString mediaDescription() const { return m_mediaDescription; }
    void setMediaDescription(const QString &description) { m_mediaDescription = description; }

    // A page without a picture cannot be made.
    bool canGenerate(Message *error) const override;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    BookPagePicture::Stored m_image;
    double m_imageScale = 1.0;
    QString m_mediaDescription;
};
