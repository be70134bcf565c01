/*
 * Builds a popover that stacks editors for the given elements and for what contains them. A walk
 * from each element outwards yields editor class names with their matching elements, and the class
 * registry turns each name into a widget. The constructor places the widgets by hand from top to
 * bottom and tells them they will appear once the content is complete; closing tells them they
 * will disappear.
 */
#include "app/FunctionPanes/Reports/ReportEditorElementWidget.h"

#include "app/FunctionPanes/Reports/ReportEditorElementWidgetBaseEditor.h"
#include "app/FunctionPanes/Reports/ReportEditorView.h"

#include "KinweaveCore/Reports/ReportBaseElement.h"

#include "platform/ClassRegistry.h"
#include "platform/Localization.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QPushButton>

#include <memory>

namespace {
// Which editor edits which kind of element; the first match wins.
const char *editorClassNameForKind(ReportBaseElement::Kind kind)
{
    switch (kind) {
    case ReportBaseElement::Kind::Text:
        return "ReportEditorElementWidgetTextEditor";
    case ReportBaseElement::Kind::TableCell:
        return "ReportEditorElementWidgetTableCellEditor";
    case ReportBaseElement::Kind::Section:
        return "ReportEditorElementWidgetSectionGroupEditor";
    case ReportBaseElement::Kind::Image:
        return "ReportEditorElementWidgetImageElementEditor";
    case ReportBaseElement::Kind::Table:
    // A chart is edited in the chart editor, not here.
    case ReportBaseElement::Kind::Drawing:
        break;
    }
    // Means that this kind has no editor; the walk skips it and goes on outwards.
    return nullptr;
}

using EditorArguments = std::shared_ptr<ReportBaseElement>;
} // namespace

// The two lists grow together, so the same index gives a class and its element. A text in a cell
// of a table in a section yields the text, cell and section editors, and the table adds nothing.
QStringList ReportEditorElementWidget::editorClassesForElement(
    ReportBaseElement *element, QList<ReportBaseElement *> *elementsForEditors)
{
    QStringList classes;
    for (ReportBaseElement *current = element; current; current = current->originalContainingElement()) {
        const char *name = editorClassNameForKind(current->kind());
        // A class that is not registered is left out here, so canOpenForElements does not count
        // it.
        if (!name
            || !ClassRegistry::canCreate<ReportEditorElementWidgetBaseEditor, EditorArguments,
                ReportEditorElementWidget *>(QLatin1String(name)))
            continue;
        classes << QLatin1String(name);
        if (elementsForEditors)
            *elementsForEditors << current;
    }
    return classes;
}

// Stops at the first element with an editor. False means that a popover would hold nothing but its
// Close button.
bool ReportEditorElementWidget::canOpenForElements(const QList<ReportBaseElement *> &elements)
{
    for (ReportBaseElement *element : elements) {
        if (element && !editorClassesForElement(element).isEmpty())
            return true;
    }
    return false;
}

ReportEditorElementWidget::ReportEditorElementWidget(
    const QList<ReportBaseElement *> &elementsToEdit, ReportEditorView *view)
    : m_reportEditorView(view)
{
    setPopOverClosingBehaviour(ApplicationDefinedClosing);
    setContentViewSpacing(0);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ReportEditorElementWidgetContent"));
    int y = margin;
    for (ReportBaseElement *toEdit : elementsToEdit) {
        if (!toEdit)
            continue;
        QList<ReportBaseElement *> elements;
        const QStringList classes = editorClassesForElement(toEdit, &elements);
        for (qsizetype i = 0; i < classes.size(); ++i) {
            // The editor receives shared ownership of the element, which must already be held by a
            // shared_ptr, or shared_from_this throws.
            ReportEditorElementWidgetBaseEditor *editor =
                ClassRegistry::create<ReportEditorElementWidgetBaseEditor, EditorArguments,
                    ReportEditorElementWidget *>(classes.at(i), elements.at(i)->shared_from_this(), this);
            if (!editor)
                continue;
            editor->setObjectName(classes.at(i));
            // Comes before the geometry, which is relative to the content widget.
            editor->setParent(content);
            m_editors << editor;
            const int height = editor->requiredHeight();
            // With a height of 60, the first editor covers 12 to 72 and is 376 wide, its separator
            // lies at 84, and the next editor starts at 96.
            editor->setGeometry(margin, y, contentWidth - 2 * margin, height);
            auto *separator = new QFrame(content);
            separator->setFrameShape(QFrame::HLine);
            separator->setFrameShadow(QFrame::Plain);
            separator->setGeometry(0, y + height + margin, contentWidth, 1);
            auto *opacity = new QGraphicsOpacityEffect(separator);
            opacity->setOpacity(0.35);
            separator->setGraphicsEffect(opacity);
            y += height + 2 * margin;
        }
    }
    auto *close = new QPushButton(L("CoreCommon", "_Common_CloseButton"), content);
    close->setObjectName(QStringLiteral("CloseButton"));
    QFont font = close->font();
    font.setPointSizeF(10);
    close->setFont(font);
    // Ends at 388, one margin short of the right edge.
    close->setGeometry(contentWidth - 112, y + margin, 100, 20);
    connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    // The 44 is a margin of 12, the button's 20 and another 12.
    content->setFixedSize(contentWidth, y + 44);
    setContentView(content);
    // Held back until each editor has its place and the content is installed.
    for (ReportEditorElementWidgetBaseEditor *editor : std::as_const(m_editors))
        editor->willAppear();
}

ReportEditorElementWidget::~ReportEditorElementWidget() = default;

// The editors stay alive here; they are only told, after the base class has done its part.
void ReportEditorElementWidget::widgetWillClose()
{
    BaseFloatingWidget::widgetWillClose();
    for (ReportEditorElementWidgetBaseEditor *editor : std::as_const(m_editors))
        editor->willDisappear();
}
