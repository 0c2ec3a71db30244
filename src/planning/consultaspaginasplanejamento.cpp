/*
 * Builds the SQL of the plan's detail pages, either into a TConsulta or as text for callers that
 * bind :idPlanejamento and similar names themselves. Each Monta function clears the query, appends
 * the text and binds its keys. One shared helper turns the activities page's department choice
 * into SQL, so objectives and activities are filtered the same way. Lists left unordered in SQL
 * are sorted by the page with OrdemCodigo and OrdemAtividade, which compare codes as numbers when
 * they are whole numbers and as text otherwise.
 */
#include "planning/consultaspaginasplanejamento.h"

#include "data/consulta.h"
#include "planning/listaplanejamento.h"

namespace ConsultasPaginasPlanejamento {

void MontaPontos(TConsulta &q, int idPlanejamento, const QString &padrao)
{
    q.limpa();
    q.add(QStringLiteral("Select PS.idPontoPlanejamento, PS.dsPontoPlanejamento, TS.nmTipoPlanejamento, O.nmObjetivo,"));
    q.add(QStringLiteral("  PS.idUsuarioRegistro"));
    q.add(QStringLiteral("From vltPontoPlanejamento PS WITH (NOLOCK)"));
    // Inner joins: a point whose plan, type or objective has no row is not listed.
    q.add(QStringLiteral("Inner Join vltPlanejamento S WITH (NOLOCK) On S.idPlanejamento = PS.idPlanejamento"));
    q.add(QStringLiteral("Inner Join vltTipoPlanejamento TS WITH (NOLOCK) On TS.idTipoPlanejamento = PS.idTipoPlanejamento"));
    q.add(QStringLiteral("Inner Join vltObjetivo O WITH (NOLOCK) On O.idObjetivo = PS.idObjetivo"));
    q.add(QStringLiteral("Where S.idPlanejamento = :idPlanejamento"));
    q.bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    // An empty pattern adds no filter; otherwise the text goes to LIKE unchanged.
    if (!padrao.isEmpty())
        q.add(QStringLiteral("  and PS.dsPontoPlanejamento Like :padrao")).bind(QStringLiteral("padrao"), padrao);
    q.add(QStringLiteral("Order By TS.nmTipoPlanejamento, O.nmObjetivo, PS.dsPontoPlanejamento"));
}

void MontaObjetivos(TConsulta &q, int idPlanejamento, int idResponsavel)
{
    q.limpa();
    q.add(QStringLiteral("Select PO.idPlanejamentoObjetivo, ISNULL(D.nmDepartamento, 'SEM DEPARTAMENTO') nmDepartamento,"));
    q.add(QStringLiteral("  O.cdObjetivo, O.nmObjetivo, O.idObjetivo, O.flInativo, PO.vlPercentual"));
    q.add(QStringLiteral("From vltPlanejamentoObjetivo PO WITH (NOLOCK)"));
    q.add(QStringLiteral("Inner Join vltObjetivo O WITH (NOLOCK) On O.idObjetivo = PO.idObjetivo"));
    // A left join, so objectives without a department still come back, and ISNULL names them SEM
    // DEPARTAMENTO.
    q.add(QStringLiteral("Left Join tbgDepartamento D WITH (NOLOCK) On D.idDepartamento = O.idDepartamento"));
    q.add(QStringLiteral("Where PO.idPlanejamento = :idPlanejamento"));
    q.bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    // This filter tests D.idResponsavel, which is null for objectives without a department, so
    // those objectives drop out whenever it applies.
    if (idResponsavel > 0)
        q.add(QStringLiteral("  and D.idResponsavel = :idResponsavel")).bind(QStringLiteral("idResponsavel"), idResponsavel);
}

void MontaDepartamentosFiltro(TConsulta &q, int idPlanejamento)
{
    q.limpa();
    // DISTINCT gives one row per department. All objectives without a department share a single
    // row whose idDepartamento is null.
    q.add(QStringLiteral("Select DISTINCT D.idDepartamento, ISNULL(D.nmDepartamento, 'SEM DEPARTAMENTO') nmDepartamento"));
    q.add(QStringLiteral("From vltPlanejamentoObjetivo PO WITH (NOLOCK)"));
    q.add(QStringLiteral("Inner Join vltObjetivo O WITH (NOLOCK) On O.idObjetivo = PO.idObjetivo"));
    q.add(QStringLiteral("Left Join tbgDepartamento D WITH (NOLOCK) On D.idDepartamento = O.idDepartamento"));
    q.add(QStringLiteral("Where PO.idPlanejamento = :idPlanejamento"));
    q.bind(QStringLiteral("idPlanejamento"), idPlanejamento);
}

namespace {
void filtraDepartamento(TConsulta &q, const FiltroDepartamento &departamento)
{
    // When the filter is not active, no clause is added and every department passes.
    if (!departamento.ativo)
        return;
    // A key of 0 or below selects the objectives with no department.
    if (departamento.id > 0)
        q.add(QStringLiteral("  and O.idDepartamento = :idDepartamento"))
            .bind(QStringLiteral("idDepartamento"), departamento.id);
    else
        q.add(QStringLiteral("  and O.idDepartamento IS NULL"));
}
} // namespace

void MontaObjetivosFiltro(TConsulta &q, int idPlanejamento, const FiltroDepartamento &departamento)
{
    q.limpa();
    q.add(QStringLiteral("Select O.idObjetivo, O.nmObjetivo, O.cdObjetivo"));
    q.add(QStringLiteral("From vltPlanejamentoObjetivo PO WITH (NOLOCK)"));
    q.add(QStringLiteral("Inner Join vltObjetivo O WITH (NOLOCK) On O.idObjetivo = PO.idObjetivo"));
    // Inactive objectives are left out of the filter list.
    q.add(QStringLiteral("Where O.flInativo = 0 and PO.idPlanejamento = :idPlanejamento"));
    q.bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    filtraDepartamento(q, departamento);
}

void MontaAtividades(TConsulta &q, int idPlanejamento, const FiltroDepartamento &departamento, int idObjetivo)
{
    q.limpa();
    q.add(QStringLiteral("Select A.idAtividade, A.cdAtividade, A.nmAtividade, A.nrProgresso, O.nmObjetivo,"));
    q.add(QStringLiteral("  S.nmStatusAtividade, O.cdObjetivo"));
    q.add(QStringLiteral("From vltAtividade A WITH (NOLOCK)"));
    q.add(QStringLiteral("Inner Join vltObjetivo O WITH (NOLOCK) On O.idObjetivo = A.idObjetivo"));
    q.add(QStringLiteral("Inner Join vltStatusAtividade S WITH (NOLOCK) On S.idStatusAtividade = A.idStatusAtividade"));
    q.add(QStringLiteral("Where A.idPlanejamento = :idPlanejamento"));
    q.bind(QStringLiteral("idPlanejamento"), idPlanejamento);
    // Activities are matched by their own idPlanejamento, and the department filter applies
    // through their objective's idDepartamento.
    filtraDepartamento(q, departamento);
    if (idObjetivo > 0)
        q.add(QStringLiteral("  and O.idObjetivo = :idObjetivo")).bind(QStringLiteral("idObjetivo"), idObjetivo);
}

void MontaUsuarios(TConsulta &q, int idPlanejamento)
{
    q.limpa();
    q.add(QStringLiteral("Select AU.idPlanejamentoUsuario, AU.idUsuario, U.nmUsuario, U.nmLogin"));
    q.add(QStringLiteral("From vltPlanejamentoUsuario AU WITH (NOLOCK)"));
    q.add(QStringLiteral("Inner Join vwUsuario U WITH (NOLOCK) On U.idUsuario = AU.idUsuario"));
    // Users with dtInativo set are hidden, even while still linked to the plan.
    q.add(QStringLiteral("Where AU.idPlanejamento = :idPlanejamento and U.dtInativo IS NULL"));
    q.add(QStringLiteral("Order By U.nmUsuario"));
    q.bind(QStringLiteral("idPlanejamento"), idPlanejamento);
}

// The caller binds :idPlanejamento. Not Exists leaves out anyone already linked to that plan.
QString SqlUsuariosForaDoPlano()
{
    return QStringLiteral("Select U.idUsuario, U.nmUsuario, U.nmLogin From vwUsuario U WITH (NOLOCK) "
                          "Where U.dtInativo IS NULL and Not Exists (Select 1 From vltPlanejamentoUsuario PU WITH (NOLOCK) "
                          "Where PU.idUsuario = U.idUsuario and PU.idPlanejamento = :idPlanejamento) "
                          "Order By U.nmUsuario");
}

QString SqlPontosDoObjetivoNoPlano()
{
    return QStringLiteral("Select PO.idPontoPlanejamento From vltPontoObjetivo PO WITH (NOLOCK) "
                          "Inner Join vltPontoPlanejamento PP WITH (NOLOCK) On PP.idPontoPlanejamento = PO.idPontoPlanejamento "
                          "Where PO.idObjetivo = :idObjetivo and PP.idPlanejamento = :idPlanejamento");
}

QString SqlQtdObjetivosDoPonto()
{
    return QStringLiteral("SELECT COUNT(idObjetivo) Qtd FROM vltPontoObjetivo WITH (NOLOCK) "
                          "WHERE idPontoPlanejamento = :idPontoPlanejamento");
}

OrdemCodigo::OrdemCodigo(const QString &codigo) : original(codigo.trimmed())
{
    // Up to 18 digits always fits a qint64, so toLongLong cannot overflow; empty or longer codes
    // count as text. Example: " 007 " trims to "007", which is all digits, so numero is 7.
    bool numero = !original.isEmpty() && original.size() <= 18;
    for (QChar c : original)
        numero = numero && c >= u'0' && c <= u'9';
    texto = !numero;
    if (numero)
        this->numero = original.toLongLong();
}

bool OrdemCodigo::operator<(const OrdemCodigo &o) const
{
    // A numeric key sorts before a text key, whatever their values.
    if (texto != o.texto)
        return !texto;
    if (!texto)
        return numero < o.numero;
    // Text is compared with text through ListaPlanejamento::ComparaTexto.
    return ListaPlanejamento::ComparaTexto(original, o.original) < 0;
}

// inicio is the activity code with its dots removed, trimmed, cut to its first two characters.
// "1.5.2" becomes "152", then "15", a numeric key of 15; "A.3" becomes "A3", a text key.
OrdemAtividade::OrdemAtividade(const QString &cdObjetivo, const QString &cdAtividade)
    : tamanhoObjetivo(cdObjetivo.trimmed().size()),
      inicio(QString(cdAtividade).remove(u'.').trimmed().left(2)),
      codigo(cdAtividade)
{
}

bool OrdemAtividade::operator<(const OrdemAtividade &o) const
{
    // The shorter trimmed objective code wins first, before the activity code is looked at.
    if (tamanhoObjetivo != o.tamanhoObjetivo)
        return tamanhoObjetivo < o.tamanhoObjetivo;
    // OrdemCodigo offers only operator<, so equal starts are found by testing both directions.
    // Only then does the comparison fall back to the whole code.
    if (inicio < o.inicio)
        return true;
    if (o.inicio < inicio)
        return false;
    return ListaPlanejamento::ComparaTexto(codigo, o.codigo) < 0;
}

} // namespace ConsultasPaginasPlanejamento
