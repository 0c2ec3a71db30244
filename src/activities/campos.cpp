/*
 * Turns typed numbers into stored values and back in the Brazilian form, and builds the small
 * widgets the register windows share. Parsing and display go through the one pt_BR locale from
 * brasil(). A text that is no number never returns: invalido throws ErroVelto, so callers get
 * either a value, a typed null for blank input, or an exception.
 */
#include "activities/campos.h"

#include "data/erros.h"
#include "data/geral.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/icones.h"
#include "ui/maiusculas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <cmath>
#include <limits>

namespace Campos {

namespace {

const QLocale &brasil()
{
    // A function-local static, so the locale is built once on first use and then shared by every
    // conversion.
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br;
}

[[noreturn]] void invalido(const QString &texto)
{
    throw ErroVelto(QStringLiteral("'%1' não é um número válido.").arg(texto));
}

} // namespace

QVariant Real(const QString &texto)
{
    const QString t = texto.trimmed();
    // Blank input gives a null variant that still carries the double type, so a stored parameter
    // keeps its type.
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<double>());
    bool ok = false;
    double v = brasil().toDouble(t, &ok);
    // "1234.56": a point that cannot be a thousands separator is the decimal one.
    if (!ok && !t.contains(u','))
        v = QLocale::c().toDouble(t, &ok);
    // isfinite also rejects infinities and NaN that a parse may return, so only finite values are
    // ever stored.
    if (!ok || !std::isfinite(v))
        invalido(texto);
    return v;
}

QVariant Inteiro(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<int>());
    bool ok = false;
    const qlonglong v = brasil().toLongLong(t, &ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        invalido(texto);
    return static_cast<int>(v);
}

QString TextoReal(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    // FloatingPointShortest keeps the fewest digits that read back to the same double, so 1234.56
    // shows as "1.234,56" and not with trailing noise.
    return brasil().toString(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QString TextoInteiro(const QVariant &valor)
{
    return valor.isNull() ? QString() : brasil().toString(valor.toLongLong());
}

void SoNumeros(QLineEdit *edt)
{
    // The validator only limits the characters; "1,2,3" passes here, and Real still rejects it.
    edt->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9.,]*$")), edt));
}

TCampoBusca CampoBusca(QWidget *pai, const QString &nome)
{
    TCampoBusca c;
    c.edit = new QLineEdit(pai);
    c.edit->setObjectName(nome);
    c.edit->setReadOnly(true);
    c.edit->setValidator(new TMaiusculas(c.edit));
    c.edit->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(230, 230, 230); }"));
    // The actions are returned in TCampoBusca so the caller connects them; their object names add
    // a suffix to `nome`.
    c.limpar = c.edit->addAction(QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton),
                                 QLineEdit::LeadingPosition);
    c.limpar->setObjectName(nome + QStringLiteral("Limpar"));
    c.limpar->setToolTip(QStringLiteral("Clique Aqui para Limpar o Campo"));
    c.buscar = c.edit->addAction(IconeCadastro(TIcone::Localiza), QLineEdit::TrailingPosition);
    c.buscar->setObjectName(nome + QStringLiteral("Buscar"));
    c.buscar->setToolTip(QStringLiteral("Clique Aqui para Pesquisar"));
    return c;
}

void SelecionaChave(QComboBox *cbb, int chave)
{
    cbb->setCurrentIndex(TGeral::CbbIndiceDoObjeto(cbb, chave));
}

int ChaveEscolhida(const QComboBox *cbb)
{
    // Index 0 counts as no choice just like -1, so the first entry never yields a key.
    return cbb->currentIndex() <= 0 ? 0 : TGeral::CbbChave(cbb);
}

QVariantMap PosicaoDoSeletor(QWidget *janela)
{
    const QPoint p = ::PosicaoDoSeletor(janela);
    return {{QStringLiteral("esquerda"), p.x()}, {QStringLiteral("topo"), p.y()}};
}

QComboBox *Lista(QWidget *pai, const QString &nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setMaxVisibleItems(20);
    c->setMinimumContentsLength(30);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QToolButton *BotaoPesquisa(QWidget *pai, const QString &nome, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setIcon(IconeCadastro(TIcone::Localiza));
    b->setToolTip(dica);
    return b;
}

TDataEdit *Data(QWidget *pai, const QString &nome)
{
    auto *d = new TDataEdit(pai);
    d->setObjectName(nome);
    d->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return d;
}

} // namespace Campos
