// The planning register's printouts: the three spreadsheet exports (read
// back from the .xlsx files), file names, opening the file, and the chart
// window with its report template, preview and PDF.
#include "ambiente.h"
#include "planilhalida.h"

#include "data/arquivoini.h"
#include "data/consulta.h"
#include "data/erros.h"
#include "planning/cadplanejamento.h"
#include "planning/consultasimpressao.h"
#include "planning/exportaplanejamento.h"
#include "planning/impgrafico.h"
#include "ui/gradedados.h"
#include "ui/planilha.h"
#include "ui/relatorio.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QLineEdit>
#include <QtTest>

#include <unistd.h>

namespace {

// Plan 1 "Plano Ação São João": two objectives (one inactive), activities in
// this plan and, under the shared objective 701, in plan 2 as well; plan 3
// has no objectives and no dates; department 903 carries an apostrophe.
const QString kDados = QStringLiteral(R"(
    INSERT INTO tbgEmpresa (idEmpresa, nmFantasia, nmRazaoSocial) VALUES (901, 'ALFA', 'ALFA COMÉRCIO LTDA');
    INSERT INTO tbgRegional (idRegional, nmRegional) VALUES (901, 'REGIONAL SUL');
    INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (901, 'ANA SOUZA'), (902, 'JOSÉ CONCEIÇÃO');
    INSERT INTO segUsuario (idPessoa, nmLogin) VALUES (901, 'ana'), (902, 'jose');
    INSERT INTO tbgDepartamento (idDepartamento, nmDepartamento) VALUES
        (901, 'TECNOLOGIA'), (902, 'PESSOAS'), (903, 'D''ÁVILA & FILHOS');
    INSERT OR IGNORE INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade) VALUES
        (1, 'Não Iniciada'), (2, 'Em Andamento'), (3, 'Paralisada');
    INSERT INTO vltPlanejamento (idPlanejamento, nmPlanejamento, dtInicio, dtFim, flAtual, idUsuarioRegistro,
                                 idRegional, idEmpresa, flPlanoAcao) VALUES
        (1, 'Plano Ação São João', '2024-01-01 00:00:00.000', '2024-12-31 00:00:00.000', 1, 901, 901, 901, 0),
        (2, 'Outro Plano Alheio', NULL, NULL, 1, 901, NULL, NULL, 0),
        (3, 'Plano/Vazio: sem "objetivos"?', NULL, NULL, 1, 901, NULL, NULL, 0);
    INSERT INTO vltObjetivo (idObjetivo, cdObjetivo, nmObjetivo, idTipoObjetivo, idDepartamento, idObjetivoSuperior,
                             flInativo) VALUES
        (701, '1', 'Informatizar o atendimento', 3, 901, 419, 0),
        (702, '2', 'Reter talentos', 3, 903, 419, 1),
        (703, '10', 'Sem atividades', 3, 902, 419, 0);
    INSERT INTO vltPlanejamentoObjetivo (idPlanejamento, idObjetivo) VALUES (1, 701), (1, 702), (1, 703), (2, 701);
    INSERT INTO vltAtividade (idAtividade, cdAtividade, nmAtividade, dtInicioPrevisto, dtFimPrevisto, dtInicioReal,
                              idPlanejamento, idObjetivo, idStatusAtividade, nrProgresso, idUsuarioRegistro) VALUES
        (801, '1.1', 'Comprar computadores', '2024-02-03 00:00:00.000', '2024-03-04 00:00:00.000',
         '2024-02-05 00:00:00.000', 1, 701, 2, 40, 901),
        (802, '1.2', 'Treinar equipe', NULL, NULL, NULL, 1, 701, 1, 0, 901),
        (803, '1.3', 'Instalar rede', NULL, NULL, NULL, 1, 701, 2, 10, 901),
        (804, '2.1', 'Plano de carreira', NULL, NULL, NULL, 1, 702, 1, 0, 901),
        (805, '1.1', 'Atividade do outro plano', NULL, NULL, NULL, 2, 701, 3, 0, 901);
    INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (801, 902, 1), (802, 901, 1);
    INSERT INTO vltPontoPlanejamento (dsPontoPlanejamento, idTipoPlanejamento, idObjetivo, idPlanejamento,
                                      idUsuarioRegistro) VALUES
        ('-- Força -- da equipe --', 1, 418, 1, 901),
        ('Concorrência', 4, 418, 1, 901);
)");


} // namespace

// Qt Test case for the planning printouts; every slot runs between init() and cleanup(), so each
// one starts from a fresh environment, fresh data and an empty export folder.
class TstImpressao : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;
    // Temporary export folder, replaced in every init(); exports land here because init() stores
    // its path as the session's Exportacao/Pasta setting.
    std::unique_ptr<QTemporaryDir> pasta;

private slots:
    // Qt Test calls this before each test slot. Rebuilding everything here keeps one slot's
    // exports, messages and queued answers from reaching the next.
    void init()
    {
        amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{false});
        // The fixed ids in kDados (901, 701, 801…) assume the environment is new, which is why it
        // is recreated just above.
        amb->sql(kDados);
        // Ana is person 901, so the chart's Usuario variable is expected to read "ANA SOUZA".
        amb->logaComo(QStringLiteral("ana"));
        pasta = std::make_unique<QTemporaryDir>();
        // Points the exporter at this test's folder, so file names start without a " (2)" suffix
        // and the checks on the written path hold.
        amb->sessao().Ini->defineValor(QStringLiteral("Exportacao"), QStringLiteral("Pasta"), pasta->path());
        // PastaModelos is static and outlives any one window; it must point at the report
        // templates before a chart window is built.
        TfrmImpGrafico::PastaModelos = PastaFonte() + QStringLiteral("/Relatorios");
    }
    // Qt Test calls this after each test slot, even after a failed check.
    void cleanup()
    {
        // Clears the static template folder, because modeloAusenteOuInvalido points it at a
        // temporary folder that is gone afterwards.
        TfrmImpGrafico::PastaModelos.clear();
        amb.reset();
    }

    // Objectives with activities: title block, merges, header, data rows of
    // this plan only, grey rows of the inactive objective, text dates/codes.
    void objetivosEAtividades()
    {
        // The second argument true adds the activity columns D to K; somenteObjetivos passes false
        // and gets columns A to C only.
        const QString arquivo = ExportaPlanejamento::ExportaObjetivos(1, true);
        // With VELTO_CAPTURA set, a copy of the file is kept for inspection; the checks below do
        // not depend on it.
        if (!qEnvironmentVariableIsEmpty("VELTO_CAPTURA"))
            QFile::copy(arquivo, qEnvironmentVariable("VELTO_CAPTURA") + QStringLiteral("/objetivos.xlsx"));
        QCOMPARE(QFileInfo(arquivo).absolutePath(), QDir(pasta->path()).absolutePath());
        // The plan name keeps its accents and spaces in the file name, followed by " - Objetivos e
        // Atividades.xlsx".
        QCOMPARE(QFileInfo(arquivo).fileName(), QStringLiteral("Plano Ação São João - Objetivos e Atividades.xlsx"));
        const TPlanilhaLida p(arquivo);
        QCOMPARE(p.nomeAba, QStringLiteral("Planejamento"));
        QCOMPARE(p.paginacao, QStringLiteral("9"));
        QCOMPARE(p.valores.value("A1"), QStringLiteral("Planejamento: Plano Ação São João"));
        QCOMPARE(p.valores.value("A2"), QStringLiteral("Período de 01/01/2024 até 31/12/2024"));
        QCOMPARE(p.valores.value("A3"), QStringLiteral("Regional: REGIONAL SUL"));
        QCOMPARE(p.valores.value("A4"), QStringLiteral("Empresa: ALFA COMÉRCIO LTDA"));
        QCOMPARE(p.valores.value("A5"), QStringLiteral("Objetivos Desativados aparecem com destaque em cinza"));
        // Each of the five title rows is one merged range over the first three columns.
        QCOMPARE(p.mesclas, (QStringList{"A1:C1", "A2:C2", "A3:C3", "A4:C4", "A5:C5"}));
        const auto titulo = p.estilo("A1");
        QVERIFY(titulo.negrito);
        QCOMPARE(titulo.tamanho, 14.0);
        // Colours are compared as ARGB hex strings, so "FF" is the alpha byte.
        QCOMPARE(titulo.corFonte, QStringLiteral("FF000080"));
        QCOMPARE(titulo.fonte, QStringLiteral("Tahoma"));
        QCOMPARE(p.estilo("A5").tamanho, 8.0);

        const QStringList cabecalho{"CÓD.", "NOME DO DEPARTAMENTO", "OBJ. DEPARTAMENTAL", "CÓD. ATIVIDADE",
                                    "ATIVIDADE", "RESPONSÁVEL", "DT. INÍCIO PREVISTA", "DT. FIM PREVISTA",
                                    "DT. INÍCIO REAL", "DT. FIM REAL", "STATUS DA ATIVIDADE"};
        // Header is row 7; QChar(u'A' + k) turns k = 0..10 into the eleven column letters A..K.
        for (int k = 0; k < cabecalho.size(); ++k) {
            const QString c = QChar(u'A' + k) + QStringLiteral("7");
            QCOMPARE(p.valores.value(c), cabecalho.at(k));
            QVERIFY(p.estilo(c).negrito && p.estilo(c).bordas);
            QCOMPARE(p.estilo(c).tamanho, 11.0);
        }
        // Row 6 stays empty between title and header, and a missing L7 proves the header stops at
        // eleven columns.
        QVERIFY(!p.tem("A6") && !p.tem("L7"));

        // Data rows: objective 1 (three activities), 2 (one), 10 (none); the
        // other plan's activity under the shared objective is not listed.
        QStringList atividades;
        // Walks the data rows from 8 until column A has no cell, collecting the activity names in
        // column E.
        for (int l = 8; p.tem(QStringLiteral("A%1").arg(l)); ++l)
            atividades << p.valores.value(QStringLiteral("E%1").arg(l));
        // Five rows: 801, 802, 803 under objective "1", 804 under "2", then "10" with no activity.
        // "10" comes after "2", which a plain text sort of the codes would not give; 805 belongs
        // to plan 2 and is absent.
        QCOMPARE(atividades, (QStringList{"Comprar computadores", "Treinar equipe", "Instalar rede",
                                          "Plano de carreira", ""}));
        QCOMPARE(p.valores.value("A8"), QStringLiteral("1"));
        QCOMPARE(p.valores.value("B8"), QStringLiteral("TECNOLOGIA"));
        QCOMPARE(p.valores.value("D8"), QStringLiteral("1.1"));
        // The responsible person comes from vltAtividadeUsuario: activity 801 points to user 902,
        // flagged responsible.
        QCOMPARE(p.valores.value("F8"), QStringLiteral("JOSÉ CONCEIÇÃO"));
        // '2024-02-03 00:00:00.000' is written as 03/02/2024, day first, without the time.
        QCOMPARE(p.valores.value("G8"), QStringLiteral("03/02/2024"));
        QCOMPARE(p.valores.value("H8"), QStringLiteral("04/03/2024"));
        QCOMPARE(p.valores.value("I8"), QStringLiteral("05/02/2024"));
        // No real end date is inserted for 801, so J8 exists but holds an empty string.
        QCOMPARE(p.valores.value("J8"), QString());
        QCOMPARE(p.valores.value("K8"), QStringLiteral("Em Andamento"));
        // Format "@" keeps the cells as text, so a code such as "1.1" is not read back as a
        // number.
        for (const char *c : {"A8", "D8", "G8", "J8"})
            QCOMPARE(p.estilo(c).formato, QStringLiteral("@")); // codes and dates stay text
        QCOMPARE(p.estilo("E8").formato, QStringLiteral("General"));
        QCOMPARE(p.estilo("E8").tamanho, 10.0);
        QVERIFY(p.estilo("E8").bordas);
        QVERIFY(p.estilo("E8").fundo.isEmpty());
        // The inactive objective's row is grey across all eleven columns.
        QCOMPARE(p.valores.value("C11"), QStringLiteral("Reter talentos"));
        // Department 903 keeps its apostrophe and ampersand intact, on the row of inactive
        // objective 702 (flInativo 1).
        QCOMPARE(p.valores.value("B11"), QStringLiteral("D'ÁVILA & FILHOS"));
        for (int k = 0; k < 11; ++k)
            QCOMPARE(p.estilo(QChar(u'A' + k) + QStringLiteral("11")).fundo, QStringLiteral("FFC0C0C0"));
        // The objective without activities keeps its row, activity cells blank.
        QCOMPARE(p.valores.value("A12"), QStringLiteral("10"));
        // The activity cells of objective 703 are written, bordered and empty, rather than left
        // out.
        QVERIFY(p.tem("K12") && p.valores.value("K12").isEmpty());
        // Row 13 is absent, so the three objectives give exactly five data rows.
        QVERIFY(!p.tem("A13"));
    }

    // Objectives only; a plan without objectives or dates still gives the
    // title, the header and one bordered row of blank cells.
    void somenteObjetivos()
    {
        // Objectives only: one row per objective of plan 1, rows 8 to 10.
        TPlanilhaLida p(ExportaPlanejamento::ExportaObjetivos(1, false));
        QCOMPARE(p.valores.value("C7"), QStringLiteral("OBJ. DEPARTAMENTAL"));
        QVERIFY(!p.tem("D7"));
        QCOMPARE(p.valores.value("C8"), QStringLiteral("Informatizar o atendimento"));
        QCOMPARE(p.valores.value("C10"), QStringLiteral("Sem atividades"));
        // Row 9 is objective 702, the inactive one, still grey in the short layout.
        QCOMPARE(p.estilo("C9").fundo, QStringLiteral("FFC0C0C0"));
        QVERIFY(!p.tem("A11"));

        // Plan 3 has no objectives, no dates and no regional.
        const QString arquivo = ExportaPlanejamento::ExportaObjetivos(3, false);
        // "/" , ":", quotes and "?" are dropped from the file name; the title in A1 keeps the raw
        // name.
        QCOMPARE(QFileInfo(arquivo).fileName(), QStringLiteral("Plano Vazio sem objetivos - Objetivos.xlsx"));
        p = TPlanilhaLida(arquivo);
        QCOMPARE(p.valores.value("A1"), QStringLiteral("Planejamento: Plano/Vazio: sem \"objetivos\"?"));
        // Null dates become empty strings in "Período de %1 até %2", leaving two spaces in a row.
        QCOMPARE(p.valores.value("A2"), QStringLiteral("Período de  até "));
        // A null regional is written as "NÃO INFORMADA".
        QCOMPARE(p.valores.value("A3"), QStringLiteral("Regional: NÃO INFORMADA"));
        QCOMPARE(p.valores.value("A7"), QStringLiteral("CÓD."));
        // With no objectives one bordered row of empty cells is still written, and nothing below
        // it.
        for (const char *c : {"A8", "B8", "C8"}) {
            QVERIFY(p.tem(c));
            QVERIFY(p.valores.value(c).isEmpty());
            QVERIFY(p.estilo(c).bordas);
        }
        QVERIFY(!p.tem("A9"));
    }

    // The register's points export of plan 1, its page without a filter.
    void pontos()
    {
        // Built on the heap and deleted explicitly just after the export.
        auto *f = new TfrmCadPlanejamento;
        f->show();
        // Selects the grid row holding plan 1; the loop does not stop early, but only one row
        // carries that id.
        for (int i = 0; i < f->dbg->linhas(); ++i)
            if (f->dbg->modelo()->valor(i, QStringLiteral("idPlanejamento")).toInt() == 1)
                f->dbg->selecionaLinha(i);
        f->actExcelPontos->trigger();
        delete f;
        // enderecos records each URL handed to the desktop; one export gives one entry.
        QCOMPARE(amb->servicos().enderecos.size(), 1);
        // The recorded value is a URL, so it is turned back into a local path before reading.
        const TPlanilhaLida p(QUrl(amb->servicos().enderecos.last()).toLocalFile());
        QCOMPARE(p.nomeAba, QStringLiteral("Pontos"));
        QCOMPARE(p.valores.value("A1"), QStringLiteral("Planejamento: Plano Ação São João"));
        // Unlike the objectives sheet, the points sheet has no merged title cells.
        QVERIFY(p.mesclas.isEmpty());
        QCOMPARE(p.valores.value("A3"), QStringLiteral("PONTO PLANEJAMENTO."));
        QCOMPARE(p.valores.value("C3"), QStringLiteral("OBJETIVO"));
        // By type: "01 - FORTE (IN)" before "04 - AMEAÇA (EX)"; "--" removed.
        QCOMPARE(p.valores.value("A4"), QStringLiteral(" Força  da equipe "));
        // Rows follow the point type: type 1 is written as "01 - FORTE (IN)", type 4 as "04 -
        // AMEAÇA (EX)".
        QCOMPARE(p.valores.value("B4"), QStringLiteral("01 - FORTE (IN)"));
        // Objective 418 is not inserted by kDados; its name is expected from data the environment
        // already holds.
        QCOMPARE(p.valores.value("C4"), QStringLiteral("PLANO DE AÇÃO - INSTITUCIONAL"));
        QCOMPARE(p.valores.value("B5"), QStringLiteral("04 - AMEAÇA (EX)"));
        QVERIFY(p.estilo("A5").bordas);
        QVERIFY(p.estilo("A5").fundo.isEmpty());
        // Two points give rows 4 and 5 and nothing after.
        QVERIFY(!p.tem("A6"));
    }

    // The menu entries of the register: the file is written in the export
    // folder and handed to the desktop; with no program for it, the user is
    // told where it is. A second export never overwrites the first.
    void menuDoCadastro()
    {
        auto *f = new TfrmCadPlanejamento;
        f->show();
        // Takes whatever plan is on the first row, so the title check below reads that plan's name
        // from the database.
        QVERIFY(f->dbg->linhas() > 0);
        f->dbg->selecionaLinha(0);
        const int id = f->dbg->modelo()->valor(0, QStringLiteral("idPlanejamento")).toInt();
        TServicosTeste &sv = amb->servicos();
        f->actExcelObjetivos->trigger();
        // One entry per triggered export.
        QCOMPARE(sv.enderecos.size(), 1);
        const QString arquivo = QUrl(sv.enderecos.last()).toLocalFile();
        QVERIFY(QFileInfo::exists(arquivo));
        // When the desktop opens the file, the user is told nothing.
        QVERIFY(sv.mensagens.isEmpty());
        QCOMPARE(TPlanilhaLida(arquivo).valores.value("A1"),
                 QStringLiteral("Planejamento: ") + amb->valor(QStringLiteral("Select nmPlanejamento From vltPlanejamento "
                                                                              "Where idPlanejamento = :id"),
                                                               {{QStringLiteral("id"), id}})
                                                        .toString());

        // Makes the test services report that no program opened the file.
        sv.enderecoAbre = false;
        f->actExcelObjetivos->trigger();
        // The URL is recorded even though opening it fails.
        QCOMPARE(sv.enderecos.size(), 2);
        const QString segundo = QUrl(sv.enderecos.last()).toLocalFile();
        QVERIFY(segundo != arquivo);
        // Same plan and folder, so the second file gets " (2)" before the extension instead of
        // overwriting the first.
        QVERIFY(segundo.endsWith(QLatin1String(" (2).xlsx")));
        QCOMPARE(sv.mensagens.size(), 1);
        // The message shows the path with the platform's native separators.
        QVERIFY(sv.ultimaMensagem().contains(QDir::toNativeSeparators(segundo)));
        QVERIFY(sv.ultimaMensagem().startsWith(QStringLiteral("Nenhum programa")));

        sv.enderecoAbre = true;
        f->actExcelPontos->trigger();
        f->actExcelObjetivosAtividades->trigger();
        QCOMPARE(sv.enderecos.size(), 4);
        QVERIFY(sv.enderecos.at(2).endsWith(QStringLiteral("Pontos.xlsx")));
        // The recorded URL may carry the spaces percent-encoded or raw, so both endings are
        // accepted.
        QVERIFY(sv.enderecos.at(3).endsWith(QStringLiteral("Objetivos%20e%20Atividades.xlsx"))
                || sv.enderecos.at(3).endsWith(QStringLiteral("Objetivos e Atividades.xlsx")));
        // After four exports no file ending in ".gravando" remains in the export folder.
        QVERIFY(!QDir(pasta->path()).entryList({QStringLiteral("*.gravando")}, QDir::Files).size());
        f->close();
    }

    // The points export is the "Pontos" page's list: its filter applies.
    void pontosComoNaTela()
    {
        auto *f = new TfrmCadPlanejamento;
        f->show();
        for (int i = 0; i < f->dbg->linhas(); ++i)
            if (f->dbg->modelo()->valor(i, QStringLiteral("idPlanejamento")).toInt() == 1)
                f->dbg->selecionaLinha(i);
        // Confirms the selection landed on plan 1 before the filter is typed.
        QCOMPARE(f->dbg->valor(QStringLiteral("idPlanejamento")).toInt(), 1);
        // The filter "equipe" matches the first point only, so the export must hold one data row.
        f->edtFiltro->setText(QStringLiteral("equipe"));
        f->actExcelPontos->trigger();
        QCOMPARE(amb->servicos().enderecos.size(), 1);
        const TPlanilhaLida p(QUrl(amb->servicos().enderecos.last()).toLocalFile());
        QCOMPARE(p.valores.value("A4"), QStringLiteral(" Força  da equipe ")); // "--" removed
        QCOMPARE(p.valores.value("B4"), QStringLiteral("01 - FORTE (IN)"));
        QVERIFY(!p.tem("A5"));
        f->close();
        delete f;
    }

    // Each row gives a raw name and the file name NomeArquivoSeguro must make of it.
    void nomesDeArquivo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("comum") << "Plano 2024" << "Plano 2024";
        // Separators become spaces, runs of spaces collapse to one and the ends are trimmed:
        // "2024/2025: A*B?" gives "2024 2025 A B".
        QTest::newRow("separadores") << "Metas 2024/2025: A*B?" << "Metas 2024 2025 A B";
        QTest::newRow("aspas e sinais") << "\"Plano\" <novo> | velho\\x" << "Plano novo velho x";
        QTest::newRow("controle") << QStringLiteral("Linha\tum\ndois") << "Linha um dois";
        // Trailing dots and spaces are stripped together, so ". . " goes away.
        QTest::newRow("ponto no fim") << "Plano final. . " << "Plano final";
        QTest::newRow("oculto") << "..plano" << "plano";
        // Reserved device names get a leading "_", with or without an extension.
        QTest::newRow("reservado") << "con" << "_con";
        QTest::newRow("reservado com extensão") << "LPT1.txt" << "_LPT1.txt";
        // A name left empty after cleaning falls back to "Planilha".
        QTest::newRow("vazio") << " / : " << "Planilha";
        QTest::newRow("acentos") << "Ação São João" << "Ação São João";
    }
    void nomesDeArquivo()
    {
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        QCOMPARE(NomeArquivoSeguro(nome), esperado);
    }

    void nomeLongoCabeNoSistemaDeArquivos()
    {
        // 100 'Ç' take 200 bytes in UTF-8, so the name plus " - Objetivos e Atividades" is too
        // long unless NomeArquivo shortens it.
        const QString longo = QString(100, QChar(u'Ç'));
        const QString n = ExportaPlanejamento::NomeArquivo(longo, QStringLiteral("Objetivos e Atividades"));
        // Counts UTF-8 bytes against the usual 255-byte name limit; the 10 spare bytes cover "
        // (2)" plus ".xlsx", 9 bytes, that CaminhoLivre may add.
        QVERIFY(n.toUtf8().size() + 10 < 255);
        QTemporaryDir d;
        TPlanilha p;
        p.texto(1, 1, longo);
        // CaminhoLivre returns a path in the folder not yet taken, with the given extension.
        const QString arquivo = CaminhoLivre(d.path(), n, QStringLiteral(".xlsx"));
        p.salva(arquivo);
        QVERIFY(QFileInfo::exists(arquivo));
    }

    // A file that cannot be written is told in Portuguese, and nothing is
    // left behind; a cell too long for the format names the cell.
    void falhasDaPlanilha()
    {
        QTemporaryDir d;
        // A plain file named "arquivo" makes the later path "arquivo/dentro/..." impossible to
        // create as folders.
        QFile bloqueio(d.filePath(QStringLiteral("arquivo")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        TPlanilha p;
        p.texto(1, 1, QStringLiteral("x"));
        try {
            // The save must throw ErroVelto, whose message begins in Portuguese; reaching QFAIL
            // means it wrote.
            p.salva(d.filePath(QStringLiteral("arquivo/dentro/planilha.xlsx")));
            QFAIL("gravou");
        } catch (const ErroVelto &e) {
            QVERIFY2(e.mensagem().startsWith(QStringLiteral("Não foi possível")), qPrintable(e.mensagem()));
        }
        TPlanilha longa;
        // texto takes row then column, so (3, 2) is cell B3; 40000 characters exceed the 32767 a
        // spreadsheet cell may hold.
        longa.texto(3, 2, QString(40000, u'a'));
        try {
            longa.salva(d.filePath(QStringLiteral("longa.xlsx")));
            QFAIL("gravou");
        } catch (const ErroVelto &e) {
            QVERIFY2(e.mensagem().contains(QStringLiteral("B3")), qPrintable(e.mensagem()));
        }
        // Neither failed save may leave a file behind; only the blocking file remains.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{QStringLiteral("arquivo")});
        try {
            TPlanilha aba;
            // ":" is not allowed in a sheet name, so saving must fail with a message about the tab
            // name.
            aba.novaAba(QStringLiteral("Nome: inválido"));
            aba.salva(d.filePath(QStringLiteral("aba.xlsx")));
            QFAIL("gravou");
        } catch (const ErroVelto &e) {
            QVERIFY(e.mensagem().contains(QStringLiteral("nome de aba")));
        }
    }

    // An export folder that cannot be written is named to the user, who
    // chooses another (asked again while his choice cannot be written
    // either); cancelling the choice writes nothing.
    void pastaDeExportacaoSemGravacao()
    {
        const QString fechada = pasta->path() + QStringLiteral("/somente-leitura");
        // Root ignores permission bits, so for root the folder is a link to /proc, where even root
        // cannot create files.
        if (::geteuid() == 0) {
            // Root writes in any folder but /proc's.
            QVERIFY(QFile::link(QStringLiteral("/proc"), fechada));
        } else {
            QVERIFY(QDir().mkpath(fechada));
            // Read and search for the owner, no write, so creating the file fails.
            QVERIFY(QFile::setPermissions(fechada, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        amb->sessao().Ini->defineValor(QStringLiteral("Exportacao"), QStringLiteral("Pasta"), fechada);
        const QString aviso = QStringLiteral("Não é possível gravar na pasta de exportação:\n%1\n\n"
                                             "Escolha outra pasta para gravar o arquivo.");
        QTemporaryDir outra;
        // Answers to the folder prompt, taken in order: first the same unwritable folder, then a
        // writable one.
        amb->servicos().pastas.enqueue(fechada);
        amb->servicos().pastas.enqueue(outra.path());
        const QString arquivo = ExportaPlanejamento::ExportaObjetivos(1, false, {}, false);
        // The warning names the unwritable folder twice: once for the configured folder, once for
        // the first chosen answer.
        QCOMPARE(amb->servicos().textos(), (QStringList{aviso.arg(fechada), aviso.arg(fechada)}));
        QCOMPARE(amb->servicos().mensagens.first().icone, IServicos::Icone::Erro);
        // Both queued answers were consumed.
        QVERIFY(amb->servicos().pastas.isEmpty());
        // The file is written in the second chosen folder, not in the configured one.
        QCOMPARE(QFileInfo(arquivo).absolutePath(), QDir(outra.path()).absolutePath());
        QVERIFY(QFileInfo::exists(arquivo));

        amb->servicos().mensagens.clear();
        // The queue is now empty, so the folder prompt is treated as cancelled: an empty path is
        // returned and nothing is written.
        QCOMPARE(ExportaPlanejamento::ExportaPontos(QStringLiteral("Plano"), {}, {}, false), QString());
        QCOMPARE(amb->servicos().textos(), QStringList{aviso.arg(fechada)});
        // The other folder still holds just the first export.
        QCOMPARE(QDir(outra.path()).entryList(QDir::Files), QStringList{QFileInfo(arquivo).fileName()});
        // Gives write permission back so the temporary folder can be removed; the /proc link needs
        // no such step.
        if (::geteuid() != 0)
            QFile::setPermissions(fechada, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // ---- chart printout ----

    void janelaGrafico()
    {
        TfrmImpGrafico f;
        // Set before show(), as every chart test here does.
        f.idPlanejamento = 1;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Impressão de gráfico"));
        QCOMPARE(f.cmbDepartamento->itemText(0), QStringLiteral("-- TODOS OS DEPARTAMENTOS --"));
        // One "all departments" entry plus the three departments of kDados.
        QCOMPARE(f.cmbDepartamento->count(), 4);
        // Departments are listed by name: D'ÁVILA at 1, PESSOAS at 2, TECNOLOGIA at 3.
        QCOMPARE(f.cmbDepartamento->itemText(1), QStringLiteral("D'ÁVILA & FILHOS"));
        QCOMPARE(f.cmbDepartamento->currentIndex(), 0);
        // Escape closes the dialog with QDialog::Rejected.
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(f.result(), int(QDialog::Rejected));
    }

    // The data set counts only this plan's activities (the shared objective's
    // activity in plan 2 is not counted, nor its plan named); the PDF is
    // written and shows the statuses and the variables.
    void graficoPdf()
    {
        TfrmImpGrafico f;
        f.idPlanejamento = 1;
        f.show();
        TRelatorio r;
        f.preparaRelatorio(r);
        // With all departments chosen the Departamento variable is a single space.
        QCOMPARE(r.variavel(QStringLiteral("Departamento")), QStringLiteral(" "));
        QCOMPARE(r.variavel(QStringLiteral("Aplicacao")),
                 amb->sessao().nmSistema + QStringLiteral(" - Versão ") + amb->sessao().Versao);
        QCOMPARE(r.variavel(QStringLiteral("Usuario")), QStringLiteral("ANA SOUZA"));
        QCOMPARE(r.variavel(QStringLiteral("Copyright")), amb->sessao().Copyright);

        TConsulta q;
        // Groups plan 1's activities by status; each row is plan name, status name and count.
        ConsultasImpressao::MontaGrafico(q, 1, 0);
        q.abre();
        QStringList linhas;
        while (q.proximo())
            linhas << QStringLiteral("%1|%2|%3").arg(q.valor(0).toString(), q.valor(1).toString()).arg(q.valor(2).toInt());
        // Em Andamento counts 801 and 803, Não Iniciada 802 and 804 (804's objective is inactive
        // but still counted); 805 of plan 2 is excluded.
        QCOMPARE(linhas, (QStringList{"Plano Ação São João|Em Andamento|2", "Plano Ação São João|Não Iniciada|2"}));

        QTemporaryDir d;
        const QString pdf = d.filePath(QStringLiteral("grafico.pdf"));
        r.gravaPdf(pdf);
        if (!qEnvironmentVariableIsEmpty("VELTO_CAPTURA"))
            QFile::copy(pdf, qEnvironmentVariable("VELTO_CAPTURA") + QStringLiteral("/grafico.pdf"));
        QFile arquivo(pdf);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        // A PDF file begins with the bytes "%PDF-".
        QVERIFY(arquivo.read(5) == "%PDF-");
        // textosDesenhados lists the strings drawn while rendering, so page content is checked
        // without parsing the PDF.
        const QStringList textos = r.textosDesenhados();
        for (const QString &t : {QStringLiteral("Em Andamento"), QStringLiteral("Não Iniciada"),
                                 QStringLiteral("Planejamento: Plano Ação São João"), amb->sessao().Copyright,
                                 QStringLiteral("Impresso por: ANA SOUZA")})
            QVERIFY2(textos.contains(t), qPrintable(t));
        // "Paralisada" is only the status of 805, and "Alheio" only in plan 2's name; neither may
        // appear.
        QVERIFY(!textos.join(u'|').contains(QStringLiteral("Paralisada")));
        QVERIFY(!textos.join(u'|').contains(QStringLiteral("Alheio")));
    }

    // A department named with an apostrophe reaches the page unbroken; a
    // department without activities gives the empty chart, still printed.
    void graficoPorDepartamento()
    {
        TfrmImpGrafico f;
        f.idPlanejamento = 1;
        f.show();
        f.cmbDepartamento->setCurrentIndex(1); // D'ÁVILA & FILHOS
        TRelatorio r;
        f.preparaRelatorio(r);
        // The prefix "Departamento: " is followed by a space before the name, hence two spaces.
        QCOMPARE(r.variavel(QStringLiteral("Departamento")), QStringLiteral("Departamento:  D'ÁVILA & FILHOS"));
        QTemporaryDir d;
        r.gravaPdf(d.filePath(QStringLiteral("a.pdf")));
        QVERIFY(r.textosDesenhados().contains(QStringLiteral("Departamento:  D'ÁVILA & FILHOS")));
        // Department 903 owns objective 702, whose one activity 804 is Não Iniciada, so Em
        // Andamento is absent.
        QVERIFY(r.textosDesenhados().contains(QStringLiteral("Não Iniciada")));
        QVERIFY(!r.textosDesenhados().contains(QStringLiteral("Em Andamento")));

        // PESSOAS owns objective 703, which has no activities, so the empty-chart text is drawn.
        f.cmbDepartamento->setCurrentIndex(2); // PESSOAS: no activities
        TRelatorio vazio;
        f.preparaRelatorio(vazio);
        vazio.gravaPdf(d.filePath(QStringLiteral("b.pdf")));
        QVERIFY(vazio.textosDesenhados().contains(QStringLiteral("Nenhuma atividade encontrada para esta escolha.")));
        // The empty chart still carries the plan title.
        QVERIFY(vazio.textosDesenhados().contains(QStringLiteral("Planejamento: Plano Ação São João")));
    }

    // "Visualizar" opens the preview and the window stays open afterwards.
    void visualizar()
    {
        auto *cad = new TfrmCadPlanejamento;
        cad->show();
        QVERIFY(cad->dbg->linhas() > 0);
        bool viu = false;
        // AoAbrirModal registers a callback run when the next modal window opens; it must be set
        // before the action that opens it, since that call blocks until the window closes.
        AoAbrirModal([&](QWidget *w) {
            auto *janela = qobject_cast<TfrmImpGrafico *>(w);
            QVERIFY(janela);
            // Nested for the preview dialog, which opens from inside the chart window.
            AoAbrirModal([&](QWidget *previa) {
                viu = qobject_cast<QPrintPreviewDialog *>(previa) != nullptr;
                // "Exportar PDF" on the preview's toolbar writes the page.
                auto *pdf = previa->findChild<QAction *>(QStringLiteral("actExportarPdf"));
                QVERIFY(pdf);
                // Answer to the save-file prompt, given without extension; the check below expects
                // ".pdf" to be added.
                amb->servicos().arquivosSalvar.enqueue(pasta->filePath(QStringLiteral("grafico")));
                pdf->trigger();
                QVERIFY(QFileInfo(pasta->filePath(QStringLiteral("grafico.pdf"))).size() > 0);
                QVERIFY(amb->servicos().ultimaMensagem().startsWith(QStringLiteral("PDF gravado em:")));
                if (!qEnvironmentVariableIsEmpty("VELTO_CAPTURA"))
                    previa->grab().save(qEnvironmentVariable("VELTO_CAPTURA") + QStringLiteral("/previa.png"));
                // Closing the preview hands control back to the chart window.
                previa->close();
            });
            janela->btnVisualizar->click();
            // The chart window stays open after the preview closes.
            QVERIFY(janela->isVisible());
            QVERIFY(janela->relatorio().textosDesenhados().size() > 5);
            if (!qEnvironmentVariableIsEmpty("VELTO_CAPTURA"))
                janela->grab().save(qEnvironmentVariable("VELTO_CAPTURA") + QStringLiteral("/impgrafico.png"));
            // Cancelling ends the chart dialog so the triggered action returns.
            janela->btnCancelar->click();
        });
        cad->actGrafico->trigger();
        // Read after trigger() returns, because the callbacks run inside it.
        QVERIFY(viu);
        cad->close();
    }

    void modeloAusenteOuInvalido()
    {
        QTemporaryDir d;
        // An empty folder: the template file is missing; cleanup() clears this setting afterwards.
        TfrmImpGrafico::PastaModelos = d.path();
        TfrmImpGrafico f;
        f.idPlanejamento = 1;
        f.show();
        f.btnVisualizar->click();
        // The message says the template was not found and names Planejamento_Graficos.json.
        QVERIFY(amb->servicos().ultimaMensagem().contains(QStringLiteral("não foi encontrado")));
        QVERIFY(amb->servicos().ultimaMensagem().contains(QStringLiteral("Planejamento_Graficos.json")));
        QFile m(d.filePath(QStringLiteral("Planejamento_Graficos.json")));
        QVERIFY(m.open(QIODevice::WriteOnly));
        // Valid JSON whose one item has the unknown type "pizza"; the error must quote that type.
        m.write("{ \"itens\": [ { \"tipo\": \"pizza\" } ] }");
        m.close();
        f.btnVisualizar->click();
        QVERIFY2(amb->servicos().ultimaMensagem().contains(QStringLiteral("\"pizza\"")),
                 qPrintable(amb->servicos().ultimaMensagem()));
        // Neither template error closes the window.
        QVERIFY(f.isVisible());
    }
};

// Creates the application object and runs every private slot in order.
QTEST_MAIN(TstImpressao)
#include "tst_impressao.moc"
