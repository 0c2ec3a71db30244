#pragma once
#include <QDate>
#include <QLineEdit>
#include <QVariant>

// The date field of every window: a masked edit 99/99/9999 (day/month/year).
//
// - Blank when it holds no digit (the empty masked text is "//").
// - Read and written as null when blank: valor() gives a null QDateTime
//   variant, defineValor() with a null value clears the field.
// - Every digit typed stays where it was typed: an impossible date (day 32,
//   month 13, 31/04, 31/02, 29/02 outside leap years) is kept as typed,
//   never shifted into the next part. Leaving the field while it holds one
//   says so ("'31/02/2025' não é uma data válida.", error box) and keeps the
//   text for the user to correct; another window taking the activation, or
//   the field's page or window being hidden, is no leaving.
// - Anything that is not a date (impossible, half typed, or set from code)
//   makes valor() raise ErroVelto with the same message, and dataValida()
//   false; hasAcceptableInput() is true only for a complete, possible date.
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

protected:
    void focusOutEvent(QFocusEvent *evento) override;

private:
    // "'<text as shown>' não é uma data válida."
    QString mensagemInvalida() const;
};

// The dates a window saves: each typed date lies in the years 1900 to 2100
// (the mask takes 01/01/0001), and the end of a period is not before its
// start. A blank or impossible field passes here: whether a date is required
// and whether it is a date at all are each window's own checks, made before.
// Names are the fields' labels ("Data Início", "Data Fim Previsto").
namespace RegraDatas {

constexpr int AnoMinimo = 1900;
constexpr int AnoMaximo = 2100;

// What a refusal tells and which field it belongs to.
struct TRecusa {
    QString mensagem;
    TDataEdit *campo = nullptr;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};
struct TCampo {
    TDataEdit *campo;
    QString nome;
};

// "A <nome> deve estar entre 1900 e 2100."; empty for a null date or one of those years.
QString MensagemDaData(const QDate &data, const QString &nome);
// The first broken rule of a period: the start's year, the end's year, then
// "A <nomeFim> não pode ser anterior à <nomeInicio>."; empty when none is.
// `noFim` tells whether the refusal belongs to the end.
QString MensagemDoPeriodo(const QDate &inicio, const QString &nomeInicio, const QDate &fim, const QString &nomeFim,
                          bool *noFim = nullptr);

// The same rules over the fields as typed; the refusal names the field to focus.
TRecusa ConfereData(const TCampo &data);
TRecusa ConferePeriodo(const TCampo &inicio, const TCampo &fim);

} // namespace RegraDatas
