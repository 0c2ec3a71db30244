/*
 * Fills a department filter and a responsible filter that belong together. Monta() lists the
 * departments, chooses the user's own and then calls MontaResponsaveis(), which reads the chosen
 * department back through Chave(). So the responsible list always follows the department's current
 * entry.
 */
#include "sprints/filtrossprint.h"

#include "data/consulta.h"
#include "data/geral.h"
#include "sprints/consultassprint.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace FiltrosSprint {

int Chave(const QComboBox *filtro)
{
    // A negative key from CbbChave is raised to 0, which the callers read as "no department
    // chosen".
    return qMax(0, TGeral::CbbChave(filtro));
}

void MontaResponsaveis(const QComboBox *departamento, QComboBox *responsavel)
{
    TConsulta q;
    ConsultasSprint::MontaResponsaveis(q, Chave(departamento));
    Sessao().MontaCbb(QStringLiteral("-- TODOS --"), QStringLiteral("idUsuario"), QStringLiteral("nmUsuario"),
                      responsavel, q);
}

void Monta(int idSprint, QComboBox *departamento, QComboBox *responsavel)
{
    // Both blockers live to the end of the function, so every index change below reaches no
    // connected handler.
    const QSignalBlocker bd(departamento), br(responsavel);
    TGeral &s = Sessao();
    TConsulta q;
    ConsultasSprint::MontaDepartamentos(q);
    s.MontaCbb(QStringLiteral("-- Todos os Departamentos --"), QStringLiteral("idUnidadeFilial"),
               QStringLiteral("dsUnidade"), departamento, q);
    ConsultasSprint::MontaDepartamentoDoUsuario(q, s.idUsuario);
    q.abre();
    // With no row for the user the department is 0 and index 0, the placeholder, is chosen.
    const int dep = q.proximo() ? q.valor(0).toInt() : 0;
    q.fecha();
    // When the user's department is not in the list the lookup can yield a negative index; qMax
    // turns it into 0.
    departamento->setCurrentIndex(qMax(0, dep > 0 ? TGeral::CbbIndiceDoObjeto(departamento, dep) : 0));
    // This must follow the department choice, since the query reads that department's key.
    MontaResponsaveis(departamento, responsavel);
    const int meus = s.Volte(QStringLiteral("Select Count(*) AS Qtd From proProtocoloSprint WITH (NOLOCK) "
                                            "Where idSprint = :idSprint and idUsuarioResponsavel = :idUsuario"),
                             QStringLiteral("Qtd"), 0,
                             {{QStringLiteral("idSprint"), idSprint}, {QStringLiteral("idUsuario"), s.idUsuario}})
                         .toInt();
    // The user is chosen only when he has at least one protocol of this sprint; if he is not
    // listed, index 0 is kept.
    if (meus > 0)
        responsavel->setCurrentIndex(qMax(0, TGeral::CbbIndiceDoObjeto(responsavel, s.idUsuario)));
}

} // namespace FiltrosSprint
