// The objective register on the embedded database: list and search, the
// superior list by kind, edit-one mode, saving and its checks, the indicator
// links saved by replacement, the validation dialog, and the hold on the
// window while an attachment transfer runs.
#include "ambiente.h"
#include "fixture_planejamento.h"
#include "servidorweb.h"

#include "planning/cadobjetivo.h"
#include "planning/validacaoobjetivo.h"
#include "ui/dataedit.h"
#include "ui/gradedados.h"
#include "ui/paginaanexos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace FixturePlanejamento;

namespace {

// Objectives of the three kinds besides the fixed 418 and 419; indicators.
const QString kObjetivos = QStringLiteral(R"(
    INSERT INTO vltObjetivo (idObjetivo, cdObjetivo, nmObjetivo, idTipoObjetivo, idObjetivoSuperior,
                             idDepartamento, idEmpresa, idUsuarioCadastro, dtCadastro, dtInicio, dtFim, flInativo) VALUES
        (501, '1', 'INST A', 1, NULL, NULL, NULL, 901, '2024-01-02 10:00:00.000', NULL, NULL, 0),
        (502, '2', 'INST B', 1, NULL, NULL, NULL, 901, '2024-01-02 10:00:00.000', NULL, NULL, 0),
        (511, '1.1', 'INTER A1', 2, 501, NULL, NULL, 901, '2024-01-03 10:00:00.000', NULL, NULL, 0),
        (512, '2.1', 'INTER B1', 2, 502, NULL, NULL, 902, '2024-01-03 10:00:00.000', NULL, NULL, 1),
        (521, '7', 'DEP X', 3, 511, 901, 901, 902, '2024-02-05 10:00:00.000',
              '2024-03-01 00:00:00.000', '2024-12-31 00:00:00.000', 0);
    UPDATE vltObjetivo SET dsObjetivo = 'Descrição de X' WHERE idObjetivo = 521;
    INSERT INTO vltIndicador (idIndicador, nmIndicador) VALUES
        (601, 'VENDAS'), (602, 'CUSTOS'), (603, 'ATENDIMENTO'), (604, 'QUALIDADE');
    INSERT INTO vltObjetivoIndicador (idObjetivo, idIndicador, dtConcluido) VALUES
        (521, 601, NULL), (521, 603, NULL);
)");

// Collects the combo's item texts in order, so a whole list can be compared at once.
QStringList itens(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// Collects nmObjetivo for each grid row in display order; used to check both ordering and search
// results.
QStringList nomes(const TfrmCadObjetivo *f)
{
    QStringList r;
    for (int i = 0; i < f->dbg->linhas(); ++i)
        r << f->dbg->modelo()->valor(i, QStringLiteral("nmObjetivo")).toString();
    return r;
}

// Gives each top-level item's text followed by '+' when checked and '-' otherwise, e.g. "VENDAS+",
// so links and ticks are checked together.
QStringList indicadores(const QTreeWidget *lv)
{
    QStringList r;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        r << lv->topLevelItem(i)->text(0) + (lv->topLevelItem(i)->checkState(0) == Qt::Checked ? u'+' : u'-');
    return r;
}

// Selects the grid row holding the id. It returns false when the id is not listed, so callers can
// fail through QVERIFY.
bool selecionaObjetivo(TfrmCadObjetivo *f, int id)
{
    for (int i = 0; i < f->dbg->linhas(); ++i)
        if (f->dbg->modelo()->valor(i, QStringLiteral("idObjetivo")).toInt() == id) {
            f->dbg->selecionaLinha(i);
            return true;
        }
    return false;
}

// Types text character by character (accented letters included).
void digita(QWidget *w, const QString &texto)
{
    // Each character is sent as the event's text with key code 0. This lets accented letters
    // arrive without any key that would type them.
    for (QChar c : texto) {
        QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &aperta);
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &solta);
    }
}

// criterio is the search-combo index: 0 searches by name and 1 by code, as the search rows use.
void localiza(TfrmCadObjetivo *f, int criterio, const QString &texto)
{
    f->cmbLocalizaPor->setCurrentIndex(criterio);
    f->EdtTextoLocaliza->setText(texto);
    QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
}

} // namespace

// Every test gets a fresh environment from init() and drops it in cleanup(), so no data or window
// state carries over between tests.
class TstCadObjetivo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listaTrintaPorNomeComObjetivosSemUsuario();
    void pesquisa_data();
    void pesquisa();
    void tipoDefineListaSuperior_data();
    void tipoDefineListaSuperior();
    void paginaObjetivoMostraRegistro();
    void editarUmAbreEmAlteracao();
    void gravaVerifica_data();
    void gravaVerifica();
    void periodoRecusado_data();
    void periodoRecusado();
    void incluiEGrava();
    void empresaDesativadaMantida();
    void indicadoresPorSubstituicao();
    void falhaNosIndicadoresMantemOsVinculos();
    void alteraValidacao();
    void validacaoRecusadaMantemDialogo();
    void transferenciaSeguraAJanela();
    void fecharDuranteTransferenciaInterrompe();

private:
    // Defaults to four permission codes. Tests that check refusals pass a shorter list.
    TfrmCadObjetivo *abre(const QStringList &permissoes = {QStringLiteral("103027017"), QStringLiteral("103027018"),
                                                            QStringLiteral("103027019"), QStringLiteral("103027001")});
    // Shows the objective on the data page (browse).
    void mostra(TfrmCadObjetivo *f, int id);
    TfrmCadObjetivo *abreDuranteDownloadLento(TServidorWeb &web, QString &destino);
    // Owns the test environment; resetting it in cleanup() ends each test's database and session.
    std::unique_ptr<TAmbienteTeste> m_amb;
};

// The order matters here. The schema comes first, then base(), then kObjetivos, whose rows
// reference base()'s users and department. Logging in and fixing the clock follow, so saved
// timestamps compare exactly.
void TstCadObjetivo::init()
{
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
    m_amb->sql(base());
    m_amb->sql(kObjetivos);
    m_amb->logaComo(QStringLiteral("ana"));
    m_amb->sessao().relogio().fixa(QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5)));
}

void TstCadObjetivo::cleanup()
{
    m_amb.reset();
}

// Permissions are set on the session before the window is created. WA_DeleteOnClose makes close()
// delete the window, so tests never delete it themselves.
TfrmCadObjetivo *TstCadObjetivo::abre(const QStringList &permissoes)
{
    m_amb->sessao().Permissoes = permissoes;
    auto *f = new TfrmCadObjetivo;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

// A failed QVERIFY here returns only from mostra, not from the calling test. The ChaveID check
// confirms that switching pages loaded the selected record.
void TstCadObjetivo::mostra(TfrmCadObjetivo *f, int id)
{
    QVERIFY(selecionaObjetivo(f, id));
    f->PGC->setCurrentWidget(f->tbsDados);
    QCOMPARE(f->ChaveID, id);
}

// Sorted by name, the five objectives from kObjetivos come first (DEP X, INST A, INST B, INTER A1,
// INTER B1). So "OBJ 01" lands at index 5, and the initial list stops at 30 rows.
void TstCadObjetivo::listaTrintaPorNomeComObjetivosSemUsuario()
{
    QString sql;
    // Padding to two digits ("OBJ 01"…"OBJ 40") makes name order match number order.
    for (int i = 1; i <= 40; ++i)
        sql += QStringLiteral("INSERT INTO vltObjetivo (nmObjetivo, idTipoObjetivo, idUsuarioCadastro) "
                              "VALUES ('OBJ %1', 1, 901);")
                   .arg(i, 2, 10, QLatin1Char('0'));
    m_amb->sql(sql);
    auto *f = abre();
    QCOMPARE(f->dbg->linhas(), 30);
    QCOMPARE(nomes(f).first(), QStringLiteral("DEP X"));
    QCOMPARE(nomes(f).at(5), QStringLiteral("OBJ 01"));
    // A search lists every match; the fixed objectives have no registering user.
    localiza(f, 0, QStringLiteral("plano de ação"));
    QCOMPARE(nomes(f), (QStringList{QStringLiteral("PLANO DE AÇÃO - INSTITUCIONAL"),
                                    QStringLiteral("PLANO DE AÇÃO - INTERMEDIÁRIO")}));
    QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 2"));
    // The search result is not held to 30: all 40 matches are listed.
    localiza(f, 0, QStringLiteral("OBJ"));
    QCOMPARE(f->dbg->linhas(), 40);
    f->close();
}

void TstCadObjetivo::pesquisa_data()
{
    QTest::addColumn<int>("criterio");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("nome contém") << 0 << QStringLiteral("inter")
                                 << QStringList{"INTER A1", "INTER B1", "PLANO DE AÇÃO - INTERMEDIÁRIO"};
    // A typed "%" is taken as plain text, not as a wildcard, so nothing matches.
    QTest::newRow("curinga digitado é texto") << 0 << QStringLiteral("%") << QStringList{};
    QTest::newRow("código") << 1 << QStringLiteral("7") << QStringList{"DEP X"};
    // Surrounding blanks are trimmed from the code before the search.
    QTest::newRow("código com brancos") << 1 << QStringLiteral(" 1.1 ") << QStringList{"INTER A1"};
    QTest::newRow("código inexistente") << 1 << QStringLiteral("99") << QStringList{};
}

void TstCadObjetivo::pesquisa()
{
    QFETCH(int, criterio);
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    auto *f = abre();
    localiza(f, criterio, texto);
    QCOMPARE(nomes(f), esperado);
    f->close();
}

// posicao is the type-combo index: 0 none, 1 institutional, 2 intermediate, 3 departmental. Each
// kind's superiors are the objectives one level up, plus the fixed plano de ação objective of that
// level.
void TstCadObjetivo::tipoDefineListaSuperior_data()
{
    QTest::addColumn<int>("posicao");
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<bool>("habilitada");
    const QString sem = QStringLiteral("-- SEM OBJETIVO SUPERIOR --");
    const QString escolha = QStringLiteral("-- ESCOLHA UM OBJETIVO SUPERIOR --");
    QTest::newRow("nenhum tipo") << 0 << QStringList{sem} << false;
    QTest::newRow("institucional") << 1 << QStringList{sem} << false;
    QTest::newRow("intermediário: institucionais")
        << 2 << QStringList{escolha, "INST A", "INST B", "PLANO DE AÇÃO - INSTITUCIONAL"} << true;
    QTest::newRow("departamental: intermediários")
        << 3 << QStringList{escolha, "INTER A1", "INTER B1", "PLANO DE AÇÃO - INTERMEDIÁRIO"} << true;
}

void TstCadObjetivo::tipoDefineListaSuperior()
{
    QFETCH(int, posicao);
    QFETCH(QStringList, lista);
    QFETCH(bool, habilitada);
    auto *f = abre();
    f->tbtInclui->trigger();
    QCOMPARE(itens(f->cbbTipoObjetivo),
             (QStringList{"-- ESCOLHA UM TIPO DE OBJETIVO --", "INSTITUCIONAL", "INTERMEDIÁRIO", "DEPARTAMENTAL"}));
    // From another kind with a superior chosen.
    f->cbbTipoObjetivo->setCurrentIndex(posicao == 3 ? 2 : 3);
    f->cbbObjetivoSuperior->setCurrentIndex(1);
    f->cbbTipoObjetivo->setCurrentIndex(posicao);
    QCOMPARE(itens(f->cbbObjetivoSuperior), lista);
    QCOMPARE(f->cbbObjetivoSuperior->currentIndex(), 0);
    QCOMPARE(f->cbbObjetivoSuperior->isEnabled(), habilitada);
    f->close();
}

void TstCadObjetivo::paginaObjetivoMostraRegistro()
{
    auto *f = abre();
    mostra(f, 521);
    QCOMPARE(f->edtCdObjetivo->text(), QStringLiteral("7"));
    QCOMPARE(f->edtNome->text(), QStringLiteral("DEP X"));
    QCOMPARE(f->edtDescricao->toPlainText(), QStringLiteral("Descrição de X"));
    QCOMPARE(f->edtDtInicio->text(), QStringLiteral("01/03/2024"));
    QCOMPARE(f->edtDtFim->text(), QStringLiteral("31/12/2024"));
    QCOMPARE(f->cbbTipoObjetivo->currentText(), QStringLiteral("DEPARTAMENTAL"));
    QCOMPARE(f->cbbObjetivoSuperior->currentText(), QStringLiteral("INTER A1"));
    QCOMPARE(f->cbbDepartamento->currentText(), QStringLiteral("TECNOLOGIA"));
    QCOMPARE(f->cbbEmpresa->currentText(), QStringLiteral("ALFA COMERCIO LTDA"));
    QCOMPARE(f->lblNome->text(), QStringLiteral("Atualizado por: BRUNO LIMA"));
    QCOMPARE(f->lblData->text(), QStringLiteral("Data de Atualização: 05/02/2024"));
    QCOMPARE(f->lblValidadoPor->text(), QStringLiteral("Validado por: AINDA NÃO FOI VALIDADO"));
    // In browse mode the main field group is disabled.
    QVERIFY(!f->tbsPrincipal->isEnabled());
    QVERIFY(f->pgcDados->isTabVisible(f->pgcDados->indexOf(f->tbsIndicadores)));
    QVERIFY(f->pgcDados->isTabVisible(f->pgcDados->indexOf(f->tbsAnexos)));
    // Inactive shown as such in the list.
    f->PGC->setCurrentWidget(f->tbsLista);
    QVERIFY(selecionaObjetivo(f, 512));
    // flInativo = 1 shows as "NÃO" in the Ativo column.
    QCOMPARE(f->dbg->valor(QStringLiteral("Ativo")).toString(), QStringLiteral("NÃO"));
    f->close();
}

// ChaveID, the search text and EditarObjetivo are set before show(). The window therefore opens
// straight into alteration on that one objective, searched by code, under a single permission.
void TstCadObjetivo::editarUmAbreEmAlteracao()
{
    m_amb->sessao().Permissoes = {QStringLiteral("103027018")};
    auto *f = new TfrmCadObjetivo;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->ChaveID = 521;
    f->EdtTextoLocaliza->setText(QStringLiteral("521"));
    f->EditarObjetivo = true;
    f->show();
    QCOMPARE(f->Op, TOperacao::u);
    QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
    QCOMPARE(f->pgcDados->currentIndex(), 0);
    QVERIFY(f->tbsPrincipal->isEnabled());
    QVERIFY(!f->pgcDados->isTabVisible(f->pgcDados->indexOf(f->tbsIndicadores)));
    QCOMPARE(f->cmbLocalizaPor->currentText(), QStringLiteral("Cód. Objetivo"));
    QCOMPARE(f->dbg->linhas(), 1);
    QCOMPARE(f->edtNome->text(), QStringLiteral("DEP X"));
    // The objective's code cannot be changed in alteration.
    QVERIFY(!f->edtCdObjetivo->isEnabled());
    QCOMPARE(f->cbbObjetivoSuperior->currentText(), QStringLiteral("INTER A1"));

    f->edtNome->selectAll();
    QTest::keyClicks(f->edtNome, QStringLiteral("dep x alterado"));
    f->tbtGrava->trigger();
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));
    // One concatenated value checks the uppercased name, the unchanged code and superior, and the
    // registering user. That user was 902 and becomes 901, the one logged in.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT nmObjetivo || '|' || cdObjetivo || '|' || idObjetivoSuperior || '|' "
                                         "|| idUsuarioCadastro FROM vltObjetivo WHERE idObjetivo = 521")).toString(),
             QStringLiteral("DEP X ALTERADO|7|511|901"));
    // A successful save returns the window to browse (b).
    QCOMPARE(f->Op, TOperacao::b);
    f->close();
}

// Each row leaves one field invalid and names the widget that should take the focus. A superior
// index of 0 is the placeholder entry.
void TstCadObjetivo::gravaVerifica_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("superior");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("sem nome") << QString() << 3 << 1 << QStringLiteral("Informe o Nome do Objetivo!")
                              << QStringLiteral("edtNome");
    // A name of only spaces counts as empty. Tipo 1 needs no superior, so the name is the only
    // fault.
    QTest::newRow("só brancos no nome") << QStringLiteral("   ") << 1 << 0 << QStringLiteral("Informe o Nome do Objetivo!")
                                        << QStringLiteral("edtNome");
    QTest::newRow("sem tipo") << QStringLiteral("X") << 0 << 0 << QStringLiteral("Informe o Tipo do Objetivo!")
                              << QStringLiteral("cbbTipoObjetivo");
    QTest::newRow("intermediário sem superior")
        << QStringLiteral("X") << 2 << 0
        << QStringLiteral("Informe o Objetivo Superior Ligado ao Novo Objetivo a ser Cadastrado!")
        << QStringLiteral("cbbObjetivoSuperior");
    QTest::newRow("departamental sem superior")
        << QStringLiteral("X") << 3 << 0
        << QStringLiteral("Informe o Objetivo Superior Ligado ao Novo Objetivo a ser Cadastrado!")
        << QStringLiteral("cbbObjetivoSuperior");
}

// activateWindow lets the window give focus to a widget, which focusWidget() then reports.
void TstCadObjetivo::gravaVerifica()
{
    QFETCH(QString, nome);
    QFETCH(int, tipo);
    QFETCH(int, superior);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    auto *f = abre();
    f->activateWindow();
    const int antes = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt();
    f->tbtInclui->trigger();
    f->edtNome->setText(nome);
    f->cbbTipoObjetivo->setCurrentIndex(tipo);
    f->cbbObjetivoSuperior->setCurrentIndex(superior);
    f->tbtGrava->trigger();
    // Exactly one message is shown, with the error icon; no row is written, and the window stays
    // in insert mode.
    QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
    QCOMPARE(m_amb->servicos().mensagens.first().icone, IServicos::Icone::Erro);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt(), antes);
    QCOMPARE(f->Op, TOperacao::i);
    // QTRY_COMPARE polls while events are processed, in case the focus moves later. A null focus
    // widget is turned into an empty name instead of being dereferenced.
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
    f->close();
}

// Dates are typed as digits in day, month, year order. Year 0001 falls outside the accepted
// 1900–2100 range; in the second row the end day comes before the start day.
void TstCadObjetivo::periodoRecusado_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("fim no ano 0001") << "01012024" << "01010001" << "A Data Fim deve estar entre 1900 e 2100."
                                     << "edtDtFim";
    QTest::newRow("fim antes do início") << "01072024" << "30062024"
                                         << "A Data Fim não pode ser anterior à Data Início." << "edtDtFim";
}

void TstCadObjetivo::periodoRecusado()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    auto *f = abre();
    f->activateWindow();
    const int antes = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt();
    f->tbtInclui->trigger();
    f->edtNome->setText(QStringLiteral("NOVO"));
    f->cbbTipoObjetivo->setCurrentIndex(1);
    QTest::keyClicks(f->edtDtInicio, inicio);
    QTest::keyClicks(f->edtDtFim, fim);
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
    QCOMPARE(m_amb->servicos().mensagens.first().icone, IServicos::Icone::Erro);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt(), antes);
    QCOMPARE(f->Op, TOperacao::i);
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
    f->close();
}

// Including from a shown record clears the fields and shows the logged user and today as the
// updater. The attachments tab stays hidden until the record exists.
void TstCadObjetivo::incluiEGrava()
{
    auto *f = abre();
    mostra(f, 521);
    f->tbtInclui->trigger();
    QCOMPARE(f->lblNome->text(), QStringLiteral("Atualizado por: ANA SOUZA"));
    QCOMPARE(f->lblData->text(), QStringLiteral("Data de Atualização: 10/06/2024"));
    QCOMPARE(f->lblValidadoPor->text(), QStringLiteral("Validado por: AINDA NÃO FOI VALIDADO"));
    QVERIFY(f->lblTxtDtValidado->text().isEmpty());
    QVERIFY(!f->grpValidado->isEnabled());
    QVERIFY(f->edtNome->text().isEmpty());
    QVERIFY(!f->pgcDados->isTabVisible(f->pgcDados->indexOf(f->tbsAnexos)));

    QTest::keyClicks(f->edtCdObjetivo, QStringLiteral("9"));
    // Text typed in lowercase with accents is stored in uppercase.
    digita(f->edtNome, QStringLiteral("novo objetivo ação"));
    QCOMPARE(f->edtNome->text(), QStringLiteral("NOVO OBJETIVO AÇÃO"));
    QTest::keyClicks(f->edtDtInicio, QStringLiteral("01072024"));
    // Departmental kind with INTER B1 as superior; its key 512 appears in the saved row.
    f->cbbTipoObjetivo->setCurrentIndex(3);
    f->cbbObjetivoSuperior->setCurrentIndex(f->cbbObjetivoSuperior->findText(QStringLiteral("INTER B1")));
    f->edtDescricao->setPlainText(QStringLiteral("linha 1\nlinha 2"));
    f->tbtGrava->trigger();
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));

    // The new row has the highest key, so MAX(idObjetivo) finds it.
    const int id = m_amb->valor(QStringLiteral("SELECT MAX(idObjetivo) FROM vltObjetivo")).toInt();
    QCOMPARE(f->ChaveID, id);
    // The end date, department and company left empty are stored as NULL. dtCadastro is the fixed
    // clock, and flValidado starts at 0.
    QCOMPARE(m_amb->valor(QStringLiteral(
                 "SELECT cdObjetivo || '|' || nmObjetivo || '|' || dsObjetivo || '|' || dtInicio || '|' || "
                 "IFNULL(dtFim, 'nulo') || '|' || flInativo || '|' || idTipoObjetivo || '|' || "
                 "IFNULL(idDepartamento, 'nulo') || '|' || IFNULL(idEmpresa, 'nulo') || '|' || idObjetivoSuperior "
                 "|| '|' || idUsuarioCadastro || '|' || dtCadastro || '|' || flValidado FROM vltObjetivo "
                 "WHERE idObjetivo = :id"),
                            {{QStringLiteral("id"), id}})
                 .toString(),
             QStringLiteral("9|NOVO OBJETIVO AÇÃO|linha 1\nlinha 2|2024-07-01 00:00:00.000|nulo|0|3|nulo|nulo|512|901|"
                            "2024-06-10 14:30:05.000|0"));
    // The saved record with its detail pages.
    QCOMPARE(f->dbg->linhas(), 1);
    // After the save the list holds only the new record, and its attachments tab appears.
    QVERIFY(f->pgcDados->isTabVisible(f->pgcDados->indexOf(f->tbsAnexos)));
    QCOMPARE(f->lblNome->text(), QStringLiteral("Atualizado por: ANA SOUZA"));
    f->close();
}

// Company 901 is deactivated, yet objective 521 still lists it with "(desativada)", and saving
// keeps idEmpresa 901.
void TstCadObjetivo::empresaDesativadaMantida()
{
    m_amb->sql(QStringLiteral("UPDATE tbgEmpresa SET flDesativado = 1 WHERE idEmpresa = 901"));
    auto *f = abre();
    QVERIFY(selecionaObjetivo(f, 521));
    f->tbtAltera->trigger();
    QCOMPARE(f->cbbEmpresa->currentText(), QStringLiteral("ALFA COMERCIO LTDA (desativada)"));
    f->tbtGrava->trigger();
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT idEmpresa FROM vltObjetivo WHERE idObjetivo = 521")).toInt(), 901);
    // Another objective does not offer the deactivated company.
    f->PGC->setCurrentWidget(f->tbsLista);
    f->EdtTextoLocaliza->clear();
    localiza(f, 0, QStringLiteral("INST A"));
    mostra(f, 501);
    // findText returning -1 means the deactivated company is not offered for an objective that
    // does not use it.
    QCOMPARE(f->cbbEmpresa->findText(QStringLiteral("ALFA COMERCIO LTDA (desativada)")), -1);
    f->close();
}

void TstCadObjetivo::indicadoresPorSubstituicao()
{
    m_amb->sql(QStringLiteral("UPDATE vltObjetivoIndicador SET dtConcluido = '2024-05-01 00:00:00.000'"));
    auto *f = abre();
    mostra(f, 521);
    f->pgcDados->setCurrentWidget(f->tbsIndicadores);
    QCOMPARE(indicadores(f->lsvObjetivoIndicador), (QStringList{"ATENDIMENTO+", "VENDAS+"}));
    f->chkExibirTodos->setChecked(true);
    QCOMPARE(indicadores(f->lsvObjetivoIndicador), (QStringList{"ATENDIMENTO+", "CUSTOS-", "QUALIDADE-", "VENDAS+"}));
    f->chkMarcarTodos->click();
    QCOMPARE(indicadores(f->lsvObjetivoIndicador), (QStringList{"ATENDIMENTO+", "CUSTOS+", "QUALIDADE+", "VENDAS+"}));
    f->lsvObjetivoIndicador->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    QTest::mouseClick(f->btnGravarIndicadores, Qt::LeftButton);
    QVERIFY2(m_amb->servicos().textos().isEmpty(), qPrintable(m_amb->servicos().textos().join(u'\n')));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT GROUP_CONCAT(idIndicador) FROM (SELECT idIndicador FROM "
                                         "vltObjetivoIndicador WHERE idObjetivo = 521 ORDER BY idIndicador)"))
                 .toString(),
             QStringLiteral("601,602,604"));
    // Written by replacement: only the two keys.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivoIndicador WHERE dtConcluido IS NOT NULL"))
                 .toInt(),
             0);
    // Hiding unlinked indicators again lists exactly the three saved links, all ticked.
    f->chkExibirTodos->setChecked(false);
    QCOMPARE(indicadores(f->lsvObjetivoIndicador), (QStringList{"CUSTOS+", "QUALIDADE+", "VENDAS+"}));
    f->close();
}

// Indicator 604 is deleted after being ticked, so writing its link fails. One error message is
// shown, and the earlier links 601 and 603 are still there, so the failed save leaves no partial
// change.
void TstCadObjetivo::falhaNosIndicadoresMantemOsVinculos()
{
    auto *f = abre();
    mostra(f, 521);
    f->pgcDados->setCurrentWidget(f->tbsIndicadores);
    f->chkExibirTodos->setChecked(true);
    f->chkMarcarTodos->click();
    // An indicator removed meanwhile: its link cannot be written.
    m_amb->sql(QStringLiteral("DELETE FROM vltIndicador WHERE idIndicador = 604"));
    QTest::mouseClick(f->btnGravarIndicadores, Qt::LeftButton);
    QCOMPARE(m_amb->servicos().mensagens.size(), 1);
    QVERIFY(m_amb->servicos().ultimaMensagem().startsWith(QStringLiteral("Aconteceu um erro ao tentar gravar os indicadores")));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT GROUP_CONCAT(idIndicador) FROM (SELECT idIndicador FROM "
                                         "vltObjetivoIndicador WHERE idObjetivo = 521 ORDER BY idIndicador)"))
                 .toString(),
             QStringLiteral("601,603"));
    f->close();
}

// Under only the first permission code, the action is disabled, and calling its slot directly
// gives the refusal text.
void TstCadObjetivo::alteraValidacao()
{
    auto *f = abre({QStringLiteral("103027017")});
    mostra(f, 521);
    QVERIFY(!f->actAlterarValidacao->isEnabled());
    f->actAlterarValidacaoClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Usuário sem permissão para alterar Validação!")});
    f->close();

    f = abre();
    mostra(f, 521);
    QVERIFY(f->actAlterarValidacao->isEnabled());
    m_amb->servicos().limpa();
    // Registered before the trigger, so the dialog that the trigger opens can be driven from here.
    AoAbrirModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmValidacaoObjetivo *>(w);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Validação de Objetivo"));
        QCOMPARE(d->idObjetivo, 521);
        QVERIFY(!d->chkValidado->isChecked());
        QVERIFY(!d->redtObservacao->isEnabled());
        d->chkValidado->setChecked(true);
        QVERIFY(d->redtObservacao->isEnabled());
        // A 300-character remark is held to 250.
        d->redtObservacao->setPlainText(QString(300, u'a'));
        QCOMPARE(d->redtObservacao->toPlainText().size(), 250);
        d->redtObservacao->setPlainText(QStringLiteral("  Conforme a reunião  "));
        QTest::mouseClick(d->btnConfirma, Qt::LeftButton);
    });
    f->actAlterarValidacao->trigger();
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Validação atualizada!")});
    // The remark is stored with its surrounding spaces, but the form shows it trimmed.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT flValidado || '|' || dsObservacaoValidado || '|' || dtValidado || '|' "
                                         "|| idUsuarioValidado FROM vltObjetivo WHERE idObjetivo = 521")).toString(),
             QStringLiteral("1|  Conforme a reunião  |2024-06-10 14:30:05.000|901"));
    QVERIFY(f->flValidado);
    QCOMPARE(f->lblValidadoPor->text(), QStringLiteral("Validado por: ANA SOUZA"));
    QCOMPARE(f->lblTxtDtValidado->text(), QStringLiteral("Data de Validação: 10/06/2024"));
    QCOMPARE(f->redtDsObservacaoValidado->toPlainText(), QStringLiteral("Conforme a reunião"));

    // Unticking clears remark, time and validator.
    m_amb->servicos().limpa();
    // Unticking sets the remark, time and validator back to NULL and the flag to 0.
    AoAbrirModal([](QWidget *w) {
        auto *d = qobject_cast<TfrmValidacaoObjetivo *>(w);
        QVERIFY(d);
        QVERIFY(d->chkValidado->isChecked());
        QCOMPARE(d->redtObservacao->toPlainText(), QStringLiteral("Conforme a reunião"));
        d->chkValidado->setChecked(false);
        QTest::mouseClick(d->btnConfirma, Qt::LeftButton);
    });
    f->actAlterarValidacao->trigger();
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Validação atualizada!")});
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT flValidado || '|' || IFNULL(dsObservacaoValidado, 'nulo') || '|' || "
                                         "IFNULL(dtValidado, 'nulo') || '|' || IFNULL(idUsuarioValidado, 'nulo') FROM "
                                         "vltObjetivo WHERE idObjetivo = 521")).toString(),
             QStringLiteral("0|nulo|nulo|nulo"));
    QCOMPARE(f->lblValidadoPor->text(), QStringLiteral("Validado por: AINDA NÃO FOI VALIDADO"));
    QVERIFY(f->lblTxtDtValidado->text().isEmpty());
    f->close();
}

// A standalone dialog for key 999, which does not exist. Confirming shows an error, and the dialog
// stays open with result 0 instead of being accepted.
void TstCadObjetivo::validacaoRecusadaMantemDialogo()
{
    // The objective went away meanwhile: the procedure changes no row.
    TfrmValidacaoObjetivo d;
    d.idObjetivo = 999;
    d.show();
    d.chkValidado->setChecked(true);
    QTest::mouseClick(d.btnConfirma, Qt::LeftButton);
    QCOMPARE(m_amb->servicos().textos(), QStringList{QStringLiteral("Erro ao Validar o Objetivo")});
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), 0);
}

// The register on objective 521's attachment page, a slow download running
// (the stand-in sends /lento/ files in pieces).
TfrmCadObjetivo *TstCadObjetivo::abreDuranteDownloadLento(TServidorWeb &web, QString &destino)
{
    // The stored file name and a 64 KiB body of 'x' give a download long enough to act during.
    const QString armazenado = QStringLiteral("240610143005123-grande.bin");
    web.poeArquivo(QStringLiteral("ArquivosAnexados/Velto/Objetivo/") + armazenado, QByteArray(64 * 1024, 'x'));
    m_amb->sql(QStringLiteral("INSERT INTO vltArquivoObjetivo (idObjetivo, nmArquivo, dsTamanho) "
                              "VALUES (521, '240610143005123-grande.bin', '64 KB')"));
    // Points the web host at the server's /lento path, so downloads come in pieces.
    m_amb->sessao().Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), web.endereco(QStringLiteral("/lento")));
    auto *f = abre();
    mostra(f, 521);
    f->pgcDados->setCurrentWidget(f->tbsAnexos);
    destino = m_amb->pasta() + QStringLiteral("/baixados");
    QDir().mkpath(destino);
    // Queues the folder the save-location prompt will receive.
    m_amb->servicos().pastas.enqueue(destino);
    f->tbsAnexos->lvAnexos->setCurrentItem(f->tbsAnexos->lvAnexos->topLevelItem(0));
    return f;
}

// The handler runs once (guarded by agiu) while the download is running and tries every way out of
// the record. Each of the five button actions answers with the processing message, which gives the
// five processando texts expected. Alt+L does not change page, and answering "Não" to the close
// question keeps the window.
void TstCadObjetivo::transferenciaSeguraAJanela()
{
    TServidorWeb web(m_amb->pasta() + QStringLiteral("/site"));
    QVERIFY2(web.ativo(), qPrintable(web.erro()));
    QString destino;
    auto *f = abreDuranteDownloadLento(web, destino);
    // QPointer becomes null if the window is deleted, so it tells whether the window still exists.
    QPointer<TfrmCadObjetivo> janela(f);
    bool agiu = false;
    connect(&m_amb->sessao().Http(), &THttp::transferenciaIniciada, this, [&] {
        if (agiu)
            return;
        agiu = true;
        QVERIFY(f->FTPEmProcesso());
        QVERIFY(!f->PGC->tabBar()->isEnabled());
        QVERIFY(!f->pgcDados->tabBar()->isEnabled());
        QVERIFY(!f->dbg->isEnabled());
        f->tbtInclui->trigger();
        f->tbtAltera->trigger();
        f->tbtExclui->trigger();
        f->tbtGravaClick();
        f->tbtCancelaClick();
        QCOMPARE(f->Op, TOperacao::b);
        // Not even the tabs' keys lead to another record.
        QTest::keyClick(f, Qt::Key_L, Qt::AltModifier);
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QCOMPARE(f->pgcDados->currentWidget(), static_cast<QWidget *>(f->tbsAnexos));
        // Closing asks; "Não" keeps the window and the transfer.
        m_amb->servicos().respostas.enqueue(IServicos::mrNo);
        f->close();
        QVERIFY(f->isVisible());
    });
    // The double-click starts the download, and the checks after it expect the transfer to be
    // over.
    f->tbsAnexos->lvAnexosDblClick();
    QVERIFY(agiu);
    QVERIFY(janela);
    const QString processando = TPaginaAnexos::MensagemProcessando();
    QCOMPARE(m_amb->servicos().textos(),
             (QStringList{processando, processando, processando, processando, processando,
                          TPaginaAnexos::PerguntaFechar(), QStringLiteral("Download Concluído!")}));
    QCOMPARE(QDir(destino).entryList(QDir::Files), QStringList{QStringLiteral("240610143005123-grande.bin")});
    QVERIFY(!f->FTPEmProcesso());
    QVERIFY(f->PGC->tabBar()->isEnabled());
    QVERIFY(f->dbg->isEnabled());
    // With the transfer over, Alt+L reaches the list page again.
    QTest::keyClick(f, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(f->PGC->currentWidget(), f->tbsLista);
    f->close();
}

// Answering "Sim" to close during the transfer interrupts it. The window stays until the transfer
// ends, then deletes itself.
void TstCadObjetivo::fecharDuranteTransferenciaInterrompe()
{
    TServidorWeb web(m_amb->pasta() + QStringLiteral("/site"));
    QVERIFY2(web.ativo(), qPrintable(web.erro()));
    QString destino;
    auto *f = abreDuranteDownloadLento(web, destino);
    QPointer<TfrmCadObjetivo> janela(f);
    bool agiu = false;
    connect(&m_amb->sessao().Http(), &THttp::transferenciaIniciada, this, [&] {
        if (agiu)
            return;
        agiu = true;
        m_amb->servicos().respostas.enqueue(IServicos::mrYes);
        f->close();
        QVERIFY(janela); // closed only once the transfer has ended
    });
    f->tbsAnexos->lvAnexosDblClick();
    QVERIFY(agiu);
    // The interrupted transfer says nothing more; the window goes when it has ended.
    QCOMPARE(m_amb->servicos().textos(), QStringList{TPaginaAnexos::PerguntaFechar()});
    QVERIFY(janela);
    // QTRY_VERIFY processes events until the window's deletion goes through.
    QTRY_VERIFY(!janela);
    // Hidden files are included, so not even a partial download remains in the folder.
    QVERIFY(QDir(destino).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Provides main() and runs each slot of TstCadObjetivo.
QTEST_MAIN(TstCadObjetivo)
#include "tst_cadobjetivo.moc"
