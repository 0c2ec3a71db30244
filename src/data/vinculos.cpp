/*
 * Replaces an owner's link rows in one pass: it reads the linked keys, calls the caller's delete
 * procedure for each, then calls the insert procedure for each distinct chosen key. VinculosDoPar
 * builds the query and both calls from one table and two column names.
 */
#include "data/vinculos.h"

#include "data/consulta.h"
#include "data/dm.h"

#include <QSet>
#include <optional>

void SubstituiVinculos(const TVinculos &vinculos, int dono, const QList<int> &escolhidos)
{
    // An own transaction is opened only when emTransacao reports none. confirma is reached only
    // after every call returned, so an exception skips it.
    std::optional<TTransacao> propria;
    if (!DM()->emTransacao())
        propria.emplace();

    QList<int> atuais;
    TConsulta q(vinculos.consultaAtuais);
    q.bind(QStringLiteral("dono"), dono);
    q.abre();
    while (q.proximo())
        atuais << q.valor(0).toInt();
    q.fecha();

    for (int item : std::as_const(atuais)) {
        TProcedimento sp = vinculos.exclusao(dono, item);
        sp.executaGravacao();
    }
    // Example: escolhidos {3, 5, 3} inserts 3 and 5 once each.
    QSet<int> feitos;
    for (int item : escolhidos) {
        if (feitos.contains(item))
            continue;
        feitos.insert(item);
        TProcedimento sp = vinculos.inclusao(dono, item);
        sp.executaGravacao();
    }
    if (propria)
        propria->confirma();
}

TVinculos VinculosDoPar(const QString &tabela, const QString &colunaDono, const QString &colunaItem)
{
    TVinculos v;
    // Example: ("tab", "idA", "idB") gives "SELECT idB FROM tab WHERE idA = :dono", with calls to
    // SPDtab and SPItab.
    v.consultaAtuais = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :dono").arg(colunaItem, tabela, colunaDono);
    // The names are captured by value, so the returned TVinculos stays usable after the arguments
    // are gone.
    auto chamada = [tabela, colunaDono, colunaItem](const QString &prefixo) {
        return [=](int dono, int item) {
            TProcedimento sp(prefixo + tabela);
            sp.param(colunaDono, QMetaType::Int, dono).param(colunaItem, QMetaType::Int, item);
            return sp;
        };
    };
    v.exclusao = chamada(QStringLiteral("SPD"));
    v.inclusao = chamada(QStringLiteral("SPI"));
    return v;
}
