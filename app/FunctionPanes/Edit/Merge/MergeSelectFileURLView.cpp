/*
 * Lets the user pick the file or folder for a merge, by dropping it or through a file dialog, and
 * hands the path to the merge controller. Both ways meet in setFileURL(), which keeps the stored
 * path, the file name label, the OK button and the drop area in step. Nothing reaches the
 * controller until useSelectedFileURL() runs. The merge mode decides which extensions are allowed,
 * and a page set up for folders takes directories instead.
 */
#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLView.h"

#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLDropFileView.h"

#include "KinweaveCore/Merge/MergeController.h"

#include "platform/Localization.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MergeSelectFileURLView::MergeSelectFileURLView(
    const QRect &frame, MergeController *controller, QWidget *parent)
    : MergeSelectFileURLView(frame, controller, parent, true)
{
}

MergeSelectFileURLView::MergeSelectFileURLView(
    const QRect &frame, MergeController *controller, QWidget *parent, bool setUpAsFileStep)
    : MergeContentView(frame, controller, parent)
{
    // The folder page sets itself up with its own texts.
    if (!setUpAsFileStep)
        return;
    // Without a controller the mode is -1, which matches no case: header and description stay
    // empty, and allowedFileTypes() returns nothing.
    const int mode = controller ? controller->mergeMode() : -1;
    QString header, description;
    if (mode == MergeController::DatabasePackage || mode == MergeController::GedcomFile) {
        header = L("CoreMerge",
            mode == MergeController::DatabasePackage ? "_Merge_SelectFileURLView_HeaderText_KWVPKG"
                                                     : "_Merge_SelectFileURLView_HeaderText_GEDCOM");
        description = L("CoreMerge", "_Merge_SelectFileURLView_Description");
    }
    setupSubviews(header, description, false);
    setUseSelectedFilePathButton(bottomButtonWithTitle(
        L("CoreCommon", "_Common_OKButton"), [this]() { useSelectedFileURL(); }, this));
    useSelectedFilePathButton()->setObjectName(QStringLiteral("useSelectedFilePathButton"));
    // Off until setFileURL() receives a path that is not empty.
    useSelectedFilePathButton()->setEnabled(false);
    useSelectedFilePathButton()->hide();
}

void MergeSelectFileURLView::setupSubviews(const QString &header, const QString &description, bool folders)
{
    addHeader(header, "headerTextField");
    addDescription(description, "descriptionTextField");
    auto *row = new QHBoxLayout;
    m_dropFileView = new MergeSelectFileURLDropFileView(this);
    m_dropFileView->setObjectName(QStringLiteral("dropFileView"));
    m_dropFileView->setFixedSize(200, 200);
    m_dropFileView->setOnlyAllowFolders(folders);
    // For folders the drop area tests only whether the path is a directory, so extensions would
    // have no effect.
    if (!folders)
        m_dropFileView->setAllowedExtensions(allowedFileTypes());
    connect(m_dropFileView, &MergeSelectFileURLDropFileView::fileURLChanged, this,
        &MergeSelectFileURLView::setFileURL);
    row->addStretch();
    row->addWidget(m_dropFileView);
    row->addStretch();
    // The cast is unchecked: the page must already have a QVBoxLayout as its layout when this
    // runs.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addSpacing(20);
    column->addLayout(row);
    m_fileNameTextField = new QLabel(this);
    m_fileNameTextField->setObjectName(QStringLiteral("fileNameTextField"));
    m_fileNameTextField->setAlignment(Qt::AlignCenter);
    column->addWidget(m_fileNameTextField);
    auto *choose = new QPushButton(L("CoreMerge", "_Merge_SelectFileURLView_ChooseButton"), this);
    choose->setObjectName(QStringLiteral("chooseButton"));
    connect(choose, &QPushButton::clicked, this, &MergeSelectFileURLView::openSelectFileSheet);
    auto *chooseRow = new QHBoxLayout;
    chooseRow->addStretch();
    chooseRow->addWidget(choose);
    chooseRow->addStretch();
    column->addLayout(chooseRow);
    column->addStretch();
}

// Lower case and without dots, as the drop area compares them with a lowered suffix. An empty list
// makes the drop area refuse every file and leaves the dialog without a name filter.
QStringList MergeSelectFileURLView::allowedFileTypes() const
{
    switch (mergeController() ? mergeController()->mergeMode() : -1) {
    case MergeController::DatabasePackage:
        return {QStringLiteral("kwv"), QStringLiteral("kwvsql"), QStringLiteral("kwvpkg")};
    case MergeController::GedcomFile:
        return {QStringLiteral("ged"), QStringLiteral("gedcom"), QStringLiteral("uged"),
            QStringLiteral("uged16"), QStringLiteral("txt")};
    default:
        return {};
    }
}

// Called by the drop area's signal as well as by the dialog. The path is stored before it is
// passed to the drop area, because that emits fileURLChanged and comes straight back here; the
// comparison at the top then ends the loop. The label, button and drop area are each checked,
// since a page may not have all of them.
void MergeSelectFileURLView::setFileURL(const QString &path)
{
    if (path == m_fileURL)
        return;
    m_fileURL = path;
    if (m_fileNameTextField)
        m_fileNameTextField->setText(path.isEmpty() ? QString() : QFileInfo(path).fileName());
    if (m_useSelectedFilePathButton)
        m_useSelectedFilePathButton->setEnabled(!path.isEmpty());
    if (m_dropFileView)
        m_dropFileView->setFileURL(path);
}

void MergeSelectFileURLView::openSelectFileSheet()
{
    auto *panel = new QFileDialog(window());
    panel->setObjectName(QStringLiteral("MergeSelectFilePanel"));
    // Each call creates a new dialog, so it has to delete itself when closed or they would pile up
    // under the window.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    panel->setOption(QFileDialog::ReadOnly);
    const QStringList types = allowedFileTypes();
    // Database packages are folders here: the panel picks folders for them, and for media.
    const bool folders = choosesFolders() || types.contains(QStringLiteral("kwvpkg"));
    if (folders) {
        panel->setFileMode(QFileDialog::Directory);
        // A folder step hides files in the dialog; a database merge also picks directories but
        // keeps files visible.
        panel->setOption(QFileDialog::ShowDirsOnly, choosesFolders());
    } else {
        panel->setFileMode(QFileDialog::ExistingFile);
    }
    if (!types.isEmpty() && !choosesFolders()) {
        QStringList patterns;
        // Each type is listed in both cases and joined by spaces into a single filter: "ged" and
        // "txt" give "*.ged *.GED *.txt *.TXT".
        for (const QString &type : types)
            patterns << QStringLiteral("*.") + type << QStringLiteral("*.") + type.toUpper();
        panel->setNameFilter(patterns.join(QLatin1Char(' ')));
    }
    // The dialog belongs to the window and not to this page, so it may outlive the page; the
    // guarded pointer lets the handler notice that.
    const QPointer<MergeSelectFileURLView> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (!self || path.isEmpty())
            return;
        // The panel may give a folder of another kind: the same test as for a drop.
        if (self->m_dropFileView && !self->m_dropFileView->acceptsPath(path))
            return;
        self->setFileURL(path);
    });
    // Returns at once; the choice arrives later through fileSelected, and cancelling leaves the
    // current path unchanged.
    panel->open();
}

// Does nothing without a controller or a path, so a call made while the button is disabled has no
// effect.
void MergeSelectFileURLView::useSelectedFileURL()
{
    if (MergeController *controller = mergeController(); controller && !m_fileURL.isEmpty())
        controller->delegateDidSelectFileURL(m_fileURL);
}

QList<QAbstractButton *> MergeSelectFileURLView::rightAlignedBottomButtons() const
{
    // A page built with setUpAsFileStep false has no button until it sets one, and the list is
    // empty until then.
    if (!m_useSelectedFilePathButton)
        return {};
    return {m_useSelectedFilePathButton.data()};
}

void MergeSelectFileURLView::teardown()
{
    // Cut before the base class tears down, so that a late path change in the drop area no longer
    // reaches this page.
    if (m_dropFileView)
        disconnect(m_dropFileView, nullptr, this, nullptr);
    MergeContentView::teardown();
}
