#pragma once

#include <QIcon>
#include <QStringList>
#include <QWidget>

// The dashed area a file or folder is dropped on. It takes a file whose extension (in any case) is
// allowed, or, for a folder step, an existing folder only; the dropped path goes to whoever follows
// fileURLChanged, and the area shows the file's icon.
class MergeSelectFileURLDropFileView : public QWidget
{
    Q_OBJECT
public:
    explicit MergeSelectFileURLDropFileView(QWidget *parent = nullptr);

    QString fileURL() const { return m_fileURL; }
    void setFileURL(const QString &path);
    QStringList allowedExtensions() const { return m_allowedExtensions; }
    void setAllowedExtensions(const QStringList &extensions) { m_allowedExtensions = extensions; }
    bool onlyAllowFolders() const { return m_onlyAllowFolders; }
    void setOnlyAllowFolders(bool only) { m_onlyAllowFolders = only; }
    bool isHighlighted() const { return m_highlight; }
    // The drop test.
    bool acceptsPath(const QString &path) const;

signals:
    void fileURLChanged(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    static QString localPathOf(const class QMimeData *data);

    bool m_highlight = false;
    double m_iconInset = 10;
    bool m_onlyAllowFolders = false;
    QIcon m_icon;
    QString m_fileURL;
    QStringList m_allowedExtensions;
};
