#pragma once
#include "data/erros.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class TProcedimento;

// One row of a table addressed by its key, read as it stands in the database.
// The record forms use it to tell whether a record still holds what the user
// was shown before writing over it (another user may have saved meanwhile).
namespace LinhaTabela {

using Chave = QList<QPair<QString, QVariant>>;

// The row of `tabela` whose key columns hold `chave`; nullopt when there is
// none. Column names are the map's keys in lower case. `bloqueia` (inside a
// transaction): on the server the row stays locked until the transaction
// ends, so nobody writes it between this read and the caller's write.
std::optional<QVariantMap> le(const QString &tabela, const Chave &chave, bool bloqueia = false);

// Equal values in the database's sense: null only equals null.
bool mesmoValor(const QVariant &a, const QVariant &b);

// The columns of `colunas` (any case) whose values differ between two reads
// of a row; columns missing from either read are skipped.
QStringList diferencas(const QVariantMap &antes, const QVariantMap &depois, const QStringList &colunas);

// The columns an update procedure writes: its input parameters (the key
// included; outputs and @Retorno left out).
QStringList ColunasGravadas(const TProcedimento &atualizacao);

} // namespace LinhaTabela

// Another user saved the record after the window opened it: it holds other
// values (Alterado) or is gone (Excluido). Nothing may be written over it.
class ErroConflito : public ErroVelto {
public:
    enum class Tipo { Alterado, Excluido };
    explicit ErroConflito(Tipo tipo);
    Tipo tipo() const { return m_tipo; }

private:
    Tipo m_tipo;
};

// The row of a record as a window loaded it, so that its save never writes
// over another user's: the window notes the row when it loads the record to
// change it (before reading what it shows, so a save landing between the two
// reads is refused rather than lost), and the save calls confere() inside its
// transaction before it writes.
class TLinhaLida {
public:
    // Notes the row of `tabela` whose key columns hold `chave`. False, with
    // nothing noted, when there is no such row.
    bool guarda(const QString &tabela, const LinhaTabela::Chave &chave);
    void esquece() { m_linha.reset(); }
    bool guardada() const { return m_linha.has_value(); }
    // The row as noted (column names in lower case); empty when none is.
    QVariantMap linha() const { return m_linha.value_or(QVariantMap()); }

    // Inside the save's transaction, before anything is written: reads the
    // row again (on the server locked until the transaction ends) and raises
    // ErroConflito when it is gone or one of `colunas` (any case) differs
    // from what was noted. Nothing is checked while no row is noted.
    void confere(const QStringList &colunas) const;
    // The same over the columns the update procedure writes.
    void confere(const TProcedimento &atualizacao) const;

    // The window's own write (inside its transaction) changed `colunas` of
    // the row: the noted row takes their stored values, so that its save
    // does not take that write for another user's.
    void incorpora(const QStringList &colunas);

private:
    QString m_tabela;
    LinhaTabela::Chave m_chave;
    std::optional<QVariantMap> m_linha;
};
