// Filled text fields show the start of their text, as a reader expects: a
// line edit given a text programmatically would otherwise scroll to its end
// ("sterschaft Rollkunstlauf 2024"). A text wider than its field carries the
// whole text as tool tip, kept current when the field is resized or edited.
#pragma once

#include <QString>

class QLineEdit;

namespace rol {

// Sets the text, puts the cursor home and keeps the tool tip current.
void setFieldText(QLineEdit *pEdit, const QString &text);

// Keeps the tool tip of the field current from now on (setFieldText does
// this itself); harmless when called more than once.
void watchFieldFit(QLineEdit *pEdit);

// Whether the field shows its whole text.
bool fieldTextFits(const QLineEdit *pEdit);

// The width in pixels a field needs to show cntChars average characters of
// its font, frame and margins included.
int fieldWidthForChars(const QLineEdit *pEdit, int cntChars);
// Names: at least cntChars wide, growing with the page. Codes such as
// nations: exactly cntChars wide.
void setFieldMinimumChars(QLineEdit *pEdit, int cntChars);
void setFieldFixedChars(QLineEdit *pEdit, int cntChars);

} // namespace rol
