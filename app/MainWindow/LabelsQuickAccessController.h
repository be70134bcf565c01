#pragma once

#include <QObject>
#include <QPointer>

class WindowDocument;
class QAction;
class QMenu;

// The labels pull-down of the main window: a submenu per label of the database with the objects
// carrying it, each opening its editor, and an item that opens the label editor of the document.
class LabelsQuickAccessController : public QObject
{
    Q_OBJECT
public:
    explicit LabelsQuickAccessController(WindowDocument *document, QObject *parent = nullptr);

    // A new menu of the current labels, counts and read-only state; the caller owns it.
    QMenu *menuForLabelsQuickAccessController();
    void fillMenu(QMenu *menu);

    // The editor of the item's object in place of the last pane; nothing for an object without one.
    void openObject(QAction *item);
    void editLabels();

private:
    QPointer<WindowDocument> m_document;
};

namespace QuickAccessKeys {
// The document's action that opens its label editor.
inline constexpr char OpenEditLabelsSheetAction[] = "openEditLabelsSheet:";
} // namespace QuickAccessKeys
