#pragma once

#include <QMainWindow>
#include <QPointer>

class MyDocument;
class QLabel;

// The window of a document until the main window with its panes takes its place: it says which
// database is open and offers the document's commands in its menu.
class MyDocumentWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MyDocumentWindow(MyDocument *document);
    MyDocument *document() const { return m_document; }
    // Title, texts and enabled commands follow the document.
    void updateFromDocument();
    QAction *saveAction() const { return m_saveAction; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<MyDocument> m_document;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
    QAction *m_saveAction = nullptr;
};
