#pragma once

#include "app/FunctionPanes/Edit/Merge/MergeContentView.h"
#include "app/FunctionPanes/Edit/Merge/MergeSelectFileURLDropFileView.h"

class QPushButton;

// The page that asks for the file to merge: a database package in mode 0, a GEDCOM file in mode 1.
// The file comes from the drop area or the open panel, either way into fileURL; OK answers the
// controller with it. The media-folder page is this page for folders.
class MergeSelectFileURLView : public MergeContentView
{
    Q_OBJECT
public:
    MergeSelectFileURLView(const QRect &frame, MergeController *controller, QWidget *parent = nullptr);

    // The extensions the mode takes (lower case); none for an unknown mode, which refuses all.
    virtual QStringList allowedFileTypes() const;
    QString fileURL() const { return m_fileURL; }
    void setFileURL(const QString &path);
    void openSelectFileSheet();
    virtual void useSelectedFileURL();

    QList<QAbstractButton *> rightAlignedBottomButtons() const override;
    void teardown() override;

    MergeSelectFileURLDropFileView *dropFileView() const { return m_dropFileView; }

protected:
    MergeSelectFileURLView(
        const QRect &frame, MergeController *controller, QWidget *parent, bool setUpAsFileStep);
    // Builds the page; the folder page calls it with its own texts.
    void setupSubviews(const QString &header, const QString &description, bool folders);
    virtual bool choosesFolders() const { return false; }
    QPushButton *useSelectedFilePathButton() const { return m_useSelectedFilePathButton; }
    void setUseSelectedFilePathButton(QPushButton *button) { m_useSelectedFilePathButton = button; }

private:
    QPointer<MergeSelectFileURLDropFileView> m_dropFileView;
    QPointer<QPushButton> m_useSelectedFilePathButton;
    QPointer<QLabel> m_fileNameTextField;
    QString m_fileURL;
};
