#include "data/vinculos.h"

#include "data/consulta.h"
#include "data/dm.h"

#include <QSet>
#include <optional>

void SubstituiVinculos(const TVinculos &vinculos, int dono, const QList<int> &escolhidos)
{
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
