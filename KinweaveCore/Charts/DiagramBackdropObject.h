#pragma once

#include "KinweaveCore/Charts/BaseDiagramObject.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace DiagramBackdropKeys {
// Posted (no object) whenever an image is added to or removed from the list of backdrops.
inline constexpr char AvailableBackdropsChanged[] = "DiagramBackdropObject_AvailableBackdropsChanged";
// The full path of a backdrop's image file in its entry of the list.
inline constexpr char ImagePathKey[] = "imagePath";
} // namespace DiagramBackdropKeys

// A picture behind a whole chart: the image fills the object's frame (cropped to keep its
// proportions), faded by the opacity and multiplied by a tint, with an optional border.
//
// The class also keeps the list of backdrop images: a few that come with the program, then those the
// user added, kept as PNG files in the user's data folder. A backdrop's identifier is its file name,
// unique over the whole list; only the user's images can be removed.
//
// Archive fields (kind "backdrop"): "image" (PNG data), "opacity", "tint", "borderMode".
class DiagramBackdropObject : public BaseDiagramObject
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor)
    Q_PROPERTY(int borderMode READ borderMode WRITE setBorderMode)
public:
    enum BorderMode {
        BorderNone = 0,
        BorderLine = 1,
        BorderDoubleLine = 2,
    };
    // Images the user adds are made no larger than this on their longest side.
    static constexpr int largestUserImageSide = 2048;

    explicit DiagramBackdropObject(const QRectF &frame = QRectF(), QObject *parent = nullptr);

    // The list: one dictionary per image, with "imagePath"; built-in images first.
    static QList<QVariantMap> availableBackdropImageDictionaries();
    // Keeps a copy of the image among the user's backdrops under a name made from name; answers the
    // new backdrop's identifier, or nothing when the image is empty or cannot be written.
    static QString addPlattformImageToAvailableBackdropImages(const QImage &image, const QString &name);
    // Answers whether a user's image of that identifier was removed.
    static bool removeImageFromAvailableBackdropImages(const QString &identifier);
    static bool imageForNameCanBeRemovedFromAvailableBackdropImages(const QString &identifier);
    // Where the user's images are kept.
    static QString userBackdropsFolder();

    QImage backdropImage() const { return m_image; }
    void setBackdropImageRef(const QImage &image);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    int borderMode() const { return m_borderMode; }
    void setBorderMode(int mode);
    QString classForInspectorView() const override
    {
        return QStringLiteral("DiagramEditViewInspectorBackdropObjectView");
    }

    void drawObjectWithMode(int mode, float zoomFactor, QPainter *context) override;
    void writeArchiveFields(QCborMap &record) const override;
    bool readArchiveFields(const QCborMap &record, ManagedObjectContext *context) override;

private:
    void updateTintedImage();

    QImage m_image;
    QImage m_tintedImage;
    double m_opacity = 0.5;
    QColor m_tintColor = Qt::white;
    int m_borderMode = BorderNone;
};
