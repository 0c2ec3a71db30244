/*
 * Edits the values of a fixed set of system parameters. Each parameter's type and bounds come from
 * velParametroDescricao, left-joined with its stored row in cntParametro. The ValorParametro
 * helpers choose the value column for a type, check typed input against the bounds, and format
 * stored values as text. SetFields loads the parameter's TDescricao and shows either the line edit
 * or the checkbox. ConfereRegistro turns the input into m_valor; SetUpdate captures the previously
 * stored text. PreencheParametros then sends m_valor only in the type's column, and
 * GravaComplementos audits the change from the old value to the new one.
 */
#include "admin/cadparametro.h"

#include "data/administracao.h"
#include "data/consulta.h"
#include "data/geral.h"
#include "ui/fabrica.h"
#include "ui/permissoes.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTime>

void RegistraCadastroParametros()
{
    RegistroJanelas::registra(QStringLiteral("TfrmCadParametro"), [] { CriaForm<TfrmCadParametro>(false); });
}

namespace ValorParametro {

namespace {

QLocale Local()
{
    // The Brazilian locale uses the comma as the decimal mark for both parsing and display.
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString Numero(double v)
{
    // Produces the shortest text that reads back to the same value; for example, 2.5 gives "2,5".
    return Local().toString(v, 'f', QLocale::FloatingPointShortest);
}

// The bounds of a number as the messages say them.
QString Faixa(const TDescricao &d)
{
    // Builds the suffix for the messages. Min 1 and max 10 give " entre 1 e 10", min 0 alone gives
    // " de no mínimo 0", and no bound gives an empty string.
    const bool min = !d.minimo.isNull(), max = !d.maximo.isNull();
    if (min && max)
        return QStringLiteral(" entre %1 e %2").arg(d.minimo.toString(), d.maximo.toString());
    if (min)
        return QStringLiteral(" de no mínimo %1").arg(d.minimo.toString());
    if (max)
        return QStringLiteral(" de no máximo %1").arg(d.maximo.toString());
    return QString();
}

bool DentroDaFaixa(const TDescricao &d, double v)
{
    // A null bound leaves that side open, and both bounds are inclusive.
    return (d.minimo.isNull() || v >= d.minimo.toDouble()) && (d.maximo.isNull() || v <= d.maximo.toDouble());
}

} // namespace

// Any type other than these three, Hora included, is stored in vlTexto.
QString Coluna(const QString &tipo)
{
    if (tipo == u"Inteiro")
        return QStringLiteral("vlInteger");
    if (tipo == u"Booleano")
        return QStringLiteral("vlBoolean");
    if (tipo == u"Decimal")
        return QStringLiteral("vlDecimal");
    return QStringLiteral("vlTexto");
}

QString Confere(const TDescricao &d, const QString &texto, bool marcado, QVariant &valor)
{
    // Clearing valor first means every error return leaves it invalid.
    valor = QVariant();
    const QString t = texto.trimmed();
    if (d.tipo == u"Booleano") {
        // Booleano ignores the text and never fails.
        valor = marcado;
        return QString();
    }
    if (d.tipo == u"Inteiro") {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        // Blank text fails toLongLong, so an integer cannot be left empty. With min 1 and max 10,
        // "12" gets " entre 1 e 10" in the message.
        if (!ok || !DentroDaFaixa(d, double(v)))
            return QStringLiteral("O valor deve ser um número inteiro%1.").arg(Faixa(d));
        valor = v;
        return QString();
    }
    if (d.tipo == u"Decimal") {
        bool ok = false;
        double v = Local().toDouble(t, &ok);
        // A failed Brazilian parse is retried with the C locale, where "." is the decimal mark,
        // but only when the text has no comma. "2,75" already succeeds on the first parse as 2.75.
        if (!ok && !t.contains(u','))
            v = QLocale::c().toDouble(t, &ok);
        if (!ok || !DentroDaFaixa(d, v))
            return QStringLiteral("O valor deve ser um número%1 (use a vírgula para os decimais).").arg(Faixa(d));
        valor = v;
        return QString();
    }
    if (d.tipo == u"Hora") {
        // Hora may be left blank, which keeps valor null.
        if (t.isEmpty())
            return QString();
        static const QRegularExpression formato(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
        const QRegularExpressionMatch m = formato.match(t);
        const int h = m.hasMatch() ? m.captured(1).toInt() : -1, min = m.hasMatch() ? m.captured(2).toInt() : -1;
        // Text that does not match gives -1 for both parts and fails. "7:05" passes and is stored
        // as "07:05"; "24:00" fails.
        if (h < 0 || h > 23 || min < 0 || min > 59)
            return QStringLiteral("Informe a hora no formato hh:mm, entre 00:00 e 23:59.");
        valor = QTime(h, min).toString(QStringLiteral("HH:mm"));
        return QString();
    }
    // Texto
    if (texto.size() > TamanhoTexto)
        return QStringLiteral("O valor pode ter no máximo %1 caracteres.").arg(TamanhoTexto);
    // The length check uses the untrimmed text, and the untrimmed text is what gets stored; text
    // that trims to empty stays null.
    if (!t.isEmpty())
        valor = texto;
    return QString();
}

QString Texto(const QString &tipo, const QVariant &valor)
{
    // Invalid and null values both give an empty string.
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (tipo == u"Booleano")
        return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    if (tipo == u"Inteiro")
        return QString::number(valor.toLongLong());
    if (tipo == u"Decimal")
        return Numero(valor.toDouble());
    // Texto and Hora values are already strings.
    return valor.toString();
}

QString Regra(const TDescricao &d)
{
    if (d.tipo == u"Inteiro")
        return QStringLiteral("Número inteiro") + Faixa(d) + u'.';
    if (d.tipo == u"Decimal")
        return QStringLiteral("Número com decimais") + Faixa(d) + u'.';
    if (d.tipo == u"Booleano")
        return QStringLiteral("Marcado ou desmarcado.");
    if (d.tipo == u"Hora")
        return QStringLiteral("Hora no formato hh:mm, entre 00:00 e 23:59 (em branco: sem limite definido).");
    return QStringLiteral("Texto de até %1 caracteres.").arg(TamanhoTexto);
}

} // namespace ValorParametro

TfrmCadParametro::TfrmCadParametro(QWidget *parent) : TCadAdministracao(parent)
{
    setWindowTitle(QStringLiteral("Parâmetros do Sistema"));
    // The program's parameters are fixed: only their values change.
    tbtInclui->setVisible(false);
    tbtExclui->setVisible(false);
    LocalizarPor({QStringLiteral("Parâmetro"), QStringLiteral("Descrição")});

    edtNmParametro = Controle<QLineEdit>(QStringLiteral("Parâmetro"), QStringLiteral("edtNmParametro"));
    edtNmParametro->setReadOnly(true);
    edtDsParametro = Controle<QPlainTextEdit>(QStringLiteral("Descrição"), QStringLiteral("edtDsParametro"));
    edtDsParametro->setReadOnly(true);
    edtDsParametro->setMaximumHeight(80);
    // pnlValor holds both the line edit and the checkbox side by side; SetFields shows only one of
    // them.
    pnlValor = Controle<QWidget>(QStringLiteral("Valor"), QStringLiteral("pnlValor"));
    auto *lv = new QHBoxLayout(pnlValor);
    lv->setContentsMargins(0, 0, 0, 0);
    edtValor = new QLineEdit(pnlValor);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    // This is the same limit Confere checks for text.
    edtValor->setMaxLength(ValorParametro::TamanhoTexto);
    chbValor = new QCheckBox(QStringLiteral("Sim"), pnlValor);
    chbValor->setObjectName(QStringLiteral("chbValor"));
    chbValor->hide();
    lv->addWidget(edtValor, 1);
    lv->addWidget(chbValor, 1);
    lblRegra = Controle<QLabel>(QString(), QStringLiteral("lblRegra"));
    lblRegra->setWordWrap(true);

    DefineProcedimentos(QStringLiteral("SPIcntParametro"), QStringLiteral("SPUcntParametro_Valor"),
                        QStringLiteral("SPDcntParametro"));
    // The key callback adds the four value parameters as typed nulls.
    DefineChave(QStringLiteral("idParametro"), TProcedimento::EntradaSaida, [](TProcedimento &sp) {
        sp.param(QStringLiteral("vlInteger"), QMetaType::LongLong, QVariant())
            .param(QStringLiteral("vlBoolean"), QMetaType::Bool, QVariant())
            .param(QStringLiteral("vlTexto"), QMetaType::QString, QVariant())
            .param(QStringLiteral("vlDecimal"), QMetaType::Double, QVariant());
    });
    resize(820, 520);
}

void TfrmCadParametro::tbtIncluiClick()
{
    // Only sets NaoInclui; the include button is already hidden.
    NaoInclui = true;
}

void TfrmCadParametro::tbtExcluiClick()
{
    NaoExclui = true;
}

void TfrmCadParametro::MontaQry(bool PreencherCampos)
{
    // The left join from the descriptions lists every parameter, stored or not, and flCadastrado
    // tells the two cases apart. Valor takes the column that matches nmTipo, and decimals show ","
    // in place of ".".
    QRY.add(QStringLiteral("Select ") + Top100()
            + QStringLiteral("D.idParametro, D.nmParametro, D.dsParametro, D.nmTipo, D.vlMinimo, D.vlMaximo,"))
        .add(QStringLiteral("       P.vlInteger, P.vlBoolean, P.vlTexto, P.vlDecimal,"))
        .add(QStringLiteral("       CASE WHEN P.idParametro IS NULL THEN 0 ELSE 1 END AS flCadastrado,"))
        .add(QStringLiteral("       D.nmParametro AS [Parâmetro],"))
        .add(QStringLiteral("       CASE D.nmTipo WHEN 'Inteiro' THEN CAST(P.vlInteger AS VARCHAR(20))"))
        .add(QStringLiteral("                     WHEN 'Booleano' THEN CASE P.vlBoolean WHEN 1 THEN 'Sim' WHEN 0 THEN 'Não' END"))
        .add(QStringLiteral("                     WHEN 'Decimal' THEN REPLACE(CAST(P.vlDecimal AS VARCHAR(30)), '.', ',')"))
        .add(QStringLiteral("                     ELSE P.vlTexto END AS [Valor],"))
        .add(QStringLiteral("       D.dsParametro AS [Descrição]"))
        .add(QStringLiteral("From velParametroDescricao D WITH (NOLOCK)"))
        .add(QStringLiteral("Left Join cntParametro P WITH (NOLOCK) ON P.idParametro = D.idParametro"))
        .add(QStringLiteral(" Where 1 = 1"));
    if (FiltraChave(PreencherCampos))
        QRY.add(QStringLiteral(" and D.idParametro = :ChaveID")).bind(QStringLiteral("ChaveID"), ChaveID);
    if (Localizando()) {
        // Criterion 0 searches the name; any other value searches the description.
        QRY.add(Criterio() == 0 ? QStringLiteral(" and D.nmParametro LIKE :texto")
                                : QStringLiteral(" and D.dsParametro LIKE :texto"))
            .bind(QStringLiteral("texto"), TextoContem());
    }
    QRY.add(QStringLiteral(" Order by D.nmParametro") + Limite100());
}

void TfrmCadParametro::SetVisible()
{
    AdicionaColuna(QStringLiteral("Parâmetro"), QStringLiteral("Parâmetro"), 280);
    AdicionaColuna(QStringLiteral("Valor"), QStringLiteral("Valor"), 110);
    AdicionaColuna(QStringLiteral("Descrição"), QStringLiteral("Descrição"), 400);
}

QString TfrmCadParametro::TabelaDoRegistro() const
{
    // Returns "cntParametro" only when the current parameter already has a row there, and empty
    // otherwise, including when the query has no row.
    return !QryVazia() && Campo(QStringLiteral("flCadastrado")).toInt() == 1 ? QStringLiteral("cntParametro")
                                                                             : QString();
}

void TfrmCadParametro::SetFields()
{
    if (QryVazia())
        return;
    ChaveID = Campo(QStringLiteral("idParametro")).toInt();
    m_nome = Campo(QStringLiteral("nmParametro")).toString().trimmed();
    // Type, minimum and maximum drive every ValorParametro call for this record. The type is
    // trimmed because all type comparisons are exact.
    m_descricao = {Campo(QStringLiteral("nmTipo")).toString().trimmed(), Campo(QStringLiteral("vlMinimo")),
                   Campo(QStringLiteral("vlMaximo"))};
    edtNmParametro->setText(m_nome);
    edtDsParametro->setPlainText(Campo(QStringLiteral("dsParametro")).toString().trimmed());
    lblRegra->setText(ValorParametro::Regra(m_descricao));
    const bool booleano = m_descricao.tipo == u"Booleano";
    // Only the column that matches the type is read.
    const QVariant valor = Campo(ValorParametro::Coluna(m_descricao.tipo));
    edtValor->setVisible(!booleano);
    chbValor->setVisible(booleano);
    edtValor->setText(booleano ? QString() : ValorParametro::Texto(m_descricao.tipo, valor));
    // A null or false boolean shows unchecked.
    chbValor->setChecked(booleano && !valor.isNull() && valor.toBool());
}

void TfrmCadParametro::Foco()
{
    // isVisibleTo is true even before the window is shown, so the right control gets focus on the
    // first display.
    if (chbValor->isVisibleTo(this)) {
        chbValor->setFocus();
    } else {
        edtValor->setFocus();
        edtValor->selectAll();
    }
}

bool TfrmCadParametro::ConfereRegistro()
{
    // m_valor is set only here. PreencheParametros and GravaComplementos send and audit whatever
    // it holds.
    const QString erro = ValorParametro::Confere(m_descricao, edtValor->text(), chbValor->isChecked(), m_valor);
    if (erro.isEmpty())
        return true;
    // The visible control is passed to Recusa together with the message.
    Recusa(erro, chbValor->isVisibleTo(this) ? static_cast<QWidget *>(chbValor) : edtValor);
    edtValor->selectAll();
    return false;
}

// Inside the save's transaction: the value stored before this save.
void TfrmCadParametro::SetUpdate()
{
    const QString coluna = ValorParametro::Coluna(m_descricao.tipo);
    TConsulta q;
    q.add(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM cntParametro WHERE idParametro = :idParametro"))
        .bind(QStringLiteral("idParametro"), ChaveID);
    q.abre();
    // With no stored row yet, the previous value is an empty string.
    m_valorAntes = q.proximo() ? ValorParametro::Texto(m_descricao.tipo, q.valor(0)) : QString();
    // The old value is queried before control passes to TCadAdministracao::SetUpdate.
    TCadAdministracao::SetUpdate();
}

void TfrmCadParametro::PreencheParametros(TProcedimento &sp)
{
    const QString coluna = ValorParametro::Coluna(m_descricao.tipo);
    // Only the type's column carries m_valor; for example, Inteiro 42 sends vlInteger 42 and nulls
    // in the other three columns.
    auto valor = [&](const QString &c) { return c == coluna ? m_valor : QVariant(); };
    sp.param(QStringLiteral("vlInteger"), QMetaType::LongLong, valor(QStringLiteral("vlInteger")))
        .param(QStringLiteral("vlBoolean"), QMetaType::Bool, valor(QStringLiteral("vlBoolean")))
        .param(QStringLiteral("vlTexto"), QMetaType::QString, valor(QStringLiteral("vlTexto")))
        .param(QStringLiteral("vlDecimal"), QMetaType::Double, valor(QStringLiteral("vlDecimal")));
}

void TfrmCadParametro::GravaComplementos()
{
    // Old and new values are both formatted by Texto, so they compare in the same form, for
    // example "Sim" to "Não".
    Administracao::Audita(QStringLiteral("Parâmetro"), ChaveID, m_nome,
                          {{QStringLiteral("Valor"), m_valorAntes, ValorParametro::Texto(m_descricao.tipo, m_valor)}});
}
