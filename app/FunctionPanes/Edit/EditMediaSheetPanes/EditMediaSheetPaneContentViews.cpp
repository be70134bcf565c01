/*
 * Implements the title block and the form block that the media editors show, each tied to the
 * BaseMedia found as the root object of its content view. The title block observes the medium's
 * title and updates itself on a change, while the form binds its fields to the medium's
 * properties, so an edit in the form reaches the large title through the model. A root object of
 * another kind leaves both without a medium: the title falls back to the unnamed text and the
 * fields stay unbound.
 */
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/EditMediaSheetPaneContentViews.h"

#include "app/Controls/LightBorderedTextField.h"
#include "app/EditSheets/EditSheetViewContentView.h"
#include "app/FunctionPanes/Edit/EditMediaSheetPanes/BaseEditMediaSheetPane.h"

#include "KinweaveCore/Model/Entities/BaseMedia.h"
#include "KinweaveCore/Model/ObjectsChangeObserver.h"

#include "platform/Localization.h"
#include "platform/Widgets/Binding.h"

#include <QLabel>

KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPictureMediaSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPictureMediaSheetPane_InformationContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPDFMediaSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditPDFMediaSheetPane_InformationContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditURLMediaSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditURLMediaSheetPane_InformationContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditVideoMediaSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditVideoMediaSheetPane_InformationContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditAudioMediaSheetPane_TitleContentView)
KW_REGISTER_EDIT_SHEET_CONTENT_SUBVIEW(EditAudioMediaSheetPane_InformationContentView)

namespace {
const QString titleKey = QStringLiteral("title");
const QString valueBinding = QStringLiteral("value");
// Rows count from 0, the title; this second row exists only in a form that shows a link.
constexpr qint64 linkRow = 1;
constexpr qint64 linkRowHeight = 100;

BaseMedia *mediaOf(EditSheetViewContentView *contentView)
{
    return contentView ? dynamic_cast<BaseMedia *>(contentView->rootObject()) : nullptr;
}

QString text(const char *key)
{
    return L(EditMediaPaneKeys::TextTable, key);
}
} // namespace

BaseEditMediaTitleContentView::BaseEditMediaTitleContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView, const char *unnamedKey)
    : BaseLargeTitleContentSubView(sheet, contentView)
    , m_media(mediaOf(contentView))
    , m_unnamedKey(unnamedKey)
{
    // Without a medium no observer is made, which is why teardown checks the pointer.
    if (m_media) {
        m_observer = new ObjectsChangeObserver(
            this, [this](ManagedObject *, const QString &) { update(); }, this);
        m_observer->setObjectsToObserve({m_media}, {titleKey});
    }
}

QString BaseEditMediaTitleContentView::title() const
{
    // The medium may be gone from the model while its editor is still open, so isAlive is asked
    // before the title is read. A dead, missing or untitled medium gives the text of m_unnamedKey.
    const QString title = m_media && m_media->isAlive() ? m_media->title() : QString();
    return title.isEmpty() ? text(m_unnamedKey) : title;
}

ManagedObject *BaseEditMediaTitleContentView::objectToBookmark() const
{
    return m_media && m_media->isAlive() ? m_media : nullptr;
}

void BaseEditMediaTitleContentView::teardown()
{
    if (m_observer) {
        // The callback is detached and the observed objects are let go before m_media is cleared,
        // so a late change does not reach a block that is being torn down.
        m_observer->setTarget(nullptr);
        m_observer->flushObservedObjects();
    }
    m_media = nullptr;
    BaseLargeTitleContentSubView::teardown();
}

BaseEditMediaInformationContentView::BaseEditMediaInformationContentView(
    EditSheetView *sheet, EditSheetViewContentView *contentView, const char *titleKey, bool showsLink)
    : BaseEditSheetControlMatrixContentSubView(sheet, contentView)
    , m_media(mediaOf(contentView))
    , m_titleKey(titleKey)
    , m_showsLink(showsLink)
{
}

QString BaseEditMediaInformationContentView::title() const
{
    return text(m_titleKey);
}

QWidget *BaseEditMediaInformationContentView::controlForRow(qint64 row, qint64 column)
{
    // A form without a link has one row, so row 1 ends here and the linkRow tests below can be
    // true only in a form that shows the address.
    if (row < 0 || row >= numberOfControlRows())
        return nullptr;
    if (column == 0)
        return standardLabelTextFieldWithLabel(text(row == linkRow ? "_URLTextField" : "_TitleTextField"));
    if (column == 1) {
        LightBorderedTextField *field = standardTextField();
        field->setObjectName(row == linkRow ? QStringLiteral("urlField") : QStringLiteral("titleField"));
        return field;
    }
    return nullptr;
}

void BaseEditMediaInformationContentView::bindControl(QWidget *control, qint64 row, qint64 column)
{
    // Column 0 holds plain labels, so only the fields of column 1 are bound: row 0 to title, row 1
    // to url.
    if (!control || column != 1 || !m_media)
        return;
    Binding::Options options;
    options.continuouslyUpdatesValue = true;
    Binding::bind(control, valueBinding, m_media, row == linkRow ? QStringLiteral("url") : titleKey, options);
}

void BaseEditMediaInformationContentView::unbindControl(QWidget *control, qint64, qint64 column)
{
    // Needs no medium, unlike bindControl, so a field can still be released when m_media is null.
    if (control && column == 1)
        Binding::unbind(control, valueBinding);
}

qint64 BaseEditMediaInformationContentView::heightOfRow(qint64 row)
{
    // The row is not range-checked here, so m_showsLink is tested as well: row 1 of a form without
    // a link gets the base height, not 100.
    if (m_showsLink && row == linkRow)
        return linkRowHeight;
    return BaseEditSheetControlMatrixContentSubView::heightOfRow(row);
}

QRectF BaseEditMediaInformationContentView::controlFrameOfControl(
    QWidget *control, const QRectF &bounds, qint64, qint64 column)
{
    return labelColumnControlFrame(control, bounds, column);
}

float BaseEditMediaInformationContentView::percentageWidthOfColumn(qint64 column, qint64 width)
{
    if (column == 0 || column == 1)
        return labelColumnPercentageWidthOfColumn(column, width);
    return BaseEditSheetControlMatrixContentSubView::percentageWidthOfColumn(column, width);
}

void BaseEditMediaInformationContentView::teardown()
{
    // The base goes first, the reverse of the title block, so that overrides called during its
    // teardown still find m_media set.
    BaseEditSheetControlMatrixContentSubView::teardown();
    m_media = nullptr;
}
