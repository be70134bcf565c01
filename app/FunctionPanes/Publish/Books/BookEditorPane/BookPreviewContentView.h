#pragma once

#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class BookBaseItem;
class BookEditorPane;

// The content of the book editor's preview: the report view fills it, and up to three buttons in its
// top right corner open the configuration sheet, the report options and the chart style options of
// the item shown. The buttons are dimmed while the mouse is outside the preview and an item offers
// them, hidden when none does, and fully shown and enabled while the mouse is inside.
class BookPreviewContentView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int buttonSize = 32;
    static constexpr qreal dimmedAlpha = 0.2;
    static constexpr int fadeDurationMs = 150;

    BookPreviewContentView(const QRect &frame, BookEditorPane *bookEditorPane, QWidget *parent = nullptr);
    ~BookPreviewContentView() override;

    BookEditorPane *bookEditorPane() const { return m_bookEditorPane; }

    // Remakes what is missing of the buttons and gives them their items (a list of items to
    // configure, the configure button acting on the first).
    void updateOverlayButtonsForBookItemWithOptions(BookBaseItem *bookItemWithOptions,
        BookBaseItem *bookItemWithStyleOptions, const QList<BookBaseItem *> &bookItemsWithConfiguration);
    void removeOverlayButtons();
    bool showOverlayButtons() const { return m_showOverlayButtons; }
    void setShowOverlayButtons(bool show);
    void updateOverlayButtonsAlphaAndState();
    void layoutOverlayButtons();

    BookBaseItem *bookItemWithOptions() const { return m_bookItemWithOptions; }
    BookBaseItem *bookItemWithStyleOptions() const { return m_bookItemWithStyleOptions; }
    QList<BookBaseItem *> bookItemsWithConfiguration() const { return m_bookItemsWithConfiguration; }

    // The buttons' actions, the Touch Bar's as well.
    void showConfiguration();
    void showOptions();
    void showStyleOptions();

    QToolButton *optionsButton() const { return m_optionsButton; }
    QToolButton *styleOptionsButton() const { return m_styleOptionsButton; }
    QToolButton *configureButton() const { return m_configureButton; }
    // A button's opacity as it is drawn now (its target once the fade ends).
    static qreal alphaOfButton(const QToolButton *button);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *newOverlayButton(
        const char *imageName, const char *objectName, void (BookPreviewContentView::*action)());
    void fadeButton(QToolButton *button, qreal alpha);
    void updateTrackingAreas();

    QPointer<BookEditorPane> m_bookEditorPane;
    bool m_showOverlayButtons = false;
    BookBaseItem *m_bookItemWithOptions = nullptr;
    BookBaseItem *m_bookItemWithStyleOptions = nullptr;
    QList<BookBaseItem *> m_bookItemsWithConfiguration;
    QPointer<QToolButton> m_optionsButton;
    QPointer<QToolButton> m_styleOptionsButton;
    QPointer<QToolButton> m_configureButton;
};
