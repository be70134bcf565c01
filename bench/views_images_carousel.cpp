// A front change in a carousel of 200 pictures: the row of the picture viewer with every picture
// loaded, stepped one picture forward with the interface's animations on, rendered in software
// frame by frame. The animations are driven at 60 frames a second by hand, so each frame's time is
// the work of moving the layers and painting the view, not the wait for the next tick. Prints the
// time of one frame and the frames per second it allows, at the size of the person popover and at
// a large window's size, and the time of the step itself (the click that starts the animations).
#include "app/Controls/GUIAnimations.h"
#include "app/FunctionPanes/View/ImagesViewer.h"

#include "KinweaveCore/Drawing/ImageLayer.h"
#include "platform/UserDefaults.h"

#include "bench/BenchSupport.h"
#include "bench/ChartViewBenchSupport.h"
#include "resources/Resources.h"

#include <QAnimationDriver>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

namespace {
constexpr int pictureCount = 200;

// Photographs of 256 × 171, each of its own colours.
class Pictures : public ImagesViewerProtocol
{
public:
    QImage imageForIndex(qint32 index) override
    {
        QImage image(256, 171, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 256, 171);
        gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 180, 230));
        gradient.setColorAt(1, QColor::fromHsv((index * 37 + 120) % 360, 200, 90));
        painter.fillRect(image.rect(), gradient);
        return image;
    }
    QString labelForImageAtIndex(qint32 index) override
    {
        return QStringLiteral("Picture %1").arg(index + 1);
    }
    ImageLayer *noImagesPresentSplashLayer() override { return nullptr; }
    void imageAtIndexDoubleClicked(qint32) override { }
    QStringList fileTypesForDragDropOnImagesViewer(QWidget *) override { return {}; }
    bool areFilesNamesValidForDrop(const QStringList &, QWidget *) override { return false; }
    void filesNamesDropped(const QStringList &, QWidget *) override { }
};

// Time that moves only when told to.
class SteppedDriver : public QAnimationDriver
{
public:
    qint64 elapsed() const override { return m_elapsed; }
    void step(qint64 ms)
    {
        m_elapsed += ms;
        advance();
    }

private:
    qint64 m_elapsed = 0;
};

void measure(const char *name, const QSize &size, SteppedDriver &driver)
{
    Pictures pictures;
    ImagesViewer viewer;
    viewer.resize(size);
    viewer.setDataSource(&pictures);
    viewer.setNumberOfPictures(pictureCount);
    viewer.setFrontPictureIndex(pictureCount / 2);
    // Every picture near the front loaded, as after a while of looking.
    for (ImagesViewerPictureLayer *picture : viewer.pictureLayers())
        picture->queryImageFromDataSource();
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    viewer.render(&frame);

    QList<double> frames;
    QList<double> clicks;
    QElapsedTimer timer;
    for (int change = 0; change < 6; ++change) {
        timer.start();
        if (change % 2 == 0)
            viewer.forwardButtonClicked();
        else
            viewer.backButtonClicked();
        clicks << timer.nsecsElapsed() / 1e6;
        // The row's animation lasts a second: 60 frames.
        for (int i = 0; i < 62; ++i) {
            timer.start();
            driver.step(16);
            frame.fill(Qt::white);
            viewer.render(&frame);
            frames << timer.nsecsElapsed() / 1e6;
        }
    }
    reportFrameTimes(QByteArray("views_images_carousel_") + name, frames);
    std::sort(clicks.begin(), clicks.end());
    figure((QByteArray("views_images_carousel_") + name + "_step_median").constData(),
        clicks.at(clicks.size() / 2), "ms");
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kwInitResources();
    UserDefaults::standardUserDefaults()->setBoolForKey(
        true, QString::fromLatin1(GUIAnimations::animateGUIElementsKey));
    SteppedDriver driver;
    driver.install();
    measure("popover_480x250", QSize(480, 250), driver);
    measure("window_1200x600", QSize(1200, 600), driver);
    return 0;
}
