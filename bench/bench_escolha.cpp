// Benchmark of the protocol chooser ("Incluir Protocolo no Sprint") over the
// whole ticket base at scale 1 (the planning data set of gerador.h completed
// by gerador_protocolo.h, 50,000 protocols in sprints that ended, and by
// gerador_sprint.h, the big sprint: 500 more protocols in a sprint running
// today). The list rebuilt (what "Atualizar lista" does) with:
//   - the filters the chooser opens with (destination 1, request status
//     "Aberto", only protocols in no current sprint);
//   - a part of the title; a protocol number; the "in no sprint" box
//     unticked; another request status ("Em Atendimento"); a date range of
//     a month; each on top of the opening filters;
// and the chooser's opening (its filter lists and the first list). Each
// through the window (its first rows painted, and the whole list read), plus the
// list's SQL through the data layer (TConsulta) and straight through the
// driver, in alternating rounds; and, through the driver, the list's SQL
// with today's date worked out once per statement rather than per row of
// its subqueries. Prints the medians in milliseconds of CPU, then the query
// plans.
//
//   bench_escolha [--escala N] [--rodadas N]
#include "bancada.h"
#include "gerador.h"
#include "gerador_protocolo.h"
#include "gerador_sprint.h"

#include "sprints/consultasescolha.h"
#include "sprints/consultassprint.h"
#include "sprints/incluirprotocolonosprint.h"
#include "sprints/protocolos.h"
#include "ui/dataedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <vector>

namespace {

using namespace Bancada;

const QString kTitulo = QStringLiteral("LOGÍSTICA");

class TBancada : public TfrmIncluirProtocoloNoSprint {
public:
    using TfrmIncluirProtocoloNoSprint::TfrmIncluirProtocoloNoSprint;
    // What showing the chooser does (filter lists and the list).
    void abre() { FormShow(); }
    // Back to the filters the chooser opens with.
    void filtrosIniciais()
    {
        chbNaoEstaoEmSprint->setChecked(true);
        edtDtInicio->clear();
        edtDtFim->clear();
        selecionaChave(cmbDestino, 1);
        selecionaChave(cmbStatusSolicitacao, StatusProtocolo::SolicitacaoAberta);
        for (QComboBox *c : {cmbAssunto, cmbFilial, cmbStatusProducao, cmbSolicitante})
            c->setCurrentIndex(0);
        edtDsTitulo->clear();
        edtNnProtocolo->setValue(0);
    }
    static void selecionaChave(QComboBox *c, int chave)
    {
        const int i = TGeral::CbbIndiceDoObjeto(c, chave);
        if (i < 0)
            throw ErroVelto(QStringLiteral("%1 não tem a chave %2.").arg(c->objectName()).arg(chave));
        c->setCurrentIndex(i);
    }
    // The list's SQL for the filters shown.
    void sqlLista(TConsulta &q) const
    {
        ConsultasEscolha::FiltroEscolha f;
        if (!filtro(f))
            throw ErroVelto(QStringLiteral("Filtro incompleto."));
        ConsultasEscolha::MontaProtocolos(q, f, Sessao().agora().date());
    }
    int linhas() const { return lsvProtocolos->topLevelItemCount(); }
};

} // namespace

int main(int argc, char **argv)
{
    TAmbiente ambiente(argc, argv);
    TLocal &sessao = ambiente.sessao();
    const int rodadas = ambiente.opcoes.rodadas;
    if (!ambiente.conecta(ambiente.configuracao(QStringLiteral("velto_bench_escolha"), false)))
        return 1;
    if (!ambiente.gera([&](sqlite3 *h) {
            const auto tot = Gerador::gera(h, ambiente.opcoes.escala);
            const auto pro = GeradorProtocolo::complementa(h, ambiente.opcoes.escala);
            const auto sp = GeradorSprint::complementa(h, ambiente.opcoes.escala);
            return QString::asprintf("%d usuários, %d protocolos, %d sprints, %d protocolos em sprints",
                                     tot.usuarios, pro.protocolos + sp.protocolos, pro.sprints + sp.sprints,
                                     pro.protocolosSprint + sp.protocolosSprint);
        }))
        return 1;

    sessao.idUsuario = sessao.Volte(QStringLiteral("Select Min(idPessoa) Id From segUsuario"), QStringLiteral("Id")).toInt();
    sessao.Logado = true;

    TBancada janela;
    janela.resize(1400, 900);
    janela.show(); // opens with the initial filters and their list
    QCoreApplication::processEvents();
    const int iniciais = janela.linhas();
    if (iniciais == 0) {
        std::fprintf(stderr, "A lista inicial está vazia.\n");
        return 1;
    }
    // The number searched: a protocol of the initial list, from its middle.
    const int numero = TfrmIncluirProtocoloNoSprint::Registro(janela.lsvProtocolos->topLevelItem(iniciais / 2))->nnProtocolo;
    const QDate inicioMes(2022, 6, 1), fimMes(2022, 6, 30);

    struct Filtro {
        const char *titulo;
        std::function<void()> ajusta; // on top of the initial filters
    };
    const QList<Filtro> filtros{
        {"Filtros iniciais", [] {}},
        {"Título contém \"LOGÍSTICA\"", [&] { janela.edtDsTitulo->setText(kTitulo); }},
        {"Número do protocolo", [&] { janela.edtNnProtocolo->setValue(numero); }},
        {"Também os que estão em sprint", [&] { janela.chbNaoEstaoEmSprint->setChecked(false); }},
        {"Status da solicitação: Em Atendimento", [&] { TBancada::selecionaChave(janela.cmbStatusSolicitacao, 2); }},
        {"Período de um mês (junho de 2022)",
         [&] {
             janela.edtDtInicio->defineData(inicioMes);
             janela.edtDtFim->defineData(fimMes);
         }},
    };
    std::vector<TConsulta> consultas(filtros.size());
    QVector<int> listados(filtros.size());
    QVector<Passo> passos;
    for (int i = 0; i < filtros.size(); ++i) {
        const Filtro &f = filtros.at(i);
        TConsulta *q = &consultas[i];
        auto prepara = [&janela, f] {
            janela.filtrosIniciais();
            f.ajusta();
        };
        prepara();
        janela.sqlLista(*q);
        janela.MontaProtocolos();
        janela.leRestante();
        listados[i] = janela.linhas();
        passos.append({f.titulo,
                       50,
                       {{"pintura",
                         [&janela] {
                             janela.MontaProtocolos();
                             janela.lsvProtocolos->viewport()->repaint();
                         }},
                        {"janela",
                         [&janela] {
                             janela.MontaProtocolos();
                             janela.leRestante();
                         }},
                        {"sql", [q] { rodaSql(*q); }},
                        {"bruto", [q] { rodaSqlBruto(*q); }}},
                       prepara});
    }
    // The opening: the filter lists (the requesters read from the protocols)
    // and the initial list.
    std::vector<TConsulta> abertura(9);
    ConsultasEscolha::MontaDestinos(abertura[0]);
    ConsultasEscolha::MontaAssuntos(abertura[1], 1);
    ConsultasEscolha::MontaFiliais(abertura[2]);
    ConsultasEscolha::MontaStatusSolicitacao(abertura[3]);
    ConsultasEscolha::MontaStatusProducao(abertura[4], StatusProtocolo::SolicitacaoAberta);
    ConsultasEscolha::MontaSolicitantes(abertura[5]);
    ConsultasSprint::MontaDepartamentos(abertura[6]);
    ConsultasSprint::MontaResponsaveis(abertura[7], 0);
    janela.filtrosIniciais();
    janela.sqlLista(abertura[8]);
    passos.append({"Abertura (filtros e lista inicial)",
                   50,
                   {{"pintura",
                     [&janela] {
                         janela.abre();
                         janela.repaint();
                     }},
                    {"janela",
                     [&janela] {
                         janela.abre();
                         janela.leRestante();
                     }},
                    {"sql",
                     [&abertura] {
                         for (TConsulta &q : abertura)
                             rodaSql(q);
                     }},
                    {"bruto",
                     [&abertura] {
                         for (const TConsulta &q : abertura)
                             rodaSqlBruto(q);
                     }}},
                   [&janela] { janela.filtrosIniciais(); }});

    std::printf("Protocolos listados:");
    for (int i = 0; i < filtros.size(); ++i)
        std::printf("%s %s: %d", i ? ";" : "", filtros.at(i).titulo, listados.at(i));
    std::printf("\n");

    if (!mede(passos, rodadas, Relogio::Cpu))
        return 1;
    const bool ok = tabelaComMeta(passos, rodadas, Relogio::Cpu, 38);
    std::printf("Meta: as primeiras linhas pintadas abaixo de 50 ms (+pintura: \"Atualizar lista\" com os filtros já\n"
                "postos, até a lista pintada com as linhas lidas antes de a leitura seguir pelo laço de eventos).\n"
                "Janela: a lista inteira lida; SQL: o mesmo texto pela camada de dados (TConsulta); SQL bruto: pelo driver.\n");
    for (int i = 0; i < filtros.size(); ++i)
        planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - ") + QString::fromUtf8(filtros.at(i).titulo), consultas.at(i));
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - solicitantes (abertura)"), abertura[5]);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - responsáveis (abertura)"), abertura[7]);
    janela.close();
    return ok ? 0 : 3;
}
