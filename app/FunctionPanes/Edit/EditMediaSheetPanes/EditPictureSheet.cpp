/*
 * Builds the picture editor's content and turns its controls into calls on an EditPictureView,
 * which holds the picture, the crop and the filters. The constructor first runs init, then wraps
 * the slider form in a popover and gives the view its picture. A slider move passes the values of
 * the four sliders on, scaled to filter units, while the turn buttons are wired straight to the
 * view. On commit the view is asked for its result, which goes to the delegate before the sheet
 * closes, because closing empties the view.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureSheet.h"

#include "app/Controls/BaseFloatingWidget.h"
#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/PictureEditingGeometry.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Looks a key up in the table that holds this sheet's own texts; Cancel and OK come from the
// common table instead.
QString text(const char *key)
{
    return L("Localizable", key);
}
} // namespace

EditPictureSheet::EditPictureSheet(const QImage &imageToEdit, QObject *parent)
    : BaseSheet(parent)
    , m_imageToEdit(imageToEdit)
{
    // The view and the slider form tested below are set by manuallyCreateContentView, so neither
    // can be used before the content has been built.
    init();
    if (m_viewForFilterOptionsWidget) {
        m_filterOptionsWidget = new ExternalViewWidget(m_viewForFilterOptionsWidget, nullptr, this);
        m_filterOptionsWidget->setCustomTitle(text("_EditPictureSheet_FilterWidgetTitle"));
    }
    if (m_editPictureView)
        m_editPictureView->setImage(m_imageToEdit);
}

EditPictureSheet::~EditPictureSheet()
{
    // The popover goes while the view it borrowed is still there to be given back.
    delete m_filterOptionsWidget;
    if (m_editPictureView)
        m_editPictureView->setImage(QImage());
}

// Both arguments are needed: commit calls the delegate only while delegateObject is alive, so a
// null object silences the delegate altogether.
void EditPictureSheet::setDelegate(EditPictureSheetDelegate *delegate, QObject *delegateObject)
{
    m_delegate = delegate;
    m_delegateObject = delegateObject;
}

QString EditPictureSheet::titleForHeader() const
{
    return text("_EditPictureSheet_HeaderTitle");
}

QSlider *EditPictureSheet::addSlider(
    QFormLayout *form, const char *key, const char *name, int minimum, int maximum, int value)
{
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QLatin1String(name));
    // The range has to come before the value, because a slider clamps its value to the current
    // range. The brightness start of 100 would become 99 under QSlider's default range of 0 to 99.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    slider->setMinimumWidth(180);
    // Connected after setValue, so that building the form does not call filterOptionsChanged while
    // the later sliders are still missing.
    connect(slider, &QSlider::valueChanged, this, &EditPictureSheet::filterOptionsChanged);
    // The slider was made without a parent; adding the row hands it to the widget that carries the
    // form.
    form->addRow(text(key), slider);
    return slider;
}

QWidget *EditPictureSheet::manuallyCreateContentView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editPictureView = new EditPictureView(view);
    m_editPictureView->setMinimumSize(200, 150);
    layout->addWidget(m_editPictureView, 1);

    // The filter popover's view; the sheet keeps it while the popover borrows it.
    m_viewForFilterOptionsWidget = new QWidget(view);
    m_viewForFilterOptionsWidget->setObjectName(QStringLiteral("viewForFilterOptionsWidget"));
    // The form is a child of the content view but in none of its layouts, so it has to be hidden
    // or it would appear on top of the picture.
    m_viewForFilterOptionsWidget->hide();
    auto *form = new QFormLayout(m_viewForFilterOptionsWidget);
    form->setContentsMargins(16, 12, 16, 12);
    // Sliders count in whole numbers: π times 100 is 314.16, rounded to 314, so the hue runs from
    // -3.14 to 3.14 radians.
    const int pi = int(std::lround(M_PI * hueSliderScale));
    m_filterHueSlider = addSlider(form, "_EditPictureSheet_Hue", "filterHueSlider", -pi, pi, 0);
    // Runs from 0 to 200 and starts at 100, which filterOptionsChanged divides to 1, the value
    // that keeps the picture. The other three sliders start at 0.
    m_filterBrightnessSlider = addSlider(form, "_EditPictureSheet_Brightness", "filterBrightnessSlider", 0,
        int(2 * brightnessSliderScale), int(brightnessSliderScale));
    m_filterSharpnessSlider = addSlider(
        form, "_EditPictureSheet_Sharpness", "filterSharpnessSlider", 0, int(2 * sharpnessSliderScale), 0);
    m_filterNoiseReductionSlider = addSlider(form, "_EditPictureSheet_NoiseReduction",
        "filterNoiseReductionSlider", 0, int(0.1 * noiseSliderScale), 0);
    // No layout gives the form a size, so it takes the size its rows ask for here.
    m_viewForFilterOptionsWidget->adjustSize();

    auto *bar = new QWidget;
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 8, 12, 8);
    const auto button = [bar, buttons](const char *key, const char *name) {
        auto *b = new QPushButton(text(key), bar);
        b->setObjectName(QLatin1String(name));
        // Without this a focused tool button in a dialog could take the Enter key from the commit
        // button, which is the default one.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_rotateLeftButton = button("_EditPictureSheet_RotateLeft", "rotateLeftButton");
    m_rotateRightButton = button("_EditPictureSheet_RotateRight", "rotateRightButton");
    m_filterButton = button("_EditPictureSheet_Filters", "filterButton");
    buttons->addStretch();
    m_cancelButton = new QPushButton(L("CoreCommon", "_Common_CancelButton"), bar);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_cancelButton);
    m_commitButton = new QPushButton(L("CoreCommon", "_Common_OKButton"), bar);
    m_commitButton->setObjectName(QStringLiteral("commitButton"));
    m_commitButton->setDefault(true);
    buttons->addWidget(m_commitButton);
    connect(m_rotateLeftButton, &QPushButton::clicked, m_editPictureView, &EditPictureView::rotateLeft);
    connect(m_rotateRightButton, &QPushButton::clicked, m_editPictureView, &EditPictureView::rotateRight);
    connect(m_filterButton, &QPushButton::clicked, this, [this] { showFilterOptionsWidget(m_filterButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { close(m_cancelButton); });
    connect(m_commitButton, &QPushButton::clicked, this, &EditPictureSheet::commit);
    bar->resize(640, bar->sizeHint().height());
    setBottomBarContentView(bar);
    view->resize(640, 460);
    return view;
}

// The popover opens against the button that asked for it; without a sender, or once the popover is
// gone, nothing happens.
void EditPictureSheet::showFilterOptionsWidget(QWidget *sender)
{
    if (m_filterOptionsWidget && sender)
        m_filterOptionsWidget->showAttachedToView(sender, QSizeF(-1, -1), BaseFloatingWidget::MinYEdge);
}

void EditPictureSheet::filterOptionsChanged()
{
    if (!m_editPictureView)
        return;
    // Divides a slider's position by its scale: hue 157 gives 1.57 radians, noise 50 gives 0.05. A
    // missing slider counts as 0, which is where hue, sharpness and noise reduction start.
    const auto value = [](QSlider *slider, double scale) {
        return slider ? float(double(slider->value()) / scale) : 0.f;
    };
    m_editPictureView->setHueAngle(value(m_filterHueSlider, hueSliderScale));
    // Brightness needs its own fallback of 1, since 0 is the dark end of its range. The view takes
    // a power and not the slider's value, hence the conversion: position 150 becomes 1.5 and then
    // goes through brightnessPower.
    m_editPictureView->setBrightness(PictureEditingGeometry::brightnessPower(
        m_filterBrightnessSlider ? value(m_filterBrightnessSlider, brightnessSliderScale) : 1.f));
    m_editPictureView->setSharpness(value(m_filterSharpnessSlider, sharpnessSliderScale));
    m_editPictureView->setNoiseReduction(value(m_filterNoiseReductionSlider, noiseSliderScale));
}

void EditPictureSheet::commit()
{
    // An unreadable picture, or one left as it was, hands nothing: the stored bytes stay.
    if (m_delegate && m_delegateObject && m_editPictureView && m_editPictureView->hasImage()
        && m_editPictureView->pictureHasBeenAltered()) {
        // Made from the picture at full size, and null when the crop holds no pixels, in which
        // case the delegate is not called.
        const QImage result = m_editPictureView->croppedImage();
        if (!result.isNull())
            m_delegate->pictureSheetDidAlterPicture(this, result);
    }
    // The sheet closes whether or not a result was handed over. This must stay last:
    // sheetWillClose gives the view a null image, after which there would be nothing left to crop.
    close(m_commitButton);
}

void EditPictureSheet::sheetWillClose()
{
    BaseSheet::sheetWillClose();
    // The popover's sliders act on the view that is emptied just below, so it does not outlast the
    // sheet's closing.
    if (m_filterOptionsWidget)
        m_filterOptionsWidget->close();
    // The dashes stop with the sheet.
    if (m_editPictureView)
        m_editPictureView->setImage(QImage());
}

KW_REGISTER_CLASS(EditPictureSheet, BaseSheet, QImage)
