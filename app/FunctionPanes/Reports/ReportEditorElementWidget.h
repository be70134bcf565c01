#pragma once

#include "app/Controls/BaseFloatingWidget.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class ReportBaseElement;
class ReportEditorElementWidgetBaseEditor;
class ReportEditorView;

// The popover of a report editor view: one small editor for the clicked element and one for each
// element around it (a text, then its table cell, then the section holding the table), separated by
// lines and ending in a Close button. It stays open until closed (Close, Escape, or a click on the
// report).
class ReportEditorElementWidget : public BaseFloatingWidget
{
    Q_OBJECT
public:
    static constexpr int contentWidth = 400;
    static constexpr int margin = 12;

    // The editor class names for an element and the elements they edit, from the element outwards.
    static QStringList editorClassesForElement(
        ReportBaseElement *element, QList<ReportBaseElement *> *elementsForEditors = nullptr);
    static bool canOpenForElements(const QList<ReportBaseElement *> &elements);

    ReportEditorElementWidget(const QList<ReportBaseElement *> &elementsToEdit, ReportEditorView *view);
    ~ReportEditorElementWidget() override;

    ReportEditorView *reportEditorView() const { return m_reportEditorView; }
    const QList<ReportEditorElementWidgetBaseEditor *> &editors() const { return m_editors; }

    void widgetWillClose() override;

private:
    QPointer<ReportEditorView> m_reportEditorView;
    QList<ReportEditorElementWidgetBaseEditor *> m_editors;
};
