#pragma once

#include "app/MainWindow/BaseSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// Asks which character set a GEDCOM file is written in when the file does not say so usably: the
// importer proposes one from the bytes, and the one chosen last time is named beside it. Escape
// and the close box cancel, as the Cancel button does.
class GedcomCustomEncodingSheet : public BaseSheet
{
    Q_OBJECT
public:
    // ANSEL, the character set of GEDCOM 5, has no name of the system's.
    static constexpr quint64 anselEncoding = 40;

    GedcomCustomEncodingSheet(
        quint64 proposedEncoding, quint64 previouslyUsedEncoding, QObject *parent = nullptr);

    // 0 when the sheet was cancelled, else the encoding of the chosen item.
    quint64 selectedEncoding() const;
    static QString localizedStringForEncoding(quint64 encoding);

    quint64 proposedEncoding() const { return m_proposedEncoding; }
    quint64 previouslyUsedEncoding() const { return m_previouslyUsedEncoding; }
    bool hasBeenCanceled() const { return m_hasBeenCanceled; }
    QLabel *autoDetectedEncodingTextField() const { return m_autoDetectedEncodingTextField; }
    QComboBox *encodingToUsePopupButton() const { return m_encodingToUsePopupButton; }
    QLabel *previousEncodingExplanationTextField() const { return m_previousEncodingExplanationTextField; }
    QLabel *previousEncodingTextField() const { return m_previousEncodingTextField; }

    // The confirming button.
    void confirm();
    void cancel();

    QString titleForHeader() const override;
    int headerStyle() const override { return 2; }
    bool isResizable() const override { return false; }
    void nibDidLoad() override;

protected:
    QWidget *manuallyCreateContentView() override;
    void sheetWillClose() override;

private:
    quint64 m_proposedEncoding;
    quint64 m_previouslyUsedEncoding;
    bool m_hasBeenCanceled = false;
    bool m_confirmed = false;
    QPointer<QLabel> m_autoDetectedEncodingTextField;
    QPointer<QComboBox> m_encodingToUsePopupButton;
    QPointer<QLabel> m_previousEncodingExplanationTextField;
    QPointer<QLabel> m_previousEncodingTextField;
    QPointer<QPushButton> m_confirmButton;
};
