// The activity editor on the embedded database: code numbering, the status
// and progress coupling, the save refusals, the save as one transaction
// (activity and every link, or nothing), the users and their responsible,
// the check list, relations, the superior list, the percentages the
// database keeps, and the opener other subsystems use.
#include "ambiente.h"
#include "../planning/fixture_planejamento.h"

#include "activities/editaatividade.h"
#include "data/consulta.h"
#include "app/ganchos.h"
#include "ui/dataedit.h"
#include "ui/fabrica.h"
#include "ui/listavinculos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace FixturePlanejamento;

namespace {

// Planned date that atv() writes into both dtInicioPrevisto and dtFimPrevisto;
// abreExistenteComTudo reads it back as 2024-02-01.
const QString kData = QStringLiteral("2024-02-01 00:00:00.000");

// Runs sql with every entry of v bound by name and returns one string per row, its columns turned
// to text with toString and joined by ':'; a NULL column turns into an empty field, as in "a::b",
// and no rows give an empty list. The environment argument is not used.
QStringList linhas(TAmbienteTeste &amb, const QString &sql, const QVariantMap &v = {})
{
    Q_UNUSED(amb)
    TConsulta q(sql);
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        q.bind(it.key(), it.value());
    q.abre();
    // Rows come back in the query's own order, so callers that compare lists add ORDER BY where
    // the order could vary.
    QStringList r;
    while (q.proximo()) {
        QStringList c;
        for (int i = 0; i < q.registro().count(); ++i)
            c << q.valor(i).toString();
        r << c.join(u':');
    }
    return r;
}

// key:caption:second column of every item
QStringList itens(const QTreeWidget *l)
{
    QStringList r;
    // The third field is added only when the list has a second column, so check-list items read
    // "51:GUARDADO" while user items end in ":" or ":SIM".
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << QString::number(TListaVinculos::chave(l->topLevelItem(i))) + u':' + l->topLevelItem(i)->text(0)
                + (l->columnCount() > 1 ? u':' + l->topLevelItem(i)->text(1) : QString());
    return r;
}

// True when the window's focus widget is the control or a child of it, so a composite control
// counts when an inner editor holds the focus; no focus widget gives false.
bool focoEm(QWidget *janela, QWidget *controle)
{
    QWidget *f = janela->focusWidget();
    return f && (f == controle || controle->isAncestorOf(f));
}

// findData returns -1 for an absent key, and setCurrentIndex(-1) clears the selection, so a
// missing key leaves the combo empty instead of stopping the test.
void escolhe(QComboBox *c, int chave)
{
    c->setCurrentIndex(c->findData(chave));
}

// Sets the current item and then emits itemDoubleClicked for column 0 directly, so the editor's
// double-click handling runs without a real mouse event on the item.
void duploClique(QTreeWidget *l, QTreeWidgetItem *item)
{
    l->setCurrentItem(item);
    emit l->itemDoubleClicked(item, 0);
}

} // namespace

class TstEditaAtividade : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from a fresh environment made here, so nothing one test writes is seen by
    // the next.
    void init();
    // Destroys the environment after each test; a dialog the test still holds is a local
    // unique_ptr and is destroyed first, when the test function returns.
    void cleanup();

    void numeracao_data();
    void numeracao();
    void superioresSemElaNemDescendentes();
    void statusEProgresso_data();
    void statusEProgresso();
    void progressoSemStatusConcluido();
    void recusas_data();
    void recusas();
    void departamentoDitoAoEscolher();
    void cadeiaSegueOObjetivo();
    void falhaNumVinculoNaoGravaNada_data();
    void falhaNumVinculoNaoGravaNada();
    void usuarios_data();
    void usuarios();
    void tornarResponsavel();
    void filtroDeUsuariosComFoco_data();
    void filtroDeUsuariosComFoco();
    void checkList();
    void relacoes();
    void abreExistenteComTudo();
    void percentuaisMantidosPeloBanco();
    void abertoPeloRegistro();

private:
    // An activity written as the editor would, with its planned dates.
    int atv(int objetivo, const QString &codigo, int superior = 0, int progresso = 0);
    // Sets the public ids and the plan name on the dialog, all before show(), and shows it without
    // exec, so tests drive it and then read result() and isVisible(); 0 for an id opens it without
    // that id.
    std::unique_ptr<TfrmEditaAtividade> abre(int idAtividade, int idObjetivo = 0, int gestor = 0, int idPO = 0);
    // A new activity ready to be saved: name, dates, status.
    void preenche(TfrmEditaAtividade *d);

    // Recreated in init for every test, so each test sees the base() rows plus those init adds.
    std::unique_ptr<TAmbienteTeste> m_amb;
    // Ids of the plan, objectives A and B, and their two links to the plan, all filled by init and
    // used by atv and the tests.
    int m_plano = 0, m_objA = 0, m_objB = 0, m_poA = 0, m_poB = 0;
};

void TstEditaAtividade::init()
{
    // The environment is made with the demo option off and then filled from the fixture's base()
    // script.
    m_amb = std::make_unique<TAmbienteTeste>(TAmbienteTeste::Opcoes{.demo = false});
    m_amb->sql(base());
    m_amb->logaComo(QStringLiteral("bruno")); // heads TECNOLOGIA (901)
    m_plano = plano(QStringLiteral("PLANO 2024"));
    m_objA = objetivo(QStringLiteral("OBJETIVO A"));
    m_objB = objetivo(QStringLiteral("OBJETIVO B"));
    // Objective B gets code '7', which is why activities under B read 7.1 and 7.2 in numeracao,
    // relacoes and abertoPeloRegistro.
    m_amb->sql(QStringLiteral("UPDATE vltObjetivo SET cdObjetivo = '7' WHERE idObjetivo = %1").arg(m_objB));
    m_poA = noPlano(m_plano, m_objA);
    m_poB = noPlano(m_plano, m_objB);
    // Indicators 801 and 802 are the ones falhaNumVinculoNaoGravaNada and abreExistenteComTudo
    // link to activities.
    m_amb->sql(QStringLiteral("INSERT INTO vltIndicador (idIndicador, nmIndicador, idTipoIndicador) VALUES "
                              "(801, 'INDICADOR UM', 1), (802, 'INDICADOR DOIS', 2);"));
}

void TstEditaAtividade::cleanup()
{
    m_amb.reset();
}

int TstEditaAtividade::atv(int objetivo, const QString &codigo, int superior, int progresso)
{
    // The fixture writes the row with the given progress, status 2 and a NULL superior when
    // superior is 0, named "ATIVIDADE " plus the code.
    const int id = atividade(m_plano, objetivo, progresso, 2, superior > 0 ? QVariant(superior) : QVariant(),
                             QStringLiteral("ATIVIDADE ") + codigo);
    // The code and both planned dates are then overwritten directly, so the stored code is exactly
    // the one passed; the two-argument arg fills %1 and %2, the last arg fills %3.
    m_amb->sql(QStringLiteral("UPDATE vltAtividade SET cdAtividade = '%1', dtInicioPrevisto = '%2', dtFimPrevisto = '%2' "
                              "WHERE idAtividade = %3").arg(codigo, kData).arg(id));
    return id;
}

std::unique_ptr<TfrmEditaAtividade> TstEditaAtividade::abre(int idAtividade, int idObjetivo, int gestor, int idPO)
{
    auto d = std::make_unique<TfrmEditaAtividade>();
    d->idAtividade = idAtividade;
    d->idPlanejamento = m_plano;
    d->idObjetivo = idObjetivo;
    d->idUsuarioGestor = gestor;
    d->idPlanejamentoObjetivo = idPO;
    d->edtNmPlanejamento->setText(QStringLiteral("PLANO 2024"));
    d->show();
    return d;
}

void TstEditaAtividade::preenche(TfrmEditaAtividade *d)
{
    // Digits are typed into the date edits in day-month-year order: "01032024" is 1 March 2024 and
    // "30062024" is 30 June 2024, the order recusas relies on for its "before the start" case.
    QTest::keyClicks(d->edtNmAtividade, QStringLiteral("NOVA ATIVIDADE"));
    QTest::keyClicks(d->edtDtInicioPrevisto, QStringLiteral("01032024"));
    QTest::keyClicks(d->edtDtFimPrevisto, QStringLiteral("30062024"));
    // Status 2 is the one the statusEProgresso rows call "em andamento".
    escolhe(d->CmbStatusAtividade, 2);
}

// ---------------------------------------------------------------------------

void TstEditaAtividade::numeracao_data()
{
    QTest::addColumn<QString>("cdObjetivo");
    QTest::addColumn<QStringList>("irmas");   // top-level codes stored under A ("-" = stored, then deleted)
    QTest::addColumn<QString>("superior");    // the superior chosen (one of irmas), or none
    QTest::addColumn<QStringList>("filhas");  // codes stored below that superior
    // acao selects how the dialog is opened: nova or longo as a new activity under A, semObjetivo
    // with no objective, desligada on the first child, movida or devolvida on the first sibling.
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("primeira do objetivo") << "2" << QStringList{} << "" << QStringList{} << "nova" << "2.1";
    // Siblings 3.1 and 3.2 under objective 3 give 3.3.
    QTest::newRow("depois das irmãs") << "3" << QStringList{"3.1", "3.2"} << "" << QStringList{} << "nova" << "3.3";
    // With 3.2 deleted, the highest stored sibling is 3.3, so the next is 3.4; counting the two
    // remaining rows would repeat 3.3.
    QTest::newRow("irmã excluída não repete código")
        << "3" << QStringList{"3.1", "-3.2", "3.3"} << "" << QStringList{} << "nova" << "3.4";
    // The last part is compared as a number: after 3.9 comes 3.10, not 3.2 from a count of one.
    QTest::newRow("maior número, não a contagem")
        << "3" << QStringList{"3.9"} << "" << QStringList{} << "nova" << "3.10";
    // Under superior 3.2, which already has 3.2.1, a new subactivity gets 3.2.2.
    QTest::newRow("subatividade") << "3" << QStringList{"3.1", "3.2"} << "3.2" << QStringList{"3.2.1"} << "nova"
                                  << "3.2.2";
    // Under 3.1, with 3.1.1 deleted and 3.1.2 stored, the next is 3.1.3.
    QTest::newRow("subatividade com irmã excluída")
        << "3" << QStringList{"3.1"} << "3.1" << QStringList{"-3.1.1", "3.1.2"} << "nova" << "3.1.3";
    // No objective shows "0.0", and the case returns before any save.
    QTest::newRow("sem objetivo") << "3" << QStringList{"3.1"} << "" << QStringList{} << "semObjetivo" << "0.0";
    // Moving 4.1 to objective B, which holds 7.1, shows 7.2 as soon as B is chosen.
    QTest::newRow("movida para outro objetivo")
        << "4" << QStringList{"4.1", "4.2"} << "" << QStringList{} << "movida" << "7.2";
    // Choosing B and then A again gives the activity back its own code 4.1, not the next free 4.3.
    QTest::newRow("movida e devolvida") << "4" << QStringList{"4.1", "4.2"} << "" << QStringList{} << "devolvida"
                                        << "4.1";
    // Clearing the superior of 4.1.1 turns it into a top-level activity under A, numbered after
    // 4.1 and 4.2.
    QTest::newRow("sem superior desliga a subatividade")
        << "4" << QStringList{"4.1", "4.2"} << "4.1" << QStringList{"4.1.1"} << "desligada" << "4.3";
    QTest::newRow("código de mais de 10 caracteres recusado")
        << "123" << QStringList{"123.45.678"} << "123.45.678" << QStringList{} << "longo" << "123.45.678.1";
}

void TstEditaAtividade::numeracao()
{
    QFETCH(QString, cdObjetivo);
    QFETCH(QStringList, irmas);
    QFETCH(QString, superior);
    QFETCH(QStringList, filhas);
    QFETCH(QString, acao);
    QFETCH(QString, esperado);

    // Objective A takes the row's code, which prefixes every expected code except those under B.
    m_amb->sql(QStringLiteral("UPDATE vltObjetivo SET cdObjetivo = '%1' WHERE idObjetivo = %2").arg(cdObjetivo).arg(m_objA));
    // B always holds a 7.1, so moving an activity to B has a sibling to number past.
    atv(m_objB, QStringLiteral("7.1"));
    QHash<QString, int> ids;
    QList<int> apagar;
    // Creates one activity per code under superior sup; a leading '-' is stripped and the id is
    // kept for deletion, and ids is keyed by the code without the '-'.
    auto cria = [&](const QStringList &codigos, int sup) {
        for (QString c : codigos) {
            const bool apaga = c.startsWith(u'-');
            c.remove(u'-');
            const int id = atv(m_objA, c, sup);
            ids.insert(c, id);
            if (apaga)
                apagar << id;
        }
    };
    cria(irmas, 0);
    // ids.value("") is 0 when the row names no superior; those rows also list no children.
    cria(filhas, ids.value(superior));
    // Deletions run only after every row exists, so a deleted code was stored when its later
    // siblings were written.
    for (int id : apagar)
        m_amb->sql(QStringLiteral("DELETE FROM vltAtividade WHERE idAtividade = %1").arg(id));

    std::unique_ptr<TfrmEditaAtividade> d;
    int existente = 0;
    if (acao == u"nova" || acao == u"longo") {
        d = abre(0, m_objA);
        if (!superior.isEmpty())
            escolhe(d->cbbAtividadeSuperior, ids.value(superior));
    } else if (acao == u"semObjetivo") {
        d = abre(0, 0);
    } else if (acao == u"desligada") {
        existente = ids.value(filhas.first());
        d = abre(existente);
        QCOMPARE(d->cbbAtividadeSuperior->currentData().toInt(), ids.value(superior));
        d->cbbAtividadeSuperior->setCurrentIndex(0);
    } else {
        existente = ids.value(irmas.first());
        d = abre(existente);
        escolhe(d->CmbObjetivo, m_objB);
        if (acao == u"devolvida") {
            QCOMPARE(d->edtCdAtividade->text(), QStringLiteral("7.2"));
            escolhe(d->CmbObjetivo, m_objA);
        }
    }
    QCOMPARE(d->edtCdAtividade->text(), esperado);
    // Without an objective the progress stays editable and nothing is saved.
    if (acao == u"semObjetivo") {
        QVERIFY(d->edtNrProgresso->isEnabled());
        return;
    }
    QCOMPARE(d->edtNrProgresso->isEnabled(), esperado.count(u'.') <= 1);

    // Existing activities already have name, dates and status from atv, so only new ones are
    // filled in.
    if (existente == 0)
        preenche(d.get());
    // Row count taken before saving so the longo case can prove a refusal writes nothing.
    const int antes = m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividade")).toInt();
    d->tbtSalvar->trigger();
    if (acao == u"longo") {
        QVERIFY(d->isVisible());
        QVERIFY(m_amb->servicos().ultimaMensagem().contains(QStringLiteral("o limite é 10")));
        QVERIFY(focoEm(d.get(), d->cbbAtividadeSuperior));
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividade")).toInt(), antes);
        return;
    }
    // On success the dialog is accepted and idAtividade holds the id of the saved row.
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(d->idAtividade > 0);
    const QVariantMap k{{QStringLiteral("id"), d->idAtividade}};
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT cdAtividade FROM vltAtividade WHERE idAtividade = :id"), k).toString(),
             esperado);
    // The stored superior is checked for every action: the chosen one for a new subactivity, NULL
    // for the rest, including desligada after its superior was cleared.
    const QVariant sup = m_amb->valor(QStringLiteral("SELECT idAtividadeSuperior FROM vltAtividade WHERE idAtividade = :id"), k);
    if (acao == u"nova" && !superior.isEmpty())
        QCOMPARE(sup.toInt(), ids.value(superior));
    else
        QVERIFY(sup.isNull());
}

void TstEditaAtividade::superioresSemElaNemDescendentes()
{
    const int a = atv(m_objA, QStringLiteral("1.1"));
    const int b = atv(m_objA, QStringLiteral("1.1.1"), a);
    const int c = atv(m_objA, QStringLiteral("1.1.1.1"), b);
    const int e = atv(m_objA, QStringLiteral("1.2"));
    atv(m_objB, QStringLiteral("7.1"));
    auto d = abre(b);
    QList<int> chaves;
    for (int i = 0; i < d->cbbAtividadeSuperior->count(); ++i)
        chaves << d->cbbAtividadeSuperior->itemData(i).toInt();
    // Opening b, the superior list holds only the empty entry, a and e: b itself, its descendant c
    // and B's 7.1 are left out.
    QCOMPARE(chaves, (QList<int>{0, a, e}));
    // The combo starts on a, the superior stored for b.
    QCOMPARE(d->cbbAtividadeSuperior->currentData().toInt(), a);
    // c is created only so the list can be shown to exclude it.
    Q_UNUSED(c)
}

void TstEditaAtividade::statusEProgresso_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("progresso");
    QTest::addColumn<int>("statusGravado");
    QTest::addColumn<int>("progressoGravado");
    QTest::newRow("em andamento, 40") << 2 << 40 << 2 << 40;
    // Status 2 with progress 100 is stored as status 10, the concluded status.
    QTest::newRow("em andamento, 100 -> concluída") << 2 << 100 << 10 << 100;
    // Status 10 with progress 30 is stored with progress 100.
    QTest::newRow("concluída, 30 -> 100") << 10 << 30 << 10 << 100;
    QTest::newRow("concluída, 100") << 10 << 100 << 10 << 100;
    QTest::newRow("não iniciada, 0") << 1 << 0 << 1 << 0;
}

void TstEditaAtividade::statusEProgresso()
{
    QFETCH(int, status);
    QFETCH(int, progresso);
    QFETCH(int, statusGravado);
    QFETCH(int, progressoGravado);
    auto d = abre(0, m_objA);
    preenche(d.get());
    escolhe(d->CmbStatusAtividade, status);
    d->edtNrProgresso->setValue(progresso);
    d->tbtSalvar->trigger();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    const QVariantMap k{{QStringLiteral("id"), d->idAtividade}};
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT idStatusAtividade FROM vltAtividade WHERE idAtividade = :id"), k).toInt(),
             statusGravado);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT nrProgresso FROM vltAtividade WHERE idAtividade = :id"), k).toInt(),
             progressoGravado);
}

void TstEditaAtividade::progressoSemStatusConcluido()
{
    // A database where the "concluded" status is missing (the schema refuses
    // deleting it, so its guard is lifted first).
    m_amb->sql(QStringLiteral("DROP TRIGGER trStatusAtividadeConcluidaExclui;"
                              "DELETE FROM vltStatusAtividade WHERE idStatusAtividade = 10"));
    // A new activity with progress 100, in a database whose status 10 row is gone.
    auto d = abre(0, m_objA);
    preenche(d.get());
    d->edtNrProgresso->setValue(100);
    // The signal is emitted by hand because setValue moves no focus; the status stays 2 since
    // there is no concluded status to pick.
    emit d->edtNrProgresso->editingFinished(); // leaving the edit: no status to choose, nothing changes
    QCOMPARE(d->CmbStatusAtividade->currentData().toInt(), 2);
    d->tbtSalvar->trigger();
    // The save is refused: the dialog stays open, the message reports the missing status, the
    // progress edit takes the focus and no row is written.
    QVERIFY(d->isVisible());
    QVERIFY(m_amb->servicos().ultimaMensagem().contains(QStringLiteral("não está cadastrado")));
    QVERIFY(focoEm(d.get(), d->edtNrProgresso));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividade")).toInt(), 0);
}

void TstEditaAtividade::recusas_data()
{
    // falta picks the field left wrong, erro whether the message uses the error icon, foco the
    // objectName that must hold the focus afterwards.
    QTest::addColumn<QString>("falta");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("erro");
    QTest::addColumn<QString>("foco");
    // The date rows expect a message without the error icon; the status, objective, department and
    // progress rows expect it.
    QTest::newRow("início previsto") << "inicio" << "A Data Início Previsto é obrigatória!" << false << "edtDtInicioPrevisto";
    QTest::newRow("fim previsto pela metade") << "fim" << "A Data Fim Previsto é obrigatória!" << false << "edtDtFimPrevisto";
    QTest::newRow("início previsto no ano 0001") << "inicio0001" << "A Data Início Previsto deve estar entre 1900 e 2100."
                                                 << false << "edtDtInicioPrevisto";
    QTest::newRow("fim previsto antes do início") << "fimantes" << "A Data Fim Previsto não pode ser anterior à Data Início Previsto."
                                                  << false << "edtDtFimPrevisto";
    QTest::newRow("fim real no ano 0001") << "real0001" << "A Data Fim Real deve estar entre 1900 e 2100." << false
                                          << "edtDtFimReal";
    QTest::newRow("fim real antes do início real") << "realantes" << "A Data Fim Real não pode ser anterior à Data Início Real."
                                                   << false << "edtDtFimReal";
    QTest::newRow("status") << "status" << "É obrigatório a escolha de um Status!" << true << "CmbStatusAtividade";
    QTest::newRow("objetivo") << "objetivo" << "É obrigatório a escolha de um Objetivo!" << true << "CmbObjetivo";
    QTest::newRow("responsável do departamento")
        << "departamento" << "Somente o Responsável Pelo Departarmento PESSOAS Pode Cadastrar esta Atividade!" << true
        << "CmbObjetivo";
    QTest::newRow("progresso acima de 100") << "progresso" << "O percentual concluído deve ser um valor entre 0 e 100"
                                            << true << "edtNrProgresso";
}

void TstEditaAtividade::recusas()
{
    QFETCH(QString, falta);
    QFETCH(QString, mensagem);
    QFETCH(bool, erro);
    QFETCH(QString, foco);
    // A third objective made with the fixture's extra arguments 3 and 902 and put in the plan; the
    // departamento row opens it and its message names PESSOAS.
    const int outroDep = objetivo(QStringLiteral("DE PESSOAS"), 3, 902);
    noPlano(m_plano, outroDep);
    auto d = abre(0, falta == u"departamento" ? outroDep : m_objA);
    // The start date is typed unless it is the missing case; inicio0001 types year 0001.
    if (falta != u"inicio")
        QTest::keyClicks(d->edtDtInicioPrevisto, falta == u"inicio0001" ? QStringLiteral("01030001") : QStringLiteral("01032024"));
    // "3006" fills only day and month, and 29/02/2024 falls before the 01/03/2024 start.
    QTest::keyClicks(d->edtDtFimPrevisto, falta == u"fim"        ? QStringLiteral("3006")
                                          : falta == u"fimantes" ? QStringLiteral("29022024")
                                                                 : QStringLiteral("30062024"));
    // Real dates only for the two real-date rows: start 05/03/2024, end in year 0001 or on
    // 04/03/2024, one day before the start.
    if (falta == u"real0001" || falta == u"realantes") {
        QTest::keyClicks(d->edtDtInicioReal, QStringLiteral("05032024"));
        QTest::keyClicks(d->edtDtFimReal, falta == u"real0001" ? QStringLiteral("05030001") : QStringLiteral("04032024"));
    }
    if (falta != u"status")
        escolhe(d->CmbStatusAtividade, 2);
    if (falta == u"objetivo")
        d->CmbObjetivo->setCurrentIndex(0);
    if (falta == u"progresso")
        d->edtNrProgresso->setValue(101);
    // The users tab is shown before saving, so the later check proves a refusal brings the first
    // tab (index 0) back.
    d->pgcAtividade->setCurrentWidget(d->tbsUsuarios);
    d->tbtSalvar->trigger();
    QVERIFY(d->isVisible());
    // Exactly one message: each row has a single wrong field, and only that field's refusal is
    // shown.
    QCOMPARE(m_amb->servicos().mensagens.size(), 1);
    QCOMPARE(m_amb->servicos().ultimaMensagem(), mensagem);
    QCOMPARE(m_amb->servicos().mensagens.last().icone == IServicos::Icone::Erro, erro);
    QCOMPARE(d->pgcAtividade->currentIndex(), 0);
    // The control is found by objectName; QVERIFY2 prints that name when the check fails.
    QVERIFY2(focoEm(d.get(), d->findChild<QWidget *>(foco)), qPrintable(foco));
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividade")).toInt(), 0);
}

// Choosing an objective of a department another user heads says so at once
// (once per choice); "Salvar" still refuses it.
void TstEditaAtividade::departamentoDitoAoEscolher()
{
    const int outroDep = objetivo(QStringLiteral("DE PESSOAS"), 3, 902);
    noPlano(m_plano, outroDep);
    auto d = abre(0, m_objA);
    // Opening with objective A, which the logged-in user's department holds, shows no message.
    QVERIFY(m_amb->servicos().mensagens.isEmpty());
    const QString regra = QStringLiteral("Somente o Responsável Pelo Departarmento PESSOAS Pode Cadastrar esta Atividade!");
    // CbbIndiceDoObjeto gives the combo index that holds the objective's id.
    d->CmbObjetivo->setCurrentIndex(TGeral::CbbIndiceDoObjeto(d->CmbObjetivo, outroDep));
    QCOMPARE(m_amb->servicos().textos(), QStringList{regra});
    QCOMPARE(m_amb->servicos().mensagens.last().icone, IServicos::Icone::Erro);
    d->CmbObjetivo->setCurrentIndex(TGeral::CbbIndiceDoObjeto(d->CmbObjetivo, m_objA));
    // Choosing A again adds no message.
    QCOMPARE(m_amb->servicos().textos().size(), 1);
    d->CmbObjetivo->setCurrentIndex(TGeral::CbbIndiceDoObjeto(d->CmbObjetivo, outroDep));
    // Each new choice of the other department's objective repeats the message.
    QCOMPARE(m_amb->servicos().textos(), (QStringList{regra, regra}));
}

// The institutional and intermediate names and the points shown are the
// chosen objective's, after every change of objective.
void TstEditaAtividade::cadeiaSegueOObjetivo()
{
    // Two objective chains: 7002 under 7001 and 7004 under 7003, each with type 2 under type 1.
    m_amb->sql(QStringLiteral(
        "INSERT INTO vltObjetivo (idObjetivo, cdObjetivo, nmObjetivo, idTipoObjetivo) VALUES "
        "(7001, 'I1', 'AUMENTAR A BASE DE CLIENTES', 1), (7002, 'M1', 'VENDER MAIS', 2), "
        "(7003, 'I2', 'REDUZIR CUSTOS OPERACIONAIS', 1), (7004, 'M2', 'COMPRAR MELHOR', 2);"
        "UPDATE vltObjetivo SET idObjetivoSuperior = 7001 WHERE idObjetivo = 7002;"
        "UPDATE vltObjetivo SET idObjetivoSuperior = 7003 WHERE idObjetivo = 7004;"));
    const int vendas = objetivo(QStringLiteral("VENDAS DO MES"), 3, 901);
    const int custos = objetivo(QStringLiteral("CUSTOS DO MES"), 3, 901);
    // vendas is put under 7002 and custos under 7004, so each chain ends with one of them.
    m_amb->sql(QStringLiteral("UPDATE vltObjetivo SET idObjetivoSuperior = 7002 WHERE idObjetivo = %1;"
                              "UPDATE vltObjetivo SET idObjetivoSuperior = 7004 WHERE idObjetivo = %2;")
                   .arg(vendas)
                   .arg(custos));
    noPlano(m_plano, vendas);
    noPlano(m_plano, custos);
    // One point is linked to vendas only, so the point list shows one row for vendas and none for
    // custos.
    m_amb->sql(QStringLiteral("INSERT INTO vltPontoPlanejamento (idPontoPlanejamento, dsPontoPlanejamento, idTipoPlanejamento, "
                              "idPlanejamento) VALUES (8001, 'PONTO DE VENDAS', 1, %1);"
                              "INSERT INTO vltPontoObjetivo (idObjetivo, idPontoPlanejamento) VALUES (%2, 8001);")
                   .arg(m_plano)
                   .arg(vendas));
    auto d = abre(0, vendas);
    QCOMPARE(d->edtNmObjetivoInstitucional->text(), QStringLiteral("AUMENTAR A BASE DE CLIENTES"));
    QCOMPARE(d->lsvPontoObjetivo->topLevelItemCount(), 1);
    d->CmbObjetivo->setCurrentIndex(TGeral::CbbIndiceDoObjeto(d->CmbObjetivo, custos));
    QCOMPARE(d->edtNmObjetivoInstitucional->text(), QStringLiteral("REDUZIR CUSTOS OPERACIONAIS"));
    QCOMPARE(d->edtNmObjetivoIntermediario->text(), QStringLiteral("COMPRAR MELHOR"));
    QCOMPARE(d->lsvPontoObjetivo->topLevelItemCount(), 0);
    // Index 0 leaves no objective, and both names are cleared.
    d->CmbObjetivo->setCurrentIndex(0);
    QCOMPARE(d->edtNmObjetivoInstitucional->text(), QString());
    QCOMPARE(d->edtNmObjetivoIntermediario->text(), QString());
    d->CmbObjetivo->setCurrentIndex(TGeral::CbbIndiceDoObjeto(d->CmbObjetivo, vendas));
    QCOMPARE(d->edtNmObjetivoIntermediario->text(), QStringLiteral("VENDER MAIS"));
    QCOMPARE(d->lsvPontoObjetivo->topLevelItemCount(), 1);
}

void TstEditaAtividade::falhaNumVinculoNaoGravaNada_data()
{
    // Each row makes inserts into one link table fail during the save.
    QTest::addColumn<QString>("tabela");
    QTest::newRow("filiais") << "vltAtividadeFilial";
    QTest::newRow("indicadores") << "vltAtividadeIndicador";
    QTest::newRow("usuários") << "vltAtividadeUsuario";
    QTest::newRow("check list") << "vltCheckList";
}

void TstEditaAtividade::falhaNumVinculoNaoGravaNada()
{
    QFETCH(QString, tabela);
    const int a = atv(m_objA, QStringLiteral("1.1"));
    // A stored activity with one branch, one indicator and one responsible user, plus a temporary
    // trigger that aborts every insert into the row's table.
    m_amb->sql(QStringLiteral("INSERT INTO vltAtividadeFilial (idAtividade, idFilial) VALUES (%1, 901);"
                              "INSERT INTO vltAtividadeIndicador (idAtividade, idIndicador) VALUES (%1, 801);"
                              "INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (%1, 901, 1);"
                              "CREATE TEMP TRIGGER trFalha BEFORE INSERT ON %2 BEGIN SELECT RAISE(ABORT, 'falha de teste'); END;")
                   .arg(a).arg(tabela));
    // Snapshot of the activity's name, progress, each link as a group_concat, and the check-list
    // count; a new activity row would add a second line.
    const QStringList antes = linhas(*m_amb, QStringLiteral(
        "SELECT A.nmAtividade, A.nrProgresso, (SELECT group_concat(idFilial) FROM vltAtividadeFilial WHERE idAtividade = A.idAtividade),"
        " (SELECT group_concat(idIndicador) FROM vltAtividadeIndicador WHERE idAtividade = A.idAtividade),"
        " (SELECT group_concat(idUsuario || '/' || flResponsavel) FROM vltAtividadeUsuario WHERE idAtividade = A.idAtividade),"
        " (SELECT COUNT(*) FROM vltCheckList) FROM vltAtividade A"));
    // Plan percentage before the save, to prove a rolled-back progress change leaves it as it was.
    const QString percentual = m_amb->valor(QStringLiteral("SELECT vlPercentual FROM vltPlanejamento")).toString();

    // The same failure is run first on the stored activity and then on a new one.
    for (bool nova : {false, true}) {
        auto d = nova ? abre(0, m_objA) : abre(a);
        if (nova)
            preenche(d.get());
        // Every kind of link is changed so that each table gets an insert: all branches and
        // indicators marked, the third pending user added, a new check-list item.
        d->edtNmAtividade->setText(QStringLiteral("OUTRO NOME"));
        d->edtNrProgresso->setValue(60);
        d->chbExibirFiliais->setChecked(true);
        d->lsvAtividadeFilial->marcaTodos(true);
        d->chbExibirIndicadores->setChecked(true);
        d->lsvAtividadeIndicador->marcaTodos(true);
        duploClique(d->lsvUsuariosPendentes, d->lsvUsuariosPendentes->item(2));
        d->lvCheckList->adiciona(0, QStringLiteral("ITEM NOVO"));
        // Messages are cleared so the last one is the failure's own.
        m_amb->servicos().limpa();
        d->tbtSalvar->trigger();
        QVERIFY(d->isVisible());
        QVERIFY(m_amb->servicos().ultimaMensagem().contains(QStringLiteral("falha de teste")));
        // A new activity keeps idAtividade 0, so no id is left from the insert that was undone.
        QCOMPARE(d->idAtividade, nova ? 0 : a);
        QCOMPARE(linhas(*m_amb, QStringLiteral(
                     "SELECT A.nmAtividade, A.nrProgresso, (SELECT group_concat(idFilial) FROM vltAtividadeFilial WHERE idAtividade = A.idAtividade),"
                     " (SELECT group_concat(idIndicador) FROM vltAtividadeIndicador WHERE idAtividade = A.idAtividade),"
                     " (SELECT group_concat(idUsuario || '/' || flResponsavel) FROM vltAtividadeUsuario WHERE idAtividade = A.idAtividade),"
                     " (SELECT COUNT(*) FROM vltCheckList) FROM vltAtividade A")),
                 antes);
        QCOMPARE(m_amb->valor(QStringLiteral("SELECT vlPercentual FROM vltPlanejamento")).toString(), percentual);
    }
}

void TstEditaAtividade::usuarios_data()
{
    QTest::addColumn<int>("gestor");
    QTest::addColumn<QStringList>("ligados");     // "user/flag" stored before (none: a new activity)
    QTest::addColumn<QList<int>>("inativos");
    QTest::addColumn<QList<int>>("adicionados");  // double clicks in the pending list
    QTest::addColumn<int>("responsavel");         // "&Tornar Responsável" on this user (0: not pressed)
    QTest::addColumn<QStringList>("gravados");
    QTest::addColumn<QString>("mensagem");

    // Gestor 902 is linked as responsible without being picked; 903 is added as a plain user.
    QTest::newRow("gestor definido como responsável")
        << 902 << QStringList{} << QList<int>{} << QList<int>{903} << 0 << QStringList{"902:1", "903:0"} << "";
    // "&Tornar Responsável" on 903 before saving moves the flag from the gestor to 903.
    QTest::newRow("responsável trocado antes de gravar")
        << 902 << QStringList{} << QList<int>{} << QList<int>{903} << 903 << QStringList{"902:0", "903:1"} << "";
    // Without a gestor, no user is marked responsible.
    QTest::newRow("sem gestor, sem responsável")
        << 0 << QStringList{} << QList<int>{} << QList<int>{901} << 0 << QStringList{"901:0"} << "";
    // Inactive 904 is missing from the pending list, but its stored link is kept on save.
    QTest::newRow("usuário inativo mantém o vínculo")
        << 0 << QStringList{"901/1", "904/0"} << QList<int>{904} << QList<int>{} << 0 << QStringList{"901:1", "904:0"}
        << "";
    // An inactive responsible keeps its flag.
    QTest::newRow("responsável inativo continua responsável")
        << 0 << QStringList{"904/1", "901/0"} << QList<int>{904} << QList<int>{} << 0 << QStringList{"901:0", "904:1"}
        << "";
    // The second double click on 903 is refused with the message, and 902, already linked as
    // gestor, is not added twice.
    QTest::newRow("duplicado não entra")
        << 902 << QStringList{} << QList<int>{} << QList<int>{902, 903, 903} << 0 << QStringList{"902:1", "903:0"}
        << "Este usuário já está na Lista de Permissão de Ver a Atividade.";
    // A stored user made responsible from the list shows the confirmation message.
    QTest::newRow("responsável vem só da lista")
        << 0 << QStringList{"901/1", "903/0"} << QList<int>{} << QList<int>{} << 903 << QStringList{"901:0", "903:1"}
        << "Usuário Definido Como Responsável.";
}

void TstEditaAtividade::usuarios()
{
    QFETCH(int, gestor);
    QFETCH(QStringList, ligados);
    QFETCH(QList<int>, inativos);
    QFETCH(QList<int>, adicionados);
    QFETCH(int, responsavel);
    QFETCH(QStringList, gravados);
    QFETCH(QString, mensagem);
    int existente = 0;
    // Stored links only when the row lists any; "901/1" splits into user 901 and flag 1.
    if (!ligados.isEmpty()) {
        existente = atv(m_objA, QStringLiteral("1.1"));
        for (const QString &l : ligados)
            m_amb->sql(QStringLiteral("INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (%1, %2, %3)")
                           .arg(existente).arg(l.section(u'/', 0, 0), l.section(u'/', 1, 1)));
    }
    // A user is made inactive by giving it a dtInativo.
    for (int u : inativos)
        m_amb->sql(QStringLiteral("UPDATE segUsuario SET dtInativo = '%1' WHERE idPessoa = %2").arg(kData).arg(u));
    // A stored activity is opened without an objective id, a new one with A and the row's gestor.
    auto d = abre(existente, existente ? 0 : m_objA, gestor);
    if (!existente)
        preenche(d.get());
    // No inactive user may appear among the pending users.
    for (int u : inativos)
        QVERIFY(!d->lsvUsuariosPendentes->itemDaChave(u));
    for (int u : adicionados)
        duploClique(d->lsvUsuariosPendentes, d->lsvUsuariosPendentes->itemDaChave(u));
    if (responsavel) {
        QTreeWidgetItem *item = d->lsvAtividadeUsuario->itemDaChave(responsavel);
        d->lsvAtividadeUsuario->setCurrentItem(item);
        d->btnTornarResponsavel->click();
    }
    if (!mensagem.isEmpty())
        QCOMPARE(m_amb->servicos().ultimaMensagem(), mensagem);
    d->tbtSalvar->trigger();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // Stored links as "user:flag", sorted by user.
    QCOMPARE(linhas(*m_amb, QStringLiteral("SELECT idUsuario, flResponsavel FROM vltAtividadeUsuario WHERE idAtividade = :id "
                                           "ORDER BY idUsuario"),
                    {{QStringLiteral("id"), d->idAtividade}}),
             gravados);
    // Whatever the row, at most one user of the activity is marked responsible.
    QVERIFY(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividadeUsuario WHERE flResponsavel = 1 AND idAtividade = :id"),
                         {{QStringLiteral("id"), d->idAtividade}}).toInt() <= 1);
}

// The "Usuários" filter holds the focus while its hint comes back; what is
// typed next filters, and is all the box holds.
void TstEditaAtividade::filtroDeUsuariosComFoco_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::newRow("clear button") << "limpar";
    QTest::newRow("the tab shown again") << "aba";
}

void TstEditaAtividade::filtroDeUsuariosComFoco()
{
    QFETCH(QString, caminho);
    // Two more users whose names both match "mar", the filter typed at the end.
    m_amb->sql(QStringLiteral("INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (905, 'MARCOS PRADO'), (906, 'SAMARA LEITE');"
                              "INSERT INTO segUsuario (idPessoa, nmLogin, idFilial, idDepartamento) VALUES "
                              "(905, 'marcos', 901, 901), (906, 'samara', 901, 901);"));
    auto d = abre(0, m_objA);
    // The window is made active, since a widget only reports hasFocus in the active window.
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    d->pgcAtividade->setCurrentWidget(d->tbsUsuarios);
    QCOMPARE(d->edtFiltro->placeholderText(), QStringLiteral("Informe o Nome do Usuário a ser Pesquisado..."));
    QCOMPARE(d->edtFiltro->text(), QString());
    const int todos = d->lsvUsuariosPendentes->topLevelItemCount();
    // Six pending users before any filter.
    QCOMPARE(todos, 6);
    d->edtFiltro->setFocus();
    // "rocha" followed by Return leaves one pending user.
    QTest::keyClicks(d->edtFiltro, QStringLiteral("rocha"));
    QTest::keyClick(d->edtFiltro, Qt::Key_Return);
    QCOMPARE(d->lsvUsuariosPendentes->topLevelItemCount(), 1);

    // Two ways back to the empty filter: the clear button, or leaving the tab and showing it
    // again.
    if (caminho == u"limpar") {
        QTest::mouseClick(d->btnLimpaFiltro, Qt::LeftButton);
        QCOMPARE(d->lsvUsuariosPendentes->topLevelItemCount(), todos);
    } else {
        // The focus leaves with the tab and comes back to the box.
        d->pgcAtividade->setCurrentWidget(d->tbsFiliais);
        d->pgcAtividade->setCurrentWidget(d->tbsUsuarios);
    }
    // Either way the box has the focus again and no text, with only its hint shown.
    QVERIFY(d->edtFiltro->hasFocus());
    QCOMPARE(d->edtFiltro->text(), QString());

    // What is typed next is all the box holds, and Return filters on "mar", listing both added
    // users.
    QTest::keyClicks(d->edtFiltro, QStringLiteral("mar"));
    QCOMPARE(d->edtFiltro->text(), QStringLiteral("mar"));
    QTest::keyClick(d->edtFiltro, Qt::Key_Return);
    QCOMPARE(itens(d->lsvUsuariosPendentes),
             (QStringList{QStringLiteral("905:MARCOS PRADO - marcos"), QStringLiteral("906:SAMARA LEITE - samara")}));
}

void TstEditaAtividade::tornarResponsavel()
{
    // Nothing selected.
    auto d = abre(0, m_objA, 902);
    // With no current item, the button only shows the message.
    d->lsvAtividadeUsuario->setCurrentItem(nullptr);
    d->btnTornarResponsavel->click();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Você Deve Primeiro Escolher um Usuário para ser o Responsável."));

    // A new activity: only the list changes; cancelling leaves nothing.
    duploClique(d->lsvUsuariosPendentes, d->lsvUsuariosPendentes->itemDaChave(901));
    d->lsvAtividadeUsuario->setCurrentItem(d->lsvAtividadeUsuario->itemDaChave(901));
    d->btnTornarResponsavel->click();
    QCOMPARE(itens(d->lsvAtividadeUsuario), (QStringList{"902:BRUNO LIMA - bruno:", "901:ANA SOUZA - ana:SIM"}));
    QCOMPARE(d->idUsuarioResponsavel, 901);
    // Cancelling a new activity leaves no link rows, as none were written.
    d->tbtCancelar->trigger();
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividadeUsuario")).toInt(), 0);

    // A saved activity: the list and the responsible are written at once,
    // and stay after a cancel.
    const int a = atv(m_objA, QStringLiteral("1.1"));
    m_amb->sql(QStringLiteral("INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (%1, 902, 1)").arg(a));
    d = abre(a);
    duploClique(d->lsvUsuariosPendentes, d->lsvUsuariosPendentes->itemDaChave(903));
    d->lsvAtividadeUsuario->setCurrentItem(d->lsvAtividadeUsuario->itemDaChave(903));
    d->btnTornarResponsavel->click();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Usuário Definido Como Responsável."));
    QCOMPARE(itens(d->lsvAtividadeUsuario), (QStringList{"902:BRUNO LIMA - bruno:", "903:CARLA DIAS - carla:SIM"}));
    // After the cancel the stored links still read 902:0 and 903:1.
    d->tbtCancelar->trigger();
    QCOMPARE(linhas(*m_amb, QStringLiteral("SELECT idUsuario, flResponsavel FROM vltAtividadeUsuario ORDER BY idUsuario")),
             (QStringList{"902:0", "903:1"}));
}

void TstEditaAtividade::checkList()
{
    const int a = atv(m_objA, QStringLiteral("1.1"));
    // A stored item with key 51, shown first when the activity opens.
    m_amb->sql(QStringLiteral("INSERT INTO vltCheckList (idCheckList, nmItem, idAtividade) VALUES (51, 'GUARDADO', %1)").arg(a));
    auto d = abre(a);
    QCOMPARE(itens(d->lvCheckList), QStringList{"51:GUARDADO"});
    // digita queues a handler that gets the input dialog the add button opens; it checks the
    // title, the label and the button texts, sorted and without '&' mnemonics, then types the text
    // and accepts.
    auto digita = [&](const QString &texto) {
        AoAbrirModal([texto](QWidget *w) {
            auto *caixa = qobject_cast<QInputDialog *>(w);
            QVERIFY(caixa);
            QCOMPARE(caixa->windowTitle(), QStringLiteral("Inclusão de Check Lista"));
            QCOMPARE(caixa->labelText(), QStringLiteral("Informe o Nome do Check Lista"));
            // Qt's own buttons speak Portuguese.
            QStringList botoes;
            for (const QPushButton *b : caixa->findChildren<QPushButton *>())
                botoes << b->text().remove(u'&');
            botoes.sort();
            QCOMPARE(botoes, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("OK")}));
            caixa->setTextValue(texto);
            caixa->accept();
        });
        d->btnAdicionarItem->click();
    };
    digita(QString());
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("O nome Não pode ser Vazio"));
    // Refused by the 4-character minimum, although with its inner spaces it holds five characters.
    digita(QStringLiteral(" a b c "));
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("O nome tem que ter no Mínimo 4 Caracteres"));
    // The column holds 150 characters: one more is refused when the item is added.
    digita(QString(151, u'x'));
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("O nome pode ter no Máximo 150 Caracteres"));
    QCOMPARE(itens(d->lvCheckList), QStringList{"51:GUARDADO"});
    // Surrounding spaces are dropped and the text is uppercased; an item not yet saved has key 0.
    digita(QStringLiteral("  conferir  "));
    QCOMPARE(itens(d->lvCheckList), (QStringList{"51:GUARDADO", "0:CONFERIR"}));
    // 150 characters between two spaces are accepted, so the 150 limit is checked after the spaces
    // are removed.
    digita(QStringLiteral(" ") + QString(150, u'y') + QStringLiteral(" "));
    QCOMPARE(itens(d->lvCheckList), (QStringList{"51:GUARDADO", "0:CONFERIR", "0:" + QString(150, u'Y')}));
    // The long item is taken out by hand; takeTopLevelItem gives up ownership, so it is deleted
    // here.
    delete d->lvCheckList->takeTopLevelItem(2);

    // Removing: nothing selected; the new item from the list; the stored one at once.
    d->lvCheckList->setCurrentItem(nullptr);
    d->btnRemoverItem->click();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Selecione o Item que Deseja Remover"));
    // The stored item 51 goes from the list and from the table at once, and the cancel does not
    // bring it back.
    d->lvCheckList->setCurrentItem(d->lvCheckList->item(0));
    d->btnRemoverItem->click();
    // CONFERIR, never saved, stays only in the list.
    QCOMPARE(itens(d->lvCheckList), QStringList{"0:CONFERIR"});
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltCheckList")).toInt(), 0);
    d->tbtCancelar->trigger();
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltCheckList")).toInt(), 0);

    // Reopened, the two new items are saved uppercased in their order, and CONFERIR is gone, as
    // the cancel dropped it.
    d = abre(a);
    digita(QStringLiteral("revisar"));
    digita(QStringLiteral("entregar"));
    d->tbtSalvar->trigger();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(linhas(*m_amb, QStringLiteral("SELECT nmItem FROM vltCheckList ORDER BY idCheckList")),
             (QStringList{"REVISAR", "ENTREGAR"}));
}

void TstEditaAtividade::relacoes()
{
    const int a = atv(m_objA, QStringLiteral("1.1"));
    const int b = atv(m_objB, QStringLiteral("7.1"));
    // An objective without a superior still shows its relations.
    const int solto = objetivo(QStringLiteral("SOLTO"), 3, 901, QVariant());
    noPlano(m_plano, solto);
    const int c = atividade(m_plano, solto, 0);

    // A new activity keeps its relations until it is saved.
    auto d = abre(0, m_objA);
    preenche(d.get());
    d->pgcAtividade->setCurrentWidget(d->tbsRelacionadas);
    // Adding before an activity is chosen only shows the message.
    d->btnAdicionarRelacao->click();
    QCOMPARE(m_amb->servicos().ultimaMensagem(), QStringLiteral("Selecione uma Atividade para poder adicionar!"));
    escolhe(d->CmbPlanejamento, m_plano);
    escolhe(d->cmbObjetivoDepartamental, m_objB);
    // With objective B chosen, the related-activity combo holds two entries, and b is the only
    // activity stored under B.
    QCOMPARE(d->cmbAtividadeRelacionada->count(), 2);
    escolhe(d->cmbAtividadeRelacionada, b);
    d->btnAdicionarRelacao->click();
    QCOMPARE(d->lsvAtividadesRelacionadas->chaves(), QList<int>{b});
    // A new activity keeps b in its list only; no row exists until the save.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividadeRelacionada")).toInt(), 0);
    d->tbtSalvar->trigger();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The saved row records user 902, the one init logs in as.
    QCOMPARE(linhas(*m_amb, QStringLiteral("SELECT idAtividade, idAtividadeRelacionada, idUsuario FROM vltAtividadeRelacionada")),
             QStringList{QStringLiteral("%1:%2:902").arg(d->idAtividade).arg(b)});

    // A saved activity writes at once; every relation is listed and can go.
    d = abre(a);
    // The plan combo stays empty until the related tab is shown, then holds two entries.
    QCOMPARE(d->CmbPlanejamento->count(), 0); // read when the tab is shown
    d->pgcAtividade->setCurrentWidget(d->tbsRelacionadas);
    QCOMPARE(d->CmbPlanejamento->count(), 2);
    escolhe(d->CmbPlanejamento, m_plano);
    escolhe(d->cmbObjetivoDepartamental, solto);
    escolhe(d->cmbAtividadeRelacionada, c);
    d->btnAdicionarRelacao->click();
    escolhe(d->cmbObjetivoDepartamental, m_objB);
    escolhe(d->cmbAtividadeRelacionada, b);
    d->btnAdicionarRelacao->click();
    // On a stored activity each add writes its row at once: c from SOLTO and b from B.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividadeRelacionada WHERE idAtividade = :a"),
                          {{QStringLiteral("a"), a}}).toInt(), 2);
    // The same relation again: the database refuses it, and the user reads
    // why in Portuguese.
    m_amb->servicos().limpa();
    // Adding b again is refused by the database; the message is the Portuguese text, and the rows
    // and the list stay at two.
    d->btnAdicionarRelacao->click();
    QCOMPARE(m_amb->servicos().textos(),
             QStringList{QStringLiteral("ACONTECEU UM ERRO: \nJá existe um registro com estes dados em atividades relacionadas.")});
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividadeRelacionada WHERE idAtividade = :a"),
                          {{QStringLiteral("a"), a}}).toInt(), 2);
    QCOMPARE(d->lsvAtividadesRelacionadas->quantidade(), 2);
    // Each related item shows "code-name" and the objective's name.
    QCOMPARE(itens(d->lsvAtividadesRelacionadas),
             (QStringList{QStringLiteral("%1:1.1-ATIVIDADE:SOLTO").arg(c), QStringLiteral("%1:7.1-ATIVIDADE 7.1:OBJETIVO B").arg(b)}));
    // Marking all and removing deletes both rows at once.
    d->chbMarcarRelacionadas->click();
    d->btnRemoverRelacao->click();
    QCOMPARE(d->lsvAtividadesRelacionadas->quantidade(), 0);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT COUNT(*) FROM vltAtividadeRelacionada WHERE idAtividade = :a"),
                          {{QStringLiteral("a"), a}}).toInt(), 0);
}

void TstEditaAtividade::abreExistenteComTudo()
{
    // A stored activity with code 1.4 and progress 35, linked to branch 902, indicator 802 and
    // user 903 as responsible.
    const int a = atv(m_objA, QStringLiteral("1.4"), 0, 35);
    m_amb->sql(QStringLiteral("INSERT INTO vltAtividadeFilial (idAtividade, idFilial) VALUES (%1, 902);"
                              "INSERT INTO vltAtividadeIndicador (idAtividade, idIndicador) VALUES (%1, 802);"
                              "INSERT INTO vltAtividadeUsuario (idAtividade, idUsuario, flResponsavel) VALUES (%1, 903, 1);"
                              "UPDATE vltAtividade SET dsAtividade = 'descrição', dtRegistro = '2024-03-05 10:20:30.000' WHERE idAtividade = %1;")
                   .arg(a));
    auto d = abre(a);
    QCOMPARE(d->windowTitle(), QStringLiteral("Edita Atividade"));
    QCOMPARE(d->edtCdAtividade->text(), QStringLiteral("1.4"));
    QCOMPARE(d->edtNmAtividade->text(), QStringLiteral("ATIVIDADE 1.4"));
    QCOMPARE(d->mmoDsAtividade->toPlainText(), QStringLiteral("descrição"));
    QCOMPARE(d->edtNrProgresso->value(), 35);
    QCOMPARE(d->CmbObjetivo->currentData().toInt(), m_objA);
    QCOMPARE(d->CmbStatusAtividade->currentData().toInt(), 2);
    QCOMPARE(d->edtDtInicioPrevisto->data(), QDate(2024, 2, 1));
    QCOMPARE(d->edtNmObjetivoIntermediario->text(), QStringLiteral("PLANO DE AÇÃO - INTERMEDIÁRIO"));
    // dtRegistro is shown as dd/MM/yyyy hh:mm:ss after the user's name.
    QCOMPARE(d->lblUsuarioCadatroEData->text(), QStringLiteral("Atualizado por: ANA SOUZA | Em: 05/03/2024 10:20:30"));
    QCOMPARE(itens(d->lsvAtividadeFilial), QStringList{"902:ALFA NORTE"});
    QCOMPARE(itens(d->lsvAtividadeIndicador), QStringList{"802:INDICADOR DOIS"});
    QCOMPARE(itens(d->lsvAtividadeUsuario), QStringList{"903:CARLA DIAS - carla:SIM"});
    // Four pending users; 903, already linked, is not among them.
    QCOMPARE(d->lsvUsuariosPendentes->quantidade(), 4);
    // Without operation 103027023 the dates of a saved activity are locked.
    QVERIFY(!d->edtDtInicioPrevisto->isEnabled());
    // Showing all branches lists three, with 902 marked; the second item is bold and the first is
    // not.
    d->chbExibirFiliais->setChecked(true);
    QCOMPARE(d->lsvAtividadeFilial->chavesMarcadas(), QList<int>{902});
    QCOMPARE(d->lsvAtividadeFilial->quantidade(), 3);
    QCOMPARE(d->lsvAtividadeFilial->item(1)->font(0).bold(), true);
    QCOMPARE(d->lsvAtividadeFilial->item(0)->font(0).bold(), false);
    // Marking all checks the three branches, and the save stores 901, 902 and 903.
    d->chbMarcarFiliais->click();
    QCOMPARE(d->lsvAtividadeFilial->chavesMarcadas().size(), 3);
    d->tbtSalvar->trigger();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(linhas(*m_amb, QStringLiteral("SELECT idFilial FROM vltAtividadeFilial ORDER BY idFilial")),
             (QStringList{"901", "902", "903"}));
    // The indicators were not touched, so 802 alone stays.
    QCOMPARE(linhas(*m_amb, QStringLiteral("SELECT idIndicador FROM vltAtividadeIndicador")), QStringList{"802"});
    // Saving a stored activity keeps its code 1.4.
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT cdAtividade FROM vltAtividade WHERE idAtividade = :a"),
                          {{QStringLiteral("a"), a}}).toString(), QStringLiteral("1.4"));
}

// What the workspace shows comes from these columns, kept by the database.
void TstEditaAtividade::percentuaisMantidosPeloBanco()
{
    // A at 20 and B at 60: objective A reads 20 and the plan 40, the mean of the two.
    const int a = atv(m_objA, QStringLiteral("1.1"), 0, 20);
    atv(m_objB, QStringLiteral("7.1"), 0, 60);
    auto percentual = [&](const QString &sql) { return m_amb->valor(sql).toDouble(); };
    const QString objetivoA = QStringLiteral("SELECT vlPercentual FROM vltPlanejamentoObjetivo WHERE idPlanejamentoObjetivo = %1").arg(m_poA);
    QCOMPARE(percentual(objetivoA), 20.0);
    QCOMPARE(percentual(QStringLiteral("SELECT vlPercentual FROM vltPlanejamento")), 40.0);

    auto d = abre(a);
    d->edtNrProgresso->setValue(80);
    d->tbtSalvar->trigger();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // A at 80: the objective reads 80 and the plan 70, the mean of 80 and 60.
    QCOMPARE(percentual(objetivoA), 80.0);
    QCOMPARE(percentual(QStringLiteral("SELECT vlPercentual FROM vltPlanejamento")), 70.0);

    // Opened with only the plan-objective link: the objective combo is locked with two entries and
    // the code is 1.2, after 1.1.
    d = abre(0, 0, 0, m_poA); // double click on the objective in the workspace
    QVERIFY(!d->CmbObjetivo->isEnabled());
    QCOMPARE(d->CmbObjetivo->count(), 2);
    QCOMPARE(d->edtCdAtividade->text(), QStringLiteral("1.2"));
    preenche(d.get());
    // Status 10 makes the new activity 100, so objective A reads 90 (mean of 80 and 100) and the
    // plan 75 (mean of 90 and 60).
    escolhe(d->CmbStatusAtividade, 10);
    d->tbtSalvar->trigger();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(percentual(objetivoA), 90.0);
    QCOMPARE(percentual(QStringLiteral("SELECT vlPercentual FROM vltPlanejamento")), 75.0);
}

void TstEditaAtividade::abertoPeloRegistro()
{
    // After the modules are registered, the editor can be found by its class name.
    RegistraModulos();
    QVERIFY(RegistroJanelas::existeDialogo(QStringLiteral("TfrmEditaAtividade")));
    // Checks what the opener set: the plan name, objective B, code 7.1 as B has no activity yet,
    // and gestor 903 listed as responsible; then fills the form and saves.
    AoAbrirModal([this](QWidget *w) {
        auto *d = qobject_cast<TfrmEditaAtividade *>(w);
        QVERIFY(d);
        QCOMPARE(d->edtNmPlanejamento->text(), QStringLiteral("PLANO 2024"));
        QCOMPARE(d->CmbObjetivo->currentData().toInt(), m_objB);
        QCOMPARE(d->edtCdAtividade->text(), QStringLiteral("7.1"));
        QCOMPARE(itens(d->lsvAtividadeUsuario), QStringList{"903:CARLA DIAS - carla:SIM"});
        preenche(d);
        d->tbtSalvar->trigger();
    });
    QVariantMap saida;
    // The opener returns 1 after the save and puts the new id into saida under "idAtividade".
    const int r = RegistroJanelas::abreDialogo(
        QStringLiteral("TfrmEditaAtividade"), nullptr,
        {{QStringLiteral("idAtividade"), 0}, {QStringLiteral("idPlanejamento"), m_plano},
         {QStringLiteral("idPlanejamentoObjetivo"), 0}, {QStringLiteral("idObjetivo"), m_objB},
         {QStringLiteral("idAtividadeSuperior"), 0}, {QStringLiteral("idUsuarioGestor"), 903},
         {QStringLiteral("nmPlanejamento"), QStringLiteral("PLANO 2024")}},
        &saida);
    QCOMPARE(r, 1);
    const int novo = saida.value(QStringLiteral("idAtividade")).toInt();
    QVERIFY(novo > 0);
    QCOMPARE(m_amb->valor(QStringLiteral("SELECT cdAtividade FROM vltAtividade WHERE idAtividade = :a"),
                          {{QStringLiteral("a"), novo}}).toString(), QStringLiteral("7.1"));

    // When the dialog is rejected, the opener returns 2.
    AoAbrirModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    QCOMPARE(RegistroJanelas::abreDialogo(QStringLiteral("TfrmEditaAtividade"), nullptr,
                                          {{QStringLiteral("idAtividade"), novo}, {QStringLiteral("idPlanejamento"), m_plano}},
                                          &saida), 2);
}

// Q_OBJECT is declared in this .cpp, so the moc output is included after QTEST_MAIN.
QTEST_MAIN(TstEditaAtividade)
#include "tst_editaatividade.moc"
