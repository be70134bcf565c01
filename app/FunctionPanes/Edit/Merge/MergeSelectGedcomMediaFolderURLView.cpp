/*
 * Asks for the folder that holds a GEDCOM import's media, by setting up the file page it inherits
 * from for folders and adding a second button for going on without one. Both buttons end in the
 * same controller call, which takes a path and the database the page was made for.
 */
#include "app/FunctionPanes/Edit/Merge/MergeSelectGedcomMediaFolderURLView.h"

#include "KinweaveCore/Merge/MergeController.h"

#include "platform/Localization.h"

#include <QPushButton>

MergeSelectGedcomMediaFolderURLView::MergeSelectGedcomMediaFolderURLView(
    const QRect &frame, MergeController *controller, MergeControllerDatabase *database, QWidget *parent)
    : MergeSelectFileURLView(frame, controller, parent, false)
    , m_mergeControllerDatabase(database)
{
    setupSubviews(L("CoreMerge", "_Merge_SelectGedcomMediaFolderURLView_HeaderText"),
        L("CoreMerge", "_Merge_SelectGedcomMediaFolderURLView_Description"), true);
    // The base constructor was told not to set up its file step, so this page makes the confirming
    // button itself. It starts disabled because no folder is chosen yet, and hidden because the
    // sheet's bottom bar shows a page's buttons when it takes them over.
    setUseSelectedFilePathButton(bottomButtonWithTitle(
        L("CoreMerge", "_Merge_SelectGedcomMediaFolderURL_ButtonText"), [this]() { useSelectedFileURL(); },
        this));
    useSelectedFilePathButton()->setObjectName(QStringLiteral("useSelectedFilePathButton"));
    useSelectedFilePathButton()->setEnabled(false);
    useSelectedFilePathButton()->hide();
    m_skipMediaImportButton = bottomButtonWithTitle(
        L("CoreMerge", "_Merge_SkipMediaImport_ButtonText"), [this]() { skipMediaImport(); }, this);
    m_skipMediaImportButton->setObjectName(QStringLiteral("skipMediaImportButton"));
    m_skipMediaImportButton->hide();
}

void MergeSelectGedcomMediaFolderURLView::useSelectedFileURL()
{
    if (MergeController *controller = mergeController(); controller && !fileURL().isEmpty())
        controller->delegateDidSelectMediaFolderURLForGedcomImport(fileURL(), m_mergeControllerDatabase);
}

void MergeSelectGedcomMediaFolderURLView::skipMediaImport()
{
    // The empty path is the answer for "no folder"; useSelectedFileURL() refuses to send one, so
    // the two answers can't be confused.
    if (MergeController *controller = mergeController())
        controller->delegateDidSelectMediaFolderURLForGedcomImport(QString(), m_mergeControllerDatabase);
}

QList<QAbstractButton *> MergeSelectGedcomMediaFolderURLView::rightAlignedBottomButtons() const
{
    QList<QAbstractButton *> buttons = MergeSelectFileURLView::rightAlignedBottomButtons();
    if (m_skipMediaImportButton)
        buttons.append(m_skipMediaImportButton.data());
    return buttons;
}

void MergeSelectGedcomMediaFolderURLView::teardown()
{
    // The page doesn't own the database, so the pointer is dropped and nothing is deleted.
    m_mergeControllerDatabase = nullptr;
    MergeSelectFileURLView::teardown();
}
