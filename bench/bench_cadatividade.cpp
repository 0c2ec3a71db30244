// Opening "Cadastro > Atividades" on the generated data set of a scale
// (scale 1: 200,000 activities; scale 10: 2,000,000; the data set is
// bench_planejamento's, cached): the window built and shown with its list
// (the first 100 activities by name), the same painted, its statement through
// the data layer and straight through the driver.
//
//   bench_cadatividade [--escala N] [--dados DIR] [--rodadas N]
#include "bancada.h"
#include "gerador.h"

#include "activities/cadatividade.h"
#include "activities/consultasatividade.h"
#include "ui/gradedados.h"

#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <cstdio>

using namespace Bancada;

// Times opening the activity register window against its list statement, then the Dados tab shown
// for the first time and shown again for another row. It opens the data set of the chosen scale
// from the cache, generating it when absent, and logs in the lowest user id. The list's SQL is
// built once, so the "sql" and "bruto" ways run the text the window runs. Each step's ways are
// measured over the rounds on CPU time and tabulated; the exit code is 0 when the goals hold, 3
// when one misses, and 1 on a data or measuring failure.
int main(int argc, char **argv)
{
    TAmbiente ambiente(argc, argv);
    TDM &dm = ambiente.dm();
    TLocal &sessao = ambiente.sessao();
    QString dados = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../dados"));
    // The loop stops before the last argument so argv[i + 1] always exists; a trailing "--dados"
    // with no value is ignored, and a later one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--dados")
            dados = QString::fromLocal8Bit(argv[i + 1]);
    try {
        bool gerou = false;
        // Failures to open or generate arrive as ErroVelto and end the run with code 1.
        const Gerador::Totais tot = Gerador::abreEmCache(dm, dados, ambiente.opcoes.escala, &gerou);
        std::printf("Escala %g: %d atividades%s\n", ambiente.opcoes.escala, tot.atividades, gerou ? " (geradas agora)" : "");
    } catch (const ErroVelto &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    sessao.idUsuario = sessao.Volte(QStringLiteral("Select Min(idPessoa) Id From segUsuario"), QStringLiteral("Id")).toInt();
    sessao.Logado = true;

    TConsulta sql;
    // Built once and reused by every round of "sql" and "bruto", so those ways never pay for
    // building it.
    ConsultasAtividade::Lista(sql, {});
    int linhas = 0;
    // Each call builds a fresh window and destroys it at the lambda's end, so the timed step
    // includes construction and closing; linhas keeps the count of the last call.
    auto abre = [&linhas](bool pinta) {
        TfrmCadAtividade janela;
        janela.resize(1000, 700);
        janela.show();
        if (pinta)
            janela.repaint();
        linhas = janela.dbg->linhas();
    };
    QVector<Passo> passos{{"Abrir o cadastro (100 por nome)", 50,
                           {{"janela", [&] { abre(false); }},
                            {"pintura", [&] { abre(true); }},
                            {"sql", [&] { rodaSql(sql); }},
                            {"bruto", [&] { rodaSqlBruto(sql); }}}}};
    if (!mede(passos, ambiente.opcoes.rodadas, Relogio::Cpu))
        return 1;
    std::printf("Lista aberta com %d atividades\n", linhas);
    bool ok = tabelaComRazao(passos, ambiente.opcoes.rodadas, Relogio::Cpu, 36, 2.0);
    std::printf("Meta: pintado abaixo de 50 ms e janela até 2x o driver. Janela: a janela criada, mostrada com a "
                "lista e fechada.\n");

    int objetivos = 0;
    auto primeiraVez = [&objetivos](bool pinta) {
        TfrmCadAtividade janela;
        janela.resize(1000, 700);
        janela.show();
        janela.dbg->selecionaLinha(0);
        janela.PGC->setCurrentWidget(janela.tbsDados);
        if (pinta)
            janela.repaint();
        objetivos = janela.CmbObjetivo->count() - 1;
    };
    // This window lives across rounds, so its Dados lists are read once and kept.
    TfrmCadAtividade aberta;
    aberta.resize(1000, 700);
    aberta.show();
    int linha = 0;
    auto outraLinha = [&](bool pinta) {
        // Leaving for the list tab first makes the return to tbsDados show the tab again.
        aberta.PGC->setCurrentWidget(aberta.tbsLista);
        // Cycles through the rows, such as 0 to 1 on the first call and 99 back to 0 with 100
        // rows; qMax avoids a modulo by zero on an empty list.
        linha = (linha + 1) % qMax(1, aberta.dbg->linhas());
        aberta.dbg->selecionaLinha(linha);
        aberta.PGC->setCurrentWidget(aberta.tbsDados);
        if (pinta)
            aberta.repaint();
    };
    // The first time has no target of its own: the opening plus every objective read once.
    QVector<Passo> abas{{"Aba Dados pela primeira vez", 0,
                          {{"janela", [&] { primeiraVez(false); }}, {"pintura", [&] { primeiraVez(true); }}}},
                         {"Aba Dados de outra atividade", 50,
                          {{"janela", [&] { outraLinha(false); }}, {"pintura", [&] { outraLinha(true); }}}}};
    if (!mede(abas, ambiente.opcoes.rodadas, Relogio::Cpu))
        return 1;
    // Combined with the earlier result, so a miss in the first table still fails the run.
    ok = tabelaComMeta(abas, ambiente.opcoes.rodadas, Relogio::Cpu, 36) && ok;
    std::printf("Primeira vez: a janela aberta e as listas da aba lidas (%d objetivos); outra atividade: a aba mostrada "
                "de novo para outra linha da lista, as listas mantidas (meta: 50 ms pintada).\n",
                objetivos);
    planoDeConsulta(QStringLiteral("EXPLAIN QUERY PLAN - lista"), sql);
    return ok ? 0 : 3;
}
