#pragma once

#include "app/Controls/ExternalViewWidget.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureView.h"
#include "app/MainWindow/BaseSheet.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

class EditPictureSheet;
class QFormLayout;

// Told of the picture the user made in the picture editor.
class EditPictureSheetDelegate
{
public:
    virtual ~EditPictureSheetDelegate() = default;
    // Sent on Done when the picture was turned, cropped or filtered.
    virtual void pictureSheetDidAlterPicture(EditPictureSheet *sheet, const QImage &picture) = 0;
};

// The picture editor: crop, turn and filter one picture, then hand the result to the delegate.
// Cancel, or Done without a change, hands nothing back, so the stored picture stays as it was.
class EditPictureSheet : public BaseSheet
{
    Q_OBJECT
public:
    explicit EditPictureSheet(const QImage &imageToEdit, QObject *parent = nullptr);
    ~EditPictureSheet() override;

    // Not owned; the object is watched so that a delegate gone meanwhile is not called.
    void setDelegate(EditPictureSheetDelegate *delegate, QObject *delegateObject);

    EditPictureView *editPictureView() const { return m_editPictureView; }
    ExternalViewWidget *filterOptionsWidget() const { return m_filterOptionsWidget; }
    QWidget *viewForFilterOptionsWidget() const { return m_viewForFilterOptionsWidget; }
    QSlider *filterHueSlider() const { return m_filterHueSlider; }
    QSlider *filterBrightnessSlider() const { return m_filterBrightnessSlider; }
    QSlider *filterSharpnessSlider() const { return m_filterSharpnessSlider; }
    QSlider *filterNoiseReductionSlider() const { return m_filterNoiseReductionSlider; }
    QPushButton *rotateLeftButton() const { return m_rotateLeftButton; }
    QPushButton *rotateRightButton() const { return m_rotateRightButton; }
    QPushButton *filterButton() const { return m_filterButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *commitButton() const { return m_commitButton; }

    void showFilterOptionsWidget(QWidget *sender);
    // Passes all four sliders to the view.
    void filterOptionsChanged();
    void commit();

    // The sliders' whole numbers against the filters' values.
    static constexpr double hueSliderScale = 100; // hundredths of a radian, −π to π
    static constexpr double brightnessSliderScale = 100; // 0 to 2, 1 keeps the picture
    static constexpr double sharpnessSliderScale = 100; // 0 to 2
    static constexpr double noiseSliderScale = 1000; // 0 to 0.1

    bool isResizable() const override { return true; }
    QString titleForHeader() const override;
    int headerStyle() const override { return 1; }
    QSize minSheetSize() const override { return QSize(550, 400); }

protected:
    QWidget *manuallyCreateContentView() override;
    void sheetWillClose() override;

private:
    QSlider *addSlider(
        QFormLayout *form, const char *key, const char *name, int minimum, int maximum, int value);

    QImage m_imageToEdit;
    EditPictureSheetDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    QPointer<EditPictureView> m_editPictureView;
    QPointer<ExternalViewWidget> m_filterOptionsWidget;
    QPointer<QWidget> m_viewForFilterOptionsWidget;
    QPointer<QSlider> m_filterHueSlider;
    QPointer<QSlider> m_filterBrightnessSlider;
    QPointer<QSlider> m_filterSharpnessSlider;
    QPointer<QSlider> m_filterNoiseReductionSlider;
    QPointer<QPushButton> m_rotateLeftButton;
    QPointer<QPushButton> m_rotateRightButton;
    QPointer<QPushButton> m_filterButton;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_commitButton;
};
