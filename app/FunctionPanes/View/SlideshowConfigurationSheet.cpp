/*
 * Lets the user set up a slideshow and starts it. The controls are bound straight to the user
 * defaults, so the sheet keeps no copy of the settings; startSlideshow() reads them back from
 * there and hands them to a new SlideshowView. mediaPictureObjectsToShow() decides which pictures
 * count, and it is asked both before the sheet opens and again at the start, since objects may
 * have been deleted in between.
 */
#include "app/FunctionPanes/View/SlideshowConfigurationSheet.h"

#include "app/Controls/ApplicationTexts.h"
#include "app/FunctionPanes/View/SlideshowView.h"

#include "KinweaveCore/Drawing/BRDrawing_ImagesHelper.h"
#include "KinweaveCore/Model/Entities/MediaPicture.h"
#include "KinweaveCore/Model/ManagedObjectContext.h"

#include "platform/ClassRegistry.h"
#include "platform/KeyValueCoding.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "platform/Widgets/Binding.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

KW_REGISTER_CLASS(SlideshowConfigurationSheet, BaseSheet, ManagedObjectContext *)

namespace {
QString text(const char *key)
{
    return L(SlideshowKeys::TextTable, key);
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}
} // namespace

SlideshowConfigurationSheet::SlideshowConfigurationSheet(ManagedObjectContext *context, QObject *parent)
    : BaseSheet(parent)
    , m_context(context)
{
    // The background is left out: unset, it reads as the first choice.
    UserDefaults::standardUserDefaults()->writeMissingValues({
        {key(SlideshowKeys::SecondsToNextObject), 4.0},
        {key(SlideshowKeys::Animate), true},
        {key(SlideshowKeys::SortingOrder), 0},
        {key(SlideshowKeys::ShowNarrativeReportInDescription), true},
        {key(SlideshowKeys::UpscaleImages), true},
    });
    // The missing defaults are written before this call, so that the bindings nibDidLoad() makes
    // find a value for those keys whenever loading happens.
    init();
}

SlideshowConfigurationSheet::~SlideshowConfigurationSheet()
{
    // The controls are bound to the shared user defaults, which do not belong to the sheet, so the
    // bindings are undone here.
    if (contentView())
        Binding::unbindAll(contentView());
}

void SlideshowConfigurationSheet::setAvailableObjects(const QVariantList &objects)
{
    QList<BaseObject *> found;
    for (const QVariant &value : objects) {
        // Values that do not yield a BaseObject are skipped without a message; the order of the
        // others is kept.
        if (auto *object = kvcObjectAs<BaseObject>(value))
            found.append(object);
    }
    m_availableObjects = found;
}

QList<BaseObject *> SlideshowConfigurationSheet::availableObjects() const
{
    return m_availableObjects.value_or(QList<BaseObject *>());
}

QString SlideshowConfigurationSheet::titleForHeader() const
{
    return text("_SlideshowConfigurationSheet_Title");
}

void SlideshowConfigurationSheet::nibDidLoad()
{
    QWidget *content = contentView();
    ApplicationTexts::localizeInterfaceTexts(content, key(SlideshowKeys::TextTable));
    if (QWidget *bar = bottomBarContentView())
        ApplicationTexts::localizeInterfaceTexts(bar, key(SlideshowKeys::TextTable));
    // From here on the controls and the stored settings are tied together, so the start button
    // needs no step of its own to save them.
    Binding::bindAll(content, UserDefaults::standardUserDefaults());
    QWidget *bar = bottomBarContentView();
    // The buttons are found by object name, so renaming them in the interface leaves them without
    // an action. A missing bar or button is tolerated.
    if (auto *start = bar ? bar->findChild<QPushButton *>(QStringLiteral("startButton")) : nullptr)
        connect(start, &QPushButton::clicked, this, &SlideshowConfigurationSheet::startSlideshow);
    if (auto *cancel = bar ? bar->findChild<QPushButton *>(QStringLiteral("cancelButton")) : nullptr)
        connect(cancel, &QPushButton::clicked, this, [this] { close(); });
}

void SlideshowConfigurationSheet::sheetWillClose()
{
    // A value typed into the seconds field counts even when the sheet closes before it lost focus.
    if (QWidget *focus = sheet() ? sheet()->focusWidget() : nullptr)
        focus->clearFocus();
}

// Builds the list afresh on each call. With objects handed over, it keeps the living ones that are
// MediaPicture: five objects of which one is deleted and two are of other kinds give two pictures.
// While none have been handed over, it takes the living pictures of the context, or nothing if the
// context is gone.
QList<BaseObject *> SlideshowConfigurationSheet::mediaPictureObjectsToShow() const
{
    QList<BaseObject *> pictures;
    if (m_availableObjects) {
        for (BaseObject *object : *m_availableObjects) {
            if (object->isAlive() && dynamic_cast<MediaPicture *>(object))
                pictures.append(object);
        }
        return pictures;
    }
    if (!m_context)
        return pictures;
    for (ManagedObject *object : m_context->objectsOfEntity(MediaPicture::entityNameOfClass())) {
        // The query names the MediaPicture entity, so the downcast needs no check at run time.
        if (object->isAlive())
            pictures.append(static_cast<BaseObject *>(static_cast<MediaPicture *>(object)));
    }
    return pictures;
}

void SlideshowConfigurationSheet::openAsSheetModalForWindow(
    QWidget *window, std::function<void(int)> completionHandler)
{
    // The completion handler is passed on only when the sheet itself opens; the alert below does
    // not use it.
    if (!mediaPictureObjectsToShow().isEmpty()) {
        BaseSheet::openAsSheetModalForWindow(window, std::move(completionHandler));
        return;
    }
    QWidget *parent = window ? window->window() : nullptr;
    auto *alert = new QMessageBox(QMessageBox::NoIcon, QCoreApplication::applicationName(),
        text("_SlideshowConfigurationSheet_NoPicturesMessageText"), QMessageBox::NoButton, parent);
    alert->setObjectName(QStringLiteral("slideshowNoPicturesAlert"));
    alert->setInformativeText(text("_SlideshowConfigurationSheet_NoPicturesInformativeText"));
    alert->setIconPixmap(
        QPixmap::fromImage(BRDrawing_ImagesHelper::imageNamed(QStringLiteral("MediaBrowserListIcon"))
                               .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    alert->addButton(L("CoreCommon", "_Common_OKButton"), QMessageBox::AcceptRole);
    // open() returns at once, so the alert has to live on the heap and delete itself when it is
    // closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    alert->open();
}

void SlideshowConfigurationSheet::startSlideshow()
{
    // Fetched before close(), while the sheet still belongs to its window; the QPointer turns null
    // if that window is destroyed meanwhile.
    QPointer<QWidget> window = windowForSheet();
    close();
    const QList<BaseObject *> pictures = mediaPictureObjectsToShow();
    if (pictures.isEmpty())
        return;
    // The settings are read after close(), because sheetWillClose() takes the focus from a field
    // still being edited, which lets its value count.
    UserDefaults *defaults = UserDefaults::standardUserDefaults();
    auto *view = new SlideshowView(QRect(0, 0, 1000, 1000));
    view->setSecondsToNextObject(defaults->doubleForKey(key(SlideshowKeys::SecondsToNextObject)));
    view->setAnimateSlideshow(defaults->boolForKey(key(SlideshowKeys::Animate)));
    view->setSortingOrder(int(defaults->integerForKey(key(SlideshowKeys::SortingOrder))));
    view->setUpscaleImages(defaults->boolForKey(key(SlideshowKeys::UpscaleImages)));
    view->setShowNarrativeReportInDescription(
        defaults->boolForKey(key(SlideshowKeys::ShowNarrativeReportInDescription)));
    view->setBackground(int(defaults->integerForKey(key(SlideshowKeys::Background))));
    // Comes after the settings: SlideshowController sorts once, when it receives the objects, by
    // the order set at that time.
    view->setObjects(pictures);
    // The window holds the view from here on and goes with it when the show ends.
    view->openInFullscreenWindow(window);
}
