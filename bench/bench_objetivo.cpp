// Benchmark of the objective register at scale 1 (20,000 objectives, on the
// planning data set of gerador.h completed by gerador_objetivo.h):
//   - opening the list (browse, the first 30 by name);
//   - a search by name matching 10% of the objectives (2,000 rows);
// each measured through the register window (the window's step without
// painting, and with the grid painted at once), and as the same SQL through
// the data layer (TConsulta) and straight through the driver, in alternating
// rounds. Prints the medians in milliseconds and the window's ratio to the
// bare driver, then the query plans of the statements.
//
//   bench_objetivo [--escala N] [--rodadas N]
#include "bancada.h"
#include "gerador.h"
#include "gerador_objetivo.h"

#include "planning/cadobjetivo.h"
#include "planning/consultasobjetivo.h"
#include "ui/gradedados.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using namespace Bancada;

const QString kTermoPesquisa = QStringLiteral("LOGÍSTICA");

// The register window with its steps reachable from the benchmark.
class TBancada : public TfrmCadObjetivo {
public:
    using TfrmCadObjetivo::TfrmCadObjetivo;

    // What the window does when its list opens (browse).
    void abreLista()
    {
        Op = TOperacao::b;
        AbreQRY(false);
        lblQtdResultado->clear();
        SetVisible();
    }
    void pesquisa(const QString &texto)
    {
        cmbLocalizaPor->setCurrentIndex(0);
        EdtTextoLocaliza->setText(texto);
        btnLocalizaClick();
    }
    // The SQL the list runs in browse mode or in a search.
    void sqlLista(TConsulta &q, bool pesquisando)
    {
        Op = pesquisando ? TOperacao::l : TOperacao::b;
        cmbLocalizaPor->setCurrentIndex(0);
        EdtTextoLocaliza->setText(pesquisando ? kTermoPesquisa : QString());
        MontaQry(false);
        copiaConsulta(QRY, q);
        QRY.limpa();
        Op = TOperacao::b;
    }
    int linhas() const { return QtdLinhas(); }
};

} // namespace

int main(int argc, char **argv)
{
    TAmbiente ambiente(argc, argv);
    TLocal &sessao = ambiente.sessao();
    const int rodadas = ambiente.opcoes.rodadas;
    if (!ambiente.conecta(ambiente.configuracao(QStringLiteral("velto_bench_objetivo"))))
        return 1;
    if (!ambiente.gera([&](sqlite3 *h) {
            const auto tot = Gerador::gera(h, ambiente.opcoes.escala);
            const auto obj = GeradorObjetivo::complementa(h);
            return QString::asprintf("%d planos, %d objetivos (%d com tema), %d indicadores, %d vínculos, %d anexos",
                                     tot.planos, tot.objetivos, obj.objetivos, obj.indicadores, obj.vinculos, obj.anexos);
        }))
        return 1;

    sessao.idUsuario = sessao.Volte(QStringLiteral("Select Min(idPessoa) Id From segUsuario"), QStringLiteral("Id")).toInt();
    sessao.Logado = true;
    sessao.Permissoes = QStringList{QStringLiteral("103027017"), QStringLiteral("103027018"),
                                    QStringLiteral("103027019"), QStringLiteral("103027001")};

    TBancada janela;
    janela.show();
    QCoreApplication::processEvents();
    const int naLista = janela.linhas();
    janela.pesquisa(kTermoPesquisa);
    const int encontrados = janela.linhas();
    janela.abreLista();
    std::printf("Lista: %d objetivos; pesquisa \"%s\": %d objetivos (de %d)\n", naLista, qPrintable(kTermoPesquisa),
                encontrados,
                sessao.Volte(QStringLiteral("Select Count(*) Qtd From vltObjetivo"), QStringLiteral("Qtd")).toInt());

    TConsulta sqlLista, sqlPesquisa;
    janela.sqlLista(sqlLista, false);
    janela.sqlLista(sqlPesquisa, true);
    janela.abreLista();

    QVector<Passo> passos{
        {"Lista (navegação, 30 objetivos)", 50,
         modosDeJanela([&] { janela.abreLista(); }, janela.dbg->viewport(), sqlLista)},
        {"Pesquisa (10% dos objetivos)", 50,
         modosDeJanela([&] { janela.pesquisa(kTermoPesquisa); }, janela.dbg->viewport(), sqlPesquisa)},
    };
    if (!mede(passos, rodadas, Relogio::Parede))
        return 1;
    const bool ok = tabelaComRazao(passos, rodadas, Relogio::Parede, 34, 1.3);
    std::printf("Metas: cada passo pintado abaixo de 50 ms; o passo da janela (sem pintura) até 1,3x o SQL bruto\n"
                "(razão: mediana das razões de cada rodada). SQL: o mesmo texto pela camada de dados (TConsulta,\n"
                "valores normalizados); SQL bruto: pelo driver, cada valor lido.\n");

    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - lista"), sqlLista);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - pesquisa"), sqlPesquisa);
    TConsulta superiores;
    ConsultasObjetivo::MontaObjetivosDoTipo(superiores, 2);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - objetivos superiores (intermediários)"), superiores);
    TConsulta indicadores;
    ConsultasObjetivo::MontaIndicadores(indicadores, 1000, true);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - indicadores (todos)"), indicadores);
    janela.close();
    return ok ? 0 : 3;
}
