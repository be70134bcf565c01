/*
 * Builds the small property editors of the report popover and carries each edit into the report. A
 * constructor lays out the controls, connects them and ends with setContentView; willAppear then
 * copies the element's values into the controls. From there a control's signal runs a handler that
 * writes to the element and calls didChangeProperties, which has the report view lay out its pages
 * again; the delete handlers also close the popover. Colour and font choosers are shared per
 * window and found by object name, and each opening redirects the chooser to the text view that
 * asked for it.
 */
#include "app/FunctionPanes/Reports/ReportEditorElementWidgetBaseEditor.h"

#include "app/Controls/ColorWell.h"
#include "app/FunctionPanes/Reports/ReportEditorElementWidget.h"
#include "app/FunctionPanes/Reports/ReportEditorView.h"

#include "KinweaveCore/Reports/ReportImageElement.h"
#include "KinweaveCore/Reports/ReportRichText.h"
#include "KinweaveCore/Reports/ReportSectionElement.h"
#include "KinweaveCore/Reports/ReportTableCellElement.h"
#include "KinweaveCore/Reports/ReportTableElement.h"
#include "KinweaveCore/Reports/ReportTextElement.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

using EditorElement = std::shared_ptr<ReportBaseElement>;
KW_REGISTER_CLASS(ReportEditorElementWidgetTextEditor, ReportEditorElementWidgetBaseEditor, EditorElement,
    ReportEditorElementWidget *)
KW_REGISTER_CLASS(ReportEditorElementWidgetTableCellEditor, ReportEditorElementWidgetBaseEditor,
    EditorElement, ReportEditorElementWidget *)
KW_REGISTER_CLASS(ReportEditorElementWidgetSectionGroupEditor, ReportEditorElementWidgetBaseEditor,
    EditorElement, ReportEditorElementWidget *)
KW_REGISTER_CLASS(ReportEditorElementWidgetImageElementEditor, ReportEditorElementWidgetBaseEditor,
    EditorElement, ReportEditorElementWidget *)

namespace {
constexpr char Table[] = "ReportEditor";
// The choosers are found again by these object names alone; no pointer to them is kept, so
// sharedPanel and closePanels have to use the same names.
constexpr char ColorPanelName[] = "ReportEditorColorPanel";
constexpr char FontPanelName[] = "ReportEditorFontPanel";
// The width of an editor inside the popover.
constexpr int editorWidth = ReportEditorElementWidget::contentWidth - 2 * ReportEditorElementWidget::margin;
constexpr int textInset = 8;

QString text(const char *key)
{
    return L(Table, key);
}

QTextEdit *newTextView(const QString &name, int height, QWidget *parent)
{
    auto *view = new QTextEdit(parent);
    view->setObjectName(name);
    // Pasted text arrives without its formatting, so colours and fonts enter through the choosers
    // or the element itself.
    view->setAcceptRichText(false);
    view->setFixedHeight(height);
    view->document()->setDocumentMargin(textInset);
    return view;
}

QLineEdit *newNumberField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    // With Return, QLineEdit emits editingFinished only if the validator accepts the text, so an
    // empty field does not reach the handlers that way. The field owns the validator.
    field->setValidator(new QIntValidator(0, 100000, field));
    field->setFixedWidth(60);
    return field;
}

ColorWell *newColorWell(const QString &name, QWidget *parent)
{
    auto *well = new ColorWell(parent);
    well->setObjectName(name);
    return well;
}

QWidget *newContent(QWidget *parent)
{
    auto *content = new QWidget(parent);
    content->setObjectName(QStringLiteral("contentView"));
    return content;
}

// A missing colour shows as white.
QColor shown(const QColor &color)
{
    return color.isValid() ? color : QColor(Qt::white);
}

// Finds the chooser of that type and name below the window, or makes it on first use. As a child
// of the window it is deleted with it. A chooser found again still has its old connections, which
// is why the callers disconnect first.
template<class Panel>
Panel *sharedPanel(QWidget *window, const char *name)
{
    Panel *panel = window ? window->findChild<Panel *>(QLatin1String(name)) : nullptr;
    if (!panel) {
        panel = new Panel(window);
        panel->setObjectName(QLatin1String(name));
        panel->setWindowFlag(Qt::Tool);
    }
    return panel;
}
} // namespace

// MARK: shared panels

QColorDialog *ReportEditorSharedPanels::colorPanel(QWidget *window)
{
    QColorDialog *panel = sharedPanel<QColorDialog>(window, ColorPanelName);
    panel->setOption(QColorDialog::ShowAlphaChannel);
    panel->setOption(QColorDialog::DontUseNativeDialog);
    return panel;
}

QFontDialog *ReportEditorSharedPanels::fontPanel(QWidget *window)
{
    QFontDialog *panel = sharedPanel<QFontDialog>(window, FontPanelName);
    panel->setOption(QFontDialog::DontUseNativeDialog);
    return panel;
}

// Looks the choosers up without sharedPanel, which would create a missing one just to close it. A
// closed chooser stays a child of the window and is shown again at the next use.
void ReportEditorSharedPanels::closePanels(QWidget *window)
{
    if (!window)
        return;
    if (auto *panel = window->findChild<QColorDialog *>(QLatin1String(ColorPanelName)))
        panel->close();
    if (auto *panel = window->findChild<QFontDialog *>(QLatin1String(FontPanelName)))
        panel->close();
}

// MARK: base

ReportEditorElementWidgetBaseEditor::ReportEditorElementWidgetBaseEditor(
    const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget)
    : m_element(element)
    , m_widget(widget)
{
    // A provisional size until the derived constructor calls setContentView, which resizes the
    // editor to its content.
    resize(300, 200);
}

ReportEditorElementWidgetBaseEditor::~ReportEditorElementWidgetBaseEditor() = default;

ReportEditorElementWidget *ReportEditorElementWidgetBaseEditor::reportEditorElementWidget() const
{
    return m_widget;
}

int ReportEditorElementWidgetBaseEditor::requiredHeight() const
{
    return m_contentView ? m_contentView->height() : 0;
}

// Takes the finished content: the width is fixed first, then the height is frozen at the layout's
// hint, and the editor itself is resized to match. Derived constructors call it last, because
// controls added later would not enlarge the fixed height.
void ReportEditorElementWidgetBaseEditor::setContentView(QWidget *view)
{
    m_contentView = view;
    view->setFixedWidth(editorWidth);
    view->adjustSize();
    view->setFixedHeight(view->sizeHint().height());
    view->move(0, 0);
    resize(view->size());
}

// Only starts the new layout; the handlers write to the element before calling it, or the pages
// would be laid out with the old values. If the popover or its view is gone, nothing happens and
// the element keeps the change.
void ReportEditorElementWidgetBaseEditor::didChangeProperties()
{
    if (ReportEditorView *view = m_widget ? m_widget->reportEditorView() : nullptr)
        view->reloadForChangedElements();
}

void ReportEditorElementWidgetBaseEditor::closeEditor()
{
    if (m_widget)
        m_widget->close();
}

// The report view's window, not the popover's, so a chooser is not a child of the popover and does
// not vanish with it. Null when the popover or its view is gone.
QWidget *ReportEditorElementWidgetBaseEditor::editorWindow() const
{
    ReportEditorView *view = m_widget ? m_widget->reportEditorView() : nullptr;
    return view ? view->window() : nullptr;
}

QPushButton *ReportEditorElementWidgetBaseEditor::smallButton(
    const QString &title, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    // Qt makes push buttons in a dialog auto-default, and Return typed in a number field could
    // then press one; switched off, Return just ends the edit.
    button->setAutoDefault(false);
    return button;
}

// Aims the window's colour chooser at this text view. The choice reaches the element indirectly:
// merging the format changes the document, QTextEdit emits textChanged for that too, and the
// editor's textDidChange stores the text.
void ReportEditorElementWidgetBaseEditor::chooseColorForTextView(QTextEdit *textView)
{
    textView->setFocus();
    textView->selectAll();
    QColorDialog *panel = ReportEditorSharedPanels::colorPanel(editorWindow());
    // With everything selected the cursor stands at the end, so mixed text starts the chooser with
    // the colour of its last character: text that runs from red to blue shows blue. Text without a
    // foreground brush starts at black.
    const QBrush current = textView->textCursor().charFormat().foreground();
    panel->setCurrentColor(current.style() != Qt::NoBrush ? current.color() : QColor(Qt::black));
    // Drops every earlier receiver of the signal, since the dialog is shared: without this, a
    // colour picked now would also be applied to the text view that opened the chooser before.
    QObject::disconnect(panel, &QColorDialog::colorSelected, nullptr, nullptr);
    QPointer<QTextEdit> target = textView;
    // With the text view as context, Qt removes the connection when the view is destroyed, though
    // the dialog lives on with the window.
    connect(panel, &QColorDialog::colorSelected, textView, [target](const QColor &color) {
        if (!target)
            return;
        QTextCharFormat format;
        format.setForeground(color);
        // The whole text, as it was selected when the chooser opened.
        QTextCursor cursor = target->textCursor();
        // textCursor() returns a copy, so selecting the document here leaves the visible selection
        // as it is. A selection the user narrowed meanwhile limits the change to that part.
        if (!cursor.hasSelection())
            cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(format);
    });
    panel->show();
    panel->raise();
}

// Works like chooseColorForTextView, with the conversion between fonts and character formats left
// to ReportRichText in both directions.
void ReportEditorElementWidgetBaseEditor::chooseFontForTextView(QTextEdit *textView)
{
    textView->setFocus();
    textView->selectAll();
    QFontDialog *panel = ReportEditorSharedPanels::fontPanel(editorWindow());
    panel->setCurrentFont(ReportRichText::fontOfCharFormat(textView->textCursor().charFormat()));
    QObject::disconnect(panel, &QFontDialog::fontSelected, nullptr, nullptr);
    QPointer<QTextEdit> target = textView;
    connect(panel, &QFontDialog::fontSelected, textView, [target](const QFont &font) {
        if (!target)
            return;
        QTextCursor cursor = target->textCursor();
        if (!cursor.hasSelection())
            cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(ReportRichText::charFormatForChosenFont(font));
    });
    panel->show();
    panel->raise();
}

// MARK: text

ReportEditorElementWidgetTextEditor::ReportEditorElementWidgetTextEditor(
    const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget)
    : ReportEditorElementWidgetBaseEditor(element, widget)
{
    QWidget *content = newContent(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(text("_ReportEditor_TextEditor_Title"), content);
    title->setObjectName(QStringLiteral("titleLabel"));
    layout->addWidget(title);
    m_textView = newTextView(QStringLiteral("textView"), 110, content);
    layout->addWidget(m_textView);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *color =
        smallButton(text("_ReportEditor_TextColorButton"), QStringLiteral("textColorButton"), content);
    QPushButton *font =
        smallButton(text("_ReportEditor_TextFontButton"), QStringLiteral("textFontButton"), content);
    buttons->addWidget(color);
    buttons->addWidget(font);
    layout->addLayout(buttons);
    connect(color, &QPushButton::clicked, this, &ReportEditorElementWidgetTextEditor::editTextColor);
    connect(font, &QPushButton::clicked, this, &ReportEditorElementWidgetTextEditor::editTextFont);
    connect(m_textView, &QTextEdit::textChanged, this, &ReportEditorElementWidgetTextEditor::textDidChange);
    setContentView(content);
}

// Fills the view from the element. An element of another kind or an empty text leaves the view as
// it was built.
void ReportEditorElementWidgetTextEditor::willAppear()
{
    auto *textElement = element()->kind() == ReportBaseElement::Kind::Text
        ? static_cast<ReportTextElement *>(element())
        : nullptr;
    if (!textElement || textElement->text().isEmpty())
        return;
    // Loading would otherwise emit textChanged, and textDidChange would write the same text back,
    // lay the pages out again and count an edit the user never made.
    const QSignalBlocker blocker(m_textView);
    textElement->text().writeToTextDocument(m_textView->document());
    m_textView->document()->setDocumentMargin(textInset);
}

void ReportEditorElementWidgetTextEditor::editTextColor()
{
    chooseColorForTextView(m_textView);
}

void ReportEditorElementWidgetTextEditor::editTextFont()
{
    chooseFontForTextView(m_textView);
}

// Runs at each change of the document, so typing updates the pages keystroke by keystroke. The
// whole text is converted each time, not just the changed part.
void ReportEditorElementWidgetTextEditor::textDidChange()
{
    if (element()->kind() != ReportBaseElement::Kind::Text)
        return;
    static_cast<ReportTextElement *>(element())->setTextAndFixAttributes(
        ReportRichText::fromTextDocument(*m_textView->document()));
    didChangeProperties();
}

// MARK: image

ReportEditorElementWidgetImageElementEditor::ReportEditorElementWidgetImageElementEditor(
    const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget)
    : ReportEditorElementWidgetBaseEditor(element, widget)
{
    QWidget *content = newContent(this);
    auto *layout = new QGridLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(text("_ReportEditor_ImageEditor_Title"), content);
    layout->addWidget(title, 0, 0, 1, 4);
    m_titleTextView = newTextView(QStringLiteral("titleTextView"), 60, content);
    layout->addWidget(m_titleTextView, 1, 0, 1, 4);
    QPushButton *color =
        smallButton(text("_ReportEditor_TextColorButton"), QStringLiteral("titleColorButton"), content);
    QPushButton *font =
        smallButton(text("_ReportEditor_TextFontButton"), QStringLiteral("titleFontButton"), content);
    layout->addWidget(color, 2, 2);
    layout->addWidget(font, 2, 3);
    layout->addWidget(new QLabel(text("_ReportEditor_ImageWidth"), content), 3, 0);
    m_widthTextField = newNumberField(QStringLiteral("widthTextField"), content);
    layout->addWidget(m_widthTextField, 3, 1);
    layout->addWidget(new QLabel(text("_ReportEditor_ImageHeight"), content), 4, 0);
    m_heightTextField = newNumberField(QStringLiteral("heighthTextField"), content);
    layout->addWidget(m_heightTextField, 4, 1);
    QPushButton *remove =
        smallButton(text("_ReportEditor_DeleteImage"), QStringLiteral("deleteImageButton"), content);
    layout->addWidget(remove, 4, 3);
    connect(
        color, &QPushButton::clicked, this, &ReportEditorElementWidgetImageElementEditor::editTitleTextColor);
    connect(
        font, &QPushButton::clicked, this, &ReportEditorElementWidgetImageElementEditor::editTitleTextFont);
    connect(m_titleTextView, &QTextEdit::textChanged, this,
        &ReportEditorElementWidgetImageElementEditor::textDidChange);
    // Both fields share one handler, which reads the two together. It runs when editing ends
    // rather than at each keystroke, so typing 250 does not size the picture to 2 and 25 on the
    // way.
    for (QLineEdit *field : {m_widthTextField, m_heightTextField})
        connect(field, &QLineEdit::editingFinished, this,
            &ReportEditorElementWidgetImageElementEditor::sizeTextFieldsDidChange);
    connect(remove, &QPushButton::clicked, this, &ReportEditorElementWidgetImageElementEditor::deleteImage);
    setContentView(content);
}

void ReportEditorElementWidgetImageElementEditor::willAppear()
{
    auto *image = element()->kind() == ReportBaseElement::Kind::Image
        ? static_cast<ReportImageElement *>(element()->originalElementForEditing())
        : nullptr;
    if (!image)
        return;
    if (!image->title().isEmpty()) {
        const QSignalBlocker blocker(m_titleTextView);
        image->title().writeToTextDocument(m_titleTextView->document());
    }
    m_titleTextView->document()->setDocumentMargin(textInset);
    // A picture at full width has no size to edit here, so the fields are emptied and disabled;
    // sizeTextFieldsDidChange makes the same test before it writes.
    const bool fullWidth = image->horizontalElementWidth() == ReportImageElement::FullWidth;
    m_widthTextField->setEnabled(!fullWidth);
    m_heightTextField->setEnabled(!fullWidth);
    if (fullWidth) {
        m_widthTextField->clear();
        m_heightTextField->clear();
    } else {
        // Shown in whole units with the fraction cut, so 120.7 reads 120. setText does not emit
        // editingFinished, so filling the fields starts no edit.
        m_widthTextField->setText(QString::number(int(image->elementSize().width())));
        m_heightTextField->setText(QString::number(int(image->elementSize().height())));
    }
}

void ReportEditorElementWidgetImageElementEditor::editTitleTextColor()
{
    chooseColorForTextView(m_titleTextView);
}

void ReportEditorElementWidgetImageElementEditor::editTitleTextFont()
{
    chooseFontForTextView(m_titleTextView);
}

void ReportEditorElementWidgetImageElementEditor::textDidChange()
{
    if (element()->kind() != ReportBaseElement::Kind::Image)
        return;
    static_cast<ReportImageElement *>(element())->setTitle(
        ReportRichText::fromTextDocument(*m_titleTextView->document()));
    didChangeProperties();
}

// Resizes the picture from both fields. With a size of 200 by 100, a width of 300 and a height of
// 0 give 300 by 100: the 0 falls back to the current height.
void ReportEditorElementWidgetImageElementEditor::sizeTextFieldsDidChange()
{
    auto *image = element()->kind() == ReportBaseElement::Kind::Image
        ? static_cast<ReportImageElement *>(element()->originalElementForEditing())
        : nullptr;
    if (!image || image->horizontalElementWidth() == ReportImageElement::FullWidth)
        return;
    // A field emptied, or at 0 or less, keeps that side.
    const QSizeF current = image->elementSize();
    const int width = m_widthTextField->text().toInt();
    const int height = m_heightTextField->text().toInt();
    const QSizeF size(width > 0 ? width : current.width(), height > 0 ? height : current.height());
    // editingFinished can also come when focus merely leaves a field; an unchanged size then costs
    // no new layout.
    if (size == current)
        return;
    image->setElementSize(size);
    image->elementChanged();
    didChangeProperties();
}

// The order matters: the element is removed first so the new layout lacks it, and the popover
// closes last because closeEditor acts on the widget this editor belongs to.
void ReportEditorElementWidgetImageElementEditor::deleteImage()
{
    element()->originalElementForEditing()->deleteElementForEditing();
    didChangeProperties();
    closeEditor();
}

// MARK: section

ReportEditorElementWidgetSectionGroupEditor::ReportEditorElementWidgetSectionGroupEditor(
    const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget)
    : ReportEditorElementWidgetBaseEditor(element, widget)
{
    QWidget *content = newContent(this);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(text("_ReportEditor_SectionEditor_Title"), content));
    layout->addStretch();
    layout->addWidget(new QLabel(text("_ReportEditor_BackgroundColor"), content));
    m_backgroundColorWell = newColorWell(QStringLiteral("backgroundColorWell"), content);
    layout->addWidget(m_backgroundColorWell);
    QPushButton *remove =
        smallButton(text("_ReportEditor_DeleteSection"), QStringLiteral("deleteSectionButton"), content);
    layout->addWidget(remove);
    connect(m_backgroundColorWell, &ColorWell::colorChanged, this,
        &ReportEditorElementWidgetSectionGroupEditor::backgroundColorChanged);
    connect(remove, &QPushButton::clicked, this, &ReportEditorElementWidgetSectionGroupEditor::deleteSection);
    setContentView(content);
}

// The casts in this editor are unchecked, so it may only be created for an element whose
// originalElementForEditing() is a ReportSectionElement.
void ReportEditorElementWidgetSectionGroupEditor::willAppear()
{
    auto *section = static_cast<ReportSectionElement *>(element()->originalElementForEditing());
    m_backgroundColorWell->setColor(shown(section->backgroundColor()));
}

void ReportEditorElementWidgetSectionGroupEditor::backgroundColorChanged(const QColor &color)
{
    static_cast<ReportSectionElement *>(element()->originalElementForEditing())->setBackgroundColor(color);
    didChangeProperties();
}

void ReportEditorElementWidgetSectionGroupEditor::deleteSection()
{
    element()->originalElementForEditing()->deleteElementForEditing();
    didChangeProperties();
    closeEditor();
}

// MARK: table cell

ReportEditorElementWidgetTableCellEditor::ReportEditorElementWidgetTableCellEditor(
    const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget)
    : ReportEditorElementWidgetBaseEditor(element, widget)
{
    QWidget *content = newContent(this);
    auto *layout = new QGridLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(text("_ReportEditor_CellEditor_Title"), content), 0, 0, 1, 4);
    layout->addWidget(new QLabel(text("_ReportEditor_BorderColor"), content), 1, 1);
    layout->addWidget(new QLabel(text("_ReportEditor_BorderWidth"), content), 1, 2);
    // Display order, downwards in the grid. It differs from the Side values, which index the
    // arrays: Bottom is the second side shown but has index 2, behind Right at 1.
    const struct
    {
        Side side;
        const char *label;
        const char *name;
    } sides[] = {
        {Top, "_ReportEditor_TopBorder", "topBorder"},
        {Bottom, "_ReportEditor_BottomBorder", "bottomBorder"},
        {Left, "_ReportEditor_LeftBorder", "leftBorder"},
        {Right, "_ReportEditor_RightBorder", "rightBorder"},
    };
    // Rows 0 and 1 hold the title and the column headings; the four sides fill rows 2 to 5, which
    // leaves row at 6 for the background colour and the delete button.
    int row = 2;
    for (const auto &side : sides) {
        layout->addWidget(new QLabel(text(side.label), content), row, 0);
        const QString name = QLatin1String(side.name);
        ColorWell *well = newColorWell(name + QStringLiteral("ColorWell"), content);
        QLineEdit *field = newNumberField(name + QStringLiteral("TextField"), content);
        m_borderColorWells[side.side] = well;
        m_borderTextFields[side.side] = field;
        layout->addWidget(well, row, 1);
        layout->addWidget(field, row, 2);
        // The lambdas outlive the constructor, so they capture the side by value and not the
        // loop's reference into the local array.
        const Side which = side.side;
        connect(well, &ColorWell::colorChanged, this,
            [this, which](const QColor &color) { borderColorWellChanged(which, color); });
        connect(field, &QLineEdit::editingFinished, this, [this, which] { borderTextFieldChanged(which); });
        ++row;
    }
    layout->addWidget(new QLabel(text("_ReportEditor_BackgroundColor"), content), row, 0);
    m_backgroundColorWell = newColorWell(QStringLiteral("backgroundColorWell"), content);
    layout->addWidget(m_backgroundColorWell, row, 1);
    QPushButton *remove =
        smallButton(text("_ReportEditor_DeleteRow"), QStringLiteral("deleteRowButton"), content);
    layout->addWidget(remove, row, 3);
    layout->setColumnStretch(3, 1);
    connect(m_backgroundColorWell, &ColorWell::colorChanged, this,
        &ReportEditorElementWidgetTableCellEditor::backgroundColorWellChanged);
    connect(remove, &QPushButton::clicked, this, &ReportEditorElementWidgetTableCellEditor::deleteRow);
    setContentView(content);
}

// Requires a ReportTableCellElement, as the cast is unchecked here and in the change handlers.
void ReportEditorElementWidgetTableCellEditor::willAppear()
{
    auto *cell = static_cast<ReportTableCellElement *>(element());
    m_borderColorWells[Top]->setColor(shown(cell->topBorderColor()));
    m_borderColorWells[Right]->setColor(shown(cell->rightBorderColor()));
    m_borderColorWells[Bottom]->setColor(shown(cell->bottomBorderColor()));
    m_borderColorWells[Left]->setColor(shown(cell->leftBorderColor()));
    m_backgroundColorWell->setColor(shown(cell->backgroundColor()));
    const QMarginsF widths = cell->borderWidths();
    m_borderTextFields[Top]->setText(QString::number(int(widths.top())));
    m_borderTextFields[Right]->setText(QString::number(int(widths.right())));
    m_borderTextFields[Bottom]->setText(QString::number(int(widths.bottom())));
    m_borderTextFields[Left]->setText(QString::number(int(widths.left())));
}

// One handler serves the four wells; the side bound at connection time picks the setter, and the
// other borders keep their colours.
void ReportEditorElementWidgetTableCellEditor::borderColorWellChanged(Side side, const QColor &color)
{
    auto *cell = static_cast<ReportTableCellElement *>(element());
    switch (side) {
    case Top:
        cell->setTopBorderColor(color);
        break;
    case Right:
        cell->setRightBorderColor(color);
        break;
    case Bottom:
        cell->setBottomBorderColor(color);
        break;
    case Left:
        cell->setLeftBorderColor(color);
        break;
    }
    didChangeProperties();
}

// Reads the widths, replaces one side and writes all four back. With widths of 1 all round, 3 in
// the top field gives top 3 and the rest 1.
void ReportEditorElementWidgetTableCellEditor::borderTextFieldChanged(Side side)
{
    auto *cell = static_cast<ReportTableCellElement *>(element());
    QMarginsF widths = cell->borderWidths();
    // An empty or unreadable field counts as 0 here, unlike the picture's size, where it keeps the
    // old value; negatives are raised to 0.
    const qreal value = std::max(0, m_borderTextFields[side]->text().toInt());
    switch (side) {
    case Top:
        widths.setTop(value);
        break;
    case Right:
        widths.setRight(value);
        break;
    case Bottom:
        widths.setBottom(value);
        break;
    case Left:
        widths.setLeft(value);
        break;
    }
    // Avoids a layout and a counted edit when focus leaves a field whose width did not change.
    if (widths == cell->borderWidths())
        return;
    cell->setBorderWidths(widths);
    didChangeProperties();
}

void ReportEditorElementWidgetTableCellEditor::backgroundColorWellChanged(const QColor &color)
{
    static_cast<ReportTableCellElement *>(element())->setBackgroundColor(color);
    didChangeProperties();
}

// Removes the whole row that holds this cell. The editor keeps no row index, so the row is
// searched for, starting from the original cell and its original container. If that container is
// not a table, no row is removed, yet the pages are laid out and the popover closes.
void ReportEditorElementWidgetTableCellEditor::deleteRow()
{
    ReportBaseElement *cell = element()->originalElementForEditing();
    ReportBaseElement *container = cell->originalContainingElement();
    if (container && container->kind() == ReportBaseElement::Kind::Table) {
        auto *table = static_cast<ReportTableElement *>(container);
        for (int row = 0; row < table->rowsCount(); ++row) {
            if (table->cellsOfRow(row).contains(cell)) {
                table->removeRowAtIndex(row);
                // Removal shifts the later rows, so the loop stops at once rather than go on with
                // an index that now names another row.
                break;
            }
        }
        table->elementChanged();
    }
    didChangeProperties();
    closeEditor();
}
