/*
 * Lays out the rows of search criteria and carries their contents two ways: into the pane's
 * remembered values on each change, and back into the controls when a row is added. A row's
 * controls have to be created before the row is passed to addRow, because that call restores them
 * and does so once. A flag keeps the change signals quiet during the restoring. For a search,
 * allValues collects the trimmed texts and the label objects under the row identifiers.
 */
#include "app/FunctionPanes/Edit/Search/SearchPaneSearchOptionsView.h"

#include "app/Controls/DateCheckTextField.h"
#include "app/Controls/TintColorAdditions.h"
#include "app/FunctionPanes/Edit/Search/SearchPane.h"

#include "KinweaveCore/Drawing/BRDrawing_ColorsHelper.h"

#include "platform/KeyValueCoding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

SearchPaneSearchOptionsViewRow::SearchPaneSearchOptionsViewRow(
    const QString &title, const QString &identifier, SearchPane *delegate, bool bold)
    : m_identifier(identifier)
    , m_delegate(delegate)
    , m_isBold(bold)
{
    setObjectName(identifier);
    // The width is provisional: addRow sets the row to rowWidth, 520.
    resize(600, rowHeight);
    m_titleLabel = new QLabel(title + QLatin1Char(':'), this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont font = m_titleLabel->font();
    font.setBold(bold);
    m_titleLabel->setFont(font);
    // With a row height of 32 the title starts at 7 and is 18 high, leaving 7 below. It ends at
    // 180, ten short of where alignFields starts the controls.
    m_titleLabel->setGeometry(0, rowHeight / 2 - 9, 180, 18);
}

QLineEdit *SearchPaneSearchOptionsViewRow::addTextField()
{
    auto *field = new QLineEdit(this);
    // The list size before the append is the new control's index, so the first is "field0", the
    // same number that keyForField uses.
    field->setObjectName(QStringLiteral("field%1").arg(m_valueFields.size()));
    field->setGeometry(0, 0, 50, 20);
    if (m_isBold) {
        QFont font = field->font();
        font.setBold(true);
        field->setFont(font);
    }
    // textChanged also fires for setText, so restoring a value reaches changed() too; m_restoring
    // stops it there.
    connect(field, &QLineEdit::textChanged, this, [this] { changed(); });
    m_valueFields.append(field);
    return field;
}

QLineEdit *SearchPaneSearchOptionsViewRow::addDateField()
{
    // The date field is a QLineEdit as well, so reading, remembering and restoring treat it like a
    // text field.
    auto *field = new DateCheckTextField(this, false);
    field->setObjectName(QStringLiteral("field%1").arg(m_valueFields.size()));
    field->setGeometry(0, 0, 50, 20);
    connect(field, &QLineEdit::textChanged, this, [this] { changed(); });
    m_valueFields.append(field);
    return field;
}

QComboBox *SearchPaneSearchOptionsViewRow::addPopupButton()
{
    auto *popUp = new QComboBox(this);
    popUp->setObjectName(QStringLiteral("field%1").arg(m_valueFields.size()));
    popUp->setGeometry(0, 0, 50, 24);
    // activated fires for a choice by the user and not for setCurrentIndex, so restoring a label
    // raises no change.
    connect(popUp, &QComboBox::activated, this, [this] { changed(); });
    m_valueFields.append(popUp);
    return popUp;
}

QVariantList SearchPaneSearchOptionsViewRow::fieldValues() const
{
    QVariantList values;
    for (const QPointer<QWidget> &field : m_valueFields) {
        if (auto *text = qobject_cast<QLineEdit *>(field)) {
            values.append(text->text().trimmed());
        } else if (auto *popUp = qobject_cast<QComboBox *>(field)) {
            // The item's label, looked up now: one deleted meanwhile stands for nothing.
            values.append(
                m_delegate ? m_delegate->labelForIdentifier(popUp->currentData().toString()) : QVariant());
        } else {
            // A control that has been destroyed still takes its place in the list, so the later
            // values keep their index.
            values.append(QVariant());
        }
    }
    return values;
}

QString SearchPaneSearchOptionsViewRow::keyForField(int index) const
{
    // Control 0 of the row "Persons_Name" gets the key "Persons_Name_0".
    return QStringLiteral("%1_%2").arg(m_identifier).arg(index);
}

void SearchPaneSearchOptionsViewRow::changed()
{
    // Without this check the first text restored would store the whole row, and the controls not
    // yet restored would overwrite their remembered values with their present contents.
    if (m_restoring)
        return;
    // The values are stored before the pane is told, so it finds them current when it reacts.
    setDefaultValuesToDelegate();
    if (m_delegate)
        m_delegate->valuesDidChange();
}

void SearchPaneSearchOptionsViewRow::setDefaultValuesToDelegate()
{
    if (!m_delegate)
        return;
    // Texts are remembered as typed, blanks included; only fieldValues trims them.
    for (int i = 0; i < m_valueFields.size(); ++i) {
        QWidget *field = m_valueFields.at(i);
        if (auto *text = qobject_cast<QLineEdit *>(field))
            m_delegate->setRememberedValue(keyForField(i), text->text());
        // The label by its identifier, not by its place in the menu: labels added or removed
        // before it do not make another one come back.
        else if (auto *popUp = qobject_cast<QComboBox *>(field))
            m_delegate->setRememberedValue(keyForField(i), popUp->currentData().toString());
    }
}

void SearchPaneSearchOptionsViewRow::readDefaultValuesFromPreferences()
{
    if (!m_delegate)
        return;
    m_restoring = true;
    for (int i = 0; i < m_valueFields.size(); ++i) {
        const QVariant value = m_delegate->rememberedValue(keyForField(i));
        // Nothing was remembered for this control, so it keeps what it has.
        if (!value.isValid())
            continue;
        QWidget *field = m_valueFields.at(i);
        if (auto *text = qobject_cast<QLineEdit *>(field)) {
            text->setText(value.toString());
        } else if (auto *popUp = qobject_cast<QComboBox *>(field)) {
            // A label that is no longer in the menu gives -1, and the first item is chosen
            // instead.
            const int index = popUp->findData(value.toString());
            popUp->setCurrentIndex(index >= 0 ? index : 0);
        }
    }
    m_restoring = false;
}

void SearchPaneSearchOptionsViewRow::alignFields()
{
    if (m_valueFields.isEmpty())
        return;
    // The controls share the width right of 190 equally. At a width of 520, 330 is left; two
    // controls get slots of 165, start at 190 and 355, and are 155 wide with a gap of 10 after
    // each.
    const int available = width() - 190;
    const int slot = available / int(m_valueFields.size());
    for (int i = 0; i < m_valueFields.size(); ++i) {
        QWidget *field = m_valueFields.at(i);
        // The slot of a destroyed control stays empty, so the others do not shift.
        if (!field)
            continue;
        const int h = field->height();
        field->setGeometry(190 + i * slot, height() / 2 - h / 2, slot - 10, h);
    }
}

void SearchPaneSearchOptionsViewRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    alignFields();
}

SearchPaneSearchOptionsView::SearchPaneSearchOptionsView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("topView"));
}

int SearchPaneSearchOptionsView::requiredHeight() const
{
    // The 60 is the band of 50 and a further 10. Three rows need 3 * 32 + 60 = 156.
    return SearchPaneSearchOptionsViewRow::rowHeight * int(rows().size()) + 60;
}

void SearchPaneSearchOptionsView::addRow(SearchPaneSearchOptionsViewRow *row)
{
    // Taken before the row joins the list, the required height is the bottom of the rows so far:
    // 60 for the first row, 92 for the second.
    const int y = requiredHeight();
    row->setParent(this);
    row->setGeometry(width() / 2 - rowWidth / 2, y, rowWidth, SearchPaneSearchOptionsViewRow::rowHeight);
    row->alignFields();
    // Entering the area brings back what the row held when this search was last shown.
    row->readDefaultValuesFromPreferences();
    // Changing the parent hides a widget, so the row has to be shown explicitly.
    row->show();
    m_rows.append(row);
}

void SearchPaneSearchOptionsView::removeRows()
{
    // A row destroyed elsewhere has become null here, and deleting null does nothing.
    for (const QPointer<SearchPaneSearchOptionsViewRow> &row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
}

QList<SearchPaneSearchOptionsViewRow *> SearchPaneSearchOptionsView::rows() const
{
    QList<SearchPaneSearchOptionsViewRow *> result;
    for (const auto &row : m_rows) {
        if (row)
            result.append(row);
    }
    return result;
}

QHash<QString, QVariantList> SearchPaneSearchOptionsView::allValues() const
{
    // The identifiers have to differ between rows, as a later row replaces an earlier one of the
    // same identifier.
    QHash<QString, QVariantList> values;
    for (SearchPaneSearchOptionsViewRow *row : rows())
        values.insert(row->identifier(), row->fieldValues());
    return values;
}

void SearchPaneSearchOptionsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The rows stay centred as the pane widens.
    for (SearchPaneSearchOptionsViewRow *row : rows())
        row->move(width() / 2 - rowWidth / 2, row->y());
}

void SearchPaneSearchOptionsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor tint = TintColorAdditions::tintColorIfAvailableOrDefaultColor(this);
    if (!tint.isValid())
        tint = palette().color(QPalette::Highlight);
    painter.fillRect(QRectF(0, 0, width(), bandHeight),
        BRDrawing_ColorsHelper::blendedColorWithFraction(tint, 0.98, Qt::white));
    painter.setPen(QColor(0, 0, 0, 51));
    // 49.5 is the middle of the last pixel row of the 50 high band.
    painter.drawLine(QPointF(0, 49.5), QPointF(width(), 49.5));
}
