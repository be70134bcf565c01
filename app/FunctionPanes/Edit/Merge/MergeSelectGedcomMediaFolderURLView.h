#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLView.h"

class MergeControllerDatabase;

// The page that asks where the media files of a GEDCOM file lie: a folder from the drop area or the
// panel, or none (skip).
class MergeSelectGedcomMediaFolderURLView : public MergeSelectFileURLView
{
    Q_OBJECT
public:
    MergeSelectGedcomMediaFolderURLView(const QRect &frame, MergeController *controller,
        MergeControllerDatabase *database, QWidget *parent = nullptr);

    QStringList allowedFileTypes() const override { return {}; }
    void useSelectedFileURL() override;
    void skipMediaImport();
    QList<QAbstractButton *> rightAlignedBottomButtons() const override;
    void teardown() override;

protected:
    bool choosesFolders() const override { return true; }

private:
    MergeControllerDatabase *m_mergeControllerDatabase;
    QPointer<QPushButton> m_skipMediaImportButton;
};
