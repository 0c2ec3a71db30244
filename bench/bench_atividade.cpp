// Benchmark of the activity editor at scale 1 (200,000 activities, on the
// planning data set of gerador.h completed by gerador_objetivo.h and
// gerador_atividade.h with the links of every activity):
//   - opening an activity with all its links (the dialog built and loaded:
//     main tab, branches, indicators, pending and defined users, superior
//     list, points, check list, plans, relations), without and with painting;
//   - saving it (the activity, its branches, indicators, users and check
//     list in one transaction, with the percentage triggers of the objective
//     in the plan and of the plan).
// Each round takes another activity. Prints the medians in milliseconds and
// the query plans of the editor's statements.
//
//   bench_atividade [--escala N] [--rodadas N] [--pasta DIR]
// --pasta puts the (durable) database on that folder's disk, so the commit
// pays that disk's syncs; by default it goes to the temporary folder.
#include "bancada.h"
#include "gerador.h"
#include "gerador_atividade.h"
#include "gerador_objetivo.h"

#include "activities/consultasatividade.h"
#include "activities/editaatividade.h"
#include "data/procedimento.h"
#include "ui/listavinculos.h"

#include <QDir>
#include <QSpinBox>

namespace {

using namespace Bancada;

class TBancada : public TfrmEditaAtividade {
public:
    using TfrmEditaAtividade::TfrmEditaAtividade;
    void carrega() { FormShow(); }
};

struct Alvo {
    int atividade, plano, responsavel;
};

} // namespace

int main(int argc, char **argv)
{
    TAmbiente ambiente(argc, argv);
    TLocal &sessao = ambiente.sessao();
    const int rodadas = ambiente.opcoes.rodadas;
    const QString &pasta = ambiente.opcoes.pasta; // where the data set is written (default: the temporary folder)
    TConfigConexao c = ambiente.configuracao(QStringLiteral("velto_bench_atividade"));
    QTemporaryDir dados(pasta.isEmpty() ? QDir::tempPath() + QStringLiteral("/bench_atividade-XXXXXX")
                                         : QDir(pasta).absoluteFilePath(QStringLiteral("bench_atividade-XXXXXX")));
    c.pasta = dados.path();
    std::printf("Banco em %s\n", qPrintable(c.pasta));
    if (!ambiente.conecta(c))
        return 1;
    if (!ambiente.gera([&](sqlite3 *h) {
            const auto tot = Gerador::gera(h, ambiente.opcoes.escala);
            GeradorObjetivo::complementa(h);
            const auto atv = GeradorAtividade::complementa(h);
            // The generator turned the syncs off for loading; a save is measured
            // as the program makes it (SQLite's defaults, as TDM leaves a durable file).
            Gerador::exec(h, "PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE");
            return QString::asprintf("%d planos, %d objetivos, %d atividades; vínculos: %d filiais, %d indicadores, "
                                     "%d usuários, %d itens, %d relações",
                                     tot.planos, tot.objetivos, tot.atividades, atv.filiais, atv.indicadores,
                                     atv.usuarios, atv.itens, atv.relacoes);
        }))
        return 1;
    sessao.Logado = true;

    // Top-level activities spread over the data set, each with the user who
    // heads its objective's department (the only one who may save it).
    QList<Alvo> alvos;
    {
        TConsulta q(QStringLiteral(
            "Select A.idAtividade, A.idPlanejamento, IFNULL(D.idResponsavel, 0) From vltAtividade A "
            "Inner Join vltObjetivo O On O.idObjetivo = A.idObjetivo Left Join tbgDepartamento D On D.idDepartamento = O.idDepartamento "
            "Where A.idAtividadeSuperior Is Null And A.idAtividade % 997 = 0 Order By A.idAtividade"));
        q.abre();
        while (q.proximo())
            alvos.append({q.valor(0).toInt(), q.valor(1).toInt(), q.valor(2).toInt()});
    }
    if (alvos.isEmpty()) {
        std::fprintf(stderr, "Nenhuma atividade escolhida.\n");
        return 1;
    }
    {
        // The parts: each loader once more on a loaded dialog, and the pieces of a save.
        std::printf("\nPartes (medianas de 15, ms)\n");
        const Alvo a = alvos.at(5);
        auto parte = [](const char *nome, const std::function<void()> &f) {
            QVector<double> v;
            for (int i = 0; i < 15; ++i) { QElapsedTimer t; t.start(); f(); v << t.nsecsElapsed() / 1e6; }
            std::printf("  %-40s %8.3f ms\n", nome, mediana(v));
        };
        sessao.idUsuario = a.responsavel;
        TBancada d; d.idAtividade = a.atividade; d.idPlanejamento = a.plano; d.carrega();
        parte("construtor", [&] { TBancada x; });
        parte("MontaStatusAtividade", [&] { d.MontaStatusAtividade(); });
        parte("MontaObjetivo", [&] { d.MontaObjetivo(); });
        parte("MontaAtividadeFilial", [&] { d.MontaAtividadeFilial(); });
        parte("MontaAtividadeIndicador", [&] { d.MontaAtividadeIndicador(); });
        parte("MontaAtividadeUsuarioPendentes", [&] { d.MontaAtividadeUsuarioPendentes(); });
        parte("MontaAtividadeUsuarioDefinidos", [&] { d.MontaAtividadeUsuarioDefinidos(); });
        parte("MontaAtividadeSuperior", [&] { d.MontaAtividadeSuperior(); });
        parte("MontaPontosObjetivo", [&] { d.MontaPontosObjetivo(); });
        parte("MontaCheckListAtividade", [&] { d.MontaCheckListAtividade(); });
        parte("MontaMontaPlanejamento", [&] { d.MontaMontaPlanejamento(); });
        parte("MontaAtividadesRelacionadas", [&] { d.MontaAtividadesRelacionadas(); });
        parte("MontaObjetivosSuperiores", [&] { d.MontaObjetivosSuperiores(); });
        parte("DataServidor", [&] { sessao.DataServidor(); });
        parte("ProximoNumero", [&] { TfrmEditaAtividade::ProximoNumero(a.plano, d.idObjetivo, 0, a.atividade); });
        parte("SPDvltAtividadeFilial (sem linha)", [&] { TProcedimento sp(QStringLiteral("SPDvltAtividadeFilial")); sp.param(QStringLiteral("idFilial"), 99999).param(QStringLiteral("idAtividade"), a.atividade); sp.executa(); });
        parte("SPIvltAtividadeFilial+SPD", [&] {
            TTransacao tr;
            TProcedimento sp(QStringLiteral("SPIvltAtividadeFilial")); sp.param(QStringLiteral("idAtividadeFilial"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida).param(QStringLiteral("idAtividade"), a.atividade).param(QStringLiteral("idFilial"), 99999); sp.executa();
            TProcedimento sd(QStringLiteral("SPDvltAtividadeFilial")); sd.param(QStringLiteral("idFilial"), 99999).param(QStringLiteral("idAtividade"), a.atividade); sd.executa();
        });
        parte("UPDATE progresso (gatilhos) sem commit", [&] { TTransacao tr; TConsulta u(QStringLiteral("UPDATE vltAtividade SET nrProgresso = nrProgresso WHERE idAtividade = :a")); u.bind(QStringLiteral("a"), a.atividade); u.executa(); });
    }
    int n = 0;
    auto proximo = [&]() -> const Alvo & { return alvos.at(n++ % alvos.size()); };

    QVector<double> abre, abrePintada, grava;
    int vinculos = 0;
    try {
        auto abreUma = [&](TBancada &d, const Alvo &a) {
            d.idAtividade = a.atividade;
            d.idPlanejamento = a.plano;
            d.carrega();
        };
        // warm-up
        for (int i = 0; i < 3; ++i) {
            TBancada d;
            abreUma(d, proximo());
        }
        for (int r = 0; r < rodadas; ++r) {
            {
                const Alvo a = proximo();
                QElapsedTimer t;
                t.start();
                TBancada d;
                abreUma(d, a);
                abre << t.nsecsElapsed() / 1e6;
                vinculos = d.lsvAtividadeFilial->topLevelItemCount() + d.lsvAtividadeIndicador->topLevelItemCount()
                           + d.lsvAtividadeUsuario->topLevelItemCount() + d.lvCheckList->topLevelItemCount()
                           + d.lsvAtividadesRelacionadas->topLevelItemCount();
            }
            {
                const Alvo a = proximo();
                QElapsedTimer t;
                t.start();
                TBancada d;
                d.idAtividade = a.atividade;
                d.idPlanejamento = a.plano;
                d.show(); // loads through the show step
                d.repaint();
                abrePintada << t.nsecsElapsed() / 1e6;
                d.hide();
            }
            {
                const Alvo a = proximo();
                sessao.idUsuario = a.responsavel;
                TBancada d;
                abreUma(d, a);
                d.edtNrProgresso->setValue((d.edtNrProgresso->value() + 7) % 96);
                QElapsedTimer t;
                t.start();
                d.tbtSalvarClick();
                grava << t.nsecsElapsed() / 1e6;
                if (d.result() != QDialog::Accepted) {
                    std::fprintf(stderr, "A gravação não terminou (atividade %d).\n", a.atividade);
                    return 1;
                }
            }
        }
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    auto maximo = [](const QVector<double> &v) { return v.isEmpty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    std::printf("\nMedianas de %d rodadas (ms), %d atividades diferentes; a última aberta tinha %d vínculos listados\n",
                rodadas, int(qMin<qsizetype>(alvos.size(), 3 * rodadas)), vinculos);
    std::printf("%-44s %9s %9s\n", "Passo", "Mediana", "Máximo");
    std::printf("%-44s %9.3f %9.3f\n", "Abrir atividade com todos os vínculos", mediana(abre), maximo(abre));
    std::printf("%-44s %9.3f %9.3f\n", "Abrir e pintar", mediana(abrePintada), maximo(abrePintada));
    std::printf("%-44s %9.3f %9.3f\n", "Gravar (atividade, vínculos, percentuais)", mediana(grava), maximo(grava));
    const bool ok = mediana(abre) < 50 && mediana(grava) < 50;
    std::printf("Meta: abrir e gravar abaixo de 50 ms cada%s\n", ok ? "" : "  <- fora da meta");

    const Alvo &a = alvos.first();
    const int objetivo = sessao.Volte(QStringLiteral("Select idObjetivo From vltAtividade Where idAtividade = :a"),
                                      QStringLiteral("idObjetivo"), 0, {{QStringLiteral("a"), a.atividade}}).toInt();
    TConsulta q;
    ConsultasAtividade::LeAtividade(q, a.atividade);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - atividade"), q);
    ConsultasAtividade::ObjetivosDoPlano(q, a.plano, 0);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - objetivos do plano"), q);
    ConsultasAtividade::AtividadesSuperiores(q, a.plano, objetivo);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - atividades superiores"), q);
    ConsultasAtividade::HierarquiaDoPlano(q, a.plano);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - hierarquia do plano"), q);
    ConsultasAtividade::CodigosIrmaos(q, a.plano, objetivo, 0, a.atividade);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - códigos das irmãs"), q);
    ConsultasAtividade::PontosDoObjetivo(q, objetivo);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - pontos do objetivo"), q);
    ConsultasAtividade::Filiais(q, a.atividade, false);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - filiais"), q);
    ConsultasAtividade::Indicadores(q, a.atividade, false);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - indicadores"), q);
    ConsultasAtividade::UsuariosPendentes(q, QString());
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - usuários pendentes"), q);
    ConsultasAtividade::UsuariosDefinidos(q, a.atividade);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - usuários definidos"), q);
    ConsultasAtividade::CheckList(q, a.atividade);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - check list"), q);
    ConsultasAtividade::Relacionadas(q, a.atividade);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - relacionadas"), q);
    q.limpa();
    q.add(QStringLiteral("Select V.vlPercentual From vwPercentualObjetivoPlano V Where V.idPlanejamento = :p And V.idObjetivo = :o"))
        .bind(QStringLiteral("p"), a.plano).bind(QStringLiteral("o"), objetivo);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - percentual do objetivo no plano (gatilhos)"), q);
    return ok ? 0 : 3;
}
