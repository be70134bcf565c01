#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>

class BookBaseItem;
class BookController;
class BookGenericReportGeneratorSection;
class BookPagePictureChooser;
class BookTitlePageReportGenerator;
class ColorWell;
class DropTargetImageView;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

// The sheet of a book's title page: the book's title and author with their colours, a picture with
// its size and place, a watermark with its size, opacity and place, and the page's border and
// ornaments. Every control but the two texts writes the page at once, so the preview follows while
// the sheet is open; Done writes the title and author to the book. Cancel puts the page back as the
// sheet found it.
class BookTitlePageReportGeneratorSectionConfigurationSheet : public BaseSheet
{
    Q_OBJECT
public:
    // Sliders run in hundredths.
    static constexpr int sliderSteps = 100;

    BookTitlePageReportGeneratorSectionConfigurationSheet(BookBaseItem *item, BookController *bookController);
    ~BookTitlePageReportGeneratorSectionConfigurationSheet() override;

    BookGenericReportGeneratorSection *genericReportGeneratorSection() const { return m_section; }
    BookController *bookController() const { return m_bookController; }
    // The section's generator; none when the section has no title page generator.
    BookTitlePageReportGenerator *generator() const;
    BookPagePictureChooser *pictureChooser() const { return m_chooser; }

    QString titleForHeader() const override;
    void sheetWillAppear() override;
    void sheetWillClose() override;
    QSize minSheetSize() const override { return QSize(720, 560); }

    // The actions of the controls.
    void titleTextColorChanged();
    void authorTextColorChanged();
    void selectImage();
    void selectExistingImage();
    void imageScaleChanged();
    void imagePositionChanged();
    void removeImage();
    void selectWatermark();
    void selectExistingWatermark();
    void watermarkScaleChanged();
    void watermarkOpacityChanged();
    void watermarkPositionChanged();
    void removeWatermark();
    void borderChanged();
    void topOrnamentChanged();
    void topOrnamentOpacityChanged();
    void bottomOrnamentChanged();
    void bottomOrnamentOpacityChanged();
    void saveNewImage(const QImage &image);
    void saveNewWatermark(const QImage &image);
    void done();
    void cancel();

protected:
    QWidget *manuallyCreateContentView() override;

private:
    void optionsChanged();
    void fillOrnamentMenu(QComboBox *menu, const QString &identifier, QSlider *opacity);
    void ornamentChanged(QComboBox *menu, QSlider *opacity, bool top);

    BookGenericReportGeneratorSection *m_section = nullptr;
    QPointer<BookController> m_bookController;
    BookPagePictureChooser *m_chooser = nullptr;
    // The page's options as the sheet found them, for Cancel.
    QByteArray m_optionsAtOpening;
    bool m_snapshotTaken = false;

    QPointer<QLineEdit> m_bookTitleTextField;
    QPointer<QLineEdit> m_bookAuthorTextField;
    QPointer<ColorWell> m_titleTextColorWell;
    QPointer<ColorWell> m_authorTextColorWell;
    QPointer<DropTargetImageView> m_titlePageImageImageView;
    QPointer<QSlider> m_imageScaleSlider;
    QPointer<QComboBox> m_imagePositionPopupButton;
    QPointer<QPushButton> m_selectImageButton;
    QPointer<QPushButton> m_selectExistingImageButton;
    QPointer<QPushButton> m_removeButton;
    QPointer<DropTargetImageView> m_watermarkImageView;
    QPointer<QSlider> m_watermarkScaleSlider;
    QPointer<QSlider> m_watermarkOpacitySlider;
    QPointer<QComboBox> m_watermarkPositionPopupButton;
    QPointer<QPushButton> m_selectWatermarkButton;
    QPointer<QPushButton> m_selectExistingWatermarkButton;
    QPointer<QPushButton> m_removeWatermarkButton;
    QPointer<QComboBox> m_pageBackgroundBorderPopupButton;
    QPointer<QComboBox> m_pageBackgroundTopOrnamentPopupButton;
    QPointer<QSlider> m_pageBackgroundTopOrnamentOpacitySlider;
    QPointer<QComboBox> m_pageBackgroundBottomOrnamentPopupButton;
    QPointer<QSlider> m_pageBackgroundBottomOrnamentOpacitySlider;
    QPointer<QPushButton> m_doneButton;
};
