#pragma once

#include "tests/app/FunctionPanes/EditorPaneTestDatabase.h"

#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookContentsListSubViewController.h"
#include "app/FunctionPanes/Publish/Books/BookEditorPane/BookEditorPane.h"

#include "KinweaveCore/Model/Entities/Books/Book.h"

#include "platform/KeyValueCoding.h"

// Opens the book editor on a book as the books library does and waits until its outline (and, when
// asked, its preview) is there and the slide has ended; none when the window or the editor never
// came. The event loop runs between the checks, as the pane's deferred adding needs.
inline BookEditorPane *openBookEditor(EditorPaneTestDatabase &db, Book *book, bool withPreview = false)
{
    if (!book || !QTest::qWaitForWindowExposed(db.window)
        || !db.waitUntil([&db] { return !db.controller()->areAnyPaneAnimationsInProgress(); }))
        return nullptr;
    FunctionPaneDescription description(QString::fromLatin1(BookEditorKeys::PaneName), db.context());
    description.setLocalFunctionPaneAttribute(QString::fromLatin1(BookEditorKeys::BookKey), kvcVariant(book));
    db.controller()->appendFunctionPaneWithFunctionPaneDescription(description);
    const bool opened = db.waitUntil([&db, withPreview] {
        BookEditorPane *editor = db.pane<BookEditorPane>();
        return editor && editor->bookContentsListSubViewController()
            && (!withPreview || editor->bookPreviewViewSubViewController())
            && !db.controller()->areAnyPaneAnimationsInProgress();
    });
    return opened ? db.pane<BookEditorPane>() : nullptr;
}
