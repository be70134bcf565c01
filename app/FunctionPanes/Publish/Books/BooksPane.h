#pragma once

#include "app/Controls/ButtonBarButton.h"
#include "app/Controls/ProgressSpinner.h"
#include "app/FunctionPanes/Publish/Books/BooksStartView.h"
#include "app/MainWindow/BaseFunctionPaneController.h"

#include "KinweaveCore/Books/BookGeneratorDelegateProtocol.h"

#include <QPointer>
#include <QScrollArea>

#include <memory>

class Book;
class BookGenerator;
class BooksController;
class BooksPaneNewBookConfigurationSheet;

namespace BooksPaneKeys {
inline constexpr char PaneName[] = "BooksPane";
inline constexpr char TextTable[] = "CoreBooks";
} // namespace BooksPaneKeys

// Stands in the pane's interface file where an instruction could go; the pane leaves it alone.
class BooksInstructionView : public QWidget
{
    Q_OBJECT
public:
    explicit BooksInstructionView(QWidget *parent = nullptr)
        : QWidget(parent)
    {
    }
};

// The library of the database's books: from it the user opens, duplicates and deletes books, and
// starts a new book from a template through the new-book assistant. Opening a book appends the book
// editor to the path, so Back comes back here.
class BooksPane : public BaseFunctionPaneController,
                  public BooksStartViewDelegateProtocol,
                  public BookGeneratorDelegateProtocol
{
    Q_OBJECT
    Q_PROPERTY(QScrollArea *scrollView MEMBER m_scrollView)
    Q_PROPERTY(QWidget *instructionView MEMBER m_instructionView)
public:
    explicit BooksPane(const FunctionPaneDescription &description);
    ~BooksPane() override;

    static QString displayNameWithDescription(const FunctionPaneDescription &description);
    static QImage displayIconWithDescription(const FunctionPaneDescription &description);
    static bool canBeDeferedFromMainWindow() { return false; }

    BooksController *booksController() const { return m_booksController.get(); }
    BooksStartView *booksStartView() const { return m_booksStartView; }
    QScrollArea *scrollView() const { return m_scrollView; }
    ButtonBarButton *openBookButton() const { return m_openBookButton; }
    ButtonBarButton *duplicateBookButton() const { return m_duplicateBookButton; }
    ButtonBarButton *deleteBookButton() const { return m_deleteBookButton; }
    ProgressSpinner *progressIndicator() const { return m_progressIndicator; }
    // The open assistant, if any.
    BooksPaneNewBookConfigurationSheet *newBookConfigurationSheet() const;

    // Pane hooks.
    QString nibName() const override { return QString::fromLatin1(BooksPaneKeys::PaneName); }
    int pathPaneBackgroundMode() const override { return 500; }
    void populateBottomButtonBar(ButtonBar *bar) override;
    void pathPaneContainerControllerDidFinishAddingPane() override;
    void teardown() override;

    void openBookButtonAction();
    void duplicateBookButtonAction();
    void deleteBookButtonAction();
    void updatePane();
    void updateBottomBarButtons();
    void setBottomButtonBarHidden(bool hidden);
    void frameChanged();
    void beginSetupForNewBookWithTemplateClassName(const QString &templateClassName);
    // The assistant is done: it closes, and the new book is generated.
    void bookConfigurationSheetDone(BooksPaneNewBookConfigurationSheet *sheet);
    void showGenerateProgressIndicator();
    void removeGenerateProgressIndicator();

    // The library's delegate.
    void selectionDidChangeForBooksStartView(BooksStartView *view) override;
    void didSelectTemplateWithClassName(const QString &className) override;
    void shouldDeleteSelectedBook() override;
    void shouldOpenBook(Book *book) override;
    void shouldDuplicateBook(Book *book) override;
    void shouldDeleteBook(Book *book) override;

    // The generator's delegate.
    void bookGeneratorDidFinishGeneratingBook(BookGenerator *generator, Book *book) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Book *selectedBook() const;
    QWidget *windowForAlerts() const;

    std::unique_ptr<BooksController> m_booksController;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QWidget> m_instructionView;
    QPointer<BooksStartView> m_booksStartView;
    QPointer<ButtonBarButton> m_openBookButton;
    QPointer<ButtonBarButton> m_duplicateBookButton;
    QPointer<ButtonBarButton> m_deleteBookButton;
    QPointer<ProgressSpinner> m_progressIndicator;
    QPointer<QObject> m_newBookSheet;
    bool m_generatorFinished = false;
};
