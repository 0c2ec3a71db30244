// The stored-procedure contract on the embedded database, the explicit
// procedure bodies of the shared tables, transactions, and the statement
// texts sent to the corporate server.
#include "ambiente.h"

#include "data/consulta.h"
#include "data/erros.h"
#include "data/procedimento.h"

#include <QtTest>

namespace {
// Counts rows by putting the argument right after FROM, so a caller may pass a table name followed
// by a WHERE clause, as the company check in consultaRecusada does; the COUNT(*) result is read
// back as an int through the environment's single-value query.
int conta(TAmbienteTeste &amb, const QString &tabela)
{
    return amb.valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
}

// Seed rows for the organisation tables, loaded by the non-demo tests right after the environment
// is built. Later checks depend on them: regional 1 already exists, branch 1 points at company 1,
// and person 1 belongs to groups 1 and 2.
const char *Organizacao = R"(
    INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'Empresa Um');
    INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES (1, 'Matriz', 1);
    INSERT INTO tbgRegional (idRegional, nmRegional) VALUES (1, 'Sul');
    INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES (1, 'Ana'), (2, 'Bruno');
    INSERT INTO segUsuario (idPessoa, nmLogin) VALUES (1, 'ana');
    INSERT INTO SegGrupo (idGrupo, nmGrupo) VALUES (1, 'G1'), (2, 'G2');
    INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (1, 1), (1, 2);
    INSERT INTO tbgMensagem (idMensagem, dsTitulo) VALUES (1, 'Aviso');
)";

// A plan with one objective and two related activities.
const char *Atividades = R"(
    INSERT INTO vltObjetivo (idObjetivo, nmObjetivo, idTipoObjetivo) VALUES (1, 'Objetivo', 3);
    INSERT INTO vltPlanejamento (idPlanejamento, nmPlanejamento, idUsuarioRegistro) VALUES (1, 'Plano', 1);
    INSERT INTO vltPlanejamentoObjetivo (idPlanejamento, idObjetivo) VALUES (1, 1);
    INSERT INTO vltAtividade (idAtividade, nmAtividade, idPlanejamento, idObjetivo, idStatusAtividade, idUsuarioRegistro)
        VALUES (1, 'Um', 1, 1, 10, 1), (2, 'Dois', 1, 1, 10, 1);
    INSERT INTO vltAtividadeRelacionada (idAtividade, idAtividadeRelacionada) VALUES (1, 2);
)";
} // namespace

// Qt Test suite: QTEST_MAIN runs each private slot, and each slot ending in _data supplies the
// rows of the slot with the same name without that suffix. Each test builds its own
// TAmbienteTeste. With .demo = false a test seeds its own rows; the default environment already
// holds the users that the shared-table tests look up by login.
class TstProcedimento : public QObject {
    Q_OBJECT
private slots:
    // An insert procedure whose key parameter is declared input-output with a null value gets the
    // new key back through that parameter, and retorno reports 1 for a write that happened.
    void spiDevolveANovaChave()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Organizacao));
        TProcedimento sp(QStringLiteral("SPItbgRegional"));
        // The explicit QMetaType::Int gives the parameter a type even though its value is null.
        sp.param(QStringLiteral("idRegional"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
        sp.param(QStringLiteral("nmRegional"), QStringLiteral("Norte"));
        sp.executa();
        QCOMPARE(sp.retorno(), 1);
        const int id = sp.valor(QStringLiteral("idRegional")).toInt();
        // Regional 1 comes from the seed, so any newly generated key must be above it.
        QVERIFY(id > 1);
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmRegional FROM tbgRegional WHERE idRegional = :id"),
                           {{QStringLiteral("id"), id}}),
                 QVariant(QStringLiteral("Norte")));
        // The schema prefix and the group suffix are accepted.
        TProcedimento sp2(QStringLiteral("dbo.SPItbgRegional;1"));
        // The '@' prefix on the name is accepted. The input value 0 is not kept as the key: the
        // next check expects the key right after the first insert, e.g. 3 when the first one got
        // 2.
        sp2.param(QStringLiteral("@idRegional"), QMetaType::Int, 0, TProcedimento::EntradaSaida);
        sp2.param(QStringLiteral("@nmRegional"), QStringLiteral("Leste"));
        sp2.executa();
        QCOMPARE(sp2.retorno(), 1);
        // The value is read back without the '@' it was declared with.
        QCOMPARE(sp2.valor(QStringLiteral("idRegional")).toInt(), id + 1);
    }

    // An update procedure only writes the columns it is given. Here nmFantasia is left out, so the
    // seeded trade name must survive next to the new legal name.
    void spuAlteraSoAsColunasDadas()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Organizacao));
        TProcedimento sp(QStringLiteral("SPUtbgEmpresa"));
        // param returns the procedure itself, which lets calls be chained.
        sp.param(QStringLiteral("idEmpresa"), 1).param(QStringLiteral("nmRazaoSocial"), QStringLiteral("Empresa Um Ltda."));
        sp.executa();
        QCOMPARE(sp.retorno(), 1);
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmFantasia || '/' || nmRazaoSocial FROM tbgEmpresa")),
                 QVariant(QStringLiteral("Empresa Um/Empresa Um Ltda.")));
    }

    // A delete on a two-column key removes only the matching pair. Person 1 starts in groups 1 and
    // 2, so after removing (1, 2) the only group left for anyone is 1.
    void spdChaveComposta()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Organizacao));
        TProcedimento sp(QStringLiteral("SPDsegUsuarioGrupo"));
        sp.param(QStringLiteral("idPessoa"), 1).param(QStringLiteral("idGrupo"), 2);
        sp.executa();
        QCOMPARE(sp.retorno(), 1);
        QCOMPARE(amb.valor(QStringLiteral("SELECT group_concat(idGrupo) FROM segUsuarioGrupo")), QVariant(QStringLiteral("1")));
    }

    // A write the database refuses is not an error: @Retorno is -1, the
    // reason is told in Portuguese (what stopped it and where, never the
    // engine's text), and nothing changed.
    void escritaRecusada_data()
    {
        // Each row gives the procedure, its input parameters by name, the table whose row count
        // must stay the same, and the exact Portuguese reason expected.
        QTest::addColumn<QString>("procedimento");
        QTest::addColumn<QVariantMap>("parametros");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("motivo");
        // Person 2 has no login row, so the collision is with the seeded login that differs only
        // in case. The reason names the table by a readable plural label, not by its identifier.
        QTest::newRow("chave única") << "SPIsegUsuario" << QVariantMap{{"idPessoa", 2}, {"nmLogin", "ANA"}}
                                     << "segUsuario" << "Já existe um registro com estes dados em usuários.";
        // Company 99 does not exist. The reason names the label of the referenced table.
        QTest::newRow("chave estrangeira")
            << "SPItbgFilial" << QVariantMap{{"nmFilial", "Nova"}, {"idEmpresa", 99}} << "tbgFilial"
            << "Um registro escolhido em empresas foi excluído por outro usuário.";
        // The name is passed as null and the key is not passed at all.
        QTest::newRow("não nulo") << "SPItbgRegional" << QVariantMap{{"nmRegional", QVariant()}} << "tbgRegional"
                                  << "Um campo obrigatório não foi preenchido em regionais.";
        // A type value of 5 breaks a check rule on the message table.
        QTest::newRow("verificação") << "SPItbgMensagem" << QVariantMap{{"dsTitulo", "x"}, {"nnTipoMensagem", 5}}
                                     << "tbgMensagem" << "Um valor informado não é aceito em mensagens.";
        // An update or delete of a key that is not there changes no row and is reported as a
        // refusal, not as success.
        QTest::newRow("alteração sem registro")
            << "SPUtbgRegional" << QVariantMap{{"idRegional", 99}, {"nmRegional", "x"}} << "tbgRegional"
            << "Este registro foi excluído por outro usuário.";
        QTest::newRow("exclusão sem registro") << "SPDtbgRegional" << QVariantMap{{"idRegional", 99}} << "tbgRegional"
                                               << "Este registro foi excluído por outro usuário.";
        // Company 1 is referenced by the seeded branch 1. The reason names the label of the table
        // that uses it.
        QTest::newRow("exclusão de registro usado")
            << "SPDtbgEmpresa" << QVariantMap{{"idEmpresa", 1}} << "tbgEmpresa"
            << "Este registro está sendo usado por filiais e não pode ser excluído.";
        // A body of its own: the same pair twice.
        QTest::newRow("corpo explícito, relação repetida")
            << "SPIvltAtividadeRelacionada" << QVariantMap{{"idAtividade", 1}, {"idAtividadeRelacionada", 2}}
            << "vltAtividadeRelacionada" << "Já existe um registro com estes dados em atividades relacionadas.";
        // Rows of two tables use the plan: both are named.
        QTest::newRow("corpo explícito, exclusão de registro usado")
            << "SPDvltPlanejamento" << QVariantMap{{"idPlanejamento", 1}} << "vltPlanejamento"
            << "Este registro está sendo usado por objetivos dos planejamentos e atividades e não pode ser excluído.";
    }

    // Both seed sets are loaded so that every row's foreign keys can be met. The row count taken
    // before the call must be unchanged after the refused write.
    void escritaRecusada()
    {
        QFETCH(QString, procedimento);
        QFETCH(QVariantMap, parametros);
        QFETCH(QString, tabela);
        QFETCH(QString, motivo);
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Organizacao));
        amb.sql(QString::fromUtf8(Atividades));
        const int linhas = conta(amb, tabela);
        TProcedimento sp(procedimento);
        // QVariantMap iterates in key order. Every entry goes in through the two-argument param,
        // with no direction given.
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            sp.param(it.key(), it.value());
        sp.executa();
        // A refusal does not throw from executa; it shows only as retorno -1.
        QCOMPARE(sp.retorno(), -1);
        QCOMPARE(sp.mensagemRejeicao(), motivo);
        QCOMPARE(conta(amb, tabela), linhas);
        // A caller's message comes first, then the reason.
        QCOMPARE(sp.textoRejeicao(QStringLiteral("Tentativa de Excluir falhou!")),
                 QStringLiteral("Tentativa de Excluir falhou!\n\n") + motivo);
        // A write that must happen says the same.
        try {
            // executaGravacao turns the same refusal into an ErroBanco that carries the same
            // reason, so the QFAIL after it must not be reached.
            sp.executaGravacao();
            QFAIL("sem erro");
        } catch (const ErroBanco &e) {
            QCOMPARE(e.mensagem(), motivo);
        }
        // The connection goes on normally afterwards.
        QCOMPARE(conta(amb, tabela), linhas);
        // A plain read of the seeded login still works on the same connection after the refusal.
        QCOMPARE(amb.valor(QStringLiteral("SELECT nmLogin FROM segUsuario WHERE idPessoa = 1")), QVariant(QStringLiteral("ana")));
    }

    // A rule of the engine whose text the reader does not know is refused
    // in Portuguese all the same.
    void regraDesconhecidaEmPortugues()
    {
        TAmbienteTeste amb({.demo = false});
        // This table is created on the spot, and there is no procedure written for it. The next
        // lines show that an SPI name built from any table name still resolves. STRICT makes the
        // engine refuse text in the integer column.
        amb.sql(QStringLiteral("CREATE TABLE tstEstrita (idEstrita INTEGER PRIMARY KEY, nrValor INTEGER) STRICT;"));
        TProcedimento sp(QStringLiteral("SPItstEstrita"));
        sp.param(QStringLiteral("idEstrita"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
        sp.param(QStringLiteral("nrValor"), QStringLiteral("dez"));
        sp.executa();
        QCOMPARE(sp.retorno(), -1);
        // When the reason cannot be told more precisely, the generic Portuguese sentence is
        // returned instead of the engine's text.
        QCOMPARE(sp.mensagemRejeicao(), QStringLiteral("O banco de dados não aceitou estes dados."));
    }

    // A statement of the program's own that the database refuses tells the
    // same reasons, on the same connection.
    void consultaRecusada_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("motivo");
        // Without a procedure, the reasons name no particular table: a used record is said to be
        // used by other records in general, and a broken foreign key names no table at all.
        QTest::newRow("exclusão de registro usado") << "DELETE FROM tbgEmpresa WHERE idEmpresa = :id"
                                                    << "Este registro está sendo usado por outros cadastros e não pode ser excluído.";
        QTest::newRow("chave repetida") << "INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (:id, 'Outra')"
                                        << "Já existe um registro com estes dados em empresas.";
        QTest::newRow("chave estrangeira") << "UPDATE tbgFilial SET idEmpresa = 99 WHERE idFilial = :id"
                                           << "Um registro escolhido foi excluído por outro usuário.";
    }

    void consultaRecusada()
    {
        QFETCH(QString, sql);
        QFETCH(QString, motivo);
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Organizacao));
        TConsulta q(sql);
        // Each statement in the data rows uses :id, and all of them bind it to 1.
        q.bind(QStringLiteral("id"), 1);
        try {
            // Unlike TProcedimento::executa, TConsulta::executa throws ErroBanco when the database
            // refuses the statement.
            q.executa();
            QFAIL("sem erro");
        } catch (const ErroBanco &e) {
            QCOMPARE(e.mensagem(), motivo);
        }
        // Exactly one seeded company must remain: the delete did not happen and the duplicate was
        // not added.
        QCOMPARE(conta(amb, QStringLiteral("tbgEmpresa WHERE nmFantasia = 'Empresa Um'")), 1);
    }

    // An error raised on purpose by the database reaches the caller with its text.
    void erroDoServidorPassaAdiante()
    {
        TAmbienteTeste amb({.demo = false});
        // RAISE(ABORT) makes the trigger stop the insert with a text of its own choosing.
        amb.sql(QStringLiteral("CREATE TRIGGER trgRegionalProibida BEFORE INSERT ON tbgRegional "
                               "WHEN NEW.nmRegional = 'Proibida' "
                               "BEGIN SELECT RAISE(ABORT, 'Região proibida pela regra do servidor.'); END;"));
        TProcedimento sp(QStringLiteral("SPItbgRegional"));
        sp.param(QStringLiteral("idRegional"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
        sp.param(QStringLiteral("nmRegional"), QStringLiteral("Proibida"));
        try {
            // An error raised on purpose is thrown as ErroBanco with its text unchanged, rather
            // than turned into retorno -1.
            sp.executa();
            QFAIL("sem erro");
        } catch (const ErroBanco &e) {
            QCOMPARE(e.mensagem(), QStringLiteral("Região proibida pela regra do servidor."));
        }
        // No seed was loaded, so 0 rows shows that the aborted insert left nothing behind.
        QCOMPARE(conta(amb, QStringLiteral("tbgRegional")), 0);
    }

    void procedimentoInexistente()
    {
        TAmbienteTeste amb({.demo = false});
        TProcedimento sp(QStringLiteral("SPItabelaQueNaoExiste"));
        sp.param(QStringLiteral("x"), 1);
        // A procedure name for a table that does not exist throws instead of returning -1.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, sp.executa());
        TProcedimento semChave(QStringLiteral("SPUtbgRegional"));
        semChave.param(QStringLiteral("nmRegional"), QStringLiteral("x"));
        // An update without its key parameter also throws instead of being treated as a refusal.
        QVERIFY_THROWS_EXCEPTION(ErroBanco, semChave.executa());
    }

    // --- transactions ---

    void transacaoDesfeitaPorInteiro()
    {
        TAmbienteTeste amb({.demo = false});
        // Builds a new procedure on each call and returns its retorno, so each insert stands alone
        // inside the same open transaction.
        auto insere = [](const QVariant &nome) {
            TProcedimento sp(QStringLiteral("SPItbgRegional"));
            sp.param(QStringLiteral("idRegional"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
            sp.param(QStringLiteral("nmRegional"), nome);
            sp.executa();
            return sp.retorno();
        };
        amb.sql(QStringLiteral("CREATE TRIGGER trgRegionalProibida BEFORE INSERT ON tbgRegional "
                               "WHEN NEW.nmRegional = 'Proibida' BEGIN SELECT RAISE(ABORT, 'proibida'); END;"));
        // An error half-way: everything written before it is undone.
        try {
            // The trigger's abort throws out of insere, so confirma is never reached. Leaving the
            // scope during the exception undoes the two earlier inserts.
            TTransacao t;
            QCOMPARE(insere(QStringLiteral("Um")), 1);
            QCOMPARE(insere(QStringLiteral("Dois")), 1);
            insere(QStringLiteral("Proibida"));
            t.confirma();
            QFAIL("sem erro");
        } catch (const ErroBanco &) {
        }
        QCOMPARE(conta(amb, QStringLiteral("tbgRegional")), 0);
        // Once the transaction object is gone, no transaction is left open on the connection.
        QVERIFY(!amb.dm().emTransacao());

        // Left without confirming: undone.
        {
            // A transaction that leaves its scope without confirma is undone, just like one left
            // by an exception.
            TTransacao t;
            insere(QStringLiteral("Três"));
        }
        QCOMPARE(conta(amb, QStringLiteral("tbgRegional")), 0);

        // A refused write inside a transaction undoes only itself; finding
        // the tables of a broken foreign key leaves the key checks as they
        // were (the second one is refused at once too, not at the commit).
        amb.sql(QStringLiteral("INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'Empresa Um');"
                               "INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES (1, 'Matriz', 1);"));
        // Deleting company 1 must be refused because of branch 1, which is inserted just above.
        auto excluiEmpresa = [] {
            TProcedimento sp(QStringLiteral("SPDtbgEmpresa"));
            sp.param(QStringLiteral("idEmpresa"), 1);
            sp.executa();
            return sp.retorno();
        };
        {
            TTransacao t;
            QCOMPARE(insere(QStringLiteral("Quatro")), 1);
            // The null name is refused, but only that statement is undone; the earlier insert
            // stays part of the transaction.
            QCOMPARE(insere(QVariant()), -1); // not null
            QCOMPARE(excluiEmpresa(), -1);    // used by a branch
            // The same delete is refused again straight away, which shows the foreign-key checks
            // stayed immediate after the first refusal.
            QCOMPARE(excluiEmpresa(), -1);
            // Opening a second transaction while one is active throws ErroBanco.
            QVERIFY_THROWS_EXCEPTION(ErroBanco, TTransacao());
            t.confirma();
        }
        // After the commit, the company and the branch are still there, and the only regional kept
        // is the one inserted before the refusals.
        QCOMPARE(conta(amb, QStringLiteral("tbgEmpresa")), 1);
        QCOMPARE(conta(amb, QStringLiteral("tbgFilial")), 1);
        QCOMPARE(amb.valor(QStringLiteral("SELECT group_concat(nmRegional) FROM tbgRegional")),
                 QVariant(QStringLiteral("Quatro")));
    }

    // --- explicit bodies of the shared tables ---

    void spiSegConexao()
    {
        TAmbienteTeste amb;
        // The session clock is fixed to this moment, milliseconds included, so the stored
        // dtConexao must equal it exactly. The procedure takes its connection time from that
        // clock, as no time is passed in.
        const QDateTime momento(QDate(2025, 6, 2), QTime(8, 15, 30, 250));
        amb.sessao().relogio().fixa(momento);
        TProcedimento sp(QStringLiteral("SPIsegConexao"));
        sp.param(QStringLiteral("idPessoa"), 2)
            .param(QStringLiteral("nmLogin"), QStringLiteral("maria"))
            .param(QStringLiteral("nmSistema"), QStringLiteral("Velto"))
            .param(QStringLiteral("nnVersao"), QStringLiteral("1.0.8.3"));
        sp.executa();
        QCOMPARE(sp.retorno(), 1);
        // Exactly one connection row must exist: the first proximo finds it and the second finds
        // none.
        TConsulta q(QStringLiteral("SELECT idPessoa, nmLogin, nmSistema, nnVersao, dtConexao FROM segConexao"));
        q.abre();
        QVERIFY(q.proximo());
        QCOMPARE(q.valor(QStringLiteral("idPessoa")).toInt(), 2);
        QCOMPARE(q.valor(QStringLiteral("nnVersao")).toString(), QStringLiteral("1.0.8.3"));
        QCOMPARE(q.valor(QStringLiteral("dtConexao")).toDateTime(), momento);
        QVERIFY(!q.proximo());
    }

    void spuSegUsuarioFilial()
    {
        TAmbienteTeste amb;
        // Returns retorno for one change of a user's branch, so each case below reads as a single
        // comparison.
        auto executa = [](int pessoa, int filial) {
            TProcedimento sp(QStringLiteral("SPUsegUsuario_idFilial"));
            sp.param(QStringLiteral("idPessoa"), pessoa).param(QStringLiteral("idFilial"), filial);
            sp.executa();
            return sp.retorno();
        };
        QCOMPARE(executa(2, 1), 1);
        // The user changed as person 2 is read back by login, so the default environment must give
        // that login to person 2.
        QCOMPARE(amb.valor(QStringLiteral("SELECT idFilial FROM segUsuario WHERE nmLogin = 'maria'")).toInt(), 1);
        QCOMPARE(executa(999, 1), -1);  // no such user
        QCOMPARE(executa(2, 999), -1);  // no such branch
        // Both refused calls left the branch set by the first call.
        QCOMPARE(amb.valor(QStringLiteral("SELECT idFilial FROM segUsuario WHERE nmLogin = 'maria'")).toInt(), 1);
    }

    void spuSegUsuarioAlteracaoSenha()
    {
        TAmbienteTeste amb;
        const QDateTime vencimento(QDate(2027, 2, 28), QTime(10, 0));
        TProcedimento sp(QStringLiteral("SPUsegUsuarioAlteracaoSenha"));
        // Person 4 is read back by the login 'ana' below. The digest is stored exactly as given,
        // because the check compares it with a fresh DigestoSenha of the same text.
        sp.param(QStringLiteral("idPessoa"), 4)
            .param(QStringLiteral("dtVencimentoSenha"), vencimento)
            .param(QStringLiteral("dsSenha"), TGeral::DigestoSenha(QStringLiteral("nova123")));
        sp.executa();
        QCOMPARE(sp.retorno(), 1);
        TConsulta q(QStringLiteral("SELECT dsSenha, dtVencimentoSenha FROM segUsuario WHERE nmLogin = 'ana'"));
        q.abre();
        QVERIFY(q.proximo());
        QCOMPARE(q.valor(QStringLiteral("dsSenha")).toString(), TGeral::DigestoSenha(QStringLiteral("nova123")));
        QCOMPARE(q.valor(QStringLiteral("dtVencimentoSenha")).toDateTime(), vencimento);
        // No expiry stays no expiry.
        TProcedimento semVencimento(QStringLiteral("SPUsegUsuarioAlteracaoSenha"));
        // A typed null expiry is written as null, and the row for person 1 is then read back by
        // the 'admin' login.
        semVencimento.param(QStringLiteral("idPessoa"), 1)
            .param(QStringLiteral("dtVencimentoSenha"), QMetaType::QDateTime, QVariant())
            .param(QStringLiteral("dsSenha"), TGeral::DigestoSenha(QStringLiteral("outra123")));
        semVencimento.executa();
        QCOMPARE(semVencimento.retorno(), 1);
        QVERIFY(amb.valor(QStringLiteral("SELECT dtVencimentoSenha FROM segUsuario WHERE nmLogin = 'admin'")).isNull());
        TProcedimento ninguem(QStringLiteral("SPUsegUsuarioAlteracaoSenha"));
        // The expiry parameter is left out here. An unknown person gives -1.
        ninguem.param(QStringLiteral("idPessoa"), 999).param(QStringLiteral("dsSenha"), QStringLiteral("x"));
        ninguem.executa();
        QCOMPARE(ninguem.retorno(), -1);
    }

    void spiTbgMensagemLida()
    {
        TAmbienteTeste amb;
        amb.sql(QStringLiteral("INSERT INTO tbgMensagem (idMensagem, dsTitulo) VALUES (10, 'Bem-vindo')"));
        const QDateTime momento(QDate(2025, 1, 31), QTime(17, 45));
        amb.sessao().relogio().fixa(momento);
        TProcedimento sp(QStringLiteral("SPItbgMensagemLida"));
        // The key is declared output-only (Saida), unlike the input-output keys used earlier.
        sp.param(QStringLiteral("idMensagemLida"), QMetaType::Int, QVariant(), TProcedimento::Saida);
        sp.param(QStringLiteral("idUsuario"), 2).param(QStringLiteral("idMensagem"), 10);
        // With a null reading time, the procedure stores the session clock's fixed moment instead.
        sp.param(QStringLiteral("dtLeitura"), QMetaType::QDateTime, QVariant());
        sp.executa();
        QCOMPARE(sp.retorno(), 1);
        const int id = sp.valor(QStringLiteral("idMensagemLida")).toInt();
        QVERIFY(id > 0);
        QCOMPARE(amb.valor(QStringLiteral("SELECT dtLeitura FROM tbgMensagemLida WHERE idMensagemLida = :id"),
                           {{QStringLiteral("id"), id}}).toDateTime(),
                 momento);
        // The moment given by the caller wins; an unknown message is refused.
        const QDateTime dado(QDate(2025, 1, 30), QTime(9, 0));
        // The same procedure object is run again with a new value for dtLeitura. The next check
        // expects a second row holding exactly that moment.
        sp.param(QStringLiteral("dtLeitura"), dado);
        sp.executa();
        QCOMPARE(amb.valor(QStringLiteral("SELECT MAX(dtLeitura) FROM tbgMensagemLida WHERE idMensagemLida <> :id"),
                           {{QStringLiteral("id"), id}}).toDateTime(),
                 dado);
        // Message 999 does not exist, so this third run is refused, and the total stays at the two
        // rows written before.
        sp.param(QStringLiteral("idMensagem"), 999);
        sp.executa();
        QCOMPARE(sp.retorno(), -1);
        QCOMPARE(conta(amb, QStringLiteral("tbgMensagemLida")), 2);
    }

    // --- the corporate server's statement texts ---

    void textoExecSqlServer_data()
    {
        // caso picks which procedure textoExecSqlServer builds; the expected text differs for
        // each.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("esperado");
        // Each output parameter becomes a DECLARE @pN, numbered in declaration order and filled
        // through ?. It is passed as OUTPUT and read back by a final SELECT under its own name.
        // Inputs are bound directly as ?.
        QTest::newRow("insert") << 0
                                << "SET NOCOUNT ON; DECLARE @p1 INT = ?; DECLARE @p2 INT = ?; "
                                   "EXEC SPItbgRegional @idRegional = @p1 OUTPUT, @nmRegional = ?, "
                                   "@Retorno = @p2 OUTPUT; SELECT @p1 AS [idRegional], @p2 AS [Retorno];";
        // Type mapping: a QDateTime becomes DATETIME, a QString NVARCHAR(MAX) and an Int INT. The
        // bool and double inputs are just ?, and the dbo. prefix is kept in the EXEC.
        QTest::newRow("tipos") << 1
                               << "SET NOCOUNT ON; DECLARE @p1 DATETIME = ?; DECLARE @p2 NVARCHAR(MAX) = ?; "
                                  "DECLARE @p3 INT = ?; "
                                  "EXEC dbo.SPUx @id = ?, @dt = @p1 OUTPUT, @fl = ?, @vl = ?, @ds = @p2 OUTPUT, "
                                  "@Retorno = @p3 OUTPUT; SELECT @p1 AS [dt], @p2 AS [ds], @p3 AS [Retorno];";
        // With no output parameter there is no DECLARE and no closing SELECT, only SET NOCOUNT ON
        // and the EXEC.
        QTest::newRow("só entradas") << 2 << "SET NOCOUNT ON; EXEC SPDx @id = ?;";
    }

    void textoExecSqlServer()
    {
        QFETCH(int, caso);
        QFETCH(QString, esperado);
        TProcedimento p(caso == 0 ? QStringLiteral("SPItbgRegional") : caso == 1 ? QStringLiteral("dbo.SPUx")
                                                                                 : QStringLiteral("SPDx"));
        if (caso == 0) {
            p.param(QStringLiteral("idRegional"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
            // This value holds a quote and a statement, so the test can check below that it never
            // appears in the text.
            p.param(QStringLiteral("nmRegional"), QStringLiteral("x'); DROP TABLE t; --"));
        } else if (caso == 1) {
            p.param(QStringLiteral("id"), 1);
            p.param(QStringLiteral("dt"), QMetaType::QDateTime, QVariant(), TProcedimento::Saida);
            p.param(QStringLiteral("fl"), true);
            p.param(QStringLiteral("vl"), 2.5);
            p.param(QStringLiteral("ds"), QMetaType::QString, QVariant(), TProcedimento::EntradaSaida);
        } else {
            p.param(QStringLiteral("id"), 1);
            // This case adds no Retorno, so it is checked here and the method returns early.
            QCOMPARE(TDMPai::textoExecSqlServer(p), esperado);
            return;
        }
        // Retorno is added last, so it takes the last @pN and the last column of the SELECT.
        p.param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::Saida);
        const QString texto = TDMPai::textoExecSqlServer(p);
        QCOMPARE(texto, esperado);
        // Values are bound, never written into the text.
        QVERIFY(!texto.contains(QStringLiteral("DROP")));
    }

    void textoConexaoOdbc_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("esperado");
        // The value is wrapped in braces and each closing brace inside it is doubled, so a;b}c
        // becomes {a;b}}c}. For the FreeTDS rows, the instance after the backslash is dropped when
        // a port follows and kept when there is none, and the charset and TDS version keywords are
        // added.
        QTest::newRow("FreeTDS, instância e porta")
            << "FreeTDS" << "srvbd01\\corporativo,1433"
            << "DRIVER={FreeTDS};SERVER={srvbd01,1433};DATABASE={doRozerozovoz};APP={Velto};UID={conta};"
               "PWD={a;b}}c};ClientCharset=UTF-8;TDS_Version=7.4";
        QTest::newRow("FreeTDS, só instância")
            << "FreeTDS" << "srvbd01\\corporativo"
            << "DRIVER={FreeTDS};SERVER={srvbd01\\corporativo};DATABASE={doRozerozovoz};APP={Velto};UID={conta};"
               "PWD={a;b}}c};ClientCharset=UTF-8;TDS_Version=7.4";
        // The driver is also recognised by its library path, which gets the same server handling
        // and extra keywords.
        QTest::newRow("FreeTDS pelo caminho da biblioteca")
            << "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so" << "srvbd01,1433"
            << "DRIVER={/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so};SERVER={srvbd01,1433};DATABASE={doRozerozovoz};"
               "APP={Velto};UID={conta};PWD={a;b}}c};ClientCharset=UTF-8;TDS_Version=7.4";
        // For any other driver, the server is passed as written and no extra keywords follow.
        QTest::newRow("driver do fabricante")
            << "ODBC Driver 18 for SQL Server" << "srvbd01\\corporativo,1433"
            << "DRIVER={ODBC Driver 18 for SQL Server};SERVER={srvbd01\\corporativo,1433};DATABASE={doRozerozovoz};"
               "APP={Velto};UID={conta};PWD={a;b}}c}";
    }

    void textoConexaoOdbc()
    {
        QFETCH(QString, driver);
        QFETCH(QString, servidor);
        QFETCH(QString, esperado);
        TConfigConexao c;
        c.motor = TDialeto::Motor::SqlServer;
        c.driverOdbc = driver;
        c.servidor = servidor;
        c.database = QStringLiteral("doRozerozovoz");
        c.aplicacao = QStringLiteral("Velto");
        c.usuario = QStringLiteral("conta");
        c.senha = QStringLiteral("a;b}c");
        QCOMPARE(TDMPai::textoConexaoOdbc(c), esperado);
        // A value cannot add keywords of its own.
        c.database = QStringLiteral("x};PWD={outra");
        // The braces in the value are doubled the same way, so the injected PWD text stays inside
        // the DATABASE value.
        QVERIFY(TDMPai::textoConexaoOdbc(c).contains(QStringLiteral("DATABASE={x}};PWD={outra}")));
    }

    // The session reads the fixed account from the installation's file only.
    void contaDoServidorVemDaInstalacao()
    {
        // .conectar = false builds a session that is not connected, so only the configuration is
        // looked at.
        TAmbienteTeste amb({.demo = false, .conectar = false});
        TGeral &s = amb.sessao();
        // Setting the driver to this name selects the SqlServer engine. The account stays empty
        // until the installation file provides one.
        s.Conexao.Driver = QStringLiteral("SQLServer");
        s.Servidor = QStringLiteral("srv\\inst,1433");
        TConfigConexao c = s.ConfigConexao();
        QCOMPARE(c.motor, TDialeto::Motor::SqlServer);
        QVERIFY(c.usuario.isEmpty());
        TArquivoIni inst = s.Instalacao();
        inst.defineValor(QStringLiteral("BancoCorporativo"), QStringLiteral("Usuario"), QStringLiteral("conta_fixa"));
        inst.defineValor(QStringLiteral("BancoCorporativo"), QStringLiteral("Senha"), QStringLiteral("segredo"));
        // grava reports whether the file was written. The next ConfigConexao call reads the
        // account from it, so the configuration is built again on each call.
        QVERIFY(inst.grava());
        c = s.ConfigConexao();
        QCOMPARE(c.usuario, QStringLiteral("conta_fixa"));
        QCOMPARE(c.senha, QStringLiteral("segredo"));
        QCOMPARE(c.aplicacao, QStringLiteral("Velto"));
        QCOMPARE(c.servidor, QStringLiteral("srv\\inst,1433"));
        // Config.ini never holds it.
        for (const QString &secao : s.Ini->secoes())
            QVERIFY(!s.Ini->chaves(secao).join(u' ').contains(QStringLiteral("Senha")));
        // With the driver cleared, the engine falls back to Embutido and no password is carried.
        s.Conexao.Driver.clear();
        QCOMPARE(s.ConfigConexao().motor, TDialeto::Motor::Embutido);
        QVERIFY(s.ConfigConexao().senha.isEmpty());
    }
};

QTEST_MAIN(TstProcedimento)
#include "tst_procedimento.moc"
