// The plan's detail pages on the embedded database: points (removal,
// change rights, the filter box), objectives (order by code, colours),
// activities (the two filters, the activity editor reached by name) and
// users; the sort state shared by the lists of every plan window.
#include "ambiente.h"
#include "fixture_planejamento.h"

#include "data/dm.h"
#include "planning/cadplanejamento.h"
#include "planning/cadobjetivo.h"
#include "planning/duplicarponto.h"
#include "planning/editaobjetivo.h"
#include "planning/editapontoplanejamento.h"
#include "ui/dataedit.h"
#include "ui/escolheritens.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QPieSeries>
#include <QtTest>

using namespace FixturePlanejamento;
using ListaPlanejamento::PapelChave;

namespace {

// Reads column c of every top-level row, in the order the tree shows them, so a test can compare a
// whole list after sorting, filtering or reloading in one QCOMPARE. Child rows are not read, and
// an empty tree gives an empty list.
QStringList coluna(const QTreeWidget *l, int c = 0)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}

// Returns the first top-level row whose column 0 text equals texto exactly, or nullptr when there
// is none. The match is case-sensitive, and with duplicate texts only the first row is returned.
QTreeWidgetItem *linha(const QTreeWidget *l, const QString &texto)
{
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(0) == texto)
            return l->topLevelItem(i);
    return nullptr;
}

// Inserts a point into plan plano through the SPIvltPontoPlanejamento procedure and returns the
// key the procedure assigned. The point is always approved and always registered at the same fixed
// moment. tipo, objetivo and usuario fill the type, objective and registering user, with defaults
// that most tests keep.
int ponto(int plano, const QString &texto, int tipo = 1, int objetivo = 418, int usuario = 901)
{
    TProcedimento sp(QStringLiteral("SPIvltPontoPlanejamento"));
    // The key goes in as a null in/out parameter, so the procedure chooses it and writes it back
    // for the read after the write.
    sp.param(QStringLiteral("idPontoPlanejamento"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
        .param(QStringLiteral("dsPontoPlanejamento"), texto)
        .param(QStringLiteral("dsJustificativa"), QString())
        .param(QStringLiteral("dsEspecificidade"), QString())
        .param(QStringLiteral("idTipoPlanejamento"), tipo)
        .param(QStringLiteral("idObjetivo"), objetivo)
        .param(QStringLiteral("idPlanejamento"), plano)
        .param(QStringLiteral("flAprovado"), true)
        .param(QStringLiteral("dtRegistro"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)))
        .param(QStringLiteral("idUsuarioRegistro"), usuario);
    // valor can only return the assigned key after executaGravacao has run.
    sp.executaGravacao();
    return sp.valor(QStringLiteral("idPontoPlanejamento")).toInt();
}

// The permission codes that abre grants in most tests. The list holds 103027013 but not 103027014,
// the two codes alterarPonto combines to decide who may change a point.
const QStringList kTodas{QStringLiteral("103027002"), QStringLiteral("103027012"), QStringLiteral("103027013"),
                         QStringLiteral("103027015"), QStringLiteral("103027016"), QStringLiteral("103027017"),
                         QStringLiteral("103027018"), QStringLiteral("103027019"), QStringLiteral("103027020"),
                         QStringLiteral("103027021"), QStringLiteral("103027022"), QStringLiteral("103027024")};

} // namespace

// Each slot gets a fresh database and session from init, opens the register with abre, and brings
// one of its pages forward with mostra. The window deletes itself on close, so tests call close()
// and never delete it.
class TstPaginasPlanejamento : public QObject {
    Q_OBJECT
private slots:
    // Builds a new environment for every test function and every data row.
    void init();
    // Destroying the environment between tests keeps rows, triggers and session state from one
    // test out of the next.
    void cleanup();

    void pontoLigadoNaoERemovido();
    void alterarPonto_data();
    void alterarPonto();
    void filtroDePontos();
    void filtroDePontosComFoco_data();
    void filtroDePontosComFoco();
    void coresDosPontos();
    void objetivosPorCodigoECores();
    void objetivosDoResponsavel();
    void filtrosDeAtividades_data();
    void filtrosDeAtividades();
    void editorDeAtividadePorNome();
    void removerAtividadeAtualizaPercentual();
    void ordenacaoCompartilhada();
    void usuarios();
    void usuariosFalhaNaoAvisaSucesso();
    void duplicarSemDatas();
    void dialogoCentradoSobreARegistro();
    void dialogosDeObjetivo();
    void objetivoExcluidoPorOutroUsuario();
    void objetivoRemovidoSoltaSeusPontos();

private:
    // Sets the session rights, opens a register window and selects the m_plano row.
    TfrmCadPlanejamento *abre(const QStringList &permissoes, const QStringList &negacoes = {});
    // Switches the inner page and checks that the selection is still the test's plan.
    void mostra(TfrmCadPlanejamento *f, QWidget *pagina);
    // Owns the embedded database and the recorded services, meaning messages and queued answers.
    // Its reset in cleanup ends all of it.
    std::unique_ptr<TAmbienteTeste> m_amb;
    // Key of "PLANO ALFA", recreated in every init; abre selects it and mostra checks it.
    int m_plano = 0;
};

void TstPaginasPlanejamento::init()
{
    // The base script runs before the clock is fixed and the user logs in. The fixed clock makes
    // any time the windows read the same on every run.
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
    m_amb->sql(base());
    m_amb->sessao().relogio().fixa(QDateTime(QDate(2024, 6, 10), QTime(14, 30, 5)));
    m_amb->logaComo(QStringLiteral("ana"));
    m_plano = plano(QStringLiteral("PLANO ALFA"));
}

void TstPaginasPlanejamento::cleanup()
{
    m_amb.reset();
}

TfrmCadPlanejamento *TstPaginasPlanejamento::abre(const QStringList &permissoes, const QStringList &negacoes)
{
    // Rights are set before the window is built, so whatever it reads while being built or shown
    // already sees them.
    m_amb->sessao().Permissoes = permissoes;
    m_amb->sessao().Negacoes = negacoes;
    auto *f = new TfrmCadPlanejamento;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    // Selects every grid row that carries m_plano. If no row does, the window keeps its own
    // selection, and the ChaveID check in mostra then fails.
    for (int i = 0; i < f->dbg->linhas(); ++i)
        if (f->dbg->modelo()->valor(i, QStringLiteral("idPlanejamento")).toInt() == m_plano)
            f->dbg->selecionaLinha(i);
    // Starts from the data page, so a later mostra call is a real change of page.
    f->PGC->setCurrentWidget(f->tbsDados);
    return f;
}

void TstPaginasPlanejamento::mostra(TfrmCadPlanejamento *f, QWidget *pagina)
{
    f->pgcDados->setCurrentWidget(pagina);
    // Catches a plan that abre failed to select, before any list is read.
    QCOMPARE(f->ChaveID, m_plano);
}

// ---------------------------------------------------------------------------

void TstPaginasPlanejamento::pontoLigadoNaoERemovido()
{
    // Only LIGADO gets a tie to the objective, so SOLTO stays removable and the two show different
    // outcomes.
    const int ligado = ponto(m_plano, QStringLiteral("LIGADO"));
    ponto(m_plano, QStringLiteral("SOLTO"));
    const int obj = objetivo(QStringLiteral("OBJ"));
    noPlano(m_plano, obj);
    m_amb->sql(QStringLiteral("INSERT INTO vltPontoObjetivo (idObjetivo, idPontoPlanejamento) VALUES (%1, %2)")
                   .arg(obj)
                   .arg(ligado));
    auto *f = abre(kTodas);
    mostra(f, f->tbsPontos);
    QCOMPARE(coluna(f->lsvPontoPlanejamento), (QStringList{"LIGADO", "SOLTO"}));

    // No row is current yet, so the window asks for a selection instead of confirming.
    f->btnRemoverPontoClick();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Selecione um Ponto para excluir"));

    f->lsvPontoPlanejamento->setCurrentItem(linha(f->lsvPontoPlanejamento, QStringLiteral("LIGADO")));
    // limpa clears the recorded messages, so textos holds only what this click produced.
    m_amb->servicos().limpa();
    f->btnRemoverPontoClick();
    // The confirmation comes first and the refusal after it. The count below shows the refused
    // point is still in the table.
    QCOMPARE(m_amb->servicos().textos(),
             (QStringList{"Dejesa excluir este Ponto do Planejamento?",
                          "Não é possível excluir. Este ponto possui objetivo(s). Primeiro é preciso excluir os "
                          "objetivos que estiverem associados."}));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento WHERE idPontoPlanejamento = :p"),
                          {{QStringLiteral("p"), ligado}})
                 .toInt(),
             1);

    // "No" keeps the point; the Delete key removes while the button is enabled.
    f->lsvPontoPlanejamento->setCurrentItem(linha(f->lsvPontoPlanejamento, QStringLiteral("SOLTO")));
    // The queued No answers the confirmation that the Delete key raises, and the row count stays
    // at 2.
    m_amb->servicos().respostas.enqueue(IServicos::mrNo);
    QTest::keyClick(f->lsvPontoPlanejamento, Qt::Key_Delete);
    QCOMPARE(f->lsvPontoPlanejamento->topLevelItemCount(), 2);
    // While the button is disabled, the Delete key shows no message at all, not even the
    // confirmation.
    f->btnRemoverPonto->setEnabled(false);
    m_amb->servicos().limpa();
    QTest::keyClick(f->lsvPontoPlanejamento, Qt::Key_Delete);
    QVERIFY(m_amb->servicos().textos().isEmpty());
    f->btnRemoverPonto->setEnabled(true);
    // SOLTO is still the current row, so this press removes it and only LIGADO is left.
    QTest::keyClick(f->lsvPontoPlanejamento, Qt::Key_Delete);
    QCOMPARE(coluna(f->lsvPontoPlanejamento), QStringList{"LIGADO"});
    f->close();
}

// Taking an objective out of the plan unties it from the plan's points, so
// the point can then be removed; its ties to another plan's points stay.
void TstPaginasPlanejamento::objetivoRemovidoSoltaSeusPontos()
{
    const int ligado = ponto(m_plano, QStringLiteral("LIGADO"));
    const int obj = objetivo(QStringLiteral("OBJ"));
    noPlano(m_plano, obj);
    // A second plan shares the same objective and has its own tied point. This shows that removing
    // the objective is scoped to m_plano.
    const int outroPlano = plano(QStringLiteral("PLANO BETA"));
    const int deOutroPlano = ponto(outroPlano, QStringLiteral("DE OUTRO PLANO"));
    noPlano(outroPlano, obj);
    for (const int p : {ligado, deOutroPlano})
        m_amb->sql(QStringLiteral("INSERT INTO vltPontoObjetivo (idObjetivo, idPontoPlanejamento) VALUES (%1, %2)")
                       .arg(obj)
                       .arg(p));
    auto *f = abre(kTodas);
    mostra(f, f->tbsObjetivos);
    QTreeWidget *l = f->lsvPlanejamentoObjetivo;
    // The objective is found by its name in column 2. Column 0 of this list holds the department.
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(2) == QStringLiteral("OBJ"))
            l->setCurrentItem(l->topLevelItem(i));
    QVERIFY(l->currentItem());
    // Yes answers the confirmation, so the objective leaves the plan.
    m_amb->servicos().respostas.enqueue(IServicos::mrYes);
    f->btnRemoverObjetivoClick();
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoObjetivo WHERE idPontoPlanejamento = :p"),
                          {{QStringLiteral("p"), ligado}})
                 .toInt(),
             0);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoObjetivo WHERE idPontoPlanejamento = :p"),
                          {{QStringLiteral("p"), deOutroPlano}})
                 .toInt(),
             1);
    mostra(f, f->tbsPontos);
    f->lsvPontoPlanejamento->setCurrentItem(linha(f->lsvPontoPlanejamento, QStringLiteral("LIGADO")));
    m_amb->servicos().limpa();
    f->btnRemoverPontoClick();
    // Only the confirmation appears now, because the tie that caused the refusal is gone, and the
    // count shows the row deleted.
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Dejesa excluir este Ponto do Planejamento?"});
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPontoPlanejamento WHERE idPontoPlanejamento = :p"),
                          {{QStringLiteral("p"), ligado}})
                 .toInt(),
             0);
    f->close();

    // Ties left behind by the versions before go at the database's next
    // opening; a tie to an objective the plan holds stays.
    const int solto = ponto(m_plano, QStringLiteral("SOLTO"));
    const int fora = objetivo(QStringLiteral("FORA DO PLANO"));
    const int dentro = objetivo(QStringLiteral("DENTRO DO PLANO"));
    noPlano(m_plano, dentro);
    // SOLTO is tied to one objective that is not in the plan and to one that is. The record of
    // that schema script being applied is deleted, so the reconnect below treats it as not yet
    // applied.
    m_amb->sql(QStringLiteral("INSERT INTO vltPontoObjetivo (idObjetivo, idPontoPlanejamento) VALUES (%1, %3), (%2, %3);"
                              "DELETE FROM velArquivoAplicado WHERE nmArquivo = 'schema/083_pontos_sem_objetivo_no_plano.sql';")
                   .arg(fora)
                   .arg(dentro)
                   .arg(solto));
    // Closing the data module and reconnecting through the session runs the database's opening
    // steps again.
    DM()->fecha();
    QString erro;
    QVERIFY2(m_amb->sessao().ConectaBD(erro), qPrintable(erro));
    // group_concat joins every tie that remains. If both ties stayed, a text such as "7,8" would
    // not convert, and toInt would give 0 rather than dentro.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT group_concat(idObjetivo) FROM vltPontoObjetivo WHERE idPontoPlanejamento = :p"),
                          {{QStringLiteral("p"), solto}})
                 .toInt(),
             dentro);
}

void TstPaginasPlanejamento::alterarPonto_data()
{
    // Each row sets the extra rights granted, the rights denied, the owner of the point and the
    // message expected. An empty message means the editor opens.
    QTest::addColumn<QStringList>("codigos");
    QTest::addColumn<QStringList>("negados");
    QTest::addColumn<int>("dono");
    QTest::addColumn<QString>("mensagem"); // empty: the editor opens

    const QString somente = QStringLiteral("Somente Quem Cadastrou pode Alterar o Ponto");
    const QString sem = QStringLiteral("Sem Permissão Para Alterar!");
    // The rows call 901 the user's own point and 902 another user's. 103027013 alone opens any
    // point. 103027014 alone gives "Somente..." for other users' points and "Sem Permissão" for
    // one's own. A denial of 103027013, or of 103027016, always gives "Sem Permissão".
    QTest::newRow("13 e 14, ponto próprio") << QStringList{"103027013", "103027014"} << QStringList{} << 901 << QString();
    QTest::newRow("13 e 14, ponto de outro") << QStringList{"103027013", "103027014"} << QStringList{} << 902 << somente;
    QTest::newRow("14, ponto próprio") << QStringList{"103027014"} << QStringList{} << 901 << sem;
    QTest::newRow("14, ponto de outro") << QStringList{"103027014"} << QStringList{} << 902 << somente;
    QTest::newRow("13, ponto próprio") << QStringList{"103027013"} << QStringList{} << 901 << QString();
    QTest::newRow("13, ponto de outro") << QStringList{"103027013"} << QStringList{} << 902 << QString();
    QTest::newRow("nenhum, ponto próprio") << QStringList{} << QStringList{} << 901 << sem;
    QTest::newRow("13 negado, ponto de outro") << QStringList{"103027013"} << QStringList{"103027013"} << 902 << sem;
    QTest::newRow("botão negado") << QStringList{"103027013", "103027014"} << QStringList{"103027016"} << 901 << sem;
}

void TstPaginasPlanejamento::alterarPonto()
{
    QFETCH(QStringList, codigos);
    QFETCH(QStringList, negados);
    QFETCH(int, dono);
    QFETCH(QString, mensagem);
    // The point gets dono as its registering user, and it is the only row in the list.
    const int id = ponto(m_plano, QStringLiteral("PONTO"), 1, 418, dono);
    // 103027002 and 103027016 are granted in every row, and each row adds its own codes. negados
    // is passed as the denials.
    auto *f = abre(QStringList{"103027002", "103027016"} + codigos, negados);
    mostra(f, f->tbsPontos);
    f->lsvPontoPlanejamento->setCurrentItem(f->lsvPontoPlanejamento->topLevelItem(0));
    int aberto = 0;
    // The modal hook is installed only when the editor should open. The other rows expect only a
    // message.
    if (mensagem.isEmpty())
        AoAbrirModal([&](QWidget *w) {
            auto *e = qobject_cast<TfrmEditaPontoPlanejamento *>(w);
            QVERIFY(e);
            // Records which point the editor got, and checks that it knows the point's original
            // plan before the dialog is rejected.
            aberto = e->idPontoPlanejamento;
            QCOMPARE(e->idPlanejamentoOriginal, m_plano);
            e->reject();
        });
    // A double click on the row is the same as the button.
    emit f->lsvPontoPlanejamento->itemDoubleClicked(f->lsvPontoPlanejamento->topLevelItem(0), 0);
    if (mensagem.isEmpty()) {
        QCOMPARE(aberto, id);
        QVERIFY(m_amb->servicos().textos().isEmpty());
    } else {
        QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
    }
    f->close();
}

void TstPaginasPlanejamento::filtroDePontos()
{
    // The names test special characters. "O'BRIEN" has an apostrophe, "OBRIEN" lacks it, and
    // "100%" sits beside "1000", so the filter has to take ' and % as plain characters.
    ponto(m_plano, QStringLiteral("O'BRIEN E FILHOS"));
    ponto(m_plano, QStringLiteral("OBRIEN SEM ASPAS"));
    ponto(m_plano, QStringLiteral("100% DA META"));
    ponto(m_plano, QStringLiteral("1000 DA META"));
    auto *f = abre(kTodas);
    // The window must be active so that the focus changes in this test produce real focus events
    // on the filter box.
    QApplication::setActiveWindow(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    mostra(f, f->tbsPontos);
    QCOMPARE(f->lsvPontoPlanejamento->topLevelItemCount(), 4);
    QCOMPARE(f->edtFiltro->placeholderText(), QStringLiteral("Informe o Nome do Ponto a ser Pesquisado..."));
    QCOMPARE(f->edtFiltro->text(), QString());

    // The placeholder is no filter.
    f->btnFiltrar->click();
    QCOMPARE(f->lsvPontoPlanejamento->topLevelItemCount(), 4);

    struct Caso {
        QString digitado;
        QStringList esperado;
    };
    // "o'brien" matches only O'BRIEN, so case is ignored but the apostrophe counts. "100%" leaves
    // out "1000 DA META", so % is not a wildcard. "ZZZ" empties the list.
    const Caso casos[] = {
        {QStringLiteral("o'brien"), {QStringLiteral("O'BRIEN E FILHOS")}},
        {QStringLiteral("100%"), {QStringLiteral("100% DA META")}},
        {QStringLiteral("ZZZ"), {}},
    };
    for (const Caso &c : casos) {
        f->edtFiltro->setFocus();
        QTest::keyClicks(f->edtFiltro, c.digitado);
        f->btnFiltrar->click();
        QCOMPARE(coluna(f->lsvPontoPlanejamento), c.esperado);
        // Leaving the box gives the placeholder back, whatever was typed.
        f->lsvPontoPlanejamento->setFocus();
        QCOMPARE(f->edtFiltro->text(), QString());
        // Clearing brings all 4 rows back before the next case is typed.
        f->btnLimparFiltro->click();
        QCOMPARE(f->lsvPontoPlanejamento->topLevelItemCount(), 4);
    }
    // Another window taking the activation and giving it back (a message, the
    // busy overlay of an export) is no leaving and entering: the typed text stays.
    f->edtFiltro->setFocus();
    QTest::keyClicks(f->edtFiltro, QStringLiteral("meta"));
    // ActiveWindowFocusReason marks these events as coming from window activation, and the box has
    // to keep its text through them.
    QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason), volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(f->edtFiltro, &saida);
    QCoreApplication::sendEvent(f->edtFiltro, &volta);
    QCOMPARE(f->edtFiltro->text(), QStringLiteral("meta"));
    // Return filters as the button does. "meta" matches the two points whose names hold META,
    // whatever the case.
    QTest::keyClick(f->edtFiltro, Qt::Key_Return);
    QCOMPARE(f->lsvPontoPlanejamento->topLevelItemCount(), 2);
    f->close();
}

// The box holds the focus while its hint comes back; what is typed next
// filters, and is all the box holds.
void TstPaginasPlanejamento::filtroDePontosComFoco_data()
{
    // "limpar" clears through the button; "pagina" leaves the points page and comes back to it.
    QTest::addColumn<QString>("caminho");
    QTest::newRow("clear button") << "limpar";
    QTest::newRow("the page shown again") << "pagina";
}

void TstPaginasPlanejamento::filtroDePontosComFoco()
{
    QFETCH(QString, caminho);
    ponto(m_plano, QStringLiteral("MARGEM DE LUCRO"));
    ponto(m_plano, QStringLiteral("FORTALECER A MARCA"));
    ponto(m_plano, QStringLiteral("OUTRO PONTO"));
    auto *f = abre(kTodas);
    QApplication::setActiveWindow(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    mostra(f, f->tbsPontos);
    f->edtFiltro->setFocus();
    QTest::keyClicks(f->edtFiltro, QStringLiteral("outro"));
    QTest::keyClick(f->edtFiltro, Qt::Key_Return);
    // Return filtered the list to the single matching point.
    QCOMPARE(coluna(f->lsvPontoPlanejamento), QStringList{QStringLiteral("OUTRO PONTO")});

    if (caminho == u"limpar") {
        QTest::mouseClick(f->btnLimparFiltro, Qt::LeftButton);
    } else {
        // The focus leaves with the page and comes back to the box before
        // the page's lists are read again.
        mostra(f, f->tbsObjetivos);
        mostra(f, f->tbsPontos);
    }
    // Either way the box has the focus, is empty, and the list shows all three points again.
    QVERIFY(f->edtFiltro->hasFocus());
    QCOMPARE(f->edtFiltro->text(), QString());
    QCOMPARE(f->lsvPontoPlanejamento->topLevelItemCount(), 3);

    // The typed text stands alone in the box, with no hint text mixed into it.
    QTest::keyClicks(f->edtFiltro, QStringLiteral("mar"));
    QCOMPARE(f->edtFiltro->text(), QStringLiteral("mar"));
    QTest::keyClick(f->edtFiltro, Qt::Key_Return);
    // The list order is not checked here, so the names are sorted before they are compared.
    QStringList achados = coluna(f->lsvPontoPlanejamento);
    achados.sort();
    QCOMPARE(achados, (QStringList{QStringLiteral("FORTALECER A MARCA"), QStringLiteral("MARGEM DE LUCRO")}));
    f->close();
}

void TstPaginasPlanejamento::coresDosPontos()
{
    // Types 1 to 4 each get a colour. Type 6 gets none, so its row keeps the default foreground.
    ponto(m_plano, QStringLiteral("A FORTE"), 1);
    ponto(m_plano, QStringLiteral("B FRACO"), 2);
    ponto(m_plano, QStringLiteral("C OPORTUNIDADE"), 3);
    ponto(m_plano, QStringLiteral("D AMEAÇA"), 4);
    ponto(m_plano, QStringLiteral("E ÚNICO"), 6);
    auto *f = abre(kTodas);
    mostra(f, f->tbsPontos);
    const QList<QPair<QString, QColor>> esperado{{"A FORTE", QColor(0, 128, 0)},
                                                 {"B FRACO", QColor(0, 0, 255)},
                                                 {"C OPORTUNIDADE", QColor(255, 69, 0)},
                                                 {"D AMEAÇA", QColor(128, 0, 128)}};
    // All three columns of a row carry the colour of its type, not just the first column.
    for (const auto &[texto, cor] : esperado)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(linha(f->lsvPontoPlanejamento, texto)->foreground(c).color(), cor);
    // The row has no foreground data at all, rather than a colour set to black.
    QCOMPARE(linha(f->lsvPontoPlanejamento, QStringLiteral("E ÚNICO"))->data(0, Qt::ForegroundRole), QVariant());
    // Column 1 shows the type label with a two-digit number. Column 2 shows the objective that
    // ponto assigns by default.
    QCOMPARE(linha(f->lsvPontoPlanejamento, QStringLiteral("B FRACO"))->text(1), QStringLiteral("02 - FRACO (IN)"));
    QCOMPARE(linha(f->lsvPontoPlanejamento, QStringLiteral("B FRACO"))->text(2),
             QStringLiteral("PLANO DE AÇÃO - INSTITUCIONAL"));
    f->close();
}

void TstPaginasPlanejamento::objetivosPorCodigoECores()
{
    const int dez = objetivo(QStringLiteral("DEZ")), dois = objetivo(QStringLiteral("DOIS")),
              letra = objetivo(QStringLiteral("LETRA"), 3, QVariant()), ponto1 = objetivo(QStringLiteral("PONTO")),
              inativo = objetivo(QStringLiteral("INATIVO"));
    // The codes mix numbers, a leading space, a letter and a dot. The one inactive objective is
    // there to check the grey background.
    m_amb->sql(QStringLiteral("UPDATE vltObjetivo SET cdObjetivo = '10' WHERE idObjetivo = %1;"
                              "UPDATE vltObjetivo SET cdObjetivo = ' 2' WHERE idObjetivo = %2;"
                              "UPDATE vltObjetivo SET cdObjetivo = 'A1' WHERE idObjetivo = %3;"
                              "UPDATE vltObjetivo SET cdObjetivo = '1.5' WHERE idObjetivo = %4;"
                              "UPDATE vltObjetivo SET cdObjetivo = '3', flInativo = 1 WHERE idObjetivo = %5;")
                   .arg(dez)
                   .arg(dois)
                   .arg(letra)
                   .arg(ponto1)
                   .arg(inativo));
    for (int o : {dez, dois, letra, ponto1, inativo})
        noPlano(m_plano, o);
    // DEZ gets an activity at 100 and DOIS one at 40. The other objectives have none, so they show
    // 0,00.
    atividade(m_plano, dez, 100, 10);
    atividade(m_plano, dois, 40);
    auto *f = abre(kTodas);
    mostra(f, f->tbsObjetivos);
    QTreeWidget *l = f->lsvPlanejamentoObjetivo;
    // The codes that are whole numbers come first in numeric order, with " 2" read as 2, giving 2,
    // 3, 10. "1.5" and "A1" follow in text order.
    QCOMPARE(coluna(l, 1), (QStringList{"2", "3", "10", "1.5", "A1"}));
    QCOMPARE(coluna(l, 2), (QStringList{"DOIS", "INATIVO", "DEZ", "PONTO", "LETRA"}));
    // Each objective's percentage uses a comma decimal and two places: 40,00 for DOIS, 100,00 for
    // DEZ.
    QCOMPARE(coluna(l, 3), (QStringList{"40,00", "0,00", "100,00", "0,00", "0,00"}));
    // An objective with no department lists "SEM DEPARTAMENTO" in column 0.
    QCOMPARE(linha(l, QStringLiteral("SEM DEPARTAMENTO"))->text(2), QStringLiteral("LETRA"));
    QCOMPARE(l->topLevelItem(0)->text(0), QStringLiteral("TECNOLOGIA"));
    // Row 2 is DEZ, at 100,00, and only it gets the blue foreground. Row 0, DOIS at 40,00, has no
    // foreground data.
    QCOMPARE(l->topLevelItem(2)->foreground(0).color(), QColor(0, 96, 191));
    QCOMPARE(l->topLevelItem(0)->data(0, Qt::ForegroundRole), QVariant());
    // Row 1 is the inactive objective. It gets a grey background and "S" in PapelOculto2, while
    // active rows get "N". PapelOculto1 holds the objective key.
    QCOMPARE(l->topLevelItem(1)->background(2).color(), QColor(192, 192, 192));
    QCOMPARE(l->topLevelItem(1)->data(0, ListaPlanejamento::PapelOculto2).toString(), QStringLiteral("S"));
    QCOMPARE(l->topLevelItem(0)->data(0, ListaPlanejamento::PapelOculto2).toString(), QStringLiteral("N"));
    QCOMPARE(l->topLevelItem(0)->data(0, ListaPlanejamento::PapelOculto1).toInt(), dois);
    QCOMPARE(l->topLevelItem(0)->data(0, Qt::BackgroundRole), QVariant());
    QVERIFY(l->topLevelItem(0)->textAlignment(3) & Qt::AlignRight);

    // Removing asks, and the objective leaves with its activities.
    l->setCurrentItem(l->topLevelItem(2));
    m_amb->servicos().limpa();
    f->btnRemoverObjetivoClick();
    // One confirmation covers both the objective and its activities, and the count below shows the
    // activities deleted.
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Dejesa excluir este Objetivo e as Atividades que ele possui?"});
    QCOMPARE(coluna(l, 2), (QStringList{"DOIS", "INATIVO", "PONTO", "LETRA"}));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividade WHERE idObjetivo = :o"),
                          {{QStringLiteral("o"), dez}})
                 .toInt(),
             0);
    // After the removal the four remaining objectives stand at 40, 0, 0 and 0. The label shows
    // (40+0+0+0)/4 = 10,00, matching a plan percentage averaged over its objectives.
    QCOMPARE(f->lblPercentualPlanejamento->text(), QStringLiteral("Percentual:  10,00%"));
    f->close();
}

void TstPaginasPlanejamento::objetivosDoResponsavel()
{
    // bruno heads TECNOLOGIA (901); with 103027003 he sees only its objectives.
    noPlano(m_plano, objetivo(QStringLiteral("DA TECNOLOGIA"), 3, 901));
    noPlano(m_plano, objetivo(QStringLiteral("DE PESSOAS"), 3, 902));
    noPlano(m_plano, objetivo(QStringLiteral("SEM DEPARTAMENTO"), 3, QVariant()));
    // The login changes before abre, so the window reads bruno's session and the rights granted
    // below.
    m_amb->logaComo(QStringLiteral("bruno"));
    auto *f = abre({QStringLiteral("103027002"), QStringLiteral("103027003")});
    mostra(f, f->tbsObjetivos);
    QCOMPARE(coluna(f->lsvPlanejamentoObjetivo, 2), QStringList{"DA TECNOLOGIA"});
    f->close();
}

void TstPaginasPlanejamento::filtrosDeAtividades_data()
{
    // Each row chooses a department and an objective by their text, then gives the expected
    // objective combo and activity names.
    QTest::addColumn<QString>("departamento");
    QTest::addColumn<QString>("objetivo");
    QTest::addColumn<QStringList>("objetivosNoFiltro");
    QTest::addColumn<QStringList>("atividades");

    const QString todos = QStringLiteral(" -- TODOS OS DEPARTAMENTOS -- ");
    const QString todosObj = QStringLiteral(" -- TODOS OS OBJS. DEPARTAMENTAIS -- ");
    // OBJ INATIVO never appears in the objective combo, yet its activity still shows up under
    // "all" and under TECNOLOGIA, the department it shares with OBJ TEC.
    QTest::newRow("todos, todos") << todos << todosObj
                                  << QStringList{todosObj, "OBJ TEC", "OBJ PES", "OBJ SEM"}
                                  << QStringList{"AT TEC", "AT PES", "AT SEM", "AT INATIVO"};
    QTest::newRow("todos, um objetivo") << todos << "OBJ PES" << QStringList{todosObj, "OBJ TEC", "OBJ PES", "OBJ SEM"}
                                        << QStringList{"AT PES"};
    QTest::newRow("departamento, todos") << "TECNOLOGIA" << todosObj << QStringList{todosObj, "OBJ TEC"}
                                         << QStringList{"AT TEC", "AT INATIVO"};
    QTest::newRow("departamento, objetivo") << "TECNOLOGIA" << "OBJ TEC" << QStringList{todosObj, "OBJ TEC"}
                                            << QStringList{"AT TEC"};
    QTest::newRow("sem departamento, todos") << "SEM DEPARTAMENTO" << todosObj << QStringList{todosObj, "OBJ SEM"}
                                             << QStringList{"AT SEM"};
    QTest::newRow("sem departamento, objetivo") << "SEM DEPARTAMENTO" << "OBJ SEM" << QStringList{todosObj, "OBJ SEM"}
                                                << QStringList{"AT SEM"};
}

void TstPaginasPlanejamento::filtrosDeAtividades()
{
    QFETCH(QString, departamento);
    QFETCH(QString, objetivo);
    QFETCH(QStringList, objetivosNoFiltro);
    QFETCH(QStringList, atividades);
    const int tec = FixturePlanejamento::objetivo(QStringLiteral("OBJ TEC"), 3, 901),
              pes = FixturePlanejamento::objetivo(QStringLiteral("OBJ PES"), 3, 902),
              sem = FixturePlanejamento::objetivo(QStringLiteral("OBJ SEM"), 3, QVariant()),
              ina = FixturePlanejamento::objetivo(QStringLiteral("OBJ INATIVO"), 3, 901);
    m_amb->sql(QStringLiteral("UPDATE vltObjetivo SET cdObjetivo = '2' WHERE idObjetivo = %1;"
                              "UPDATE vltObjetivo SET cdObjetivo = 'X' WHERE idObjetivo = %2;"
                              "UPDATE vltObjetivo SET cdObjetivo = '1.1', flInativo = 1 WHERE idObjetivo = %3;")
                   .arg(pes)
                   .arg(sem)
                   .arg(ina));
    int n = 0;
    // Each objective joins the plan with one named activity. The third argument takes the values
    // 10, 20, 30 and 40 in turn.
    for (auto [o, nome] : {std::pair{tec, "AT TEC"}, {pes, "AT PES"}, {sem, "AT SEM"}, {ina, "AT INATIVO"}}) {
        noPlano(m_plano, o);
        atividade(m_plano, o, 10 * ++n, 2, {}, QString::fromUtf8(nome));
    }
    auto *f = abre(kTodas);
    mostra(f, f->tbsAtividades);
    // The department combo holds the "all" entry plus one entry each for TECNOLOGIA, the other
    // department and "SEM DEPARTAMENTO".
    QCOMPARE(f->cbbDepartamentoFiltro->count(), 4);
    QCOMPARE(f->cbbDepartamentoFiltro->currentIndex(), 0);

    const int d = f->cbbDepartamentoFiltro->findText(departamento);
    QVERIFY(d >= 0);
    f->cbbDepartamentoFiltro->setCurrentIndex(d);
    // setCurrentIndex does not emit activated, which QComboBox emits only for user picks. So the
    // signal is emitted to run the window's handler, which refills the objective combo.
    emit f->cbbDepartamentoFiltro->activated(d);
    QStringList filtro;
    for (int i = 0; i < f->cbbObjDepartamentalFiltro->count(); ++i)
        filtro << f->cbbObjDepartamentalFiltro->itemText(i);
    QCOMPARE(filtro, objetivosNoFiltro);
    const int o = f->cbbObjDepartamentalFiltro->findText(objetivo);
    QVERIFY(o >= 0);
    f->cbbObjDepartamentalFiltro->setCurrentIndex(o);
    emit f->cbbObjDepartamentalFiltro->activated(o);
    // Column 1 of the activity list holds the names. The expected order is the order of insertion.
    QStringList lidas = coluna(f->lsvAtividade, 1);
    QCOMPARE(lidas, atividades);
    f->close();
}

void TstPaginasPlanejamento::editorDeAtividadePorNome()
{
    const int obj = objetivo(QStringLiteral("OBJ"));
    const int po = noPlano(m_plano, obj);
    const int concluida = atividade(m_plano, obj, 100, 10, {}, QStringLiteral("FEITA"));
    atividade(m_plano, obj, 0, 1, {}, QStringLiteral("A FAZER"));
    // The plan gets a manager, so the editor's input can be checked to carry it.
    m_amb->sql(QStringLiteral("UPDATE vltPlanejamento SET idUsuarioGestor = 903 WHERE idPlanejamento = %1").arg(m_plano));

    QList<QVariantMap> chamadas;
    QWidget *sobre = nullptr;
    int resultado = 1;
    // The window opens the activity editor by name through RegistroJanelas. This handler records
    // its parent and input, and when resultado is 1 it inserts an activity as a saved editor
    // would, then returns resultado.
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmEditaAtividade"),
                                     [&](QWidget *s, const QVariantMap &entrada, QVariantMap &) {
                                         sobre = s;
                                         chamadas << entrada;
                                         if (resultado == 1)
                                             atividade(m_plano, obj, 100, 10, {}, QStringLiteral("NOVA"));
                                         return resultado;
                                     });
    auto *f = abre(kTodas);
    mostra(f, f->tbsAtividades);
    QCOMPARE(f->lsvAtividade->topLevelItemCount(), 2);
    // Activity rows are found by code. FEITA, the first activity of the objective, gets "1.1".
    QTreeWidgetItem *feita = linha(f->lsvAtividade, QStringLiteral("1.1"));
    QVERIFY(feita);
    for (int i = 0; i < f->lsvAtividade->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = f->lsvAtividade->topLevelItem(i);
        // Only the completed activity is blue, and the check runs on every row, so the other row
        // must not be blue.
        const bool azul = it->data(0, PapelChave).toInt() == concluida;
        QCOMPARE(it->foreground(1).color() == QColor(0, 96, 191), azul);
    }
    QCOMPARE(linha(f->lsvAtividade, QStringLiteral("1.1"))->text(3).endsWith(u'%'), true);

    // "Adicionar Atividade" with the objective filter and the plan's manager.
    f->cbbObjDepartamentalFiltro->setCurrentIndex(1);
    emit f->cbbObjDepartamentalFiltro->activated(1);
    f->btnAdicionarAtividadeClick();
    QCOMPARE(sobre, static_cast<QWidget *>(f));
    QCOMPARE(chamadas.size(), 1);
    const QVariantMap esperado{{"idAtividade", 0},           {"idPlanejamento", m_plano},
                               {"idPlanejamentoObjetivo", 0}, {"idObjetivo", obj},
                               {"idAtividadeSuperior", 0},     {"idUsuarioGestor", 903},
                               {"nmPlanejamento", QStringLiteral("PLANO ALFA")}};
    QCOMPARE(chamadas.last(), esperado);
    QCOMPARE(f->lsvAtividade->topLevelItemCount(), 3);
    // The inserted NOVA makes three activities at 100, 0 and 100. With the one objective, the plan
    // stands at 200/3 = 66,67%.
    QCOMPARE(f->lblPercentualPlanejamento->text(), QStringLiteral("Percentual:  66,67%"));

    // "Alterar Atividade": no row, then a row; Cancel reloads nothing.
    f->lsvAtividade->setCurrentItem(nullptr);
    m_amb->servicos().limpa();
    f->btnAlterarAtividadeClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Selecione a Atividade para alterar."});
    f->lsvAtividade->setCurrentItem(f->lsvAtividade->topLevelItem(0));
    // Any result other than 1 inserts nothing, and the test expects no reload.
    resultado = 2;
    f->btnAlterarAtividadeClick();
    QCOMPARE(chamadas.last().value("idAtividade").toInt(), f->lsvAtividade->topLevelItem(0)->data(0, PapelChave).toInt());
    // An edit started from the activity list always sends 0 as the plan-objective key.
    QCOMPARE(chamadas.last().value("idPlanejamentoObjetivo").toInt(), 0);
    // A disabled button makes the handler refuse with a message, even when called directly.
    f->btnAlterarAtividade->setEnabled(false);
    m_amb->servicos().limpa();
    f->btnAlterarAtividadeClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Sem Permissão Para Alterar a Atividade"});

    // A double click on an objective: a new activity of that objective.
    mostra(f, f->tbsObjetivos);
    f->lsvPlanejamentoObjetivo->setCurrentItem(f->lsvPlanejamentoObjetivo->topLevelItem(0));
    resultado = 1;
    // A double click on an objective opens the editor for a new activity, with that objective's
    // plan-objective key.
    f->lsvPlanejamentoObjetivoDblClick();
    QCOMPARE(chamadas.last().value("idPlanejamentoObjetivo").toInt(), po);
    QCOMPARE(chamadas.last().value("idAtividade").toInt(), 0);
    // The objective now has four activities at 100, 0, 100 and 100, giving 300/4 = 75,00.
    QCOMPARE(f->lsvPlanejamentoObjetivo->topLevelItem(0)->text(3), QStringLiteral("75,00"));
    // The add button being disabled also blocks the double-click route.
    f->btnAdicionarAtividade->setEnabled(false);
    f->lsvPlanejamentoObjetivo->setCurrentItem(f->lsvPlanejamentoObjetivo->topLevelItem(0));
    m_amb->servicos().limpa();
    f->lsvPlanejamentoObjetivoDblClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Sem Permissão P/ Incluir Atividades"});
    f->lsvPlanejamentoObjetivo->setCurrentItem(nullptr);
    m_amb->servicos().limpa();
    f->lsvPlanejamentoObjetivoDblClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Selecione um Objetivo Para Pode Incluir As Atividades do mesmo"});

    // The stand-in editor above refers to this test's variables.
    RegistroJanelas::registraDialogo(QStringLiteral("TfrmEditaAtividade"),
                                     [](QWidget *, const QVariantMap &, QVariantMap &) { return 2; });
    f->close();
}

void TstPaginasPlanejamento::removerAtividadeAtualizaPercentual()
{
    const int obj = objetivo(QStringLiteral("OBJ"));
    noPlano(m_plano, obj);
    atividade(m_plano, obj, 100, 10, {}, QStringLiteral("FEITA"));
    atividade(m_plano, obj, 0, 1, {}, QStringLiteral("A FAZER"));
    auto *f = abre(kTodas);
    mostra(f, f->tbsAtividades);
    QCOMPARE(f->lblPercentualPlanejamento->text(), QStringLiteral("Percentual:  50,00%"));
    // The chart series sums to 2 with two activities, and to 1 after the removal below.
    QCOMPARE(f->serieStatus->sum(), 2.0);
    QTreeWidgetItem *fazer = nullptr;
    for (int i = 0; i < f->lsvAtividade->topLevelItemCount(); ++i)
        if (f->lsvAtividade->topLevelItem(i)->text(1) == u"A FAZER")
            fazer = f->lsvAtividade->topLevelItem(i);
    f->lsvAtividade->setCurrentItem(fazer);
    m_amb->servicos().limpa();
    // The Delete key goes through the same confirmation as removing by button.
    QTest::keyClick(f->lsvAtividade, Qt::Key_Delete);
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Dejesa excluir esta Atividade do Planejamento?"});
    QCOMPARE(coluna(f->lsvAtividade, 1), QStringList{"FEITA"});
    QCOMPARE(f->lblPercentualPlanejamento->text(), QStringLiteral("Percentual:  100,00%"));
    // the data page's chart follows: one activity left
    QCOMPARE(f->serieStatus->sum(), 1.0);
    // After the reload the data grid still points at the same plan.
    QCOMPARE(f->dbg->valor(QStringLiteral("idPlanejamento")).toInt(), m_plano);
    f->close();
}

void TstPaginasPlanejamento::ordenacaoCompartilhada()
{
    // OrdemListas is shared by every register window, so it is reset here to keep sort state from
    // earlier tests out of the directions below.
    TfrmCadPlanejamento::OrdemListas() = {};
    ponto(m_plano, QStringLiteral("BETA"), 2);
    ponto(m_plano, QStringLiteral("alfa"), 1);
    ponto(m_plano, QStringLiteral("GAMA"), 3);
    const int a = objetivo(QStringLiteral("OBJ A")), b = objetivo(QStringLiteral("OBJ B"));
    m_amb->sql(QStringLiteral("UPDATE vltObjetivo SET cdObjetivo = '2' WHERE idObjetivo = %1").arg(b));
    noPlano(m_plano, a);
    noPlano(m_plano, b);
    // Two windows on the same plan show that one click changes the direction for a list in the
    // other window.
    auto *f = abre(kTodas);
    auto *g = abre(kTodas);
    mostra(f, f->tbsPontos);
    mostra(f, f->tbsObjetivos);
    mostra(g, g->tbsPontos);

    struct Passo {
        QTreeWidget *lista;
        int coluna;
        QString primeiro; // text of column `coluna` in the first row afterwards
    };
    const Passo passos[] = {
        {f->lsvPontoPlanejamento, 0, QStringLiteral("GAMA")},             // column 0 again: descending
        {f->lsvPlanejamentoObjetivo, 0, QStringLiteral("TECNOLOGIA")},    // same index, other list: ascending
        {f->lsvPlanejamentoObjetivo, 2, QStringLiteral("OBJ A")},         // another column: direction kept
        {g->lsvPontoPlanejamento, 2, QStringLiteral("PLANO DE AÇÃO - INSTITUCIONAL")}, // other window: descending
        {g->lsvPontoPlanejamento, 1, QStringLiteral("03 - OPORTUNIDADE (EX)")}, // another column: still descending
        {f->lsvPontoPlanejamento, 1, QStringLiteral("01 - FORTE (IN)")},  // same index: ascending
        {f->lsvPontoPlanejamento, 0, QStringLiteral("alfa")},             // case ignored: alfa < BETA
    };
    for (const Passo &p : passos) {
        // sectionClicked is emitted directly, so the list's sort handler runs without a mouse
        // event on the header.
        p.lista->header()->sectionClicked(p.coluna);
        QCOMPARE(p.lista->topLevelItem(0)->text(p.coluna), p.primeiro);
    }
    // The last step leaves the points ascending and case-insensitive, so "alfa" comes before
    // "BETA".
    QCOMPARE(coluna(f->lsvPontoPlanejamento), (QStringList{"alfa", "BETA", "GAMA"}));
    f->close();
    g->close();
}

void TstPaginasPlanejamento::usuarios()
{
    // bruno is already granted, so the chooser must leave him out.
    m_amb->sql(QStringLiteral("INSERT INTO vltPlanejamentoUsuario (idPlanejamento, idUsuario) VALUES (%1, 902)")
                   .arg(m_plano));
    auto *f = abre(kTodas);
    mostra(f, f->tbsUsuariosPlanejamento);
    QCOMPARE(coluna(f->lvPlanjemanentoUsuario), QStringList{"BRUNO LIMA"});
    QCOMPARE(coluna(f->lvPlanjemanentoUsuario, 1), QStringList{"bruno"});

    QStringList oferecidos;
    // The hook ticks every offered user except ANA SOUZA, then confirms. That adds the two users
    // not yet in the plan.
    AoAbrirModal([&](QWidget *w) {
        auto *e = qobject_cast<TfrmEscolherItens *>(w);
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), QStringLiteral("Usuários"));
        for (int i = 0; i < e->lsvItens->topLevelItemCount(); ++i) {
            oferecidos << e->lsvItens->topLevelItem(i)->text(0);
            if (e->lsvItens->topLevelItem(i)->text(0) != u"ANA SOUZA")
                e->lsvItens->topLevelItem(i)->setCheckState(0, Qt::Checked);
        }
        e->btnOKClick();
    });
    f->btnAdicionarUsuarioClick();
    QVERIFY(!oferecidos.contains(QStringLiteral("BRUNO LIMA")));
    QVERIFY(oferecidos.contains(QStringLiteral("CARLA DIAS")));
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Usuários Salvos no Planejamento com Sucesso!"});
    QCOMPARE(coluna(f->lvPlanjemanentoUsuario), (QStringList{"BRUNO LIMA", "CARLA DIAS", "DIEGO ROCHA"}));

    // Removing: nothing ticked, then every row ticked by the box.
    m_amb->servicos().limpa();
    f->btnRemoverUsuarioClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Marque na lista os usuários a serem removidos."});
    // The box ticks every row. Unticking row 1, CARLA DIAS, leaves BRUNO and DIEGO to be removed,
    // so only CARLA stays.
    f->chbMarcarDesmarcarUsuarios->click();
    f->lvPlanjemanentoUsuario->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    m_amb->servicos().limpa();
    f->btnRemoverUsuarioClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Deseja realmente remover os usuários selecionados?"});
    QCOMPARE(coluna(f->lvPlanjemanentoUsuario), QStringList{"CARLA DIAS"});
    // The box still checked: the reloaded rows come ticked.
    QCOMPARE(f->lvPlanjemanentoUsuario->topLevelItem(0)->checkState(0), Qt::Checked);
    f->close();
}

void TstPaginasPlanejamento::usuariosFalhaNaoAvisaSucesso()
{
    // The second grant fails: no grant stays and no success is told.
    m_amb->sql(QStringLiteral("CREATE TRIGGER trFalhaConcessao BEFORE INSERT ON vltPlanejamentoUsuario "
                              "WHEN NEW.idUsuario = 904 BEGIN SELECT RAISE(ABORT, 'concessão recusada'); END"));
    auto *f = abre(kTodas);
    mostra(f, f->tbsUsuariosPlanejamento);
    AoAbrirModal([&](QWidget *w) {
        auto *e = qobject_cast<TfrmEscolherItens *>(w);
        QVERIFY(e);
        for (int i = 0; i < e->lsvItens->topLevelItemCount(); ++i)
            e->lsvItens->topLevelItem(i)->setCheckState(0, Qt::Checked);
        e->btnOKClick();
    });
    // protegido runs the click, so the failure arrives as the one message checked below instead of
    // ending the test. The count of 0 shows the earlier grant in the same batch was undone too.
    TfrmCadPlanejamento::protegido([f] { f->btnAdicionarUsuarioClick(); });
    QCOMPARE(m_amb->servicos().mensagens.size(), 1);
    QVERIFY(m_amb->servicos().ultimaMensagem().contains(QStringLiteral("concessão recusada")));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltPlanejamentoUsuario")).toInt(), 0);
    f->close();
}

void TstPaginasPlanejamento::duplicarSemDatas()
{
    // A plan without dates: the dialog opens and copies with null dates.
    const int origem = plano(QStringLiteral("ORIGEM"));
    // The spaces around the name are gone in the copy, which lists as "COPIADO".
    ponto(origem, QStringLiteral("  COPIADO  "), 2);
    auto *f = abre(kTodas);
    mostra(f, f->tbsPontos);
    // A full date needs 10 characters, so the shorter text shows the plan has no start date.
    QVERIFY(f->edtDtInicio->text().trimmed().size() < 10);
    AoAbrirModal([&](QWidget *w) {
        auto *d = qobject_cast<TfrmDuplicarPonto *>(w);
        QVERIFY(d);
        QVERIFY(d->dtInicio.isNull() && d->dtFim.isNull());
        d->cbbPlanejamento->setCurrentIndex(d->cbbPlanejamento->findText(QStringLiteral("ORIGEM")));
        d->btnDuplicarClick();
    });
    f->btnDuplicarPontoClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Pontos Duplicados Pro Planejamento PLANO ALFA!"});
    QCOMPARE(coluna(f->lsvPontoPlanejamento), QStringList{"COPIADO"});
    // The copies are tied to a new objective named after the target plan. The query below finds
    // exactly one such objective, with null dates and type 1.
    QCOMPARE(coluna(f->lsvPontoPlanejamento, 2), QStringList{"PROVISÓRIO PLANO ALFA"});
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo WHERE nmObjetivo = 'PROVISÓRIO PLANO ALFA' "
                                         "AND dtInicio IS NULL AND dtFim IS NULL AND idTipoObjetivo = 1"))
                 .toInt(),
             1);
    f->close();
}

void TstPaginasPlanejamento::dialogoCentradoSobreARegistro()
{
    auto *f = abre(kTodas);
    // Putting the window near the top-left corner makes the clamp to the screen matter when the
    // dialog is bigger than the window.
    f->move(40, 30);
    mostra(f, f->tbsPontos);
    QPoint posicao, esperada;
    AoAbrirModal([&](QWidget *w) {
        // centred over the register on the screen, frame over frame, then
        // moved only as far as needed to stay wholly on the screen
        posicao = w->frameGeometry().topLeft();
        QRect r(QPoint(), w->frameGeometry().size());
        r.moveCenter(f->frameGeometry().center());
        const QRect tela = w->screen()->availableGeometry();
        // The available rectangle's right edge is inclusive. On a screen from 0 to 1919, a
        // 600-wide dialog can start no further right than 1919 - 600 + 1 = 1320.
        r.moveLeft(std::max(tela.left(), std::min(r.left(), tela.right() - r.width() + 1)));
        r.moveTop(std::max(tela.top(), std::min(r.top(), tela.bottom() - r.height() + 1)));
        esperada = r.topLeft();
        auto *e = qobject_cast<TfrmEditaPontoPlanejamento *>(w);
        QVERIFY(e);
        QCOMPARE(e->idPontoPlanejamento, 0);
        QCOMPARE(e->idPlanejamento, m_plano);
        e->reject();
    });
    f->btnAdicionarPontoClick();
    // The frame position may differ from the computed one by up to 2 pixels in total.
    QVERIFY((posicao - esperada).manhattanLength() <= 2);
    f->close();
}

void TstPaginasPlanejamento::dialogosDeObjetivo()
{
    const int obj = objetivo(QStringLiteral("OBJ"));
    noPlano(m_plano, obj);
    // With the plan flagged as an action plan, the box is ticked and the objective editor opens
    // with flSomenteAcao set.
    m_amb->sql(QStringLiteral("UPDATE vltPlanejamento SET flPlanoAcao = 1 WHERE idPlanejamento = %1").arg(m_plano));
    auto *f = abre(kTodas);
    mostra(f, f->tbsObjetivos);
    QVERIFY(f->chkPlanoAcao->isChecked());

    // "Adicionar Objetivo": the objective editor for this plan.
    AoAbrirModal([&](QWidget *w) {
        auto *e = qobject_cast<TfrmEditaObjetivo *>(w);
        QVERIFY(e);
        QCOMPARE(e->idPlanejamento, m_plano);
        QCOMPARE(e->idObjetivo, 0);
        QVERIFY(e->flSomenteAcao);
        QCOMPARE(e->edtNmPlanejamento->text(), QStringLiteral("PLANO ALFA"));
        e->reject();
    });
    f->btnAdicionarObjetivoClick();

    // "Alterar Objetivo": no row, then the objective register changing that objective.
    f->lsvPlanejamentoObjetivo->setCurrentItem(nullptr);
    // With no row current, the window asks for a selection and opens no dialog.
    f->btnAlterarObjetivoClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Selecione um Objetivo para alterar."});
    f->lsvPlanejamentoObjetivo->setCurrentItem(f->lsvPlanejamentoObjetivo->topLevelItem(0));
    int chave = 0;
    bool editar = false;
    QString texto;
    AoAbrirModal([&](QWidget *w) {
        auto *c = qobject_cast<TfrmCadObjetivo *>(w);
        QVERIFY(c);
        chave = c->ChaveID;
        editar = c->EditarObjetivo;
        texto = c->EdtTextoLocaliza->text();
        c->reject();
    });
    f->btnAlterarObjetivoClick();
    QCOMPARE(chave, obj);
    QVERIFY(editar);
    // The objective register opens in edit mode on the objective's key and puts that key, as text,
    // in its search box.
    QCOMPARE(texto, QString::number(obj));
    QCOMPARE(coluna(f->lsvPlanejamentoObjetivo, 2), QStringList{"OBJ"});
    f->close();
}

// "Alterar Objetivo" on an objective another user deleted meanwhile: the
// notice instead of an empty form, and the list read again.
void TstPaginasPlanejamento::objetivoExcluidoPorOutroUsuario()
{
    const int obj = objetivo(QStringLiteral("OBJ"));
    noPlano(m_plano, obj);
    auto *f = abre(kTodas);
    mostra(f, f->tbsObjetivos);
    QCOMPARE(f->lsvPlanejamentoObjetivo->topLevelItemCount(), 1);
    f->lsvPlanejamentoObjetivo->setCurrentItem(f->lsvPlanejamentoObjetivo->topLevelItem(0));
    // The rows are deleted behind the open window, which still lists the objective.
    m_amb->sql(QStringLiteral("DELETE FROM vltPlanejamentoObjetivo WHERE idObjetivo = %1; "
                              "DELETE FROM vltObjetivo WHERE idObjetivo = %1;")
                   .arg(obj));
    m_amb->servicos().limpa();
    f->btnAlterarObjetivoClick();
    QCOMPARE(m_amb->servicos().textos(), QStringList{"Este registro foi excluído por outro usuário."});
    // After the notice the list is read again, and it is now empty.
    QCOMPARE(f->lsvPlanejamentoObjetivo->topLevelItemCount(), 0);
    f->close();
}

// Creates the application object and runs each private slot in turn, with init and cleanup around
// every slot and every data row.
QTEST_MAIN(TstPaginasPlanejamento)
#include "tst_paginasplanejamento.moc"
