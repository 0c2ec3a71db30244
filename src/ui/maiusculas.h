#pragma once
#include <QValidator>

class QLineEdit;

// Keeps what is typed into an edit in upper case (text set from code is left
// as it is).
class TMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &texto, int &) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};
