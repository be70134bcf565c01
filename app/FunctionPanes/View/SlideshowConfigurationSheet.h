#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

#include <optional>

class BaseObject;
class ManagedObjectContext;

namespace SlideshowKeys {
inline constexpr char SecondsToNextObject[] = "Slideshow_SecondsToNextObject";
inline constexpr char Animate[] = "Slideshow_Animate";
inline constexpr char SortingOrder[] = "Slideshow_SortingOrder";
inline constexpr char ShowNarrativeReportInDescription[] = "Slideshow_ShowNarrativeReportInDescription";
inline constexpr char UpscaleImages[] = "Slideshow_UpscaleImages";
inline constexpr char Background[] = "Slideshow_Background";
// The application's default table holds the slideshow's texts.
inline constexpr char TextTable[] = "Localizable";
} // namespace SlideshowKeys

// The settings of a slideshow, over the pictures of one object (availableObjects, set by the media
// box) or of the whole database; its start button shows them full screen on the screen of the
// window it was opened on. With no picture to show it tells so instead of opening.
class SlideshowConfigurationSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit SlideshowConfigurationSheet(ManagedObjectContext *context, QObject *parent = nullptr);
    ~SlideshowConfigurationSheet() override;

    // The objects to choose the pictures from, as the media box hands them over; an empty list
    // means every picture of the database.
    Q_INVOKABLE void setAvailableObjects(const QVariantList &objects);
    QList<BaseObject *> availableObjects() const;

    QString titleForHeader() const override;
    QString nibName() const override { return QStringLiteral("SlideshowConfigurationSheet"); }
    void nibDidLoad() override;
    void sheetWillClose() override;
    void openAsSheetModalForWindow(QWidget *window, std::function<void(int)> completionHandler = {}) override;

    // The pictures the show would hold now.
    QList<BaseObject *> mediaPictureObjectsToShow() const;
    // Closes the sheet and starts the show full screen; nothing happens without pictures.
    Q_INVOKABLE void startSlideshow();

private:
    QPointer<ManagedObjectContext> m_context;
    std::optional<QList<BaseObject *>> m_availableObjects;
};
