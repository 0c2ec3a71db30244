// The activity register on the embedded database: the objective list of the
// chosen plan, the save checks, insert and change without touching code,
// superior or progress, and the branch, indicator and user pages with their
// replace-all saves and the responsible user.
#include "ambiente.h"
#include "../planning/fixture_planejamento.h"

#include "activities/cadatividade.h"
#include "data/consulta.h"
#include "ui/dataedit.h"
#include "ui/gradedados.h"
#include "ui/listavinculos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace FixturePlanejamento;

namespace {

// Runs the query and returns each row as its column texts joined by ':', such as "902:1". Whole
// tables can then be compared in one assertion, and a query with no rows gives an empty list.
QStringList linhas(const QString &sql)
{
    TConsulta q(sql);
    q.abre();
    QStringList r;
    while (q.proximo()) {
        QStringList c;
        for (int i = 0; i < q.registro().count(); ++i)
            c << q.valor(i).toString();
        r << c.join(u':');
    }
    return r;
}

// Item texts of a combo in order, including the placeholder at index 0.
QStringList textos(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// caption + ticked / - not [:second column]
QStringList itens(const TListaVinculos *l)
{
    QStringList r;
    // Gives entries such as "ALFA NORTE+" or "BRUNO LIMA - bruno+:SIM". The ':' part is added only
    // when the list has a second column.
    for (int i = 0; i < l->quantidade(); ++i)
        r << l->item(i)->text(0) + (l->item(i)->checkState(0) == Qt::Checked ? u'+' : u'-')
                + (l->columnCount() > 1 ? u':' + l->item(i)->text(1) : QString());
    return r;
}

} // namespace

class TstCadAtividade : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void objetivosDeTodosOsPlanos();
    void gravaVerifica_data();
    void gravaVerifica();
    void periodoRecusado_data();
    void periodoRecusado();
    void incluiEAlteraSemCodigoNemProgresso();
    void statusEPercentualCoerentes_data();
    void statusEPercentualCoerentes();
    void pesquisaPorPlano();
    void filiaisEIndicadores();
    void usuariosEResponsavel();

private:
    TfrmCadAtividade *abre();
    void mostra(TfrmCadAtividade *f, int id);
    std::unique_ptr<TAmbienteTeste> m_amb;
    // Ids of the plans, objectives and activity that init creates fresh for every test.
    int m_plano = 0, m_outroPlano = 0, m_objA = 0, m_objB = 0, m_atv = 0;
};

void TstCadAtividade::init()
{
    // Starts without demo data, so the only rows are those from base() and those inserted here.
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
    m_amb->sql(base());
    m_amb->logaComo(QStringLiteral("ana"));
    // Grants three operations. 103027023 is left out, which keeps the start date locked while
    // changing an activity.
    m_amb->sessao().Permissoes = {QStringLiteral("103027020"), QStringLiteral("103027021"), QStringLiteral("103027022")};
    m_plano = plano(QStringLiteral("PLANO ALFA"));
    m_outroPlano = plano(QStringLiteral("PLANO BETA"));
    m_objA = objetivo(QStringLiteral("OBJETIVO DO ALFA"));
    m_objB = objetivo(QStringLiteral("OBJETIVO DO BETA"));
    noPlano(m_plano, m_objA);
    noPlano(m_outroPlano, m_objB);
    // From the checks below, the arguments are plan, objective, progress 40, status 2, no superior
    // and the name.
    m_atv = atividade(m_plano, m_objA, 40, 2, {}, QStringLiteral("REVISAR CONTRATOS"));
    // Indicators 801 and 802 start unlinked. The activity is linked to branch 902 and to users 902
    // (responsible) and 903.
    m_amb->sql(QStringLiteral("INSERT INTO vltIndicador (idIndicador, nmIndicador, idTipoIndicador) VALUES "
                              "(801, 'INDICADOR UM', 1), (802, 'INDICADOR DOIS', 2);"
                              "INSERT INTO vltAtividadeFilial (idAtividade, idFilial) VALUES (%1, 902);"
                              "INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (%1, 902, 1), (%1, 903, 0);")
                   .arg(m_atv));
}

void TstCadAtividade::cleanup()
{
    m_amb.reset();
}

TfrmCadAtividade *TstCadAtividade::abre()
{
    auto *f = new TfrmCadAtividade;
    // Each test ends with close(), and this attribute then deletes the form.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

void TstCadAtividade::mostra(TfrmCadAtividade *f, int id)
{
    // Selects the row with the given idAtividade and then opens the data tab, which loads that
    // record. ChaveID confirms that the load happened.
    for (int i = 0; i < f->dbg->linhas(); ++i)
        if (f->dbg->modelo()->valor(i, QStringLiteral("idAtividade")).toInt() == id)
            f->dbg->selecionaLinha(i);
    f->PGC->setCurrentWidget(f->tbsDados);
    QCOMPARE(f->ChaveID, id);
}

// The objective list holds every objective, of any plan, and does not
// change with the plan chosen: an objective of another plan stays chosen.
void TstCadAtividade::objetivosDeTodosOsPlanos()
{
    auto *f = abre();
    QCOMPARE(f->windowTitle(), QStringLiteral("Cadastro de Atividade"));
    // The list tab opens without reading the data tab's lists.
    QCOMPARE(f->CmbObjetivo->count(), 0);
    mostra(f, m_atv);
    QCOMPARE(f->edtNmAtividade->text(), QStringLiteral("REVISAR CONTRATOS"));
    QCOMPARE(f->CmbPlanejamento->currentText(), QStringLiteral("PLANO ALFA"));
    const QStringList todos = textos(f->CmbObjetivo);
    // One more than the objective count: the placeholder plus every objective of every plan.
    QCOMPARE(todos.size(), 1 + m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltObjetivo")).toInt());
    QVERIFY(todos.contains(QStringLiteral("OBJETIVO DO ALFA")) && todos.contains(QStringLiteral("OBJETIVO DO BETA")));
    QCOMPARE(f->CmbObjetivo->currentData().toInt(), m_objA);
    f->tbtAltera->trigger();
    f->CmbObjetivo->setCurrentIndex(f->CmbObjetivo->findData(m_objB));
    f->CmbPlanejamento->setCurrentIndex(f->CmbPlanejamento->findData(m_outroPlano));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the form's
    // plan-change handling.
    emit f->CmbPlanejamento->activated(f->CmbPlanejamento->currentIndex());
    QCOMPARE(textos(f->CmbObjetivo), todos);
    QCOMPARE(f->CmbObjetivo->currentData().toInt(), m_objB);
    // Going back to the placeholder plan also keeps the chosen objective.
    f->CmbPlanejamento->setCurrentIndex(0);
    emit f->CmbPlanejamento->activated(0);
    QCOMPARE(f->CmbObjetivo->currentData().toInt(), m_objB);
    f->close();
}

void TstCadAtividade::gravaVerifica_data()
{
    // Each row names the combo that is reset to its placeholder after all the others have been
    // filled.
    QTest::addColumn<QString>("falta");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("planejamento") << "CmbPlanejamento" << "É obrigatório a escolha de um Planejamento!";
    QTest::newRow("objetivo") << "CmbObjetivo" << "É obrigatório a escolha de um Objetivo!";
    QTest::newRow("status") << "CmbStatusAtividade" << "É obrigatório a escolha de um Status!";
}

void TstCadAtividade::gravaVerifica()
{
    QFETCH(QString, falta);
    QFETCH(QString, mensagem);
    auto *f = abre();
    f->tbtInclui->trigger();
    QTest::keyClicks(f->edtNmAtividade, QStringLiteral("NOVA"));
    f->CmbPlanejamento->setCurrentIndex(f->CmbPlanejamento->findData(m_plano));
    emit f->CmbPlanejamento->activated(f->CmbPlanejamento->currentIndex());
    f->CmbObjetivo->setCurrentIndex(f->CmbObjetivo->findData(m_objA));
    f->CmbStatusAtividade->setCurrentIndex(f->CmbStatusAtividade->findData(2));
    // Finds the combo by object name and empties it with index 0.
    auto *cbb = f->findChild<QComboBox *>(falta);
    cbb->setCurrentIndex(0);
    f->pgcDados->setCurrentIndex(0);
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), mensagem);
    QCOMPARE(f->focusWidget(), cbb);
    // Only the activity from init remains, so nothing was written.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividade")).toInt(), 1);
    f->close();
}

void TstCadAtividade::periodoRecusado_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    // Dates are typed as ddMMyyyy digits, so "01010001" is 01/01/0001, outside 1900 to 2100.
    QTest::newRow("início previsto no ano 0001") << "edtDtInicioPrevisto" << "01010001"
                                                 << "A Data Início Previsto deve estar entre 1900 e 2100.";
    QTest::newRow("fim previsto antes do início") << "edtDtFimPrevisto" << "31032024"
                                                  << "A Data Fim Previsto não pode ser anterior à Data Início Previsto.";
    QTest::newRow("início real no ano 0001") << "edtDtInicioReal" << "02010001"
                                             << "A Data Início Real deve estar entre 1900 e 2100.";
    QTest::newRow("fim real antes do início") << "edtDtFimReal" << "31032024"
                                              << "A Data Fim Real não pode ser anterior à Data Início Real.";
}

// Both periods start on 01/04/2024 and end on 30/06/2024 but for the one field typed again.
void TstCadAtividade::periodoRecusado()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    auto *f = abre();
    f->tbtInclui->trigger();
    QTest::keyClicks(f->edtNmAtividade, QStringLiteral("NOVA"));
    f->CmbPlanejamento->setCurrentIndex(f->CmbPlanejamento->findData(m_plano));
    emit f->CmbPlanejamento->activated(f->CmbPlanejamento->currentIndex());
    f->CmbObjetivo->setCurrentIndex(f->CmbObjetivo->findData(m_objA));
    f->CmbStatusAtividade->setCurrentIndex(f->CmbStatusAtividade->findData(2));
    // Start fields get 01042024 and end fields get 30062024, except the field under test, which
    // gets the row's text.
    for (TDataEdit *d : {f->edtDtInicioPrevisto, f->edtDtFimPrevisto, f->edtDtInicioReal, f->edtDtFimReal}) {
        const bool inicio = d == f->edtDtInicioPrevisto || d == f->edtDtInicioReal;
        QTest::keyClicks(d, d->objectName() == campo ? texto : inicio ? QStringLiteral("01042024") : QStringLiteral("30062024"));
    }
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().textos(), QStringList{mensagem});
    QCOMPARE(f->focusWidget(), f->findChild<QWidget *>(campo));
    // The refusal keeps the form in insert mode.
    QCOMPARE(f->Op, TOperacao::i);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividade")).toInt(), 1);
    f->close();
}

void TstCadAtividade::incluiEAlteraSemCodigoNemProgresso()
{
    // Creates a sub-activity under the first one with progress 30, then gives it code 1.1.1
    // directly.
    const int sub = atividade(m_plano, m_objA, 30, 2, m_atv, QStringLiteral("SUB"));
    m_amb->sql(QStringLiteral("UPDATE vltAtividade SET cdAtividade = '1.1.1' WHERE idAtividade = %1").arg(sub));
    auto *f = abre();
    f->tbtInclui->trigger();
    QTest::keyClicks(f->edtNmAtividade, QStringLiteral("MEDIR RESULTADOS"));
    QTest::keyClicks(f->edtDtInicioPrevisto, QStringLiteral("01042024"));
    f->CmbPlanejamento->setCurrentIndex(f->CmbPlanejamento->findData(m_plano));
    emit f->CmbPlanejamento->activated(f->CmbPlanejamento->currentIndex());
    f->CmbObjetivo->setCurrentIndex(f->CmbObjetivo->findData(m_objA));
    // Status 10 is the concluded status. No progress is typed, and the save still stores 100 and
    // leaves the code NULL.
    f->CmbStatusAtividade->setCurrentIndex(f->CmbStatusAtividade->findData(10));
    f->tbtGrava->trigger();
    // After the insert, the grid shows only the new row, and ChaveID holds its id.
    QCOMPARE(f->dbg->linhas(), 1);
    const int novo = f->ChaveID;
    QCOMPARE(linhas(QStringLiteral("SELECT nmAtividade, IFNULL(cdAtividade, 'nulo'), nrProgresso, idStatusAtividade, "
                                   "dtInicioPrevisto FROM vltAtividade WHERE idAtividade = %1").arg(novo)),
             QStringList{"MEDIR RESULTADOS:nulo:100:10:2024-04-01T00:00:00.000"});

    // Changing the sub-activity keeps its code, superior and progress.
    f->PGC->setCurrentWidget(f->tbsLista);
    // Index 0 searches by activity name. btnLocalizaClick is called directly instead of clicking
    // the button.
    f->cmbLocalizaPor->setCurrentIndex(0);
    f->EdtTextoLocaliza->setText(QStringLiteral("SUB"));
    f->btnLocalizaClick();
    mostra(f, sub);
    f->tbtAltera->trigger();
    QVERIFY(!f->edtDtInicioPrevisto->isEnabled()); // no operation 103027023
    f->edtNmAtividade->setText(QStringLiteral("SUB RENOMEADA"));
    f->tbtGrava->trigger();
    // Renaming keeps code 1.1.1, superior m_atv and progress 30.
    QCOMPARE(linhas(QStringLiteral("SELECT nmAtividade, cdAtividade, idAtividadeSuperior, nrProgresso FROM vltAtividade "
                                   "WHERE idAtividade = %1").arg(sub)),
             QStringList{QStringLiteral("SUB RENOMEADA:1.1.1:%1:30").arg(m_atv)});
    // The label names the logged user, ana, by full name.
    QVERIFY(f->lblUsuarioCadatroEData->text().startsWith(QStringLiteral("Atualizado por: ANA SOUZA | Em: ")));
    f->close();
}

// The register keeps status and progress coherent as the editor does: the
// concluded status brings 100 %, and an activity at 100 % is not given another
// status here (the register has no progress), with a message, nothing written.
void TstCadAtividade::statusEPercentualCoerentes_data()
{
    QTest::addColumn<int>("progresso");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("novoStatus");
    QTest::addColumn<QString>("gravado"); // status:progress after saving
    QTest::addColumn<QString>("mensagem");
    const QString recusa = QStringLiteral("Uma atividade com 100% concluído fica com o status de atividade concluída "
                                          "(código 10). Para mudar o status, informe antes um percentual menor que 100 "
                                          "no editor da atividade.");
    // An activity at 100 % and concluded cannot move to status 2. The row stays at 10:100.
    QTest::newRow("concluída para outro status: recusado") << 100 << 10 << 2 << "10:100" << recusa;
    // Choosing status 10 raises the progress from 40 to 100.
    QTest::newRow("em andamento para concluída: 100%") << 40 << 2 << 10 << "10:100" << QString();
    // A concluded row below 100 % may leave status 10, and its progress of 90 is kept.
    QTest::newRow("concluída abaixo de 100% (dado antigo): aceito") << 90 << 10 << 2 << "2:90" << QString();
    QTest::newRow("100% continua concluída: aceito") << 100 << 10 << 10 << "10:100" << QString();
}

void TstCadAtividade::statusEPercentualCoerentes()
{
    QFETCH(int, progresso);
    QFETCH(int, status);
    QFETCH(int, novoStatus);
    QFETCH(QString, gravado);
    QFETCH(QString, mensagem);
    // Sets progress and status straight in the table before the form opens, so the form reads them
    // as stored data.
    m_amb->sql(QStringLiteral("UPDATE vltAtividade SET nrProgresso = %1, idStatusAtividade = %2 WHERE idAtividade = %3")
                   .arg(progresso)
                   .arg(status)
                   .arg(m_atv));
    auto *f = abre();
    mostra(f, m_atv);
    f->tbtAltera->trigger();
    f->CmbStatusAtividade->setCurrentIndex(f->CmbStatusAtividade->findData(novoStatus));
    // Clears earlier messages, so ultimaMensagem reflects only this save. An empty expected
    // message means none was shown.
    m_amb->servicos().limpa();
    f->tbtGrava->trigger();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), mensagem);
    if (!mensagem.isEmpty()) {
        QCOMPARE(f->focusWidget(), f->CmbStatusAtividade);
        // After the refusal the form is still in change mode.
        QVERIFY(f->Op == TOperacao::u); // still editing: the user may cancel or choose again
    }
    QCOMPARE(linhas(QStringLiteral("SELECT idStatusAtividade, nrProgresso FROM vltAtividade WHERE idAtividade = %1")
                        .arg(m_atv)),
             QStringList{gravado});
    f->close();
}

void TstCadAtividade::pesquisaPorPlano()
{
    // Adds an activity in PLANO BETA, so the grid starts with two activities.
    atividade(m_outroPlano, m_objB, 0, 1, {}, QStringLiteral("OUTRA"));
    auto *f = abre();
    QCOMPARE(f->dbg->linhas(), 2);
    // Index 1 searches by plan name. Lower-case "beta" finds only OUTRA.
    f->cmbLocalizaPor->setCurrentIndex(1);
    f->EdtTextoLocaliza->setText(QStringLiteral("beta"));
    f->btnLocalizaClick();
    QCOMPARE(f->dbg->linhas(), 1);
    QCOMPARE(f->dbg->modelo()->valor(0, QStringLiteral("nmAtividade")).toString(), QStringLiteral("OUTRA"));
    f->close();
}

void TstCadAtividade::filiaisEIndicadores()
{
    auto *f = abre();
    mostra(f, m_atv);
    f->pgcDados->setCurrentWidget(f->tbsFiliais);
    // Only linked branches are listed until chbExibirFiliais is ticked, and then every branch is
    // shown.
    QCOMPARE(itens(f->lsvAtividadeFilial), QStringList{"ALFA NORTE+"});
    f->chbExibirFiliais->setChecked(true);
    QCOMPARE(itens(f->lsvAtividadeFilial), (QStringList{"ALFA MATRIZ-", "ALFA NORTE+", "BETA CENTRO-"}));
    f->lsvAtividadeFilial->item(0)->setCheckState(0, Qt::Checked);
    f->lsvAtividadeFilial->item(1)->setCheckState(0, Qt::Unchecked);
    // The save replaces all links with the ticked set, leaving only 901. The query reads the whole
    // table, which holds only this activity's links.
    f->btnGravarFiliais->click();
    QCOMPARE(linhas(QStringLiteral("SELECT idFilial FROM vltAtividadeFilial")), QStringList{"901"});
    QCOMPARE(itens(f->lsvAtividadeFilial), (QStringList{"ALFA MATRIZ+", "ALFA NORTE-", "BETA CENTRO-"}));

    f->pgcDados->setCurrentWidget(f->tbsIndicadores);
    // No indicator is linked, and unlinked ones are hidden until chbExibirIndicadores is ticked.
    QCOMPARE(f->lsvAtividadeIndicador->quantidade(), 0);
    f->chbExibirIndicadores->setChecked(true);
    // The first click ticks every indicator, so the save links 801 and 802.
    f->chbMarcarIndicadores->click();
    f->btnGravarIndicadores->click();
    QCOMPARE(linhas(QStringLiteral("SELECT idIndicador FROM vltAtividadeIndicador ORDER BY 1")), (QStringList{"801", "802"}));
    // Nothing ticked removes every link.
    f->chbMarcarIndicadores->click();
    f->btnGravarIndicadores->click();
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividadeIndicador")).toInt(), 0);
    f->close();
}

void TstCadAtividade::usuariosEResponsavel()
{
    // Marks user 903 inactive. She stays listed and linked because she is already tied to the
    // activity.
    m_amb->sql(QStringLiteral("UPDATE segUsuario SET dtInativo = '2024-01-01 00:00:00.000' WHERE idPessoa = 903"));
    auto *f = abre();
    mostra(f, m_atv);
    f->pgcDados->setCurrentWidget(f->tbsUsuarios);
    QCOMPARE(itens(f->lsvAtividadeUsuario), (QStringList{"BRUNO LIMA - bruno+:SIM", "CARLA DIAS - carla+:"}));
    f->chbExibirUsuarios->setChecked(true);
    QCOMPARE(itens(f->lsvAtividadeUsuario), (QStringList{"ANA SOUZA - ana-:", "BRUNO LIMA - bruno+:SIM",
                                                         "CARLA DIAS - carla+:", "DIEGO ROCHA - diego-:"}));
    // The responsible keeps the mark while ticked.
    f->lsvAtividadeUsuario->item(0)->setCheckState(0, Qt::Checked);
    f->btnGravarUsuarios->click();
    QCOMPARE(linhas(QStringLiteral("SELECT idUsuario, flResponsavel FROM vltAtividadeUsuario ORDER BY 1")),
             (QStringList{"901:0", "902:1", "903:0"}));
    // "&Tornar Responsável": nothing selected, then Ana.
    f->lsvAtividadeUsuario->setCurrentItem(nullptr);
    f->btnTornarResponsavel->click();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Você deve primeiro escolher um usuário para ser o Responsável."));
    f->lsvAtividadeUsuario->setCurrentItem(f->lsvAtividadeUsuario->item(0));
    // With Ana current, she becomes the only responsible and Bruno's flag drops to 0.
    f->btnTornarResponsavel->click();
    QCOMPARE(linhas(QStringLiteral("SELECT idUsuario, flResponsavel FROM vltAtividadeUsuario ORDER BY 1")),
             (QStringList{"901:1", "902:0", "903:0"}));
    // Unticking the responsible leaves the activity without one.
    f->lsvAtividadeUsuario->item(0)->setCheckState(0, Qt::Unchecked);
    f->btnGravarUsuarios->click();
    QCOMPARE(linhas(QStringLiteral("SELECT idUsuario, flResponsavel FROM vltAtividadeUsuario ORDER BY 1")),
             (QStringList{"902:0", "903:0"}));
    f->close();
}

QTEST_MAIN(TstCadAtividade)
#include "tst_cadatividade.moc"
