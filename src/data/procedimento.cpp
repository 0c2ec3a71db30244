/*
 * Holds a stored procedure's name and its parameters in the order they were first declared.
 * Parameters are found by name in any case, with or without a leading "@". executa hands the
 * object to the connection's executor (DM()->executa), which sets output values and may set a
 * rejection message. executaGravacao turns a return of -1 into an ErroBanco, whose text comes from
 * that message or from TRecusa's name for the table the procedure writes.
 */
#include "data/procedimento.h"

#include "data/dm.h"
#include "data/erros.h"
#include "data/recusa.h"

namespace {
QString semArroba(const QString &nome)
{
    return nome.startsWith(u'@') ? nome.mid(1) : nome;
}
} // namespace

TProcedimento::TProcedimento(const QString &nome) : m_nome(nome) {}

int TProcedimento::indice(const QString &nome) const
{
    const QString n = semArroba(nome);
    // Linear search that returns the first case-insensitive match, or -1.
    for (int i = 0; i < m_parametros.size(); ++i)
        if (m_parametros.at(i).nome.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TProcedimento &TProcedimento::param(const QString &nome, const QVariant &valor, Direcao direcao)
{
    // A value with no type, QVariant(), is declared as a string.
    const auto tipo = valor.isValid() ? static_cast<QMetaType::Type>(valor.typeId()) : QMetaType::QString;
    return param(nome, tipo, valor, direcao);
}

TProcedimento &TProcedimento::param(const QString &nome, QMetaType::Type tipo, const QVariant &valor,
                                    Direcao direcao)
{
    const int i = indice(nome);
    // Declaring a name again replaces its type, value and direction but keeps its place, so the
    // order stays that of the first declaration.
    if (i >= 0) {
        m_parametros[i].valor = valor;
        m_parametros[i].tipo = tipo;
        m_parametros[i].direcao = direcao;
    } else {
        m_parametros.append({semArroba(nome), tipo, valor, direcao});
    }
    return *this;
}

QString TProcedimento::nomeSimples() const
{
    QString n = m_nome.trimmed();
    // "dbo.SPIvltAtividade;1" becomes "SPIvltAtividade"; another schema prefix is kept.
    const int pv = n.indexOf(u';');
    if (pv >= 0)
        n.truncate(pv);
    if (n.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive))
        n.remove(0, 4);
    return n;
}

void TProcedimento::executa()
{
    // Retorno is added as a null integer output only when the caller has not declared it; a
    // caller's own declaration is left as it is.
    if (indice(QStringLiteral("Retorno")) < 0)
        param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), Saida);
    // Cleared before each run, so a reason from an earlier call cannot show up for this one.
    m_mensagemRejeicao.clear();
    if (!DM())
        throw ErroBanco(QStringLiteral("Não há conexão com o banco de dados."));
    DM()->executa(*this);
}

QVariant TProcedimento::valor(const QString &nome) const
{
    const int i = indice(nome);
    return i >= 0 ? m_parametros.at(i).valor : QVariant();
}

bool TProcedimento::possui(const QString &nome) const
{
    return indice(nome) >= 0;
}

void TProcedimento::defineValor(const QString &nome, const QVariant &valor)
{
    const int i = indice(nome);
    if (i >= 0)
        m_parametros[i].valor = valor;
}

void TProcedimento::executaGravacao()
{
    executa();
    // Any value but -1 counts as a success, including 0, which a null Retorno gives.
    if (retorno() != -1)
        return;
    if (!mensagemRejeicao().isEmpty())
        throw ErroBanco(mensagemRejeicao());
    // Without a reason, the table's name for the procedure is used: "SPIvltAtividade" gives
    // "atividades", and an unknown name falls back to nomeSimples().
    const QString cadastro = TRecusa::NomeDoCadastro(m_nome);
    throw ErroBanco(cadastro.isEmpty() ? QStringLiteral("O banco de dados recusou a gravação (%1).").arg(nomeSimples())
                                       : QStringLiteral("O banco de dados recusou a gravação em %1.").arg(cadastro));
}

QString TProcedimento::textoRejeicao(const QString &mensagem) const
{
    return m_mensagemRejeicao.isEmpty() ? mensagem : mensagem + QStringLiteral("\n\n") + m_mensagemRejeicao;
}

int TProcedimento::retorno() const
{
    // A missing or null Retorno converts to 0.
    return valor(QStringLiteral("Retorno")).toInt();
}
