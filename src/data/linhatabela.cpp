/*
 * Reads one row of a table by its key into a map of lower-cased column names, and compares two
 * such reads so that a record's save can refuse to write over a row that another user changed.
 * TLinhaLida keeps the table, the key and the noted row as its state. guarda fills them through
 * le(), confere reads the row again with the lock clause and raises ErroConflito, and incorpora
 * copies the window's own writes into the noted row. guarda must come first: with no row noted,
 * confere and incorpora do nothing.
 */
#include "data/linhatabela.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/procedimento.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace LinhaTabela {

namespace {
// Takes an ASCII letter or underscore followed by letters, digits or underscores: "tb_1" passes,
// while "dbo.t", "a b" and "" fail, so a schema-qualified table name is refused.
bool identificadorValido(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}
} // namespace

std::optional<QVariantMap> le(const QString &tabela, const Chave &chave, bool bloqueia)
{
    // Table and column names come from the program, never from what a user
    // typed; they are still checked, since they go into the text.
    if (!identificadorValido(tabela) || chave.isEmpty())
        throw ErroBanco(QStringLiteral("Tabela ou chave inválida para a leitura do registro: %1").arg(tabela));
    TConsulta q;
    // The dialect's lock text goes right after the table name. Without a connection, or with
    // bloqueia false, nothing is added.
    q.add(QStringLiteral("SELECT * FROM %1%2").arg(tabela, DM() && bloqueia ? DM()->dialeto().bloqueia() : QString()));
    for (int i = 0; i < chave.size(); ++i) {
        if (!identificadorValido(chave.at(i).first))
            throw ErroBanco(QStringLiteral("Coluna de chave inválida: %1").arg(chave.at(i).first));
        // With two key columns this builds "WHERE a = :k0" and "  AND b = :k1". The values go in
        // only as bound parameters, never into the text.
        q.add(QStringLiteral("%1 %2 = :k%3").arg(i == 0 ? QStringLiteral("WHERE") : QStringLiteral("  AND"),
                                                  chave.at(i).first)
                  .arg(i))
            .bind(QStringLiteral("k%1").arg(i), chave.at(i).second);
    }
    q.abre();
    // Only the first row found is read.
    if (!q.proximo())
        return std::nullopt;
    const QSqlRecord r = q.registro();
    QVariantMap linha;
    for (int i = 0; i < r.count(); ++i)
        linha.insert(r.fieldName(i).toLower(), q.valor(i));
    return linha;
}

bool mesmoValor(const QVariant &a, const QVariant &b)
{
    // An invalid QVariant and a null one count alike, so QVariant() equals a null integer but
    // never 0 or "".
    const bool nuloA = !a.isValid() || a.isNull();
    const bool nuloB = !b.isValid() || b.isNull();
    if (nuloA || nuloB)
        return nuloA == nuloB;
    if (a.typeId() == b.typeId())
        return a == b;
    // The types differ, so the values are compared as text: the integer 5 and the string "5" are
    // equal.
    return a.toString() == b.toString();
}

QStringList diferencas(const QVariantMap &antes, const QVariantMap &depois, const QStringList &colunas)
{
    QStringList r;
    for (const QString &c : colunas) {
        const QString k = c.toLower();
        const auto a = antes.constFind(k);
        const auto d = depois.constFind(k);
        if (a == antes.constEnd() || d == depois.constEnd())
            continue;
        if (!mesmoValor(a.value(), d.value()))
            r << c;
    }
    return r;
}

QStringList ColunasGravadas(const TProcedimento &atualizacao)
{
    QStringList colunas;
    // Input and EntradaSaida parameters are both kept. Only pure outputs and a parameter named
    // Retorno, in any case, are left out.
    for (const auto &par : atualizacao.parametros())
        if (par.direcao != TProcedimento::Saida && par.nome.compare(QStringLiteral("Retorno"), Qt::CaseInsensitive) != 0)
            colunas << par.nome;
    return colunas;
}

} // namespace LinhaTabela

ErroConflito::ErroConflito(Tipo tipo)
    : ErroVelto(tipo == Tipo::Excluido
                    ? QStringLiteral("Este registro foi excluído por outro usuário.")
                    : QStringLiteral("Este registro foi alterado por outro usuário depois que você o abriu.")),
      m_tipo(tipo)
{
}

bool TLinhaLida::guarda(const QString &tabela, const LinhaTabela::Chave &chave)
{
    // The old row is dropped before the read, so if le() throws, no row from an earlier guarda
    // stays noted.
    m_linha.reset();
    m_tabela = tabela;
    m_chave = chave;
    m_linha = LinhaTabela::le(tabela, chave);
    return m_linha.has_value();
}

void TLinhaLida::confere(const QStringList &colunas) const
{
    if (!m_linha)
        return;
    // bloqueia true, so inside the caller's transaction the row stays locked from this check until
    // the write.
    const auto agora = LinhaTabela::le(m_tabela, m_chave, true);
    if (!agora)
        throw ErroConflito(ErroConflito::Tipo::Excluido);
    if (!LinhaTabela::diferencas(*m_linha, *agora, colunas).isEmpty())
        throw ErroConflito(ErroConflito::Tipo::Alterado);
}

void TLinhaLida::confere(const TProcedimento &atualizacao) const
{
    confere(LinhaTabela::ColunasGravadas(atualizacao));
}

void TLinhaLida::incorpora(const QStringList &colunas)
{
    if (!m_linha)
        return;
    // A plain read without the lock. If the row is gone, the noted row is left as it was; columns
    // missing from the new read also keep their noted values.
    const auto agora = LinhaTabela::le(m_tabela, m_chave);
    if (!agora)
        return;
    for (const QString &c : colunas) {
        const QString k = c.toLower();
        if (agora->contains(k))
            m_linha->insert(k, agora->value(k));
    }
}
