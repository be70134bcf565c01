#pragma once

#include "app/FunctionPanes/Edit/EditMediaSheetPanes/BaseEditMediaSheetPane.h"

#include <QPointer>

class ButtonBarButton;
class EditPDFMediaSheetPane_PDFSubView;
class EditURLMediaSheetPane_URLSubView;

// What the five media editors share by their kind's names: the viewer beside the sheet, the
// splitter, the pane's name key and the two blocks of the kind. The class operations are found here
// by the pane registry.
template<class Pane>
class EditMediaSheetPaneOf : public BaseEditMediaSheetPane
{
public:
    using BaseEditMediaSheetPane::BaseEditMediaSheetPane;

    static QString displayNameWithDescription(const FunctionPaneDescription &description)
    {
        return displayNameOfDescription(description, Pane::paneNameKey);
    }

    QString viewerSubViewName() const override { return QString::fromLatin1(Pane::viewerName); }
    QString splitterIdentifier() const override { return QString::fromLatin1(Pane::splitterName); }
    QStringList titleAndInformationContentViewNames() const override
    {
        const QString pane = QString::fromLatin1(Pane::staticMetaObject.className());
        return {pane + QStringLiteral("_TitleContentView"), pane + QStringLiteral("_InformationContentView")};
    }
};

class EditPictureMediaSheetPane : public EditMediaSheetPaneOf<EditPictureMediaSheetPane>
{
    Q_OBJECT
public:
    static constexpr const char *viewerName = "EditPictureMediaSheetPane_PictureSubView";
    static constexpr const char *splitterName = "pictureSplitter";
    static constexpr const char *paneNameKey = "_MediaPictureSheetPaneName";
    static constexpr const char *unnamedKey = "_UnnamedPicture";
    using EditMediaSheetPaneOf::EditMediaSheetPaneOf;
};

class EditPDFMediaSheetPane : public EditMediaSheetPaneOf<EditPDFMediaSheetPane>
{
    Q_OBJECT
public:
    static constexpr const char *viewerName = "EditPDFMediaSheetPane_PDFSubView";
    static constexpr const char *splitterName = "pdfSplitter";
    static constexpr const char *paneNameKey = "_MediaPDFSheetPaneName";
    // A document without a title is named like a link without one.
    static constexpr const char *unnamedKey = "_UnnamedURL";
    using EditMediaSheetPaneOf::EditMediaSheetPaneOf;

    EditPDFMediaSheetPane_PDFSubView *pdfSubView() const;
    // Zoom in the middle, Preview and save at the left, previous and next page at the right.
    void populateBottomButtonBar(ButtonBar *bar) override;

    QPointer<ButtonBarButton> magnifyPlusButton, magnifyMinusButton, nextPageButton, previousPageButton,
        openInPreviewButton, saveAsFileButton;
};

class EditURLMediaSheetPane : public EditMediaSheetPaneOf<EditURLMediaSheetPane>
{
    Q_OBJECT
public:
    static constexpr const char *viewerName = "EditURLMediaSheetPane_URLSubView";
    static constexpr const char *splitterName = "urlViewSplitter";
    static constexpr const char *paneNameKey = "_MediaURLSheetPaneName";
    static constexpr const char *unnamedKey = "_UnnamedURL";
    using EditMediaSheetPaneOf::EditMediaSheetPaneOf;

    EditURLMediaSheetPane_URLSubView *urlSubView() const;
    // Opens the link with the desktop's browser or mail program.
    void populateBottomButtonBar(ButtonBar *bar) override;

    QPointer<ButtonBarButton> safariButton;
};

class EditVideoMediaSheetPane : public EditMediaSheetPaneOf<EditVideoMediaSheetPane>
{
    Q_OBJECT
public:
    static constexpr const char *viewerName = "EditVideoMediaSheetPane_VideoSubView";
    static constexpr const char *splitterName = "videoSplitter";
    static constexpr const char *paneNameKey = "_MediaVideoSheetPaneName";
    static constexpr const char *unnamedKey = "_UnnamedVideo";
    using EditMediaSheetPaneOf::EditMediaSheetPaneOf;
};

class EditAudioMediaSheetPane : public EditMediaSheetPaneOf<EditAudioMediaSheetPane>
{
    Q_OBJECT
public:
    static constexpr const char *viewerName = "EditAudioMediaSheetPane_AudioSubView";
    static constexpr const char *splitterName = "audioSplitter";
    static constexpr const char *paneNameKey = "_MediaAudioSheetPaneName";
    static constexpr const char *unnamedKey = "_UnnamedAudio";
    using EditMediaSheetPaneOf::EditMediaSheetPaneOf;
    bool hasPlayerStripOnTop() const override { return true; }
};
