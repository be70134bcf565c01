#pragma once

#include "app/Controls/DropTargetImageView.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookItemsConfigurationSheets/BookPagePictureChooser.h"

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

class ManagedObjectContext;
class QWidget;

// The picture controls of a book page's sheet: an image well that takes a dropped picture, a button
// that chooses a picture file, one that chooses a picture of the database in a popover (the
// choosing is the page picture chooser's), a scale slider and Remove. They show what they are
// given and tell the sheet what the user did; the sheet writes its page.
//
// A new picture, from wherever it comes, is kept at print resolution, puts the slider back to 1.0
// and enables Remove; removing clears the well, puts the slider back to 1.0 and disables Remove.
class BookPagePictureControls : public QObject
{
    Q_OBJECT
public:
    // The controls go into a widget of their own, a child of parent; their object names begin with
    // prefix ("image", "watermark"). The slider runs from minimumScale to maximumScale.
    BookPagePictureControls(ManagedObjectContext *context, const QString &prefix, double minimumScale,
        double maximumScale, QWidget *parent);
    ~BookPagePictureControls() override;

    QWidget *widget() const { return m_widget; }
    DropTargetImageView *imageView() const { return m_imageView; }
    QSlider *scaleSlider() const { return m_scaleSlider; }
    QPushButton *selectImageButton() const { return m_selectImageButton; }
    QPushButton *selectExistingImageButton() const { return m_selectExistingImageButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    BookPagePictureChooser *pictureChooser() const { return m_chooser; }

    // Filling: the picture the page has (none: an empty well, Remove disabled, the slider at 1.0)
    // and its scale (shown when above 0).
    void showPicture(const QImage &image);
    void showScale(double scale);
    double scale() const;
    bool hasPicture() const { return m_hasPicture; }

    // The user's actions.
    void selectImage();
    void selectExistingImage(QWidget *sender);
    // Takes a picture the user brought; false (and nothing changes) for none.
    bool saveNewImage(const QImage &image);
    void removeImage();
    // Closes the popover and the open panel.
    void closeChoosers();

signals:
    // A new picture, as PNG data at print resolution; the slider is back at 1.0.
    void pictureChanged(const QByteArray &pngData);
    void pictureRemoved();
    // The user moved the slider.
    void scaleChanged(double scale);

private:
    void showThumbnail(const QImage &image);
    void setPictureShown(bool shown);
    void setSliderScale(double scale);
    void showScaleValue();

    QPointer<QWidget> m_widget;
    QPointer<DropTargetImageView> m_imageView;
    QPointer<QSlider> m_scaleSlider;
    QPointer<QLabel> m_scaleValueLabel;
    QPointer<QPushButton> m_selectImageButton;
    QPointer<QPushButton> m_selectExistingImageButton;
    QPointer<QPushButton> m_removeButton;
    BookPagePictureChooser *m_chooser = nullptr;
    bool m_hasPicture = false;
};
