// Benchmark of the protocol screens at scale 1 (the planning data set of
// gerador.h completed by gerador_protocolo.h: 50,000 protocols, 200,000
// history lines, 2,000 sprints, 200,000 protocol activities), logged in as
// the requester with the most protocols (2% of them):
//   - the concluded-or-rejected list (run at every login);
//   - the main window's first activation after the login: the dialog of
//     that list created, filled, shown over the main window and painted,
//     then closed (what the activation does before its modal loop waits
//     for the user);
//   - the protocol register's list (browse, the newest 30);
//   - the history of one protocol (the list's selection);
// each through the window (its step, and its step painted), through the data
// layer (TConsulta) and straight through the driver, in alternating rounds.
// Prints the medians in milliseconds and the window's ratio to the driver,
// then the query plans.
//
//   bench_protocolo [--escala N] [--rodadas N]
#include "bancada.h"
#include "gerador.h"
#include "gerador_protocolo.h"

#include "sprints/cadprotocolo.h"
#include "sprints/consultasprotocolo.h"
#include "sprints/historicoprotocolo.h"
#include "sprints/protocolosconcluidos.h"
#include "ui/gradedados.h"

#include <QLabel>
#include <QTreeWidget>

namespace {

using namespace Bancada;

// The register window with its list step reachable from the benchmark.
class TBancada : public TfrmCadProtocolo {
public:
    using TfrmCadProtocolo::TfrmCadProtocolo;
    void abreLista()
    {
        Op = TOperacao::b;
        AbreQRY(false);
        lblQtdResultado->clear();
        SetVisible();
    }
    void sqlLista(TConsulta &q)
    {
        Op = TOperacao::b;
        MontaQry(false);
        copiaConsulta(QRY, q);
        QRY.limpa();
    }
    int linhas() const { return QtdLinhas(); }
};

} // namespace

int main(int argc, char **argv)
{
    TAmbiente ambiente(argc, argv);
    TLocal &sessao = ambiente.sessao();
    const int rodadas = ambiente.opcoes.rodadas;
    if (!ambiente.conecta(ambiente.configuracao(QStringLiteral("velto_bench_protocolo"))))
        return 1;
    GeradorProtocolo::Totais pro;
    if (!ambiente.gera([&](sqlite3 *h) {
            const auto tot = Gerador::gera(h, ambiente.opcoes.escala);
            pro = GeradorProtocolo::complementa(h, ambiente.opcoes.escala);
            return QString::asprintf("%d usuários, %d protocolos, %d linhas de histórico, %d sprints, %d protocolos em "
                                     "sprints, %d atividades de protocolo",
                                     tot.usuarios, pro.protocolos, pro.historicos, pro.sprints, pro.protocolosSprint,
                                     pro.atividades);
        }))
        return 1;

    sessao.idUsuario = int(pro.destaque);
    sessao.Logado = true;
    const QVariantMap solicitante{{QStringLiteral("id"), sessao.idUsuario}};
    std::printf("Solicitante: %d protocolos\n",
                sessao.Volte(QStringLiteral("Select Count(*) Qtd From proProtocolo Where idSolicitante = :id"),
                             QStringLiteral("Qtd"), solicitante)
                    .toInt());

    TfrmProtocolosConcluidosOuRejeitados pendentes;
    pendentes.show();
    const int listados = pendentes.MontaProtocolos();
    TBancada cadastro;
    cadastro.show();
    QCoreApplication::processEvents();
    std::printf("Concluídos ou rejeitados: %d; lista do cadastro: %d\n", listados, cadastro.linhas());

    TConsulta sqlPendentes, sqlLista, sqlHistorico;
    ConsultasProtocolo::MontaConcluidosOuRejeitados(sqlPendentes, sessao.idUsuario);
    cadastro.sqlLista(sqlLista);
    const int idProtocolo = sessao.Volte(QStringLiteral("Select Max(idProtocolo) Id From proProtocolo Where idSolicitante = :id"),
                                         QStringLiteral("Id"), solicitante)
                                .toInt();
    ConsultasProtocolo::MontaHistorico(sqlHistorico, idProtocolo);
    THistoricoProtocolo historico;
    historico.show();

    QWidget principal;
    principal.resize(1400, 900);
    principal.show();
    // The activation's dialog, built, filled and on screen (painted or not).
    auto ativacao = [&](bool pintar) {
        auto *janela = new TfrmProtocolosConcluidosOuRejeitados;
        janela->MontaProtocolos();
        janela->centraliza(&principal);
        janela->show();
        if (pintar)
            janela->repaint();
        janela->close();
        delete janela;
    };

    QVector<Passo> passos{
        {"Ativação da janela principal", 50,
         {{"janela", [&] { ativacao(false); }},
          {"pintura", [&] { ativacao(true); }},
          {"sql", [&] { rodaSql(sqlPendentes); }},
          {"bruto", [&] { rodaSqlBruto(sqlPendentes); }}}},
        {"Concluídos ou rejeitados (login)", 50,
         modosDeJanela([&] { pendentes.MontaProtocolos(); }, pendentes.lsvProtocolo->viewport(), sqlPendentes)},
        {"Cadastro: lista (30 mais novos)", 50,
         modosDeJanela([&] { cadastro.abreLista(); }, cadastro.dbg->viewport(), sqlLista)},
        {"Histórico de um protocolo", 50,
         modosDeJanela([&] { historico.monta(idProtocolo); }, historico.viewport(), sqlHistorico)},
    };
    if (!mede(passos, rodadas, Relogio::Parede))
        return 1;
    const bool ok = tabelaComRazao(passos, rodadas, Relogio::Parede, 34);
    std::printf("Meta: cada passo pintado abaixo de 50 ms. SQL: o mesmo texto pela camada de dados (TConsulta);\n"
                "SQL bruto: pelo driver, cada valor lido; razão: janela / SQL bruto (mediana por rodada).\n");

    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - concluídos ou rejeitados"), sqlPendentes);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - lista do cadastro"), sqlLista);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - histórico"), sqlHistorico);
    ConsultasProtocolo::FiltroLista numero;
    numero.idSolicitante = sessao.idUsuario;
    numero.limitar = false;
    numero.criterio = ConsultasProtocolo::Criterio::Numero;
    numero.numero = 12345;
    TConsulta sqlNumero;
    ConsultasProtocolo::MontaLista(sqlNumero, numero, DM()->dialeto());
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - pesquisa por número"), sqlNumero);
    cadastro.close();
    pendentes.close();
    return ok ? 0 : 3;
}
