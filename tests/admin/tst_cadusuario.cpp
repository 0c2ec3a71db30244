/*
 * Drives the user-register window TfrmCadUsuario through Qt Test against the demo database that
 * TAmbienteTeste prepares, and checks both what the window shows and what it writes. Each slot
 * builds its own environment, logs in, opens a window with abre(), acts on it through the helpers
 * below, and then reads the tables and the audit view back with amb.valor. Messages the window
 * raises are captured by amb.servicos(): textos() is compared against the expected list, and the
 * respostas queue supplies answers to its questions in order. limpa() is called between steps so
 * that earlier messages don't leak into later comparisons.
 */
#include "ambiente.h"
#include "outrousuario.h"

#include "admin/cadusuario.h"
#include "data/administracao.h"
#include "data/consulta.h"
#include "ui/fabrica.h"
#include "ui/gradedados.h"
#include "ui/listavinculos.h"
#include "ui/permissoes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

// The demo data: admin (Carlos Eduardo Marques) is the only administrator
// (group "Administradores"); maria and paulo are ordinary users with records;
// roberto is deactivated.
namespace {

TfrmCadUsuario *abre()
{
    // The window frees itself when closed, so the tests only hold a pointer to it and never delete
    // it.
    auto *f = new TfrmCadUsuario;
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

QStringList coluna(const TGradeDados *g, int c)
{
    // Reads the displayed text of column c for every model row, in the grid's current order, so
    // callers also check the sort; with no rows the list is empty.
    QStringList l;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        l << g->model()->index(r, c).data().toString();
    return l;
}

void localiza(TfrmCadUsuario *f, int criterio, const QString &texto)
{
    // Criterion 0 searches by name and 1 by login, as listaELocaliza shows: "Oliveira" finds
    // nobody by login. Clicking the button goes through the same signal path the user takes.
    f->cmbLocalizaPor->setCurrentIndex(criterio);
    f->EdtTextoLocaliza->setText(texto);
    QTest::mouseClick(f->BtnLocaliza, Qt::LeftButton);
}

// Lists the user alone and shows him on the data tab.
void mostra(TfrmCadUsuario *f, const QString &login)
{
    // A login search matches substrings ("AN" lists ana, fernanda and juliana), so several rows
    // may appear; the loop leaves the selection on the exact login, which is the row later actions
    // act on.
    localiza(f, 1, login);
    for (int r = 0; r < f->dbg->linhas(); ++r) {
        f->dbg->selecionaLinha(r);
        if (f->dbg->valor(QStringLiteral("nmLogin")).toString() == login)
            return;
    }
    // Fails the test when none of the listed rows has exactly this login.
    QFAIL(qPrintable(QStringLiteral("login não listado: ") + login));
}

void marca(TListaVinculos *l, const QString &texto, bool marcado)
{
    // Column 0 carries both the item's text and its check box; the first item with that exact text
    // is the one changed.
    for (int i = 0; i < l->quantidade(); ++i)
        if (l->item(i)->text(0) == texto) {
            // Only the check state is set here; the window picks it up on the next save.
            l->item(i)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("item não listado: ") + texto));
}

QStringList marcados(const TListaVinculos *l)
{
    // Collects the ticked texts in list order, which is the order the comparisons expect.
    QStringList m;
    for (int i = 0; i < l->quantidade(); ++i)
        if (l->item(i)->checkState(0) == Qt::Checked)
            m << l->item(i)->text(0);
    return m;
}

void escolhe(QComboBox *cbb, const QString &texto)
{
    // Requiring i > 0 fails both a missing text (-1) and a match on the first entry.
    const int i = cbb->findText(texto);
    QVERIFY2(i > 0, qPrintable(texto));
    cbb->setCurrentIndex(i);
    // setCurrentIndex alone emits only currentIndexChanged, while activated is raised only by user
    // interaction. Emitting it by hand triggers the window's reaction; for the branch combo, that
    // reaction ticks the branch among the visible ones.
    emit cbb->activated(i);
}

int idDoLogin(TAmbienteTeste &amb, const QString &login)
{
    // The login is bound as :l rather than pasted into the SQL, so logins of any case compare
    // exactly as stored.
    return amb.valor(QStringLiteral("SELECT idPessoa FROM segUsuario WHERE nmLogin = :l"), {{QStringLiteral("l"), login}})
        .toInt();
}

// Audit rows of a user: "campo: antes -> depois", in order.
QStringList auditoria(TAmbienteTeste &amb, int idPessoa)
{
    // Empty old or new values leave nothing between the separators. That is why an insert appears
    // as "Nome:  -> Teresa Nunes", with two spaces.
    QStringList l;
    // Restricted to rows of the user register for this record and ordered by idAuditoria, so the
    // list follows write order. That ordering lets callers slice off earlier rows with mid().
    TConsulta q(QStringLiteral("SELECT dsCampo, dsValorAnterior, dsValorNovo FROM velAuditoriaAdministracao "
                               "WHERE nmCadastro = 'Usuário' AND idRegistro = :id ORDER BY idAuditoria"));
    q.bind(QStringLiteral("id"), idPessoa).abre();
    while (q.proximo())
        l << QStringLiteral("%1: %2 -> %3").arg(q.valor(0).toString(), q.valor(1).toString(), q.valor(2).toString());
    return l;
}

// Counts every row of the audit view across all registers, so the tests use it to prove that
// nothing at all was written.
int contaAuditoria(TAmbienteTeste &amb)
{
    return amb.valor(QStringLiteral("SELECT COUNT(*) FROM velAuditoriaAdministracao")).toInt();
}

// A user with no records: only his links.
int usuarioLivre(TAmbienteTeste &amb, const QString &login, int grupo)
{
    // Inserts person, user, one group and visible branches 1 and 2 under the fixed id 50, with
    // main branch 1. Calling it twice in one environment would collide on that id. The login is
    // pasted in with arg(), so it must not contain a quote.
    amb.sql(QStringLiteral("INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (50, 'Livre da Silva');"
                           "INSERT INTO segUsuario (idPessoa, nmLogin, dsSenha, idFilial) VALUES (50, '%1', 'X', 1);"
                           "INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (50, %2);"
                           "INSERT INTO segVisibilidadeFilial (idUsuario, idFilial) VALUES (50, 1), (50, 2);")
                .arg(login)
                .arg(grupo));
    // Must stay equal to the id hard-coded in the inserts above.
    return 50;
}

// Prefix of errors raised while saving. Both the last-administrator refusals on the save path and
// the deactivation refusal reached from Exclui carry it; the refusal to delete a user without
// records does not.
const QString kErroGravar = QStringLiteral("Aconteceu um erro ao tentar gravar: \n\n");

} // namespace

// Each private slot is one test case. A slot named X_data supplies the rows that the slot X runs
// once each.
class TstCadUsuario : public QObject {
    Q_OBJECT
private slots:
    void listaELocaliza()
    {
        // Every slot builds a fresh environment, so the row counts and ids asserted below start
        // from the same demo data.
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        // Registers the window class by name, which RegistroJanelas then reports.
        RegistraCadastroUsuarios();
        QVERIFY(RegistroJanelas::existe(QStringLiteral("TfrmCadUsuario")));
        auto *f = abre();
        QCOMPARE(f->windowTitle(), QStringLiteral("Cadastro de Usuários"));
        // All four actions are gated on the same Administration operation code.
        for (QAction *a : {f->tbtInclui, f->tbtAltera, f->tbtExclui, f->tbtRedefinirSenha})
            QCOMPARE(OperacaoDe(a), Administracao::cdAdministracao);
        QCOMPARE(f->cmbLocalizaPor->count(), 2);
        const QStringList titulos{QStringLiteral("Nome"), QStringLiteral("Login"), QStringLiteral("Departamento"),
                                  QStringLiteral("Filial"), QStringLiteral("Situação")};
        // Five columns in this order; the index-based reads of coluna() below rely on it.
        QCOMPARE(f->dbg->model()->columnCount(), titulos.size());
        for (int c = 0; c < titulos.size(); ++c)
            QCOMPARE(f->dbg->model()->headerData(c, Qt::Horizontal).toString(), titulos.at(c));
        QCOMPARE(f->dbg->linhas(), 8);
        QCOMPARE(coluna(f->dbg, 0).first(), QStringLiteral("Ana Paula Ribeiro")); // by name
        const int roberto = coluna(f->dbg, 1).indexOf(QStringLiteral("roberto"));
        QCOMPARE(coluna(f->dbg, 4).at(roberto), QStringLiteral("Inativo"));
        const int maria = coluna(f->dbg, 1).indexOf(QStringLiteral("maria"));
        QCOMPARE(coluna(f->dbg, 2).at(maria), QStringLiteral("Tecnologia da Informação"));
        QCOMPARE(coluna(f->dbg, 3).at(maria), QStringLiteral("Filial Zona Norte"));
        QCOMPARE(coluna(f->dbg, 4).at(maria), QStringLiteral("Ativo"));

        // Upper-case text still finds the name, so the name search ignores case.
        localiza(f, 0, QStringLiteral("OLIVEIRA"));
        QCOMPARE(coluna(f->dbg, 1), QStringList{QStringLiteral("maria")});
        localiza(f, 1, QStringLiteral("AN"));
        QCOMPARE(coluna(f->dbg, 1),
                 (QStringList{QStringLiteral("ana"), QStringLiteral("fernanda"), QStringLiteral("juliana")}));
        // Criterion 1 only looks at logins, so a surname gives an empty grid.
        localiza(f, 1, QStringLiteral("Oliveira")); // a name is not a login
        QCOMPARE(f->dbg->linhas(), 0);

        // the data tab, read-only: maria's groups, branches, hours and password
        mostra(f, QStringLiteral("maria"));
        // Return on the grid switches to the data tab; the tab stays disabled because the window
        // is only browsing.
        QTest::keyClick(f->dbg, Qt::Key_Return);
        QCOMPARE(f->PGC->currentWidget(), f->tbsDados);
        QVERIFY(!f->tbsDados->isEnabled());
        QCOMPARE(f->edtNmPessoa->text(), QStringLiteral("Maria Clara Oliveira"));
        QCOMPARE(f->CmbDepartamento->currentText(), QStringLiteral("Tecnologia da Informação"));
        QCOMPARE(f->CmbFilial->currentText(), QStringLiteral("Filial Zona Norte"));
        QVERIFY(f->chbAtivo->isChecked());
        QVERIFY(!f->chbSemControleHorario->isChecked());
        QCOMPARE(marcados(f->lsvGrupos),
                 (QStringList{QStringLiteral("Responsáveis de Departamento"), QStringLiteral("Usuários do Planejamento")}));
        QCOMPARE(marcados(f->lsvFiliais), (QStringList{QStringLiteral("Filial Zona Norte"), QStringLiteral("Matriz - Centro")}));
        // Only the start of the label is checked, since its text goes on with the working hours.
        QVERIFY(f->lblHorarioTrabalho->text().startsWith(QStringLiteral("Plantão")));
        QCOMPARE(f->lblSenha->text(), QStringLiteral("Senha definida pelo usuário."));
        // The whole browse raises no message at all.
        QVERIFY(amb.servicos().mensagens.isEmpty());
    }

    // A new user, a change, and a save with nothing changed; the audit trail
    // of each, and a new user nobody can log in as.
    void incluiAlteraEAudita()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        // Starting an insert puts the window in state i, with the user active and no group ticked.
        f->tbtInclui->trigger();
        QCOMPARE(f->Op, TOperacao::i);
        QVERIFY(f->chbAtivo->isChecked());
        QVERIFY(marcados(f->lsvGrupos).isEmpty());
        // keyClicks types as the user would, so edit signals fire as they do in real use.
        QTest::keyClicks(f->edtNmPessoa, QStringLiteral("Teresa Nunes"));
        QTest::keyClicks(f->edtNmLogin, QStringLiteral("teresa"));
        escolhe(f->CmbDepartamento, QStringLiteral("Financeiro"));
        escolhe(f->CmbFilial, QStringLiteral("Filial Campinas")); // ticks it among the visible ones
        marca(f->lsvGrupos, QStringLiteral("Usuários do Planejamento"), true);
        marca(f->lsvFiliais, QStringLiteral("Matriz - Centro"), true);
        f->tbtGrava->trigger();
        // A successful save shows nothing and returns the window to browsing (b). It also filters
        // the grid to the new user.
        QCOMPARE(amb.servicos().textos(), QStringList());
        QCOMPARE(f->Op, TOperacao::b);
        const int id = idDoLogin(amb, QStringLiteral("teresa"));
        // New ids come after those of the demo users.
        QVERIFY(id > 8);
        QCOMPARE(f->ChaveID, id);
        QCOMPARE(coluna(f->dbg, 0), QStringList{QStringLiteral("Teresa Nunes")});
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmPessoa FROM tbgPessoa WHERE idPessoa = %1").arg(id)).toString(),
                 QStringLiteral("Teresa Nunes"));
        // One concatenated string covers four columns in a single comparison: department 3
        // (Financeiro), branch 3 (Filial Campinas), 'ativo' because dtInativo is NULL, and the
        // stored password equal to SemSenha. In SQLite a NULL department or branch would turn the
        // whole string NULL.
        QCOMPARE(amb.valor(QStringLiteral("SELECT idDepartamento || '/' || idFilial || '/' || "
                                          "IFNULL(dtInativo, 'ativo') || '/' || dsSenha FROM segUsuario "
                                          "WHERE idPessoa = %1").arg(id))
                     .toString(),
                 QStringLiteral("3/3/ativo/") + TfrmCadUsuario::SemSenha);
        // Group 2 is the one ticked as "Usuários do Planejamento".
        QCOMPARE(amb.valor(QStringLiteral("SELECT group_concat(idGrupo) FROM segUsuarioGrupo WHERE idPessoa = %1").arg(id))
                     .toString(),
                 QStringLiteral("2"));
        // The ordered subquery fixes the order, so the result reads 1,3. Branch 3 was ticked by
        // escolhe and branch 1 by hand.
        QCOMPARE(amb.valor(QStringLiteral("SELECT group_concat(idFilial) FROM (SELECT idFilial FROM segVisibilidadeFilial "
                                          "WHERE idUsuario = %1 ORDER BY idFilial)").arg(id))
                     .toString(),
                 QStringLiteral("1,3"));
        // An insert writes one row per field, each with an empty old value. The eight rows follow
        // the order the window audits its fields.
        QCOMPARE(auditoria(amb, id),
                 (QStringList{QStringLiteral("Nome:  -> Teresa Nunes"), QStringLiteral("Login:  -> teresa"),
                              QStringLiteral("Departamento:  -> Financeiro"), QStringLiteral("Filial:  -> Filial Campinas"),
                              QStringLiteral("Situação:  -> Ativo"), QStringLiteral("Sem controle de horário:  -> Não"),
                              QStringLiteral("Grupos:  -> Usuários do Planejamento"),
                              QStringLiteral("Filiais visíveis:  -> Filial Campinas, Matriz - Centro")}));
        QCOMPARE(f->lblSenha->text().left(16), QStringLiteral("Ainda sem senha:"));
        // signed by the administrator who saved, with the login as the record's name
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM velAuditoriaAdministracao WHERE idRegistro = %1 "
                                          "AND idUsuario = 1 AND dsRegistro = 'teresa'").arg(id))
                     .toInt(),
                 8);

        // changed: name, exemption, groups; the rest stays as it was
        f->tbtAltera->trigger();
        QCOMPARE(f->Op, TOperacao::u);
        f->edtNmPessoa->setText(QStringLiteral("Teresa Nunes Prado"));
        // Space on the focused check box toggles it the way a user would.
        QTest::keyClick(f->chbSemControleHorario, Qt::Key_Space);
        marca(f->lsvGrupos, QStringLiteral("Usuários do Planejamento"), false);
        marca(f->lsvGrupos, QStringLiteral("Bloqueio de Exclusões"), true);
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().textos(), QStringList());
        // mid(8) skips the eight insert rows. Only the three changed fields are logged, and the
        // groups row shows the whole set before and after.
        QCOMPARE(auditoria(amb, id).mid(8),
                 (QStringList{QStringLiteral("Nome: Teresa Nunes -> Teresa Nunes Prado"),
                              QStringLiteral("Sem controle de horário: Não -> Sim"),
                              QStringLiteral("Grupos: Usuários do Planejamento -> Bloqueio de Exclusões")}));
        // The exemption check box is stored in flBurlaLimiteHorarioExpediente.
        QVERIFY(amb.valor(QStringLiteral("SELECT flBurlaLimiteHorarioExpediente FROM segUsuario WHERE idPessoa = %1").arg(id))
                    .toBool());

        // nothing changed: nothing written to the trail
        const int linhas = contaAuditoria(amb);
        f->tbtAltera->trigger();
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().textos(), QStringList());
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(contaAuditoria(amb), linhas);

        // without a password given, no password lets him in, not even the stored text
        for (const QString &senha : {QStringLiteral("qualquer"), TfrmCadUsuario::SemSenha}) {
            // Cleared on each pass so textos() holds only this attempt's message.
            amb.servicos().limpa();
            QVERIFY(!amb.sessao().Fazer_Login(QStringLiteral("teresa"), senha));
            QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Login ou senha inválido!")});
        }
    }

    void obrigatorios_data()
    {
        // Each row is an insert that must be refused with exactly one message.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("filial");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("sem nome") << "  " << "novo" << true << "É obrigatório informar o Nome do usuário!";
        QTest::newRow("sem login") << "Novo" << " " << true << "É obrigatório informar o Login!";
        // With filial false no branch is chosen, which triggers its own message.
        QTest::newRow("sem filial") << "Novo" << "novo" << false << "É obrigatório a escolha de uma Filial!";
        // Logins compare ignoring case, and the message names the user who owns the login.
        QTest::newRow("login de outro, outra caixa")
            << "Nova Maria" << "MARIA" << true
            << "O login 'MARIA' já é usado pelo usuário Maria Clara Oliveira (login 'maria').\n\nEscolha outro login.";
        // Surrounding blanks are trimmed before the comparison, and the message quotes the trimmed
        // 'Admin'.
        QTest::newRow("login de outro, com brancos")
            << "Nova Maria" << " Admin " << true
            << "O login 'Admin' já é usado pelo usuário Carlos Eduardo Marques (login 'admin').\n\nEscolha outro login.";
    }
    void obrigatorios()
    {
        QFETCH(QString, nome);
        QFETCH(QString, login);
        QFETCH(bool, filial);
        QFETCH(QString, mensagem);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        const int usuarios = amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt();
        f->tbtInclui->trigger();
        // setText is enough here since only the save reads the fields.
        f->edtNmPessoa->setText(nome);
        f->edtNmLogin->setText(login);
        if (filial)
            escolhe(f->CmbFilial, QStringLiteral("Matriz - Centro"));
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().textos(), QStringList{mensagem});
        // A refused save keeps the window editing (i) with the typed values.
        QCOMPARE(f->Op, TOperacao::i);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM segUsuario")).toInt(), usuarios);
        // A fresh environment starts with an empty trail, so zero proves nothing was logged.
        QCOMPARE(contaAuditoria(amb), 0);
    }

    // Changing a login to another user's, in another case, is refused too;
    // his own login in another case is not.
    void loginDeOutroAoAlterar()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        // paulo is the user with idPessoa 3, read back below.
        mostra(f, QStringLiteral("paulo"));
        f->tbtAltera->trigger();
        f->edtNmLogin->setText(QStringLiteral("Juliana"));
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().textos(),
                 QStringList{QStringLiteral("O login 'Juliana' já é usado pelo usuário Juliana Ferreira Santos "
                                            "(login 'juliana').\n\nEscolha outro login.")});
        // The refused change keeps the window in state u, so the login can be retyped and saved
        // again.
        QCOMPARE(f->Op, TOperacao::u);
        amb.servicos().limpa();
        f->edtNmLogin->setText(QStringLiteral("Paulo"));
        f->tbtGrava->trigger();
        // The user's own login in another case is not a clash, and it is stored as typed.
        QCOMPARE(amb.servicos().textos(), QStringList());
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmLogin FROM segUsuario WHERE idPessoa = 3")).toString(),
                 QStringLiteral("Paulo"));
        // The case change alone is audited as a login change.
        QCOMPARE(auditoria(amb, 3), QStringList{QStringLiteral("Login: paulo -> Paulo")});
    }

    // Another administrator changed the user after this window opened him:
    // nothing is written, the trail included; reloading shows his change.
    void outroAdministradorAlterouAntes()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        mostra(f, QStringLiteral("maria"));
        f->tbtAltera->trigger();
        f->edtNmPessoa->setText(QStringLiteral("Maria Clara"));
        {
            // TOutroUsuario runs the update outside this window and returns the number of rows
            // changed. The block ends it before the save.
            TOutroUsuario outro(amb);
            QCOMPARE(outro.executa(QStringLiteral("UPDATE segUsuario SET idDepartamento = 3 WHERE idPessoa = 2")), 1);
        }
        // The window asks whether to reload; the queued No keeps the edit going.
        amb.servicos().respostas.enqueue(IServicos::mrNo);
        f->tbtGrava->trigger();
        const QString aviso = QStringLiteral("Este registro foi alterado por outro usuário depois que você o abriu. Nada "
                                             "foi gravado.\n\nDeseja recarregá-lo? As suas alterações serão descartadas.");
        QCOMPARE(amb.servicos().textos(), QStringList{aviso});
        // Still editing, and neither the name nor the trail was written.
        QCOMPARE(f->Op, TOperacao::u);
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmPessoa FROM tbgPessoa WHERE idPessoa = 2")).toString(),
                 QStringLiteral("Maria Clara Oliveira"));
        QCOMPARE(contaAuditoria(amb), 0);
        amb.servicos().limpa();
        // The repeated save raises the question again; with no answer queued, the stored record is
        // reloaded and the edit is dropped.
        f->tbtGrava->trigger(); // Yes: the stored record again
        QCOMPARE(f->Op, TOperacao::b);
        // The department shows the other administrator's change (3, Financeiro), and the name
        // reverts.
        QCOMPARE(f->CmbDepartamento->currentText(), QStringLiteral("Financeiro"));
        QCOMPARE(f->edtNmPessoa->text(), QStringLiteral("Maria Clara Oliveira"));
        QCOMPARE(contaAuditoria(amb), 0);
    }

    void excluiSemRegistros()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        // usuarioLivre gives a user whose only rows are his links, so nothing blocks the delete.
        const int id = usuarioLivre(amb, QStringLiteral("livre"), 2);
        auto *f = abre();
        mostra(f, QStringLiteral("livre"));
        f->tbtExclui->trigger();
        // The only message is the confirmation, and the delete then goes ahead.
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Deseja realmente excluir este cadastro?")});
        // The person row, the user row, his groups and his visible branches are all gone.
        for (const QString &tabela :
             {QStringLiteral("segUsuario WHERE idPessoa"), QStringLiteral("tbgPessoa WHERE idPessoa"),
              QStringLiteral("segUsuarioGrupo WHERE idPessoa"), QStringLiteral("segVisibilidadeFilial WHERE idUsuario")})
            QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM %1 = %2").arg(tabela).arg(id)).toInt(), 0);
        // A delete leaves a single audit row naming the person and the login.
        QCOMPARE(auditoria(amb, id), QStringList{QStringLiteral("Usuário: Livre da Silva (livre) -> excluído")});
        // The grid was filtered to his login, so it is now empty.
        QCOMPARE(f->dbg->linhas(), 0);
    }

    // A user named by other rows is deactivated instead: through a key
    // (maria's plans), or without one (accesses only).
    void desativaQuemTemRegistros_data()
    {
        // fixture is extra SQL that gives the free user one kind of reference; for maria it is
        // empty because her demo records suffice.
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("fixture");
        // The answer is kept as int and compared back against IServicos values in the slot.
        QTest::addColumn<int>("resposta");
        QTest::newRow("registros, desativa") << "maria" << "" << int(IServicos::mrYes);
        QTest::newRow("registros, não") << "maria" << "" << int(IServicos::mrNo);
        // A row keyed on the user.
        QTest::newRow("chave no usuário, desativa")
            << "livre" << "INSERT INTO segUsuarioBloqueioAvisos (idUsuario, idTipoAviso) VALUES (50, 1);"
            << int(IServicos::mrYes);
        // A key on the person, through a department's responsible.
        QTest::newRow("chave na pessoa, desativa")
            << "livre" << "UPDATE tbgDepartamento SET idResponsavel = 50 WHERE idDepartamento = 5;"
            << int(IServicos::mrYes);
        // Only access-log rows, with no key to follow.
        QTest::newRow("só acessos, desativa")
            << "livre" << "INSERT INTO segConexao (idPessoa, nmLogin, dtConexao) VALUES (50, 'livre', '2024-01-02 08:00:00.000');"
            << int(IServicos::mrYes);
        // A row in a table of another database.
        QTest::newRow("funcionário no cadastro de pessoal, desativa")
            << "livre" << "INSERT INTO dbFolha.folCarreira (idCarreira, idFuncionario, idUsuario) VALUES (9000, 101, 50);"
            << int(IServicos::mrYes);
    }
    void desativaQuemTemRegistros()
    {
        QFETCH(QString, login);
        QFETCH(QString, fixture);
        QFETCH(int, resposta);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        // The free user is always inserted, even for maria's rows, so every fixture can refer to
        // id 50.
        usuarioLivre(amb, QStringLiteral("livre"), 2);
        if (!fixture.isEmpty())
            amb.sql(fixture);
        // Read before any action so the test can check later that the user still exists under the
        // same id.
        const int id = idDoLogin(amb, login);
        auto *f = abre();
        mostra(f, login);
        amb.servicos().respostas.enqueue(resposta);
        f->tbtExclui->trigger();
        QCOMPARE(amb.servicos().textos(),
                 QStringList{QStringLiteral("O usuário '%1' tem registros no sistema e não pode ser excluído.\n\n"
                                            "Deseja desativá-lo? Ele não poderá mais entrar no programa, e os seus "
                                            "registros serão mantidos.")
                                 .arg(login)});
        // Either answer returns to browsing, and the user is never deleted.
        QCOMPARE(f->Op, TOperacao::b);
        QCOMPARE(idDoLogin(amb, login), id);
        const QVariant dtInativo = amb.valor(QStringLiteral("SELECT dtInativo FROM segUsuario WHERE idPessoa = %1").arg(id));
        // With No, nothing is set and nothing is audited.
        if (resposta == IServicos::mrNo) {
            QVERIFY(dtInativo.isNull());
            QCOMPARE(auditoria(amb, id), QStringList());
            return;
        }
        QVERIFY(dtInativo.toDateTime().isValid());
        // The deactivation time follows the session clock, which is allowed a 60-second gap.
        QVERIFY(qAbs(dtInativo.toDateTime().secsTo(amb.sessao().agora())) < 60);
        QCOMPARE(auditoria(amb, id), QStringList{QStringLiteral("Situação: Ativo -> Inativo")});
        QCOMPARE(coluna(f->dbg, 4), QStringList{QStringLiteral("Inativo")});
        QVERIFY(!f->chbAtivo->isChecked());
        // The administrator count is untouched, since neither user belongs to the administrators'
        // group.
        QCOMPARE(Administracao::ContaAdministradores(), 1);

        // asked again: already deactivated
        amb.servicos().limpa();
        // A second Exclui only reports that he is already deactivated and asks nothing.
        f->tbtExclui->trigger();
        QCOMPARE(amb.servicos().textos(),
                 QStringList{QStringLiteral("O usuário '%1' tem registros no sistema e não pode ser excluído. Ele já está "
                                            "desativado.")
                                 .arg(login)});

        // active again by ticking the flag
        amb.servicos().limpa();
        f->tbtAltera->trigger();
        // Ticking the flag back on and saving clears dtInativo and logs the reverse change.
        QTest::keyClick(f->chbAtivo, Qt::Key_Space);
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().textos(), QStringList());
        QVERIFY(amb.valor(QStringLiteral("SELECT dtInativo FROM segUsuario WHERE idPessoa = %1").arg(id)).isNull());
        QCOMPARE(auditoria(amb, id).last(), QStringLiteral("Situação: Inativo -> Ativo"));
    }

    // The last administrator keeps his right: neither his groups, nor his
    // deactivation (from the flag or from "Exclui"), nor his delete. With a
    // second administrator each is allowed.
    void ultimoAdministrador_data()
    {
        // acao names the action tried on the administrator; segundo adds a second administrator
        // first; mensagem is the expected refusal, empty when the action is allowed.
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("segundo");
        QTest::addColumn<QString>("mensagem");
        const QString grupos = kErroGravar
            + QStringLiteral("O usuário 'admin' é o último administrador do sistema: os grupos que lhe dão o direito de "
                             "Administração não podem ser retirados.\n\nDê este direito a outro usuário antes.");
        const QString desativar = kErroGravar
            + QStringLiteral("O usuário 'admin' é o último administrador do sistema e não pode ser desativado.\n\n"
                             "Dê o direito de Administração a outro usuário antes de desativá-lo.");
        // Four actions, each with and without a second administrator, give eight rows.
        for (bool segundo : {false, true}) {
            const char *sufixo = segundo ? ", com outro administrador" : "";
            QTest::addRow("grupos%s", sufixo) << "grupos" << segundo << (segundo ? QString() : grupos);
            QTest::addRow("desativar%s", sufixo) << "desativar" << segundo << (segundo ? QString() : desativar);
            // Exclui on a user with records turns into a deactivation, so it meets the same
            // refusal as the flag.
            QTest::addRow("excluir com registros%s", sufixo)
                << "excluir com registros" << segundo << (segundo ? QString() : desativar);
            QTest::addRow("excluir sem registros%s", sufixo)
                << "excluir sem registros" << segundo
                << (segundo ? QString()
                            : QStringLiteral("O usuário 'admin' é o último administrador do sistema e não pode ser "
                                             "excluído.\n\nDê o direito de Administração a outro usuário antes."));
        }
    }
    void ultimoAdministrador()
    {
        QFETCH(QString, acao);
        QFETCH(bool, segundo);
        QFETCH(QString, mensagem);
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        // By default the administrator is the demo user with idPessoa 1.
        int id = 1;
        // This case needs an administrator without records. The demo one is renamed carlos and
        // taken out of group 1, and a free user named admin is put in group 1 instead.
        if (acao == QStringLiteral("excluir sem registros")) {
            // the administrator is a user without records
            amb.sql(QStringLiteral("UPDATE segUsuario SET nmLogin = 'carlos' WHERE idPessoa = 1;"
                                   "DELETE FROM segUsuarioGrupo WHERE idPessoa = 1 AND idGrupo = 1;"));
            id = usuarioLivre(amb, QStringLiteral("admin"), 1);
        }
        if (segundo)
            amb.sql(QStringLiteral("INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (8, 1);"));
        // The starting count proves the setup: 1, or 2 once user 8 has joined group 1.
        QCOMPARE(Administracao::ContaAdministradores(), segundo ? 2 : 1);
        auto *f = abre();
        mostra(f, QStringLiteral("admin"));
        // The group and deactivation cases go through an edit and a save, while both delete cases
        // use Exclui.
        if (acao == QStringLiteral("grupos") || acao == QStringLiteral("desativar")) {
            f->tbtAltera->trigger();
            if (acao == QStringLiteral("grupos"))
                marca(f->lsvGrupos, QStringLiteral("Administradores"), false);
            else
                QTest::keyClick(f->chbAtivo, Qt::Key_Space);
            f->tbtGrava->trigger();
        } else {
            f->tbtExclui->trigger();
        }
        // Expected messages are built in display order: the window's question first, then any
        // refusal.
        QStringList esperadas;
        if (acao == QStringLiteral("excluir com registros"))
            esperadas << QStringLiteral("O usuário 'admin' tem registros no sistema e não pode ser excluído.\n\nDeseja "
                                        "desativá-lo? Ele não poderá mais entrar no programa, e os seus registros "
                                        "serão mantidos.");
        // Only when the delete is allowed does the plain confirmation appear.
        if (acao == QStringLiteral("excluir sem registros") && segundo)
            esperadas << QStringLiteral("Deseja realmente excluir este cadastro?");
        if (!mensagem.isEmpty())
            esperadas << mensagem;
        QCOMPARE(amb.servicos().textos(), esperadas);
        // True while the login admin still points at the administrator's id.
        const bool existe = idDoLogin(amb, QStringLiteral("admin")) == id;
        if (!segundo) {
            // nothing written, the record shown as stored
            QVERIFY(existe);
            QCOMPARE(Administracao::ContaAdministradores(), 1);
            QCOMPARE(contaAuditoria(amb), 0);
            // After a refused save the window stays editing, so Op is only checked for the delete
            // cases, which end in browsing.
            if (acao != QStringLiteral("grupos") && acao != QStringLiteral("desativar"))
                QCOMPARE(f->Op, TOperacao::b);
            return;
        }
        // With a second administrator every action brings the count down to 1, so a deactivated
        // administrator isn't counted. Each action writes exactly one audit row.
        QCOMPARE(Administracao::ContaAdministradores(), 1);
        QCOMPARE(f->Op, TOperacao::b);
        QVERIFY(contaAuditoria(amb) == 1);
        if (acao == QStringLiteral("excluir sem registros"))
            QVERIFY(!existe);
    }

    // "Redefinir senha": a temporary password, shown once, stored as its
    // digest and already expired; the real login then makes the user change it.
    void redefinirSenhaEPrimeiroAcesso()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("admin"));
        // the demo requires a link to an employee, which a new user has not
        amb.sql(QStringLiteral("UPDATE cntParametro SET vlBoolean = 0 WHERE idParametro = 8915;"));
        auto *f = abre();
        f->tbtInclui->trigger();
        QTest::keyClicks(f->edtNmPessoa, QStringLiteral("Teresa Nunes"));
        QTest::keyClicks(f->edtNmLogin, QStringLiteral("teresa"));
        escolhe(f->CmbFilial, QStringLiteral("Matriz - Centro"));
        // while editing, first save or cancel
        f->tbtRedefinirSenha->trigger();
        QCOMPARE(amb.servicos().textos(),
                 QStringList{QStringLiteral("Grave ou cancele o cadastro antes de redefinir a senha.")});
        // The save gives the new user an id and starts the trail counted below.
        f->tbtGrava->trigger();
        const int id = idDoLogin(amb, QStringLiteral("teresa"));
        const int linhas = contaAuditoria(amb);

        // "No" changes nothing
        amb.servicos().limpa();
        // No leaves only the question, and the stored password is still the never-set marker.
        amb.servicos().respostas.enqueue(IServicos::mrNo);
        f->tbtRedefinirSenha->trigger();
        QCOMPARE(amb.servicos().mensagens.size(), 1);
        QCOMPARE(amb.valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE idPessoa = %1").arg(id)).toString(),
                 TfrmCadUsuario::SemSenha);

        amb.servicos().limpa();
        // With no answer queued, the reset goes ahead and shows the question and then the result.
        f->tbtRedefinirSenha->trigger();
        const QStringList textos = amb.servicos().textos();
        QCOMPARE(textos.size(), 2);
        QCOMPARE(textos.first(),
                 QStringLiteral("Deseja redefinir a senha do usuário 'teresa'?\n\nUma senha provisória será gerada e "
                                "mostrada uma única vez; no próximo acesso o usuário deverá trocá-la."));
        // The temporary password is taken from the message itself: ten letters or digits.
        const auto m = QRegularExpression(QStringLiteral("^A senha do usuário 'teresa' foi redefinida\\.\n\nSenha "
                                                         "provisória: ([A-Za-z0-9]{10})\n\nInforme-a ao usuário\\. No "
                                                         "próximo acesso o programa pedirá que ele a troque\\.$"))
                           .match(textos.last());
        QVERIFY2(m.hasMatch(), qPrintable(textos.last()));
        const QString provisoria = m.captured(1);
        // Only its digest is stored, never the password text.
        QCOMPARE(amb.valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE idPessoa = %1").arg(id)).toString(),
                 TGeral::DigestoSenha(provisoria));
        const QDateTime vencimento =
            amb.valor(QStringLiteral("SELECT dtVencimentoSenha FROM segUsuario WHERE idPessoa = %1").arg(id)).toDateTime();
        // An expiry at or before the session's now forces a change at the next login.
        QVERIFY(vencimento.isValid() && vencimento <= amb.sessao().agora());
        // The trail records only that the password was reset. The LIKE query below shows that no
        // audit value contains the temporary password.
        QCOMPARE(auditoria(amb, id).mid(linhas), QStringList{QStringLiteral("Senha:  -> redefinida")});
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM velAuditoriaAdministracao WHERE dsValorNovo LIKE :s "
                                          "OR dsValorAnterior LIKE :s"),
                           {{QStringLiteral("s"), QStringLiteral("%") + provisoria + QStringLiteral("%")}})
                     .toInt(),
                 0);
        QCOMPARE(f->lblSenha->text(), QStringLiteral("Senha provisória ou vencida: será trocada no próximo acesso."));

        // the login: a wrong password is refused; the temporary one lets him
        // in only through the forced change
        amb.servicos().limpa();
        QVERIFY(!amb.sessao().Fazer_Login(QStringLiteral("teresa"), QStringLiteral("errada1")));
        QCOMPARE(amb.servicos().textos(), QStringList{QStringLiteral("Login ou senha inválido!")});
        amb.servicos().limpa();
        const QString nova = QStringLiteral("Minha2024");
        // The change-password dialog is modal, so its filling is registered before the login opens
        // it. Fields and button are found by object name.
        AoAbrirModal([&](QWidget *w) {
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("EdtSenhaAtual")), provisoria);
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("EdtSenhaNova")), nova);
            QTest::keyClicks(w->findChild<QLineEdit *>(QStringLiteral("EdtSenhaNova2")), nova);
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        // The login succeeds only after the forced change, and it shows the expiry warning and
        // then the success message.
        QVERIFY(amb.sessao().Fazer_Login(QStringLiteral("teresa"), provisoria));
        QCOMPARE(amb.servicos().textos(),
                 (QStringList{QStringLiteral("ATENÇÃO! SUA SENHA EXPIROU!\n\nPara poder acessar o programa é OBRIGATÓRIO "
                                             "alterar a senha.\n\nEsta é apenas uma medida de segurança."),
                              QStringLiteral("A sua senha foi alterada com sucesso!")}));
        QCOMPARE(amb.sessao().idUsuario, id);
        QCOMPARE(amb.valor(QStringLiteral("SELECT dsSenha FROM segUsuario WHERE idPessoa = %1").arg(id)).toString(),
                 TGeral::DigestoSenha(nova));
        // The new expiry is expected to be exactly 12 months after the expiry value the reset
        // stored.
        QCOMPARE(amb.valor(QStringLiteral("SELECT dtVencimentoSenha FROM segUsuario WHERE idPessoa = %1").arg(id))
                     .toDateTime(),
                 vencimento.addMonths(12));
    }

    void senhaProvisoria()
    {
        // Collects the 200 draws to check that none repeats.
        QSet<QString> vistas;
        for (int i = 0; i < 200; ++i) {
            const QString s = TfrmCadUsuario::SenhaProvisoria();
            // Each draw has ten characters from an alphabet without I, L, O, i, l, o, 0 and 1, and
            // holds at least one digit and one letter.
            QVERIFY(QRegularExpression(QStringLiteral("^[A-HJKMNP-Za-hjkmnp-z2-9]{10}$")).match(s).hasMatch());
            QVERIFY(QRegularExpression(QStringLiteral("[0-9]")).match(s).hasMatch());
            QVERIFY(QRegularExpression(QStringLiteral("[A-Za-z]")).match(s).hasMatch());
            vistas.insert(s);
        }
        QCOMPARE(vistas.size(), 200);
    }

    // The groups a user gets in the register are his rights at his next
    // login; a denial group still wins.
    void gruposValemNoProximoLogin()
    {
        TAmbienteTeste amb;
        amb.logaComo(QStringLiteral("paulo"));
        // Before the change, paulo lacks the Administration right.
        QVERIFY(!amb.sessao().Permitido(Administracao::cdAdministracao));
        amb.logaComo(QStringLiteral("admin"));
        auto *f = abre();
        mostra(f, QStringLiteral("paulo"));
        f->tbtAltera->trigger();
        // Ticking "Administradores" for paulo makes him a second administrator.
        marca(f->lsvGrupos, QStringLiteral("Administradores"), true);
        f->tbtGrava->trigger();
        QCOMPARE(amb.servicos().textos(), QStringList());
        QCOMPARE(Administracao::ContaAdministradores(), 2);

        // Rights are read at login, so the session is switched to paulo to see the new groups.
        amb.logaComo(QStringLiteral("paulo"));
        QVERIFY(amb.sessao().Permitido(Administracao::cdAdministracao));
        QVERIFY(amb.sessao().Permitido(103027010));  // granted by "Administradores" only
        QVERIFY(!amb.sessao().Permitido(103027009)); // still denied by "Bloqueio de Exclusões"

        // The same window is reused after switching back to admin.
        amb.logaComo(QStringLiteral("admin"));
        f->tbtAltera->trigger();
        marca(f->lsvGrupos, QStringLiteral("Administradores"), false);
        f->tbtGrava->trigger();
        amb.logaComo(QStringLiteral("paulo"));
        // Once the group is removed, his next login loses both rights again.
        QVERIFY(!amb.sessao().Permitido(Administracao::cdAdministracao));
        QVERIFY(!amb.sessao().Permitido(103027010));
    }
};

// Generates main, which creates the application and runs every slot in declaration order. The moc
// include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TstCadUsuario)
#include "tst_cadusuario.moc"
