#pragma once

#include "KinweaveCore/Reports/BaseReportGenerator.h"

#include <QList>

class BaseObject;
class MediaPicture;

// The pictures of chosen records (persons, families, places, sources, events) as a grid of
// captioned pictures, under a heading per record that has pictures; each picture's caption is its
// title. Pictures are drawn at print resolution for their cell, not at the size they were taken.
class MediaGalleryReportGenerator : public BaseReportGenerator
{
    Q_OBJECT
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)
    Q_PROPERTY(bool showCaptions READ showCaptions WRITE setShowCaptions)
public:
    static constexpr char reportNameKey[] = "_Output_MediaGallery_Name";
    static constexpr char reportMaskIconName[] = "GalleryMaskIcon";
    static constexpr int minimumColumnCount = 1;
    static constexpr int maximumColumnCount = 6;
    // A book's gallery shows the pictures of the persons and families chosen for it.
    static QStringList entityNamesOfSupportedBaseObjects()
    {
        return {QStringLiteral("Person"), QStringLiteral("Family")};
    }

    explicit MediaGalleryReportGenerator(ManagedObjectContext *context, QObject *parent = nullptr);
    ~MediaGalleryReportGenerator() override;

    QString reportName() const override;

    void setBaseObjects(const QList<BaseObject *> &objects) override;
    void setPerson(Person *person) override;
    void setFamily(Family *family) override;
    QList<BaseObject *> baseObjects() const { return m_objects; }

    int columnCount() const { return m_columnCount; }
    void setColumnCount(int count);
    bool showCaptions() const { return m_showCaptions; }
    void setShowCaptions(bool show) { m_showCaptions = show; }

    // The pictures of a record in its media order.
    static QList<MediaPicture *> picturesOfObject(const BaseObject *object);

    // Needs at least one record that is still there.
    bool canGenerate(Message *error) const override;

protected:
    ReportElementList buildReportElements(Message *error) override;

private:
    QList<BaseObject *> m_objects;
    int m_columnCount = 3;
    bool m_showCaptions = true;
};
