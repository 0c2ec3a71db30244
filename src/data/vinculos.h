#pragma once
#include "data/procedimento.h"

#include <QList>
#include <QString>
#include <functional>

// A set of links of one owner row (the branches of an activity, the
// indicators of an objective, ...), saved as a whole: the keys linked now are
// read, each is removed through the delete procedure, and one link is
// inserted per chosen key. Each procedure call is built by the caller, since
// their parameters differ from table to table.
struct TVinculos {
    // SELECT of the linked keys (first column), with the owner bound as :dono.
    QString consultaAtuais;
    std::function<TProcedimento(int dono, int item)> exclusao;
    std::function<TProcedimento(int dono, int item)> inclusao;
};

// The link set of a table that is only the pair of keys (segUsuarioGrupo,
// SegOperacaoGrupo, ...): the keys read by `colunaItem` where `colunaDono`
// is the owner, removed through SPD<tabela> and added through SPI<tabela>,
// each called with the two columns as its parameters.
TVinculos VinculosDoPar(const QString &tabela, const QString &colunaDono, const QString &colunaItem);

// Replaces the links of `dono` by `escolhidos` (repeated keys count once).
// Runs in a transaction of its own, or inside the caller's when one is open,
// so an editor can save its record and all its links at once. Any rejected
// write (-1) or database error raises ErroBanco; with its own transaction the
// links are then left as they were.
void SubstituiVinculos(const TVinculos &vinculos, int dono, const QList<int> &escolhidos);
