#pragma once
#include <QDate>
#include <QLineEdit>
#include <QVariant>

// The date field of every window: a masked edit 99/99/9999 (day/month/year).
//
// - Blank when it holds no digit (the empty masked text is "//").
// - Read and written as null when blank: valor() gives a null QDateTime
//   variant, defineValor() with a null value clears the field.
// - Impossible dates are refused while typing (day 32, month 13, 31/02,
//   29/02 outside leap years); a value set from code that is not a date, or
//   a date left half typed, makes valor() raise ErroVelto.
// - Dates carry midnight.
class TDataEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDataEdit(QWidget *pai = nullptr);

    bool vazia() const;
    // Blank, or a complete and possible date.
    bool dataValida() const;
    // The date typed (null when blank or not a date).
    QDate data() const;
    // Null (typed QDateTime) when blank; the date at midnight otherwise.
    QVariant valor() const;

    void defineValor(const QVariant &valor);
    void defineData(const QDate &data);

    QSize sizeHint() const override;
};
