// Benchmark of the sprint register's Protocolos and Atividades pages at
// scale 1 (the planning data set of gerador.h completed by gerador_sprint.h:
// 2,000 sprints of 25 protocols, and one sprint of 500 protocols of ten
// responsibles with ten activities each):
//   - showing the Protocolos page of the 500-protocol sprint (filters and list);
//   - a priority arrow (the swap in the database and the list rebuilt);
//   - showing the Atividades page of that sprint (filters and the 5,000
//     activities);
//   - a responsible chosen in its filter (the protocol filter and the list of
//     his 500 activities rebuilt), switching between two responsibles;
//   - a protocol chosen in its filter (its ten activities listed), switching
//     between two protocols;
//   - the done switch on an activity of the whole list (the write and the
//     row), ticked and unticked in turn;
// each through the register window (with the list painted at once, and
// without), plus the step's SQL through the data layer (TConsulta) and
// straight through the driver, in alternating rounds. Prints the medians in
// milliseconds of CPU, then the query plans.
//
//   bench_sprint [--escala N] [--rodadas N]
#include "bancada.h"
#include "gerador.h"
#include "gerador_sprint.h"

#include "sprints/cadsprint.h"
#include "sprints/consultasescolha.h"
#include "sprints/consultassprint.h"
#include "sprints/paginaatividadessprint.h"
#include "sprints/servicossprint.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using namespace Bancada;

class TBancada : public TfrmCadSprint {
public:
    using TfrmCadSprint::TfrmCadSprint;
    void abreSprint(int idSprint)
    {
        cmbLocalizaPor->setCurrentIndex(0);
        EdtTextoLocaliza->setText(GeradorSprint::DescricaoSprintGrande);
        btnLocalizaClick();
        PGC->setCurrentWidget(tbsDados);
        ChaveID = idSprint;
        pgcDados->setCurrentWidget(tbsProtocolos);
    }
    // What showing the Atividades page does.
    void mostraAtividades() { pagAtividades->carrega(ChaveID, ListaDeCores); }
};

// The done flag of an activity written straight through the driver.
void concluiBruto(int idAtividade, bool concluida)
{
    QSqlQuery s(DM()->banco());
    s.prepare(QStringLiteral("UPDATE proAtividade SET flConcluida = :fl WHERE idAtividade = :id"));
    s.bindValue(QStringLiteral(":fl"), concluida ? 1 : 0);
    s.bindValue(QStringLiteral(":id"), idAtividade);
    if (!s.exec())
        throw ErroBanco(QStringLiteral("falhou"), s.lastQuery());
}

} // namespace

int main(int argc, char **argv)
{
    TAmbiente ambiente(argc, argv);
    TLocal &sessao = ambiente.sessao();
    const int rodadas = ambiente.opcoes.rodadas;
    if (!ambiente.conecta(ambiente.configuracao(QStringLiteral("velto_bench_sprint"), false)))
        return 1;
    GeradorSprint::Totais sp;
    if (!ambiente.gera([&](sqlite3 *h) {
            const auto tot = Gerador::gera(h, ambiente.opcoes.escala);
            sp = GeradorSprint::complementa(h, ambiente.opcoes.escala);
            return QString::asprintf("%d usuários, %d protocolos, %d sprints, %d protocolos em sprints, %d atividades",
                                     tot.usuarios, sp.protocolos, sp.sprints, sp.protocolosSprint, sp.atividades);
        }))
        return 1;

    sessao.idUsuario = sessao.Volte(QStringLiteral("Select Min(idPessoa) Id From segUsuario"), QStringLiteral("Id")).toInt();
    sessao.Logado = true;
    sessao.Permissoes = QStringList{QStringLiteral("105012101"), QStringLiteral("105012102"), QStringLiteral("105012104"),
                                    QStringLiteral("105012105"), QStringLiteral("105012106")};

    TBancada janela;
    janela.resize(1400, 900);
    janela.show();
    QCoreApplication::processEvents();
    janela.abreSprint(int(sp.sprintGrande));
    QCoreApplication::processEvents();
    const int linhas = janela.lsvProtocolos->topLevelItemCount();
    std::printf("Sprint %lld: %d protocolos na lista\n", sp.sprintGrande, linhas);
    // The arrow works on the 25th protocol of the first responsible listed.
    const int linhaSeta = 24;
    auto selecionaSeta = [&] {
        QTreeWidgetItem *item = janela.lsvProtocolos->topLevelItem(linhaSeta);
        janela.lsvProtocolos->setCurrentItem(item);
        item->setSelected(true);
    };
    selecionaSeta();

    TConsulta sqlLista;
    ConsultasSprint::MontaProtocolos(sqlLista, int(sp.sprintGrande), 0, 0, DM()->dialeto());

    bool subir = true;
    auto seta = [&](bool pintar) {
        janela.MovePrioridade(subir);
        subir = !subir;
        if (pintar)
            janela.lsvProtocolos->viewport()->repaint();
    };
    // The Atividades page: the two first responsibles of the big sprint and,
    // for the done switch, three activities of the middle of the whole list.
    TPaginaAtividadesSprint &pagina = *janela.pagAtividades;
    QList<int> responsaveis;
    {
        TConsulta q(QStringLiteral("Select Distinct idUsuarioResponsavel From proProtocoloSprint "
                                   "Where idSprint = :idSprint Order by idUsuarioResponsavel"));
        q.bind(QStringLiteral("idSprint"), int(sp.sprintGrande));
        q.abre();
        while (q.proximo())
            responsaveis << q.valor(0).toInt();
    }
    if (responsaveis.size() < 2) {
        std::fprintf(stderr, "O sprint grande não tem dois responsáveis.\n");
        return 1;
    }
    janela.pgcDados->setCurrentWidget(janela.tbsAtividades);
    QCoreApplication::processEvents();
    const int atividades = pagina.lsvAtividades->topLevelItemCount();
    const int linhaConcluir = atividades / 2;
    const TproAtividade concluirSql = *TPaginaAtividadesSprint::Registro(pagina.lsvAtividades->topLevelItem(linhaConcluir + 1));
    const TproAtividade concluirBruto = *TPaginaAtividadesSprint::Registro(pagina.lsvAtividades->topLevelItem(linhaConcluir + 2));
    auto indice = [](QComboBox *c, int chave) { return TGeral::CbbIndiceDoObjeto(c, chave); };
    QComboBox *cmbResponsavel = pagina.cmbFiltroResponsavel_AbaAtividade, *cmbProtocolo = pagina.cmbProtocolos_AbaAtividades;
    const int iResp1 = indice(cmbResponsavel, responsaveis.at(0)), iResp2 = indice(cmbResponsavel, responsaveis.at(1));
    cmbResponsavel->setCurrentIndex(iResp1);
    const int atividadesResp = pagina.lsvAtividades->topLevelItemCount(), protocolosResp = cmbProtocolo->count() - 1;
    cmbResponsavel->setCurrentIndex(0);
    const int protocolosPagina = cmbProtocolo->count() - 1;
    const int idPs1 = cmbProtocolo->itemData(1).toInt();
    cmbProtocolo->setCurrentIndex(1);
    const int atividadesPs = pagina.lsvAtividades->topLevelItemCount();
    std::printf("Página Atividades: %d atividades, %d protocolos no filtro, %d responsáveis no filtro; responsável %d: "
                "%d protocolos, %d atividades; protocolo: %d atividades\n",
                atividades, protocolosPagina, cmbResponsavel->count() - 1, responsaveis.at(0), protocolosResp,
                atividadesResp, atividadesPs);
    janela.pgcDados->setCurrentWidget(janela.tbsProtocolos);
    QCoreApplication::processEvents();

    // The SQL of each step, as the page runs it.
    TConsulta sqlDepartamentos, sqlDepartamentoUsuario, sqlResponsaveis, sqlMeus, sqlProtocolosPagina, sqlAtividadesPagina,
        sqlProtocolosResp, sqlAtividadesResp, sqlAtividadesPs;
    ConsultasSprint::MontaDepartamentos(sqlDepartamentos);
    ConsultasSprint::MontaDepartamentoDoUsuario(sqlDepartamentoUsuario, sessao.idUsuario);
    ConsultasSprint::MontaResponsaveis(sqlResponsaveis, 0);
    sqlMeus.add(QStringLiteral("Select Count(*) AS Qtd From proProtocoloSprint WITH (NOLOCK) "
                               "Where idSprint = :idSprint and idUsuarioResponsavel = :idUsuario"))
        .bind(QStringLiteral("idSprint"), int(sp.sprintGrande))
        .bind(QStringLiteral("idUsuario"), sessao.idUsuario);
    ConsultasEscolha::MontaProtocolosDaAbaAtividades(sqlProtocolosPagina, int(sp.sprintGrande), 0, 0);
    ConsultasEscolha::MontaAtividades(sqlAtividadesPagina, int(sp.sprintGrande), 0, 0);
    ConsultasEscolha::MontaProtocolosDaAbaAtividades(sqlProtocolosResp, int(sp.sprintGrande), 0, responsaveis.at(0));
    ConsultasEscolha::MontaAtividades(sqlAtividadesResp, int(sp.sprintGrande), responsaveis.at(0), 0);
    ConsultasEscolha::MontaAtividades(sqlAtividadesPs, int(sp.sprintGrande), 0, idPs1);
    const QList<TConsulta *> consultasPagina{&sqlDepartamentos, &sqlDepartamentoUsuario, &sqlResponsaveis,
                                            &sqlMeus,          &sqlProtocolosPagina,    &sqlAtividadesPagina};
    const QList<TConsulta *> consultasResp{&sqlResponsaveis, &sqlProtocolosResp, &sqlAtividadesResp};
    auto rodaTodas = [](const QList<TConsulta *> &consultas) {
        for (TConsulta *q : consultas)
            rodaSql(*q);
    };
    auto rodaTodasBruto = [](const QList<TConsulta *> &consultas) {
        for (const TConsulta *q : consultas)
            rodaSqlBruto(*q);
    };
    bool outroResponsavel = false, outroProtocolo = false;
    auto trocaResponsavel = [&](bool pintar) {
        outroResponsavel = !outroResponsavel;
        cmbResponsavel->setCurrentIndex(outroResponsavel ? iResp2 : iResp1);
        if (pintar)
            pagina.lsvAtividades->viewport()->repaint();
    };
    auto trocaProtocolo = [&](bool pintar) {
        outroProtocolo = !outroProtocolo;
        cmbProtocolo->setCurrentIndex(outroProtocolo ? 2 : 1);
        if (pintar)
            pagina.lsvAtividades->viewport()->repaint();
    };
    auto conclui = [&](bool pintar) {
        pagina.ConcluiAtividade();
        if (pintar)
            pagina.lsvAtividades->viewport()->repaint();
    };
    // The same flag written through the data layer and through the driver,
    // each on an activity of its own.
    TConsulta sqlConcluir(QStringLiteral("UPDATE proAtividade SET flConcluida = :fl WHERE idAtividade = :id"));
    bool feitaSql = concluirSql.flConcluida, feitaBruto = concluirBruto.flConcluida;
    auto concluiSql = [&] {
        feitaSql = !feitaSql;
        sqlConcluir.bind(QStringLiteral("fl"), feitaSql ? 1 : 0).bind(QStringLiteral("id"), concluirSql.idAtividade);
        sqlConcluir.executa();
    };
    auto concluiSqlBruto = [&] {
        feitaBruto = !feitaBruto;
        concluiBruto(concluirBruto.idAtividade, feitaBruto);
    };
    auto selecionaConcluir = [&] {
        QTreeWidgetItem *item = pagina.lsvAtividades->topLevelItem(linhaConcluir);
        pagina.lsvAtividades->setCurrentItem(item);
        item->setSelected(true);
    };

    QVector<Passo> passos{
        {"Página Protocolos (500 protocolos)", 50,
         modosDeJanela([&] { janela.MostraProtocolos(); }, janela.lsvProtocolos->viewport(), sqlLista)},
        {"Seta de prioridade (troca + lista)", 20,
         {{"pintura", [&] { seta(true); }},
          {"janela", [&] { seta(false); }},
          {"sql", [&] { rodaSql(sqlLista); }},
          {"bruto", [&] { rodaSqlBruto(sqlLista); }}},
         [&] {
             janela.MontaProtocolos();
             selecionaSeta();
         }},
        {"Página Atividades (5.000 atividades)", 100,
         {{"pintura",
           [&] {
               janela.mostraAtividades();
               pagina.repaint();
           }},
          {"janela", [&] { janela.mostraAtividades(); }},
          {"sql", [&] { rodaTodas(consultasPagina); }},
          {"bruto", [&] { rodaTodasBruto(consultasPagina); }}},
         [&] { janela.pgcDados->setCurrentWidget(janela.tbsAtividades); }},
        {"Atividades: filtro de responsável", 100,
         {{"pintura", [&] { trocaResponsavel(true); }},
          {"janela", [&] { trocaResponsavel(false); }},
          {"sql", [&] { rodaTodas(consultasResp); }},
          {"bruto", [&] { rodaTodasBruto(consultasResp); }}},
         [&] { janela.mostraAtividades(); }},
        {"Atividades: filtro de protocolo", 100,
         {{"pintura", [&] { trocaProtocolo(true); }},
          {"janela", [&] { trocaProtocolo(false); }},
          {"sql", [&] { rodaSql(sqlAtividadesPs); }},
          {"bruto", [&] { rodaSqlBruto(sqlAtividadesPs); }}},
         [&] { cmbResponsavel->setCurrentIndex(0); }},
        {"Atividades: concluir (e desfazer)", 100,
         {{"pintura", [&] { conclui(true); }},
          {"janela", [&] { conclui(false); }},
          {"sql", concluiSql},
          {"bruto", concluiSqlBruto}},
         [&] {
             cmbProtocolo->setCurrentIndex(0);
             selecionaConcluir();
         }},
    };
    if (!mede(passos, rodadas, Relogio::Cpu))
        return 1;
    const bool ok = tabelaComMeta(passos, rodadas, Relogio::Cpu, 38);

    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - protocolos do sprint"), sqlLista);
    TConsulta resp;
    ConsultasSprint::MontaResponsaveis(resp, 1);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - filtro de responsáveis"), resp);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - Atividades: departamento do usuário"), sqlDepartamentoUsuario);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - Atividades: filtro de responsáveis (todos)"), sqlResponsaveis);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - Atividades: protocolos do usuário no sprint"), sqlMeus);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - Atividades: filtro de protocolos"), sqlProtocolosPagina);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - Atividades: filtro de protocolos de um responsável"),
                    sqlProtocolosResp);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - Atividades: lista (todas)"), sqlAtividadesPagina);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - Atividades: lista de um responsável"), sqlAtividadesResp);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - Atividades: lista de um protocolo"), sqlAtividadesPs);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - Atividades: concluir"), sqlConcluir);
    janela.close();
    return ok ? 0 : 3;
}
