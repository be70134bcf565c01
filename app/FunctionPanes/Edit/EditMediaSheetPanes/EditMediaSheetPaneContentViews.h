/*
 * Declares the title and form blocks of the media editors as two base classes, with a thin pair of
 * subclasses for each kind that supplies only text keys and, for the form, whether there is an
 * address row. EditMediaSheetPaneOf lists the blocks by name, built from the pane's class name and
 * a suffix, so the class names here are part of the lookup. Both bases take their medium from the
 * content view at construction, keep it as a plain pointer and let go of it in teardown.
 */
#pragma once

#include "app/EditSheets/BaseEditSheetControlMatrixContentSubView.h"
#include "app/EditSheets/BaseLargeTitleContentSubView.h"

class BaseMedia;
class ObjectsChangeObserver;

// The large title of a medium's editor: its title, or the kind's unnamed text; the medium can be
// bookmarked from it.
class BaseEditMediaTitleContentView : public BaseLargeTitleContentSubView
{
    Q_OBJECT
public:
    // unnamedKey is the key of a localized text, not the text itself. Only the pointer is kept, so
    // the string must outlive the block; the string literals passed by the subclasses do.
    BaseEditMediaTitleContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView, const char *unnamedKey);

    // Null when the root object of the content view is not a BaseMedia, and again after teardown.
    BaseMedia *media() const { return m_media; }
    QString title() const override;
    ManagedObject *objectToBookmark() const override;
    void teardown() override;

private:
    BaseMedia *m_media = nullptr;
    const char *m_unnamedKey;
    // Set only when there was a medium to observe at construction.
    ObjectsChangeObserver *m_observer = nullptr;
};

// The form of a medium: its title and, for a web link, its address in a tall field.
class BaseEditMediaInformationContentView : public BaseEditSheetControlMatrixContentSubView
{
    Q_OBJECT
public:
    BaseEditMediaInformationContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView, const char *titleKey, bool showsLink);

    BaseMedia *media() const { return m_media; }
    QString title() const override;
    // Row 0 is the title and row 1 the address. controlForRow checks its row against this count,
    // so a new row needs a higher count here as well as its own control and binding.
    qint64 numberOfControlRows() override { return m_showsLink ? 2 : 1; }
    // Column 0 is the label and column 1 the field it describes.
    qint64 numberOfControlColumns() override { return 2; }
    QWidget *controlForRow(qint64 row, qint64 column) override;
    void bindControl(QWidget *control, qint64 row, qint64 column) override;
    void unbindControl(QWidget *control, qint64 row, qint64 column) override;
    qint64 heightOfRow(qint64 row) override;
    QRectF controlFrameOfControl(QWidget *control, const QRectF &bounds, qint64 row, qint64 column) override;
    float percentageWidthOfColumn(qint64 column, qint64 width) override;
    void teardown() override;

private:
    BaseMedia *m_media = nullptr;
    const char *m_titleKey;
    // Both the row count and the tall second row follow from this flag.
    bool m_showsLink;
};

// The blocks of each kind, under the names the editors list.

class EditPictureMediaSheetPane_TitleContentView : public BaseEditMediaTitleContentView
{
    Q_OBJECT
public:
    // The class name has to stay the pane's class name plus _TitleContentView: the pane asks for
    // the block by that string, so the compiler does not notice a rename on one side only. The
    // form blocks depend on _InformationContentView in the same way.
    EditPictureMediaSheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaTitleContentView(sheet, contentView, "_UnnamedPicture")
    {
    }
};

class EditPictureMediaSheetPane_InformationContentView : public BaseEditMediaInformationContentView
{
    Q_OBJECT
public:
    EditPictureMediaSheetPane_InformationContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaInformationContentView(
            sheet, contentView, "_EditPictureMediaSheetPane_InformationContentView_Title", false)
    {
    }
};

class EditPDFMediaSheetPane_TitleContentView : public BaseEditMediaTitleContentView
{
    Q_OBJECT
public:
    // The key repeats unnamedKey of EditPDFMediaSheetPane, which is a separate constant, so a
    // change to one has to be made in the other too.
    EditPDFMediaSheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaTitleContentView(sheet, contentView, "_UnnamedURL")
    {
    }
};

class EditPDFMediaSheetPane_InformationContentView : public BaseEditMediaInformationContentView
{
    Q_OBJECT
public:
    EditPDFMediaSheetPane_InformationContentView(EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaInformationContentView(
            sheet, contentView, "_EditPDFMediaSheetPane_InformationContentView_Title", false)
    {
    }
};

class EditURLMediaSheetPane_TitleContentView : public BaseEditMediaTitleContentView
{
    Q_OBJECT
public:
    EditURLMediaSheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaTitleContentView(sheet, contentView, "_UnnamedURL")
    {
    }
};

class EditURLMediaSheetPane_InformationContentView : public BaseEditMediaInformationContentView
{
    Q_OBJECT
public:
    // The only form that passes true: it gets a second row, bound to url and 100 high, where the
    // other kinds have the title row alone.
    EditURLMediaSheetPane_InformationContentView(EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaInformationContentView(
            sheet, contentView, "_EditURLMediaSheetPane_InformationContentView_Title", true)
    {
    }
};

class EditVideoMediaSheetPane_TitleContentView : public BaseEditMediaTitleContentView
{
    Q_OBJECT
public:
    EditVideoMediaSheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaTitleContentView(sheet, contentView, "_UnnamedVideo")
    {
    }
};

class EditVideoMediaSheetPane_InformationContentView : public BaseEditMediaInformationContentView
{
    Q_OBJECT
public:
    EditVideoMediaSheetPane_InformationContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaInformationContentView(
            sheet, contentView, "_EditVideoMediaSheetPane_InformationContentView_Title", false)
    {
    }
};

class EditAudioMediaSheetPane_TitleContentView : public BaseEditMediaTitleContentView
{
    Q_OBJECT
public:
    EditAudioMediaSheetPane_TitleContentView(EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaTitleContentView(sheet, contentView, "_UnnamedAudio")
    {
    }
};

// Each pair of blocks is also registered in the .cpp, so a new kind needs both classes and both
// registrations.
class EditAudioMediaSheetPane_InformationContentView : public BaseEditMediaInformationContentView
{
    Q_OBJECT
public:
    EditAudioMediaSheetPane_InformationContentView(
        EditSheetView *sheet, EditSheetViewContentView *contentView)
        : BaseEditMediaInformationContentView(
            sheet, contentView, "_EditAudioMediaSheetPane_InformationContentView_Title", false)
    {
    }
};
