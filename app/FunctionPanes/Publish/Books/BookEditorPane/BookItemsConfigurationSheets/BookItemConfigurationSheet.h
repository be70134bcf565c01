#pragma once

#include "app/MainWindow/BaseSheet.h"

#include "KinweaveCore/Books/BookController.h"

#include <QLineEdit>
#include <QPushButton>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

class BookBaseItem;
class QFormLayout;
class QVBoxLayout;

// The base of the sheets that configure one item of a book, opened by the book editor with the item
// and the editor's book controller. The sheet shows the item's name in a field (the item's default
// title as its placeholder) above the controls a subclass adds, and a bar with Cancel, which writes
// nothing, and Done, which writes the item and closes.
//
// A sheet whose controls write the item's generator at once (so the preview follows) takes a
// snapshot of the generator's options when it opens and puts it back when it ends without Done:
// Cancel means Cancel there too.
//
// The name rule every sheet shares: Done renames the item only when the field's text differs from
// the item's name, the empty text included (an emptied field gives the item its default title back).
class BookItemConfigurationSheet : public BaseSheet
{
    Q_OBJECT
public:
    BookItemConfigurationSheet(BookBaseItem *item, BookController *controller, QObject *parent = nullptr);
    ~BookItemConfigurationSheet() override;

    BookBaseItem *bookItem() const { return m_item; }
    // The item as the kind the sheet is made for; none for another kind.
    template<class Item>
    Item *bookItemAs() const
    {
        return dynamic_cast<Item *>(m_item);
    }
    BookController *bookController() const { return m_bookController; }
    QLineEdit *nameTextField() const { return m_nameTextField; }
    QPushButton *doneButton() const { return m_doneButton; }

    // Writes the item (unless it is gone meanwhile) and closes.
    void done();

    // The shared name rule; true when the item was renamed.
    static bool applyNameRule(BookBaseItem *item, const QString &text);

    void sheetWillAppear() override;
    void sheetWillClose() override;

    // A name typed, options changed or a control used since the sheet opened: Done would write
    // something a closing database must not drop without asking.
    bool hasUnsavedEdits() const override;
    void keepUnsavedEdits() override { done(); }
    QString nameForUnsavedEdits() const override;

protected:
    // Called from the constructor of the final class, once it can answer: the hooks below are
    // asked while the content is built.
    void buildSheet();
    QWidget *manuallyCreateContentView() override;

    // What the subclass adds below the name: rows of the form, or anything under it.
    virtual void addControls(QFormLayout *form, QVBoxLayout *below) = 0;
    // The field's object name and label.
    virtual QString nameTextFieldObjectName() const = 0;
    virtual QString nameTextFieldLabel() const;
    virtual int sheetWidth() const { return 480; }
    // Fills the controls from the item, after the name field was filled.
    virtual void fillControls() { }
    // The subclass's own writes on Done, after the name.
    virtual void writeItem() { }
    // The name written on Done, by the shared rule unless the subclass writes it itself.
    virtual void writeName();

    // Whether the controls write before Done, so that ending without Done restores the snapshot.
    virtual bool writesBeforeDone() const { return false; }

    // Tells the editor's outline and preview that the book's contents changed.
    void announceBookContentsChange() const;

private:
    BookBaseItem *m_item;
    QPointer<BookController> m_bookController;
    QPointer<QLineEdit> m_nameTextField;
    QPointer<QPushButton> m_doneButton;
    // Marks the sheet as used when the user changes any of its controls.
    void followUserChanges();

    QByteArray m_optionsSnapshot;
    bool m_didFinishWithDone = false;
    bool m_usedByUser = false;
    QList<QMetaObject::Connection> m_userChangeConnections;
};
