#include "ui/dataedit.h"

#include "data/erros.h"
#include "data/geral.h"

#include <QDateTime>
#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QValidator>

namespace {

// The parts of the text as shown (dd/mm/yyyy, blanks where nothing was
// typed): a part holds its number once every digit of it was typed, -1
// before that.
struct TPartes {
    int dia = -1, mes = -1, ano = -1;

    explicit TPartes(const QString &mostrado)
    {
        auto parte = [&](int inicio, int tamanho) {
            const QString s = mostrado.mid(inicio, tamanho);
            if (s.size() < tamanho)
                return -1;
            for (QChar c : s)
                if (!c.isDigit())
                    return -1;
            return s.toInt();
        };
        dia = parte(0, 2);
        mes = parte(3, 2);
        ano = parte(6, 4);
    }

    // No digit still to come can make a date of what was typed.
    bool impossivel() const
    {
        if (dia >= 0 && (dia < 1 || dia > 31))
            return true;
        if (mes >= 0 && (mes < 1 || mes > 12))
            return true;
        if (dia >= 0 && mes >= 0 && dia > QDate(2000, mes, 1).daysInMonth())
            return true;
        return completa() && !QDate(ano, mes, dia).isValid();
    }

    bool completa() const { return dia >= 0 && mes >= 0 && ano >= 0; }
};

// Never refuses a digit: a refused keystroke would let the mask move the
// following digits into the next part (31/0 then 4 refused, then 5: 31/05).
// It only tells a complete, possible date (Acceptable) from the rest.
class TValidadorData : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &texto, int &) const override
    {
        const TPartes p(texto);
        return p.completa() && !p.impossivel() ? Acceptable : Intermediate;
    }
};

} // namespace

TDataEdit::TDataEdit(QWidget *pai) : QLineEdit(pai)
{
    setInputMask(QStringLiteral("99/99/9999"));
    setValidator(new TValidadorData(this));
}

bool TDataEdit::vazia() const
{
    return TGeral::RetornaNumeros(text()).isEmpty();
}

QDate TDataEdit::data() const
{
    if (vazia() || !TGeral::ValidaData(text(), true))
        return {};
    return TGeral::TextoParaDataHora(text()).date();
}

bool TDataEdit::dataValida() const
{
    return vazia() || data().isValid();
}

QVariant TDataEdit::valor() const
{
    if (vazia())
        return QVariant(QMetaType::fromType<QDateTime>());
    const QDate d = data();
    if (!d.isValid())
        throw ErroVelto(mensagemInvalida());
    return QDateTime(d, QTime(0, 0));
}

void TDataEdit::defineValor(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull()) {
        clear();
        return;
    }
    QDate d;
    switch (valor.typeId()) {
    case QMetaType::QDate:
        d = valor.toDate();
        break;
    case QMetaType::QDateTime:
        d = valor.toDateTime().date();
        break;
    default:
        d = TGeral::TextoParaDataHora(valor.toString()).date();
        if (!d.isValid())
            d = valor.toDateTime().date();
    }
    defineData(d);
}

void TDataEdit::defineData(const QDate &data)
{
    if (!data.isValid()) {
        clear();
        return;
    }
    setText(data.toString(QStringLiteral("dd/MM/yyyy")));
}

QSize TDataEdit::sizeHint() const
{
    QSize s = QLineEdit::sizeHint();
    s.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return s;
}

QString TDataEdit::mensagemInvalida() const
{
    return QStringLiteral("'%1' não é uma data válida.").arg(displayText());
}

void TDataEdit::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    // Only the user moving to another control while the field stays on
    // screen: not another window taking the activation, nor the field's page
    // or window being hidden or closed.
    const Qt::FocusReason r = evento->reason();
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason)
        return;
    if (!isVisible() || !TPartes(displayText()).impossivel())
        return;
    // The message box moves the focus itself; one message at a time.
    static bool avisando = false;
    if (avisando)
        return;
    const QScopedValueRollback<bool> aviso(avisando, true);
    Sessao().MSG_OK(mensagemInvalida(), true);
}

namespace RegraDatas {

QString MensagemDaData(const QDate &data, const QString &nome)
{
    if (!data.isValid() || (data.year() >= AnoMinimo && data.year() <= AnoMaximo))
        return {};
    return QStringLiteral("A %1 deve estar entre %2 e %3.").arg(nome).arg(AnoMinimo).arg(AnoMaximo);
}

QString MensagemDoPeriodo(const QDate &inicio, const QString &nomeInicio, const QDate &fim, const QString &nomeFim,
                          bool *noFim)
{
    QString m = MensagemDaData(inicio, nomeInicio);
    bool fimDaRecusa = false;
    if (m.isEmpty()) {
        fimDaRecusa = true;
        m = MensagemDaData(fim, nomeFim);
        if (m.isEmpty() && inicio.isValid() && fim.isValid() && fim < inicio)
            m = QStringLiteral("A %1 não pode ser anterior à %2.").arg(nomeFim, nomeInicio);
    }
    if (noFim)
        *noFim = fimDaRecusa;
    return m;
}

TRecusa ConfereData(const TCampo &data)
{
    return {MensagemDaData(data.campo->data(), data.nome), data.campo};
}

TRecusa ConferePeriodo(const TCampo &inicio, const TCampo &fim)
{
    bool noFim = false;
    const QString m = MensagemDoPeriodo(inicio.campo->data(), inicio.nome, fim.campo->data(), fim.nome, &noFim);
    return {m, noFim ? fim.campo : inicio.campo};
}

} // namespace RegraDatas
