#pragma once

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureMediaSheetPane_PictureSubView_ImageView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditPictureSheet.h"
#include "app/MainWindow/BaseFunctionPaneContainerSubViewController.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>

class MediaPicture;
class QFileDialog;
class QMessageBox;

// The picture side of a picture's pane: the picture in a scroll view, zoomable, with its regions;
// the pane's bar buttons act here: zoom, fit, edit in the picture editor, delete, save a PNG copy and
// open a copy in the desktop's image viewer. The picture is read from the pane's description anew
// for every action.
class EditPictureMediaSheetPane_PictureSubView : public BaseFunctionPaneContainerSubViewController,
                                                 public EditPictureSheetDelegate
{
    Q_OBJECT
public:
    explicit EditPictureMediaSheetPane_PictureSubView(FunctionPaneContainerView *functionPaneContainerView);
    ~EditPictureMediaSheetPane_PictureSubView() override;

    MediaPicture *mediaPicture() const;
    QScrollArea *scrollView() const { return m_scrollView; }
    EditPictureMediaSheetPane_PictureSubView_ImageView *imageView() const { return m_imageView; }

    void magnifyPlus();
    void magnifyMinus();
    void scaleToFit();
    // Opens the picture editor on the picture as shown; answers it while it is open.
    EditPictureSheet *editPicture();
    // The picture editor while it is open.
    EditPictureSheet *editPictureSheet() const { return m_editPictureSheet; }
    // Asks first unless the question is switched off; answers the question while it is open.
    QMessageBox *deletePicture();
    void deletePictureWithSafetyQuestionNow(MediaPicture *picture);
    // The save panel, proposing the picture's title; answers it while it is open.
    QFileDialog *saveAsFile();
    // The picture at its own size, for editing, saving and previewing.
    QImage wholePicture() const;
    // Writes the picture shown as PNG; a file that cannot be written is reported on the window.
    bool writePNGFile(const QString &path);
    // Hands a PNG copy to the desktop's image viewer; false when no copy could be made or opened.
    bool openInPreview();

    // EditPictureSheetDelegate.
    void pictureSheetDidAlterPicture(EditPictureSheet *sheet, const QImage &picture) override;

    // BaseFunctionPaneContainerSubViewController.
    QString nibName() const override { return QStringLiteral("EditPictureMediaSheetPane_PictureSubView"); }
    bool manuallyCreateContentView() override;
    int backgroundMode() const override { return 11; }
    bool showHeaderTab() const override { return false; }
    void teardown() override;

private:
    QWidget *window() const;

    QPointer<QScrollArea> m_scrollView;
    QPointer<EditPictureMediaSheetPane_PictureSubView_ImageView> m_imageView;
    QPointer<EditPictureSheet> m_editPictureSheet;
};
