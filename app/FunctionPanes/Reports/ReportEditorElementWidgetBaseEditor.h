#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class ColorWell;
class QColorDialog;
class QFontDialog;
class QLineEdit;
class QPushButton;
class QTextEdit;
class ReportBaseElement;
class ReportEditorElementWidget;

// The colour and font choosers the element editors of one window share: one of each at a time,
// applying to whichever editor opened it last. The colour chooser offers opacity.
namespace ReportEditorSharedPanels {
QColorDialog *colorPanel(QWidget *window);
QFontDialog *fontPanel(QWidget *window);
// Closes the choosers of that window, if open.
void closePanels(QWidget *window);
} // namespace ReportEditorSharedPanels

// The base of the small editors stacked in a report element popover: it keeps the element it edits
// (the report view's own) and the popover, and tells the report view after each change so the pages
// are laid out again. Each editor builds its content in its constructor.
class ReportEditorElementWidgetBaseEditor : public QWidget
{
    Q_OBJECT
public:
    ReportEditorElementWidgetBaseEditor(
        const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget);
    ~ReportEditorElementWidgetBaseEditor() override;

    ReportBaseElement *element() const { return m_element.get(); }
    ReportEditorElementWidget *reportEditorElementWidget() const;
    QWidget *contentView() const { return m_contentView; }
    // The content's height; 0 without content.
    int requiredHeight() const;

    virtual void willAppear() { }
    virtual void willDisappear() { }
    void didChangeProperties();
    void closeEditor();

protected:
    void setContentView(QWidget *view);
    // The window the popover edits in (where the shared choosers belong).
    QWidget *editorWindow() const;
    // The choosers, applying to a text view's selection.
    void chooseColorForTextView(QTextEdit *textView);
    void chooseFontForTextView(QTextEdit *textView);
    static QPushButton *smallButton(const QString &title, const QString &name, QWidget *parent);

private:
    std::shared_ptr<ReportBaseElement> m_element;
    QPointer<ReportEditorElementWidget> m_widget;
    QPointer<QWidget> m_contentView;
};

// A text: its runs in a text view, with colour and font for the selection.
class ReportEditorElementWidgetTextEditor : public ReportEditorElementWidgetBaseEditor
{
    Q_OBJECT
public:
    ReportEditorElementWidgetTextEditor(
        const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget);
    QTextEdit *textView() const { return m_textView; }
    void willAppear() override;
    void editTextColor();
    void editTextFont();
    void textDidChange();

private:
    QTextEdit *m_textView = nullptr;
};

// A picture: its title, its size in points (unless it fills the column's width) and deleting it.
class ReportEditorElementWidgetImageElementEditor : public ReportEditorElementWidgetBaseEditor
{
    Q_OBJECT
public:
    ReportEditorElementWidgetImageElementEditor(
        const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget);
    QTextEdit *titleTextView() const { return m_titleTextView; }
    QLineEdit *widthTextField() const { return m_widthTextField; }
    QLineEdit *heighthTextField() const { return m_heightTextField; }
    void willAppear() override;
    void editTitleTextColor();
    void editTitleTextFont();
    void textDidChange();
    void sizeTextFieldsDidChange();
    void deleteImage();

private:
    QTextEdit *m_titleTextView = nullptr;
    QLineEdit *m_widthTextField = nullptr;
    QLineEdit *m_heightTextField = nullptr;
};

// A section: its background colour and deleting it.
class ReportEditorElementWidgetSectionGroupEditor : public ReportEditorElementWidgetBaseEditor
{
    Q_OBJECT
public:
    ReportEditorElementWidgetSectionGroupEditor(
        const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget);
    ColorWell *backgroundColorWell() const { return m_backgroundColorWell; }
    void willAppear() override;
    void backgroundColorChanged(const QColor &color);
    void deleteSection();

private:
    ColorWell *m_backgroundColorWell = nullptr;
};

// A table cell: the colour and width of each border line, the background, and deleting the row.
class ReportEditorElementWidgetTableCellEditor : public ReportEditorElementWidgetBaseEditor
{
    Q_OBJECT
public:
    // The sides in the order of the controls: top, right, bottom, left.
    enum Side { Top = 0, Right = 1, Bottom = 2, Left = 3 };

    ReportEditorElementWidgetTableCellEditor(
        const std::shared_ptr<ReportBaseElement> &element, ReportEditorElementWidget *widget);
    ColorWell *borderColorWell(Side side) const { return m_borderColorWells[side]; }
    QLineEdit *borderTextField(Side side) const { return m_borderTextFields[side]; }
    ColorWell *backgroundColorWell() const { return m_backgroundColorWell; }
    void willAppear() override;
    void borderColorWellChanged(Side side, const QColor &color);
    void borderTextFieldChanged(Side side);
    void backgroundColorWellChanged(const QColor &color);
    void deleteRow();

private:
    ColorWell *m_borderColorWells[4] = {};
    QLineEdit *m_borderTextFields[4] = {};
    ColorWell *m_backgroundColorWell = nullptr;
};
