#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ManagedObject;
class WindowDocument;
class QAction;
class QMenu;

// The bookmarks pull-down of the main window: the bookmarked persons, families, sources and media of
// one database, each opening its editor, and per kind an item that edits the bookmarks. A bookmark is
// the object's "isBookmarked" attribute, so it is saved and undone with the database.
class QuickAccessController : public QObject
{
    Q_OBJECT
public:
    explicit QuickAccessController(WindowDocument *document, QObject *parent = nullptr);

    WindowDocument *document() const;
    // A new menu built from the current bookmarks and read-only state; the caller owns it.
    QMenu *menuForQuickAccessController();
    // Fills an existing menu the same way (the toolbar's pull-down hands its own).
    void fillMenu(QMenu *menu);

    // Replaces the pane on screen with the editor of the item's object (the rest of the path stays).
    void openObject(QAction *item);
    // Opens the bookmark editor of an entity ("Person", "Family", "Source" or "BaseMedia").
    void editBookmarks(const QString &entityName);

    // Media titles longer than this are cut and end in an ellipsis.
    static constexpr int maximumMediaTitleLength = 40;
    static QString shortenedMediaTitle(const QString &title);
    // What lists and menus show for a record; empty for other objects.
    static QString descriptionOf(ManagedObject *object);
    // The editor of object in place of the last pane of the document's window; false without one.
    static bool replaceLastPaneWithEditorOfObject(WindowDocument *document, ManagedObject *object);
    // The live object a menu item names, or none.
    static ManagedObject *objectOfItem(WindowDocument *document, QAction *item);

    // Installs the bookmarks and labels menus into every main window's toolbar pull-downs.
    static void installMenuFillers();

private:
    QPointer<WindowDocument> m_document;
};

namespace QuickAccessKeys {
inline constexpr char PersonEntityName[] = "Person";
inline constexpr char FamilyEntityName[] = "Family";
inline constexpr char SourceEntityName[] = "Source";
inline constexpr char MediaEntityName[] = "BaseMedia";
inline constexpr char IsBookmarkedKey[] = "isBookmarked";
} // namespace QuickAccessKeys
