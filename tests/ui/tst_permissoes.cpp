/*
 * Checks how operation codes tagged on widgets are applied. DesabilitaOperacoes runs once on a
 * built window and enables or disables each tagged item. It decides from the session's permission
 * and denial lists, its user name and id, its server and an installation setting. The record
 * form's insert, change and delete actions instead check the lists through Permitido and refuse
 * with a message. Table rows set the session and compare both outcomes, which differ on purpose in
 * several rows. Further tests load the lists from the security tables at login and show that no
 * user means nothing is loaded.
 */
#include "ambiente.h"

#include "ui/cad.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Code tagged on three of the window's items and checked with Permitido. Rows grant or deny it by
// its decimal text. The 'other code granted' row uses a different code to show that only an exact
// match counts.
const int kCodigo = 114000006;

// A window with every kind of item the permissions act on: a menu entry, a
// toolbar button (the record form's insert) and a plain button carrying the
// code; plus a button with code 0 and one without a code, both disabled by
// the window itself.
struct Janela {
    // The record form owns every widget created below, so they all go with it. Its tbtInclui comes
    // from the form itself, while tbtAltera is left untagged and must stay enabled in every row.
    TfrmCad frm;
    QAction *menu;
    QPushButton *botao, *zero, *semCodigo;

    Janela()
    {
        auto *barra = new QMenuBar(&frm);
        menu = barra->addMenu(QStringLiteral("Cadastro"))->addAction(QStringLiteral("Status de Atividade"));
        botao = new QPushButton(QStringLiteral("botão"), &frm);
        zero = new QPushButton(QStringLiteral("zero"), &frm);
        semCodigo = new QPushButton(QStringLiteral("sem código"), &frm);
        // menu, tbtInclui and botao share one code, so each row expects all three to end in the
        // same enabled state.
        for (QObject *o : std::initializer_list<QObject *>{menu, frm.tbtInclui, botao})
            DefineOperacao(o, kCodigo);
        // Code 0 is always allowed by Permitido (checked below), yet DesabilitaOperacoes must not
        // re-enable an item the window itself disabled.
        DefineOperacao(zero, 0);
        zero->setEnabled(false);
        semCodigo->setEnabled(false);
    }
};

// Writes the installation setting that, together with a server name containing DBX7731, lets
// DesabilitaOperacoes enable tagged items without any grant. It is saved with grava before the
// window is built, so the value is in place when DesabilitaOperacoes runs.
void permiteServidorLivre(TAmbienteTeste &amb, bool sim)
{
    TArquivoIni inst = amb.sessao().Instalacao();
    inst.defineValor(QStringLiteral("Instalacao"), QStringLiteral("PermitirServidorLivre"),
                     sim ? QStringLiteral("true") : QStringLiteral("false"));
    QVERIFY(inst.grava());
}

} // namespace

class TstPermissoes : public QObject {
    Q_OBJECT
private slots:
    // Each row sets the session and gives two expectations: habilitado, what DesabilitaOperacoes
    // leaves on the tagged items, and permitido, what Permitido answers for the code. They diverge
    // on purpose. The name PORTA ABERTA and idUsuario 0 keep items disabled yet pass Permitido,
    // while the DBX7731 setting enables items and Permitido still follows the lists.
    void aplica_data()
    {
        QTest::addColumn<QStringList>("permissoes");
        QTest::addColumn<QStringList>("negacoes");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("idUsuario");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<bool>("ajusteLivre");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<bool>("permitido");

        // c holds the tagged code as text, the form in which the session lists carry codes.
        const QStringList c{QString::number(kCodigo)};
        const QStringList outro{QStringLiteral("114000001")};
        const QString srv = QStringLiteral("srvbd01\\corporativo");
        const QString livre = QStringLiteral("SRV-DBX7731\\corporativo,1433");
        //                                    permissões  negações  nome             id  servidor  ajuste  hab.   perm.
        QTest::newRow("granted")            << c << QStringList() << "ANA" << 5 << srv << false << true << true;
        // A code listed twice behaves exactly as one listed once.
        QTest::newRow("granted twice")      << (c + c) << QStringList() << "ANA" << 5 << srv << false << true << true;
        QTest::newRow("denied")             << QStringList() << c << "ANA" << 5 << srv << false << false << false;
        // A denial of the same code wins over its grant, both for the items and for Permitido.
        QTest::newRow("granted and denied") << c << c << "ANA" << 5 << srv << false << false << false;
        QTest::newRow("other code granted") << outro << QStringList() << "ANA" << 5 << srv << false << false << false;
        QTest::newRow("no group")           << QStringList() << QStringList() << "ANA" << 5 << srv << false << false << false;
        QTest::newRow("PORTA ABERTA")       << c << QStringList() << "PORTA ABERTA" << 5 << srv << false << false << true;
        QTest::newRow("idUsuario 0")        << c << QStringList() << "ANA" << 0 << srv << false << false << true;
        // With the setting off, the DBX7731 server changes nothing: the lists alone decide, as the
        // next row shows.
        QTest::newRow("DBX7731, setting off") << QStringList() << QStringList() << "ANA" << 5 << livre << false << false << false;
        QTest::newRow("DBX7731, setting off, granted") << c << QStringList() << "ANA" << 5 << livre << false << true << true;
        // With the setting on and the server name matching, items are enabled even with no grant
        // or with a denial, but Permitido stays false because it looks only at the lists.
        QTest::newRow("DBX7731, setting on") << QStringList() << QStringList() << "ANA" << 5 << livre << true << true << false;
        QTest::newRow("DBX7731, setting on, denied") << QStringList() << c << "ANA" << 5 << livre << true << true << false;
        QTest::newRow("DBX7731, setting on, PORTA ABERTA") << QStringList() << QStringList() << "PORTA ABERTA" << 5 << livre << true << true << false;
        // The name match is case-sensitive: the lower-case name enables nothing, even with the
        // setting on.
        QTest::newRow("dbx7731 in lower case") << QStringList() << QStringList() << "ANA" << 5 << "srv-dbx7731" << true << false << false;
        QTest::newRow("setting on, other server") << QStringList() << QStringList() << "ANA" << 5 << srv << true << false << false;
    }
    void aplica()
    {
        QFETCH(QStringList, permissoes);
        QFETCH(QStringList, negacoes);
        QFETCH(QString, nome);
        QFETCH(int, idUsuario);
        QFETCH(QString, servidor);
        QFETCH(bool, ajusteLivre);
        QFETCH(bool, habilitado);
        QFETCH(bool, permitido);

        // A fresh environment per row keeps the session and settings of earlier rows out.
        TAmbienteTeste amb({.demo = false});
        TLocal &s = amb.sessao();
        s.Permissoes = permissoes;
        s.Negacoes = negacoes;
        s.Nome = nome;
        s.idUsuario = idUsuario;
        s.Servidor = servidor;
        permiteServidorLivre(amb, ajusteLivre);

        // The window is built only after the session and the setting are in place, and
        // DesabilitaOperacoes is the single pass that applies them to its children.
        Janela j;
        DesabilitaOperacoes(&j.frm);
        QCOMPARE(j.menu->isEnabled(), habilitado);
        QCOMPARE(j.frm.tbtInclui->isEnabled(), habilitado);
        QCOMPARE(j.botao->isEnabled(), habilitado);
        // code 0 and no code: left as the window set them
        QVERIFY(!j.zero->isEnabled());
        QVERIFY(!j.semCodigo->isEnabled());
        // tbtAltera carries no code, so it stays enabled in every row.
        QVERIFY(j.frm.tbtAltera->isEnabled());

        // the record form's action check: the lists alone
        QCOMPARE(s.Permitido(kCodigo), permitido);
        // Code 0 is allowed whatever the lists, name or server say.
        QVERIFY(s.Permitido(0));
        // The insert click goes through the same Permitido check. When allowed, the mode becomes i
        // and no message is shown. When refused, NaoInclui is set, the mode stays b and exactly
        // one message is shown.
        j.frm.tbtIncluiClick();
        QCOMPARE(j.frm.NaoInclui, !permitido);
        QCOMPARE(j.frm.Op, permitido ? TOperacao::i : TOperacao::b);
        QCOMPARE(amb.servicos().textos(),
                 permitido ? QStringList() : QStringList{QStringLiteral("Sem permissão para Incluir nesta janela!")});
    }

    // One row per toolbar action of the record form, with its refusal text and the mode character
    // the form enters when the action is allowed.
    void verificacaoDosBotoes_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<char>("modo");
        QTest::newRow("insert") << "tbtInclui" << "Sem permissão para Incluir nesta janela!" << 'i';
        QTest::newRow("change") << "tbtAltera" << "Sem permissão para Alterar nesta janela!" << 'u';
        QTest::newRow("delete") << "tbtExclui" << "Sem permissão para Excluir nesta janela!" << 'd';
    }
    void verificacaoDosBotoes()
    {
        QFETCH(QString, botao);
        QFETCH(QString, mensagem);
        QFETCH(char, modo);
        TAmbienteTeste amb({.demo = false});
        amb.sessao().idUsuario = 5;
        TfrmCad frm;
        // The action is found by its object name, so the row's string must match the form's member
        // name.
        auto *acao = frm.findChild<QAction *>(botao);
        QVERIFY(acao);
        // Dispatches to the row's click handler; each handler has its own refusal flag, read back
        // through recusado.
        auto clica = [&] {
            if (botao == u"tbtInclui")
                frm.tbtIncluiClick();
            else if (botao == u"tbtAltera")
                frm.tbtAlteraClick();
            else
                frm.tbtExcluiClick();
        };
        auto recusado = [&] {
            return botao == u"tbtInclui" ? frm.NaoInclui : botao == u"tbtAltera" ? frm.NaoAltera : frm.NaoExclui;
        };
        // tag 0: always allowed
        clica();
        QVERIFY(!recusado());
        // The mode enum compares equal to the row's character; for example, insert gives 'i'.
        QCOMPARE(char(frm.Op), modo);
        QVERIFY(amb.servicos().mensagens.isEmpty());
        // a code not granted: refused with the message, mode unchanged
        frm.Operacao(TOperacao::b);
        // With the mode reset to b, the action now gets a code that the session's empty lists do
        // not grant, so the same click must be refused and leave the mode at b.
        DefineOperacao(acao, 103027008);
        clica();
        QVERIFY(recusado());
        QCOMPARE(frm.Op, TOperacao::b);
        QCOMPARE(amb.servicos().textos(), QStringList{mensagem});
        // Refusals are shown with the information icon.
        QCOMPARE(amb.servicos().mensagens.first().icone, IServicos::Icone::Informacao);
    }

    // Each row names the login to sign in with and the sorted permission and denial codes expected
    // afterwards.
    void selecionaDoBanco_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("permissoes");
        QTest::addColumn<QStringList>("negacoes");
        QTest::newRow("granting group") << "ana" << QStringList{"114000006", "114000010"} << QStringList();
        // bia is in group 1 (flExclusao 0) and group 2 (flExclusao 1). The flag-1 group turns its
        // operation into a denial, while the grants of group 1 remain.
        QTest::newRow("granted by one, denied by another")
            << "bia" << QStringList{"114000006", "114000010"} << QStringList{"114000006"};
        QTest::newRow("no group") << "caio" << QStringList() << QStringList();
        // davi is only in group 3, whose flExclusao of 2 counts as neither grant nor denial, so
        // both lists stay empty.
        QTest::newRow("other flag values ignored") << "davi" << QStringList() << QStringList();
    }
    void selecionaDoBanco()
    {
        QFETCH(QString, login);
        QFETCH(QStringList, permissoes);
        QFETCH(QStringList, negacoes);
        TAmbienteTeste amb({.demo = false});
        // The operations come with the schema: 114000006 is key 6, 114000010 key 10.
        amb.sql(QStringLiteral(
            "INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'Grupo');"
            "INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES (1, 'Matriz', 1);"
            "INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (1, 'ANA'), (2, 'BIA'), (3, 'CAIO'), (4, 'DAVI');"
            "INSERT INTO segUsuario (idPessoa, nmLogin, idFilial) VALUES"
            "  (1, 'ana', 1), (2, 'bia', 1), (3, 'caio', 1), (4, 'davi', 1);"
            "INSERT INTO SegGrupo (idGrupo, nmGrupo, flExclusao) VALUES (1, 'Cadastros', 0), (2, 'Bloqueio', 1), (3, 'Estranho', 2);"
            "INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) VALUES (1, 6), (1, 10), (2, 6), (3, 6), (3, 10);"
            "INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (1, 1), (2, 1), (2, 2), (4, 3);"));
        // logaComo loads both lists from the tables above. They are sorted before comparing, so
        // the result does not depend on the order in which the rows arrive.
        amb.logaComo(login);
        QStringList p = amb.sessao().Permissoes, n = amb.sessao().Negacoes;
        p.sort();
        n.sort();
        QCOMPARE(p, permissoes);
        QCOMPARE(n, negacoes);
    }

    // With idUsuario 0, SelecionaOperacoes leaves the lists as they were instead of clearing them,
    // so the preset entry survives.
    void semUsuarioNadaCarrega()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sessao().idUsuario = 0;
        amb.sessao().Permissoes = QStringList{QStringLiteral("1")};
        amb.sessao().SelecionaOperacoes();
        QCOMPARE(amb.sessao().Permissoes, QStringList{QStringLiteral("1")});
    }
};

QTEST_MAIN(TstPermissoes)
#include "tst_permissoes.moc"
