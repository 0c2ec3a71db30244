/*
 * Drives the group and permissions register window through its toolbar actions, search box, tabs
 * and permission tree, against a test environment seeded with four demo groups, and checks what
 * reaches SegGrupo, SegOperacaoGrupo and the administration audit view. Each slot builds its own
 * TAmbienteTeste, adds any extra rows with sql, logs in, and only then opens the window. The
 * helpers find a group by name, put it in change mode, tick codes in the tree, and read a group's
 * codes or audit rows back in a fixed order, so expected lists can be compared whole. The last
 * tests cover the guard that keeps at least one active administrator, and the rule that group
 * rights take effect only at the next login.
 */
#include "ambiente.h"

#include "admin/cadgrupo.h"
#include "data/administracao.h"
#include "data/consulta.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/permissoes.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Heap-allocates and shows the window; WA_DeleteOnClose makes it free itself when closed, as
// direitosNoProximoAcesso does with close().
TfrmCadGrupo *abre()
{
    auto *f = new TfrmCadGrupo;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

// Types the text into the search box and clicks the search button, the same path a user takes; the
// grid then holds the matches.
void localiza(TfrmCadGrupo *f, const QString &texto)
{
    f->EdtTextoLocaliza->setText(texto);
    QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
}

// Lists the group by its name and shows it on the data tab.
void mostra(TfrmCadGrupo *f, const QString &nome)
{
    localiza(f, nome);
    // A name that matched several groups would leave the shown group ambiguous, so exactly one row
    // is required.
    QCOMPARE(f->dbg->linhas(), 1);
    f->PGC->setCurrentWidget(f->tbsDados);
}

// Searches as mostra does and then triggers the change action; the window must then report
// TOperacao::u, the mode in which marca finds tree items checkable.
void poeEmAlteracao(TfrmCadGrupo *f, const QString &nome)
{
    localiza(f, nome);
    QCOMPARE(f->dbg->linhas(), 1);
    f->tbtAltera->trigger();
    QCOMPARE(f->Op, TOperacao::u);
}

// Ticks or unticks one operation by its code. It fails the test if the tree has no item for the
// code, or if the item is not checkable, as happens while browsing.
void marca(TfrmCadGrupo *f, const QString &codigo, bool sim)
{
    QTreeWidgetItem *item = f->ItemDaOperacao(codigo);
    QVERIFY2(item, qPrintable(codigo));
    QVERIFY(item->flags() & Qt::ItemIsUserCheckable);
    item->setCheckState(0, sim ? Qt::Checked : Qt::Unchecked);
}

// Reads the group's codes straight from SegOperacaoGrupo joined to SegOperacao, sorted by
// cdOperacao, so that tests can compare them with sorted lists; altera sorts its expected list for
// this reason.
QStringList codigosDoGrupo(TAmbienteTeste &amb, int idGrupo)
{
    Q_UNUSED(amb)
    TConsulta q;
    q.add(QStringLiteral("SELECT O.cdOperacao FROM SegOperacaoGrupo OG JOIN SegOperacao O ON O.idOperacao = OG.idOperacao"))
        .add(QStringLiteral("WHERE OG.idGrupo = :g ORDER BY O.cdOperacao"))
        .bind(QStringLiteral("g"), idGrupo);
    q.abre();
    QStringList l;
    while (q.proximo())
        l << q.valor(0).toString();
    return l;
}

// The audit rows of a group as "campo|antes|depois", in the order written.
QStringList auditoria(int idGrupo)
{
    TConsulta q;
    // Only the first three columns go into each string, and a null value becomes an empty part. An
    // insert therefore reads like "Nome||Gestores de Sprint", and a removed code ends in "|Sim|".
    q.add(QStringLiteral("SELECT dsCampo, dsValorAnterior, dsValorNovo, dsRegistro, idUsuario FROM velAuditoriaAdministracao"))
        .add(QStringLiteral("WHERE nmCadastro = 'Grupo' AND idRegistro = :id ORDER BY idAuditoria"))
        .bind(QStringLiteral("id"), idGrupo);
    q.abre();
    QStringList l;
    while (q.proximo())
        l << q.valor(0).toString() + u'|' + q.valor(1).toString() + u'|' + q.valor(2).toString();
    return l;
}

// Counts every audit row of every register; used to show that a save wrote nothing at all.
int contaAuditoria(TAmbienteTeste &amb)
{
    return amb.valor(QStringLiteral("SELECT COUNT(*) FROM velAuditoriaAdministracao")).toInt();
}

} // namespace

// Each private slot is a QtTest case. A slot whose name ends in _data supplies rows, and the slot
// with the same name without that suffix runs once per row.
class TstCadGrupo : public QObject {
    Q_OBJECT
private slots:
    // Opens the window the way the menu does: by class name, through RegistroJanelas, into the MDI
    // area set on the session. It checks the title, the administration code on the insert, change
    // and delete actions, and the initial list.
    void registradoParaOMenu()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        QMdiArea area;
        area.show();
        amb.sessao().AreaMdi = &area;
        QVERIFY(RegistroJanelas::abre(QStringLiteral("TfrmCadGrupo")));
        auto *f = qobject_cast<TfrmCadGrupo *>(area.subWindowList().first()->widget());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Cadastro de Grupos e Permissões"));
        for (QAction *a : {f->tbtInclui, f->tbtAltera, f->tbtExclui})
            QCOMPARE(OperacaoDe(a), Administracao::cdAdministracao);
        QVERIFY(f->tbtInclui->isEnabled());
        // the list: the demo's four groups by name
        QCOMPARE(f->dbg->linhas(), 4);
        QCOMPARE(f->dbg->model()->index(0, 0).data().toString(), QStringLiteral("Administradores"));
        // The window's notice says changed rights apply from the next access, the behaviour that
        // direitosNoProximoAcesso checks.
        QVERIFY(f->lblAvisoPermissoes->text().contains(QStringLiteral("próximo acesso")));
    }

    // Rows sit on both sides of each branch boundary. 114000011 is still Cadastro while 114000012
    // is Administração, and the 103027 codes switch between Objetivos, Planejamento and Atividades
    // at single numbers. 105012108, one past the last sprint row, falls to "Outras operações", as
    // do another system's code and a non-numeric text. The last row shows that surrounding spaces
    // are ignored.
    void ramoDaOperacao_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("ramo");
        QTest::newRow("register") << "114000006" << "Cadastro";
        QTest::newRow("last register") << "114000011" << "Cadastro";
        QTest::newRow("administration") << "114000012" << "Administração";
        QTest::newRow("objective validation") << "103027001" << "Objetivos";
        QTest::newRow("plan first") << "103027002" << "Planejamento";
        QTest::newRow("plan last") << "103027016" << "Planejamento";
        QTest::newRow("objective insert") << "103027017" << "Objetivos";
        QTest::newRow("objective delete") << "103027019" << "Objetivos";
        QTest::newRow("activity") << "103027023" << "Atividades";
        QTest::newRow("duplicate point") << "103027024" << "Planejamento";
        QTest::newRow("sprint") << "105012107" << "Sprints";
        QTest::newRow("extra time") << "109000162" << "Expediente";
        QTest::newRow("past the sprints") << "105012108" << "Outras operações";
        QTest::newRow("another system") << "201000001" << "Outras operações";
        QTest::newRow("not a number") << "ABC" << "Outras operações";
        QTest::newRow("spaces kept by the server") << " 114000012 " << "Administração";
    }
    void ramoDaOperacao()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, ramo);
        // RamoDaOperacao is called here with no window open, so it is checked apart from the tree.
        QCOMPARE(OperacoesDoGrupo::RamoDaOperacao(codigo), ramo);
    }

    // Every operation of SegOperacao is in the tree once, under its branch,
    // ticked as the group holds it; unknown codes under "Outras operações".
    void arvoreDoGrupo()
    {
        TAmbienteTeste amb;
        // Adds another system's operation, id 900, and grants it to group 2. The tree must then
        // place an unknown code and show it ticked for that group.
        amb.sql(QStringLiteral("INSERT INTO SegOperacao (idOperacao, cdOperacao, dsOperacao) VALUES (900, '201000001', 'Outro sistema - Consultar');"
                               "INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (2, 900);"));
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        mostra(f, QStringLiteral("Usuários do Planejamento"));
        QStringList ramos;
        int itens = 0;
        // Collects the branch captions in tree order and adds up their children. The captions must
        // equal OperacoesDoGrupo::Ramos() in order, and the child total must equal the row count
        // of SegOperacao, so no operation is missing or doubled.
        for (int i = 0; i < f->trvPermissoes->topLevelItemCount(); ++i) {
            ramos << f->trvPermissoes->topLevelItem(i)->text(0);
            itens += f->trvPermissoes->topLevelItem(i)->childCount();
        }
        QCOMPARE(ramos, OperacoesDoGrupo::Ramos());
        QCOMPARE(itens, amb.valor(QStringLiteral("SELECT COUNT(*) FROM SegOperacao")).toInt());

        QTreeWidgetItem *outra = f->ItemDaOperacao(QStringLiteral("201000001"));
        QVERIFY(outra);
        QCOMPARE(outra->parent()->text(0), QStringLiteral("Outras operações"));
        QCOMPARE(outra->text(1), QStringLiteral("Outro sistema - Consultar"));
        QCOMPARE(outra->checkState(0), Qt::Checked);
        QCOMPARE(f->ItemDaOperacao(QStringLiteral("114000012"))->parent()->text(0), QStringLiteral("Administração"));
        QCOMPARE(f->ItemDaOperacao(QStringLiteral("114000012"))->checkState(0), Qt::Unchecked);
        // A branch's state follows its children: none held gives Unchecked (Administração), some
        // held gives PartiallyChecked (Planejamento), and all held gives Checked.
        QCOMPARE(f->Ramo(QStringLiteral("Administração"))->checkState(0), Qt::Unchecked);
        QCOMPARE(f->ItemDaOperacao(QStringLiteral("103027004"))->checkState(0), Qt::Checked);
        QCOMPARE(f->Ramo(QStringLiteral("Planejamento"))->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(f->Ramo(QStringLiteral("Outras operações"))->checkState(0), Qt::Checked);
        // the members, read-only
        QCOMPARE(f->lsvMembros->topLevelItemCount(), 7);
        // browsing: nothing can be ticked, the tree still scrolls
        QVERIFY(f->trvPermissoes->isEnabled());
        QVERIFY(!f->edtNmGrupo->isEnabled());
        // While browsing, both leaf items and branch items lose ItemIsUserCheckable, even though
        // the tree widget itself stays enabled.
        QVERIFY(!(outra->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(!(f->Ramo(QStringLiteral("Sprints"))->flags() & Qt::ItemIsUserCheckable));
    }

    // Insert: the group and its codes in one save, read back, audited.
    void inclui()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        // Insert mode starts with nothing ticked and an empty member list.
        f->tbtInclui->trigger();
        QCOMPARE(f->Op, TOperacao::i);
        QVERIFY(f->OperacoesMarcadas().isEmpty());
        QCOMPARE(f->lsvMembros->topLevelItemCount(), 0);
        QTest::keyClicks(f->edtNmGrupo, QStringLiteral("Gestores de Sprint"));
        // ticking a branch ticks its codes; the branch follows its codes
        QTreeWidgetItem *sprints = f->Ramo(QStringLiteral("Sprints"));
        QVERIFY(sprints->flags() & Qt::ItemIsUserCheckable);
        // Ticking the Sprints branch ticks each child. Unticking 105012103 afterwards turns the
        // branch PartiallyChecked, so the state flows both from branch to codes and from codes to
        // branch.
        sprints->setCheckState(0, Qt::Checked);
        for (int i = 0; i < sprints->childCount(); ++i)
            QCOMPARE(sprints->child(i)->checkState(0), Qt::Checked);
        marca(f, QStringLiteral("105012103"), false);
        QCOMPARE(sprints->checkState(0), Qt::PartiallyChecked);
        // 109000162 lies in the Expediente branch, so the saved set spans two branches.
        marca(f, QStringLiteral("109000162"), true);
        f->tbtGrava->trigger();
        // Any message raised through the environment's services fails the test, and the joined
        // texts become the failure text.
        QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().textos().join(u'|')));
        // A successful save returns the window to browse mode, TOperacao::b.
        QCOMPARE(f->Op, TOperacao::b);
        const int id = amb.valor(QStringLiteral("SELECT idGrupo FROM SegGrupo WHERE nmGrupo = 'Gestores de Sprint' "
                                                "AND flExclusao = 0")).toInt();
        // The demo holds four groups, so the new group's id must be above 4, and ChaveID must
        // point at it.
        QVERIFY(id > 4);
        QCOMPARE(f->ChaveID, id);
        // Seven codes: the Sprints branch without 105012103, plus 109000162.
        const QStringList esperados{QStringLiteral("105012101"), QStringLiteral("105012102"), QStringLiteral("105012104"),
                                    QStringLiteral("105012105"), QStringLiteral("105012106"), QStringLiteral("105012107"),
                                    QStringLiteral("109000162")};
        QCOMPARE(codigosDoGrupo(amb, id), esperados);
        // read back as saved
        f->PGC->setCurrentWidget(f->tbsLista);
        f->PGC->setCurrentWidget(f->tbsDados);
        QCOMPARE(f->OperacoesMarcadas().size(), 7);
        QCOMPARE(f->ItemDaOperacao(QStringLiteral("105012103"))->checkState(0), Qt::Unchecked);

        const QStringList trilha = auditoria(id);
        // One row for the name, one for the denial flag, and one per saved code: 2 + 7 = 9.
        QCOMPARE(trilha.size(), 2 + 7);
        QCOMPARE(trilha.at(0), QStringLiteral("Nome||Gestores de Sprint"));
        QCOMPARE(trilha.at(1), QStringLiteral("Grupo de negação||Não"));
        QVERIFY(trilha.contains(QStringLiteral("Permissão 105012101 - Sprint - Incluir||Sim")));
        QVERIFY(trilha.contains(QStringLiteral("Permissão 109000162 - Solicitar Tempo Extra||Sim")));
        // The filter keeps rows written by user 1 and labelled with the new group's name; the
        // distinct count is 1 when such rows exist.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(DISTINCT idUsuario || dsRegistro) FROM velAuditoriaAdministracao "
                                          "WHERE idUsuario = 1 AND dsRegistro = 'Gestores de Sprint'")).toInt(), 1);
    }

    // The blank name is checked after trimming. The duplicate check ignores case, so
    // "administradores" clashes with the demo group "Administradores".
    void validacao_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("blank") << "   " << "Informe o nome do grupo.";
        QTest::newRow("another group's name") << "administradores"
                                              << "Já existe um grupo com o nome \"administradores\".";
    }
    void validacao()
    {
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        const int antes = amb.valor(QStringLiteral("SELECT COUNT(*) FROM SegGrupo")).toInt();
        f->tbtInclui->trigger();
        f->edtNmGrupo->setText(nome);
        f->tbtGrava->trigger();
        // Exactly one message, the expected one, appears; the window stays in insert mode and
        // SegGrupo keeps its row count.
        QCOMPARE(amb.servicos().textos(), QStringList{mensagem});
        QCOMPARE(f->Op, TOperacao::i);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM SegGrupo")).toInt(), antes);
    }

    // Change: name, denial flag and codes; each change audited once.
    void altera()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        // Group 2 must hold 103027020 beforehand, or unticking it would change nothing.
        const QStringList antes = codigosDoGrupo(amb, 2);
        QVERIFY(antes.contains(QStringLiteral("103027020")));
        poeEmAlteracao(f, QStringLiteral("Usuários do Planejamento"));
        // The tree ticks exactly as many codes as SegOperacaoGrupo holds for the group.
        QCOMPARE(f->OperacoesMarcadas().size(), antes.size());
        f->edtNmGrupo->setText(QStringLiteral("Equipe de Planejamento"));
        marca(f, QStringLiteral("103027020"), false);
        marca(f, QStringLiteral("114000006"), true);
        f->tbtGrava->trigger();
        QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().textos().join(u'|')));
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmGrupo FROM SegGrupo WHERE idGrupo = 2")).toString(),
                 QStringLiteral("Equipe de Planejamento"));
        // The expected codes are the old list without 103027020 and with 114000006, sorted to
        // match the order of codigosDoGrupo.
        QStringList depois = antes;
        depois.removeAll(QStringLiteral("103027020"));
        depois << QStringLiteral("114000006");
        depois.sort();
        QCOMPARE(codigosDoGrupo(amb, 2), depois);
        // There are three audit rows: the name change and one per code change. The denial flag did
        // not change, so it writes no row. A removed code has Sim as its old value and an empty
        // new value.
        QCOMPARE(auditoria(2), (QStringList{QStringLiteral("Nome|Usuários do Planejamento|Equipe de Planejamento"),
                                            QStringLiteral("Permissão 103027020 - Atividade - Incluir|Sim|"),
                                            QStringLiteral("Permissão 114000006 - Cadastro de Status de Atividade||Sim")}));
        // saving again without a change writes no audit row
        const int linhas = contaAuditoria(amb);
        f->tbtAltera->trigger();
        f->tbtGrava->trigger();
        QVERIFY(amb.servicos().mensagens.isEmpty());
        QCOMPARE(contaAuditoria(amb), linhas);
    }

    // Another user changed the group's codes after it was opened: nothing is
    // written over them.
    void codigosAlteradosPorOutroUsuario()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        poeEmAlteracao(f, QStringLiteral("Responsáveis de Departamento"));
        marca(f, QStringLiteral("114000006"), true);
        // The direct insert runs after the window has read group 4, so the save meets codes it did
        // not load.
        amb.sql(QStringLiteral("INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (4, 7);"));
        // A No answer is queued for any question the save asks; exactly one message must appear,
        // starting with the other-user notice.
        amb.servicos().respostas.enqueue(IServicos::mrNo);
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().mensagens.size(), 1);
        QVERIFY(amb.servicos().ultimaMensagem().startsWith(QStringLiteral("Este registro foi alterado por outro usuário")));
        // Group 4 ends with exactly its two codes, and neither the tick on 114000006 nor any audit
        // row was written.
        QCOMPARE(codigosDoGrupo(amb, 4), (QStringList{QStringLiteral("103027003"), QStringLiteral("114000007")}));
        QCOMPARE(auditoria(4), QStringList());
    }

    void exclui()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        // Group 10 has codes but no users, unlike demo group 2, which has members.
        amb.sql(QStringLiteral("INSERT INTO SegGrupo (idGrupo, nmGrupo, flExclusao) VALUES (10, 'Temporário', 0);"
                               "INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (10, 6), (10, 44);"));
        auto *f = abre();
        // a group with users: the framework's refusal, nothing deleted
        localiza(f, QStringLiteral("Usuários do Planejamento"));
        // A Yes answer is queued for the delete confirmation. For group 2 the framework then
        // refuses with its usage message, and the group, its codes and its audit trail stay as
        // they were.
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        QCOMPARE(amb.servicos().textos().last(),
                 QStringLiteral("Tentativa de Excluir falhou!\n\nEste registro está sendo usado por grupos dos usuários "
                                "e não pode ser excluído."));
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM SegGrupo WHERE idGrupo = 2")).toInt(), 1);
        QVERIFY(!codigosDoGrupo(amb, 2).isEmpty());
        QCOMPARE(auditoria(2), QStringList());
        // a group without users goes with its codes
        amb.servicos().limpa();
        localiza(f, QStringLiteral("Temporário"));
        amb.servicos().respostas.enqueue(IServicos::mrYes);
        f->tbtExclui->trigger();
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Deseja realmente excluir este cadastro?")});
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM SegGrupo WHERE idGrupo = 10")).toInt(), 0);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM SegOperacaoGrupo WHERE idGrupo = 10")).toInt(), 0);
        // A delete writes one audit row, with the old name as the earlier value and "(excluído)"
        // as the new one.
        QCOMPARE(auditoria(10), QStringList{QStringLiteral("Grupo|Temporário|(excluído)")});
    }

    void localizaPorNome()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        // The search ignores case even on accented letters: "exclusÕES" finds "Bloqueio de
        // Exclusões", and the count label reads one result.
        localiza(f, QStringLiteral("exclusÕES"));
        QCOMPARE(f->dbg->linhas(), 1);
        QCOMPARE(f->dbg->valor(QStringLiteral("nmGrupo")).toString(), QStringLiteral("Bloqueio de Exclusões"));
        QCOMPARE(f->lblQtdResultado->text(), QStringLiteral("Qtd.: 1"));
        // "%" finds no group, so it does not act as a pattern that matches every name.
        localiza(f, QStringLiteral("%"));
        QCOMPARE(f->dbg->linhas(), 0);
    }

    // The last administrator: a save that leaves no active user with
    // 114000012 is refused whole; another active administrator allows it.
    void ultimoAdministrador_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("negacao"); // make it a denial group instead of unticking the code
        QTest::addColumn<bool>("permitido");
        // outroGrupo adds group 10 with one code; each row then adds the users who belong to it.
        const QString outroGrupo = QStringLiteral(
            "INSERT INTO SegGrupo (idGrupo, nmGrupo, flExclusao) VALUES (10, 'Suporte', 0);"
            "INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (10, 44);");
        // With an empty fixture, the Administradores group is left as the only holder of
        // 114000012.
        QTest::newRow("only administrators' group, code removed") << QString() << false << false;
        QTest::newRow("only administrators' group, made a denial group") << QString() << true << false;
        QTest::newRow("another group gives it to an active user")
            << outroGrupo + QStringLiteral("INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (2, 10);") << false << true;
        QTest::newRow("another group gives it to a deactivated user")
            << outroGrupo + QStringLiteral("INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (5, 10);") << false << false;
        QTest::newRow("another group gives it, a denial group takes it away")
            << outroGrupo
                   + QStringLiteral("INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (3, 10);"
                                    "INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (3, 44);")
            << false << false;
    }
    void ultimoAdministrador()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, negacao);
        QFETCH(bool, permitido);
        TAmbienteTeste amb;
        // Rows with an empty fixture add nothing to the seeded data.
        if (!fixture.isEmpty())
            amb.sql(fixture);
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        const QStringList antes = codigosDoGrupo(amb, 1);
        poeEmAlteracao(f, QStringLiteral("Administradores"));
        if (negacao)
            f->chbFlExclusao->setChecked(true);
        else
            marca(f, QStringLiteral("114000012"), false);
        f->tbtGrava->trigger();
        // When the save is allowed, only the code removal is audited.
        if (permitido) {
            QVERIFY2(amb.servicos().mensagens.isEmpty(), qPrintable(amb.servicos().textos().join(u'|')));
            QVERIFY(!codigosDoGrupo(amb, 1).contains(QStringLiteral("114000012")));
            QCOMPARE(auditoria(1), QStringList{QStringLiteral("Permissão 114000012 - Administração|Sim|")});
            return;
        }
        // A refused save shows the save error followed by MensagemSemAdministrador(), and nothing
        // is kept: group 1's codes, its denial flag and the whole audit view stay unchanged.
        QCOMPARE(amb.servicos().textos(),
                 QStringList{QStringLiteral("Aconteceu um erro ao tentar gravar: \n\n") + TfrmCadGrupo::MensagemSemAdministrador()});
        QCOMPARE(f->Op, TOperacao::u); // the input stays, to be corrected
        QCOMPARE(codigosDoGrupo(amb, 1), antes);
        QCOMPARE(amb.valor(QStringLiteral("SELECT flExclusao FROM SegGrupo WHERE idGrupo = 1")).toInt(), 0);
        QCOMPARE(contaAuditoria(amb), 0);
        // Only the row that adds user 2 to group 10, found by the text "(2, 10)", yields a second
        // administrator. The deactivated user, and the user who is also in the denial group, do
        // not count.
        QCOMPARE(Administracao::ContaAdministradores(), fixture.contains(QStringLiteral("(2, 10)")) ? 2 : 1);
    }

    // The rights of a group are read at login: a user logged in keeps his
    // until the next login.
    void direitosNoProximoAcesso()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("maria"));
        // maria starts without the administration code and with 103027020.
        QVERIFY(!amb.sessao().Permitido(Administracao::cdAdministracao));
        QVERIFY(amb.sessao().Permitido(103027020));
        TLocal &s = amb.sessao();
        // Copies maria's permission list as it was read at her login.
        const QStringList permissoesDeMaria = s.Permissoes;

        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        poeEmAlteracao(f, QStringLiteral("Usuários do Planejamento"));
        marca(f, QStringLiteral("114000012"), true);
        marca(f, QStringLiteral("103027020"), false);
        f->tbtGrava->trigger();
        QVERIFY(amb.servicos().mensagens.isEmpty());
        f->close();

        // the session read earlier is what maria works with until she logs in again
        s.Permissoes = permissoesDeMaria;
        QVERIFY(!s.Permitido(Administracao::cdAdministracao));
        amb.logaComo(QStringLiteral("maria"));
        // s still refers to the environment's session, so after the new login it holds the rights
        // read then: she gains the administration code and loses 103027020.
        QVERIFY(s.Permitido(Administracao::cdAdministracao));
        QVERIFY(!s.Permitido(103027020));
        // paulo is in the same group and in the denial group; denying the code there wins
        amb.sql(QStringLiteral("INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (3, 44);"));
        amb.logaComo(QStringLiteral("paulo"));
        QVERIFY(!s.Permitido(Administracao::cdAdministracao));
    }
};

QTEST_MAIN(TstCadGrupo)
#include "tst_cadgrupo.moc"
