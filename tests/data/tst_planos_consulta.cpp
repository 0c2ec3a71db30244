// The query plans of the steps users take on the big tables (activities,
// objectives, protocols and their links), on a data set of the benchmarks'
// generators with the statistics the program keeps: none reads one of those
// tables whole. A list shown a page at a time (TOP n in the order of an
// index) may walk that index, since it stops at the page. The data set is
// the generators' at scale 0.3 (60,000 activities, 15,000 protocols), where
// the planner already weighs the tables as at scale 10; VELTO_ESCALA_PLANOS
// runs it at another scale.
#include "ambiente.h"

#include "../../bench/gerador.h"
#include "../../bench/gerador_atividade.h"
#include "../../bench/gerador_objetivo.h"
#include "../../bench/gerador_sprint.h"

#include "activities/consultasatividade.h"
#include "data/consulta.h"
#include "data/dialeto.h"
#include "planning/consultasimpressao.h"
#include "planning/consultasobjetivo.h"
#include "planning/consultaspaginasplanejamento.h"
#include "planning/consultasplanejamento.h"
#include "sprints/consultasescolha.h"
#include "sprints/consultasprotocolo.h"
#include "sprints/consultassprint.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// EXPLAIN QUERY PLAN of the statement as the data layer runs it.
QStringList plano(const TConsulta &q)
{
    // The plan is taken on the program's own connection, so it reflects the statistics that were
    // loaded when initTestCase reopened the database.
    QSqlQuery s(DM()->banco());
    // The text goes through the dialect's translation first, so the plan is for the statement the
    // data layer actually sends, not for the portable text TConsulta holds.
    s.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + DM()->dialeto().traduz(q.texto()));
    // Each named value is bound as ":name" after the same TConsulta::paraBanco conversion the data
    // layer applies.
    for (auto it = q.valores().cbegin(); it != q.valores().cend(); ++it)
        s.bindValue(u':' + it.key(), TConsulta::paraBanco(it.value()));
    // A failed prepare or exec comes back as a single "ERRO: " line, which semLeituraInteira
    // treats as a failure rather than as an empty plan.
    if (!s.exec())
        return {QStringLiteral("ERRO: ") + s.lastError().text()};
    QStringList l;
    // Column 3 of an EXPLAIN QUERY PLAN row is its detail text, such as "SCAN A USING INDEX ..."
    // or "SEARCH ...". The id and parent columns are dropped, so nesting is lost but each line
    // still names its table.
    while (s.next())
        l << s.value(3).toString();
    return l;
}

// One user step: a title that becomes the data row's name, a builder that fills the TConsulta, and
// the tables whose SCAN lines are judged.
struct Passo {
    const char *titulo;
    std::function<void(TConsulta &)> monta;
    // Compared with the second word of a SCAN line, so each entry must be spelled as the plan
    // prints it: the alias when the statement gives one.
    QStringList grandes; // the aliases (or names) of the big tables in the statement
    // When true, a SCAN of a big table passes only if it walks an index. When false, any SCAN of a
    // listed table fails the row.
    bool paginado = false;
};

} // namespace

class TstPlanosConsulta : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> m_amb;
    // Filled in initTestCase from the generated data. The step lambdas capture this and read these
    // ids only when semLeituraInteira calls them.
    int m_plano = 0, m_sprint = 0, m_solicitante = 0, m_protocolo = 0, m_objetivo = 0;

private slots:
    void initTestCase()
    {
        // Without demo data the database holds only what the generators add below.
        m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
        // The generators write through the raw sqlite3 handle beneath the Qt connection.
        sqlite3 *h = TBancoEmbutido::handle(DM()->banco());
        // The default scale is 0.3. A value that is not a number converts to 0.0.
        const double escala = qEnvironmentVariableIsSet("VELTO_ESCALA_PLANOS") ? qEnvironmentVariable("VELTO_ESCALA_PLANOS").toDouble() : 0.3;
        Gerador::gera(h, escala);
        GeradorObjetivo::complementa(h);
        GeradorAtividade::complementa(h);
        // The sprint generator gets the same scale as Gerador::gera; the two other complements
        // take only the handle.
        GeradorSprint::complementa(h, escala);
        // Opened again as the program opens a file: its statistics.
        DM()->fecha();
        // ConectaBD fills erro on failure, and the message becomes the reason the whole test case
        // stops.
        QString erro;
        QVERIFY2(m_amb->sessao().ConectaBD(erro), qPrintable(erro));
        // The big plan is found by the name the generator gives it; a NULL result converts to 0.
        m_plano = m_amb->valor(QStringLiteral("SELECT idPlanejamento FROM vltPlanejamento WHERE nmPlanejamento = :n"),
                               {{QStringLiteral("n"), Gerador::NomePlanoAmplo()}})
                      .toInt();
        m_sprint = m_amb->valor(QStringLiteral("SELECT idSprint FROM proSprint WHERE dsSprint = :d"),
                                {{QStringLiteral("d"), GeradorSprint::DescricaoSprintGrande}})
                       .toInt();
        // The requester with the most protocols, so the protocol list is planned against the
        // heaviest filter value; LIMIT 1 keeps one of any ties.
        m_solicitante = m_amb->valor(QStringLiteral("SELECT idSolicitante FROM proProtocolo GROUP BY idSolicitante "
                                                    "ORDER BY COUNT(*) DESC LIMIT 1"))
                            .toInt();
        // The highest protocol id, used by the history step.
        m_protocolo = m_amb->valor(QStringLiteral("SELECT MAX(idProtocolo) FROM proProtocolo")).toInt();
        // The highest objective id linked to the plan, used by the steps that narrow to one
        // objective.
        m_objetivo = m_amb->valor(QStringLiteral("SELECT MAX(idObjetivo) FROM vltPlanejamentoObjetivo "
                                                 "WHERE idPlanejamento = :p"),
                                  {{QStringLiteral("p"), m_plano}})
                         .toInt();
        // A 0 here means a lookup found no row, so the generated data lacks the named plan, the
        // big sprint, protocols or linked objectives.
        QVERIFY(m_plano > 0 && m_sprint > 0 && m_solicitante > 0 && m_objetivo > 0);
        // At least 10,000 activities, so the planner weighs vltAtividade as a big table.
        QVERIFY(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividade")).toInt() >= 10000);
    }

    void cleanupTestCase() { m_amb.reset(); }

    // One data row per step, named by its title and carrying only its index into passos().
    void semLeituraInteira_data()
    {
        QTest::addColumn<int>("indice");
        // passos() is first built here, after initTestCase, so the dialect its builders capture by
        // value is the one of the reopened connection.
        for (int i = 0; i < passos().size(); ++i)
            QTest::newRow(passos().at(i).titulo) << i;
    }

    void semLeituraInteira()
    {
        QFETCH(int, indice);
        const Passo &p = passos().at(indice);
        TConsulta q;
        // Every row builds a fresh TConsulta, so no bindings carry over from one step to the next.
        p.monta(q);
        const QStringList linhas = plano(q);
        // An empty plan or an error line fails the row, and the message shows the whole plan.
        QVERIFY2(!linhas.isEmpty() && !linhas.first().startsWith(QLatin1String("ERRO")), qPrintable(linhas.join(u'\n')));
        for (const QString &l : linhas) {
            // Only SCAN lines can read a table whole. SEARCH lines already seek through an index,
            // and lines such as "USE TEMP B-TREE" name no table.
            if (!l.startsWith(QLatin1String("SCAN ")))
                continue;
            // The second space-separated word is the table or alias: "SCAN A USING INDEX ix" gives
            // "A".
            const QString alvo = l.section(u' ', 1, 1);
            // Scans of small tables are allowed in any step.
            if (!p.grandes.contains(alvo))
                continue;
            // Either index form counts; a bare "SCAN A" does not.
            const bool porIndice = l.contains(QLatin1String(" USING INDEX ")) || l.contains(QLatin1String(" USING COVERING INDEX "));
            // "SCAN O USING INDEX ..." passes in a paginated step such as the activity list but
            // fails in a step with paginado false. The message shows the offending line first,
            // then the full plan.
            QVERIFY2(p.paginado && porIndice, qPrintable(QStringLiteral("%1\n%2").arg(l, linhas.join(u'\n'))));
        }
    }

private:
    const QList<Passo> &passos()
    {
        // Built once per process as a function-local static. The [this] captures point at the
        // single object QTEST_MAIN creates.
        static const QList<Passo> l = [this] {
            using namespace Qt::Literals::StringLiterals;
            // Copied once and captured by value by the builders that need the dialect.
            const TDialeto d = DM()->dialeto();
            QList<Passo> r;
            // The unfiltered list is checked as paginated: A and O may be scanned, but only
            // through an index.
            r.append({"Cadastro de atividades: lista", [](TConsulta &q) { ConsultasAtividade::Lista(q, {}); },
                      {u"A"_s, u"O"_s}, true});
            r.append({"Cadastro de atividades: busca por plano",
                      [](TConsulta &q) {
                          ConsultasAtividade::FiltroLista f;
                          // With limitar off, this step is checked as not paginated, so neither A
                          // nor O may appear in a SCAN line at all.
                          f.limitar = false;
                          f.criterio = 1;
                          // The search text goes through TDialeto::contem before it reaches the
                          // filter.
                          f.texto = TDialeto::contem(u"PLANEJAMENTO AMPLO"_s);
                          ConsultasAtividade::Lista(q, f);
                      },
                      {u"A"_s, u"O"_s}});
            r.append({"Editor de atividade: objetivos do plano",
                      [this](TConsulta &q) { ConsultasAtividade::ObjetivosDoPlano(q, m_plano, 0); }, {u"O"_s, u"PO"_s}});
            r.append({"Editor de atividade: atividades superiores",
                      [this](TConsulta &q) { ConsultasAtividade::AtividadesSuperiores(q, m_plano, m_objetivo); },
                      {u"A"_s}});
            r.append({"Planejamento: lista",
                      [d](TConsulta &q) {
                          ConsultasPlanejamento::FiltroLista f;
                          f.visibilidade = ConsultasPlanejamento::Visibilidade::Todos;
                          ConsultasPlanejamento::MontaLista(q, f, d);
                      },
                      {u"P"_s}, true});
            r.append({"Planejamento: gráfico por status",
                      [this](TConsulta &q) { ConsultasPlanejamento::MontaGraficoStatus(q, m_plano); }, {u"A"_s, u"O"_s}});
            r.append({"Planejamento: pontos",
                      [this](TConsulta &q) { ConsultasPaginasPlanejamento::MontaPontos(q, m_plano, QString()); },
                      {u"PP"_s, u"PO"_s}});
            r.append({"Planejamento: objetivos",
                      [this](TConsulta &q) { ConsultasPaginasPlanejamento::MontaObjetivos(q, m_plano, 0); },
                      {u"PO"_s, u"O"_s}});
            r.append({"Planejamento: atividades",
                      [this](TConsulta &q) { ConsultasPaginasPlanejamento::MontaAtividades(q, m_plano, {}, 0); },
                      {u"A"_s, u"O"_s}});
            r.append({"Planejamento: atividades de um objetivo",
                      [this](TConsulta &q) { ConsultasPaginasPlanejamento::MontaAtividades(q, m_plano, {}, m_objetivo); },
                      {u"A"_s, u"O"_s}});
            r.append({"Planejamento: filtro de departamentos",
                      [this](TConsulta &q) { ConsultasPaginasPlanejamento::MontaDepartamentosFiltro(q, m_plano); },
                      {u"PO"_s, u"O"_s}});
            r.append({"Planejamento: usuários",
                      [this](TConsulta &q) { ConsultasPaginasPlanejamento::MontaUsuarios(q, m_plano); }, {u"AU"_s}});
            r.append({"Impressão: gráfico",
                      [this](TConsulta &q) { ConsultasImpressao::MontaGrafico(q, m_plano, 0); }, {u"A"_s, u"O"_s, u"PO"_s}});
            r.append({"Impressão: objetivos e atividades",
                      [this](TConsulta &q) { ConsultasImpressao::MontaObjetivos(q, m_plano, true); },
                      {u"A"_s, u"O"_s, u"PO"_s}});
            r.append({"Objetivos: lista",
                      [d](TConsulta &q) { ConsultasObjetivo::MontaLista(q, {}, d); }, {u"O"_s}, true});
            r.append({"Sprint: protocolos",
                      [this, d](TConsulta &q) { ConsultasSprint::MontaProtocolos(q, m_sprint, 0, 0, d); },
                      {u"PS"_s, u"P"_s}});
            r.append({"Sprint: protocolos da página Atividades",
                      [this](TConsulta &q) { ConsultasEscolha::MontaProtocolosDaAbaAtividades(q, m_sprint, 0, 0); },
                      {u"PS"_s, u"P"_s}});
            r.append({"Sprint: atividades",
                      [this](TConsulta &q) { ConsultasEscolha::MontaAtividades(q, m_sprint, 0, 0); },
                      {u"PS"_s, u"P"_s, u"A"_s}});
            r.append({"Sprint: importação",
                      [this](TConsulta &q) { ConsultasEscolha::MontaProtocolosImportacao(q, m_sprint); },
                      {u"PS"_s, u"P"_s}});
            r.append({"Escolha de protocolos: filtros iniciais",
                      [](TConsulta &q) {
                          ConsultasEscolha::FiltroEscolha f;
                          f.idDestino = 1;
                          f.idStatusSolicitacao = 1;
                          // A fixed date keeps the plan independent of the day the test runs.
                          ConsultasEscolha::MontaProtocolos(q, f, QDate(2026, 12, 1));
                      },
                      {u"P"_s, u"PS"_s}});
            r.append({"Escolha de protocolos: solicitantes", [](TConsulta &q) { ConsultasEscolha::MontaSolicitantes(q); },
                      {u"PR"_s}});
            // m_solicitante is the requester with the most protocols, so the paged list is checked
            // against its largest result.
            r.append({"Protocolos: lista",
                      [this, d](TConsulta &q) {
                          ConsultasProtocolo::FiltroLista f;
                          f.idSolicitante = m_solicitante;
                          ConsultasProtocolo::MontaLista(q, f, d);
                      },
                      {u"P"_s}, true});
            r.append({"Protocolos concluídos ou rejeitados",
                      [this](TConsulta &q) { ConsultasProtocolo::MontaConcluidosOuRejeitados(q, m_solicitante); },
                      {u"P"_s}});
            r.append({"Protocolos: histórico",
                      [this](TConsulta &q) { ConsultasProtocolo::MontaHistorico(q, m_protocolo); }, {u"H"_s}});
            return r;
        }();
        return l;
    }
};

QTEST_MAIN(TstPlanosConsulta)
#include "tst_planos_consulta.moc"
