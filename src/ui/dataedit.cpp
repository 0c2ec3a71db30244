#include "ui/dataedit.h"

#include "data/erros.h"
#include "data/geral.h"

#include <QDateTime>
#include <QValidator>

namespace {

// Refuses, digit by digit, what can never become a date.
class TValidadorData : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &texto, int &) const override
    {
        if (texto.size() < 10)
            return Intermediate;
        auto parte = [&](int inicio, int tamanho, bool &completa) {
            const QString s = texto.mid(inicio, tamanho);
            completa = true;
            for (QChar c : s)
                if (!c.isDigit())
                    completa = false;
            return completa ? s.toInt() : -1;
        };
        bool dCompleto, mCompleto, aCompleto;
        const int dia = parte(0, 2, dCompleto);
        const int mes = parte(3, 2, mCompleto);
        const int ano = parte(6, 4, aCompleto);
        if (dCompleto && (dia < 1 || dia > 31))
            return Invalid;
        if (mCompleto && (mes < 1 || mes > 12))
            return Invalid;
        if (dCompleto && mCompleto && dia > QDate(2000, mes, 1).daysInMonth())
            return Invalid;
        if (dCompleto && mCompleto && aCompleto)
            return QDate(ano, mes, dia).isValid() ? Acceptable : Invalid;
        return Intermediate;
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
        throw ErroVelto(QStringLiteral("'%1' não é uma data válida.").arg(displayText()));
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
