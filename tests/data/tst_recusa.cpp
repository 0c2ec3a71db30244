// How a refused write or delete reaches the user: the texts of both backends
// (the embedded engine's, and the corporate server's in English and in
// Portuguese, with and without the error number) read into one Portuguese
// sentence that says what stopped it and where.
#include "data/recusa.h"

#include <QtTest>

// Qt Test class; each private slot is one test, and a slot ending in _data feeds rows to the slot
// of the same name, which QTest runs once per row.
class TstRecusa : public QObject {
    Q_OBJECT
private slots:
    // Each row is the backend's text, its native error code, the procedure and SQL statement that
    // make up the context, and the expected Portuguese sentence; an empty expected sentence means
    // the text is not a refusal.
    void le_data()
    {
        // QTest fills columns by position, so each newRow must supply its five values in this
        // order; a missing or extra value fails that row.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("procedimento");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mensagem");

        // Template for deletes blocked by a reference; usado.arg("atividades") gives "Este
        // registro está sendo usado por atividades e não pode ser excluído."
        const QString usado = QStringLiteral("Este registro está sendo usado por %1 e não pode ser excluído.");
        // The embedded engine: the table comes from its text, else from the
        // statement or the procedure.
        QTest::newRow("embutido: chave única")
            << "UNIQUE constraint failed: vltAtividadeRelacionada.idAtividade, vltAtividadeRelacionada.idAtividadeRelacionada"
            << "" << "SPIvltAtividadeRelacionada" << ""
            << "Já existe um registro com estes dados em atividades relacionadas.";
        // The text carries the driver's trailing words and the code "19", and there is no
        // procedure, so the register comes from the table in the INSERT statement.
        QTest::newRow("embutido: não nulo, pelo QSQLITE")
            << "NOT NULL constraint failed: vltStatusAtividade.nmStatusAtividade Unable to fetch row" << "19" << ""
            << "INSERT INTO vltStatusAtividade (nmStatusAtividade) VALUES (:n)"
            << "Um campo obrigatório não foi preenchido em status de atividade.";
        // The CHECK text names only an expression, and the statement's quoted table is used ahead
        // of the procedure. The procedure would have given objetivos, but the expected sentence
        // says status de atividade.
        QTest::newRow("embutido: verificação, tabela do comando")
            << "CHECK constraint failed: length(trim(nmStatusAtividade)) > 0" << "" << "SPUvltObjetivo_AlterarValidacao"
            << "UPDATE \"vltStatusAtividade\" SET \"nmStatusAtividade\" = ? WHERE \"idStatusAtividade\" = ?"
            << "Um valor informado não é aceito em status de atividade.";
        // With no statement, the table comes from the procedure name. The "dbo." schema, the
        // trailing version digit and the ";1" suffix are all dropped, so "dbo.SPIvltAtividade3;1"
        // resolves to atividades.
        QTest::newRow("embutido: verificação, tabela do procedimento")
            << "CHECK constraint failed: ckx" << "" << "dbo.SPIvltAtividade3;1" << ""
            << "Um valor informado não é aceito em atividades.";
        // A DELETE with no procedure and no known referencing tables falls back to the generic
        // "outros cadastros" wording.
        QTest::newRow("embutido: chave estrangeira numa exclusão, sem saber quem usa")
            << "FOREIGN KEY constraint failed" << "" << "" << "DELETE FROM vltObjetivo WHERE idObjetivo = :id"
            << "Este registro está sendo usado por outros cadastros e não pode ser excluído.";
        // The same engine text under an insert procedure (SPI) means a chosen record vanished. No
        // register is named, because the engine names no table.
        QTest::newRow("embutido: chave estrangeira numa inclusão")
            << "FOREIGN KEY constraint failed" << "" << "SPIvltPontoPlanejamento" << ""
            << "Um registro escolhido foi excluído por outro usuário.";

        // SQL Server: the table is the quoted name with its schema; the rule
        // by number or by text (the native code QODBC gives may be the
        // "statement has been terminated" that follows).
        QTest::newRow("servidor: chave primária")
            << "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_vltAtividadeRelacionada'. Cannot insert "
               "duplicate key in object 'dbo.vltAtividadeRelacionada'. The duplicate key value is (12, 15). "
               "[FreeTDS][SQL Server]The statement has been terminated."
            << "3621" << "SPIvltAtividadeRelacionada" << ""
            << "Já existe um registro com estes dados em atividades relacionadas.";
        // The text is in Portuguese and the code is 2601; the quoted 'dbo.segUsuario' loses its
        // schema and resolves to usuários.
        QTest::newRow("servidor: índice único, em português")
            << "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Não é possível inserir a linha de chave "
               "duplicada no objeto 'dbo.segUsuario' com índice exclusivo 'UQ_segUsuario_nmLogin'. O valor de chave "
               "duplicada é (ana)."
            << "2601" << "SPIsegUsuario" << "" << "Já existe um registro com estes dados em usuários.";
        // On a DELETE refused by a reference, the table quoted in the text is the referencing one,
        // so the sentence names who uses the record.
        QTest::newRow("servidor: referência numa exclusão")
            << "[FreeTDS][SQL Server]The DELETE statement conflicted with the REFERENCE constraint "
               "\"FK_vltAtividade_vltObjetivo\". The conflict occurred in database \"doRozerozovoz\", table "
               "\"dbo.vltAtividade\", column 'idObjetivo'."
            << "547" << "SPDvltObjetivo" << "" << usado.arg(QStringLiteral("atividades"));
        // The code is empty here, so the kind of refusal has to be recognised from the Portuguese
        // words alone.
        QTest::newRow("servidor: referência, em português, sem número")
            << "A instrução DELETE conflitou com a restrição do REFERENCE \"FK_vltPontoBrainstorm_vltBrainStorm\". O "
               "conflito ocorreu no banco de dados \"doRozerozovoz\", tabela \"dbo.vltPontoBrainstorm\", column "
               "'idBrainstorm'."
            << "" << "SPDvltBrainStorm" << "" << usado.arg(QStringLiteral("pontos de brainstorm"));
        // On an INSERT, the table quoted for code 547 is the referenced one, so the sentence names
        // the register whose record was removed. Contrast the embedded row above, which can name
        // none.
        QTest::newRow("servidor: chave estrangeira numa inclusão")
            << "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_vltAtividade_vltObjetivo\". The "
               "conflict occurred in database \"doRozerozovoz\", table \"dbo.vltObjetivo\", column 'idObjetivo'."
            << "547" << "SPIvltAtividade3" << ""
            << "Um registro escolhido em objetivos foi excluído por outro usuário.";
        // Code 547 also covers CHECK conflicts; the wording of the text, not the number, decides
        // the kind.
        QTest::newRow("servidor: verificação")
            << "The UPDATE statement conflicted with the CHECK constraint \"CK_vltAtividade_nrProgresso\". The conflict "
               "occurred in database \"doRozerozovoz\", table \"dbo.vltAtividade\", column 'nrProgresso'."
            << "547" << "SPUvltAtividade3" << "" << "Um valor informado não é aceito em atividades.";
        // Here the table comes as database.schema.table, and only its last part picks the
        // register.
        QTest::newRow("servidor: nulo")
            << "Cannot insert the value NULL into column 'nmStatusAtividade', table "
               "'doRozerozovoz.dbo.vltStatusAtividade'; column does not allow nulls. INSERT fails."
            << "515" << "SPIvltStatusAtividade" << ""
            << "Um campo obrigatório não foi preenchido em status de atividade.";
        // For a table outside the known registers, the sentence loses its " em …" tail but still
        // counts as a refusal.
        QTest::newRow("servidor: tabela que o programa não conhece")
            << "Violation of UNIQUE KEY constraint 'UQ_x'. Cannot insert duplicate key in object 'dbo.tstProjeto'."
            << "2627" << "" << "" << "Já existe um registro com estes dados.";

        // Not refusals: the text goes on as it is.
        QTest::newRow("erro de sintaxe") << "near \"SELEC\": syntax error" << "1" << "" << "" << "";
        // A message a procedure raises on purpose is not a refusal. existe() is false, so the
        // caller can show the text unchanged.
        QTest::newRow("erro levantado de propósito")
            << "Este status é usado por atividades e não pode ser excluído." << "1811" << "SPDvltStatusAtividade" << ""
            << "";
        // A missing object (208) is not a refusal either.
        QTest::newRow("servidor: outro erro") << "Invalid object name 'dbo.vltNada'." << "208" << "" << "" << "";
    }

    // Runs once per le_data row, checking the sentence and that existe() holds exactly when a
    // sentence is expected.
    void le()
    {
        QFETCH(QString, texto);
        QFETCH(QString, codigo);
        QFETCH(QString, procedimento);
        QFETCH(QString, sql);
        QFETCH(QString, mensagem);
        // Designated initializers must follow the declaration order of Contexto's fields. The
        // fields not named here, including chaveDe and chavePara, keep their defaults.
        const TRecusa r = TRecusa::Le(texto, codigo, {.procedimento = procedimento, .sql = sql});
        QCOMPARE(r.mensagem(), mensagem);
        QCOMPARE(r.existe(), !mensagem.isEmpty());
    }

    // The embedded engine does not name the tables of a broken foreign key;
    // the caller that found them has them named.
    void chaveEstrangeiraComAsTabelas()
    {
        // chaveDe lists the tables holding keys to the record and chavePara the table it points
        // to. tstDesconhecida resolves to no register and is left out, and the other three are
        // joined with commas and a final "e".
        const TRecusa::Contexto exclusao{.procedimento = QStringLiteral("SPDvltObjetivo"),
                                         .chaveDe = {QStringLiteral("vltPontoObjetivo"), QStringLiteral("tstDesconhecida"),
                                                     QStringLiteral("vltAtividade"), QStringLiteral("vltPontoSWOT")},
                                         .chavePara = {QStringLiteral("vltObjetivo")}};
        QCOMPARE(TRecusa::Le(QStringLiteral("FOREIGN KEY constraint failed"), {}, exclusao).mensagem(),
                 QStringLiteral("Este registro está sendo usado por objetivos dos pontos do planejamento, atividades e "
                                "pontos de SWOT e não pode ser excluído."));
        // The copy keeps both key lists and changes only the procedure to an insert one, so now
        // the referenced table (chavePara) is the one named.
        TRecusa::Contexto inclusao = exclusao;
        inclusao.procedimento = QStringLiteral("SPIvltPontoObjetivo");
        QCOMPARE(TRecusa::Le(QStringLiteral("FOREIGN KEY constraint failed"), {}, inclusao).mensagem(),
                 QStringLiteral("Um registro escolhido em objetivos foi excluído por outro usuário."));
        // The statement refused tells more than the procedure's name: a
        // procedure body that deletes before it inserts.
        inclusao.sql = QStringLiteral("DELETE FROM vltObjetivo WHERE idObjetivo = :idObjetivo");
        // The DELETE in sql outweighs the SPI prefix, so the kind is EmUso even though the
        // procedure is an insert.
        QCOMPARE(TRecusa::Le(QStringLiteral("FOREIGN KEY constraint failed"), {}, inclusao).tipo(),
                 TRecusa::Tipo::EmUso);
    }

    // Maps a table or procedure name to the register's display name; an empty string means no
    // register is known.
    void nomeDoCadastro_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cadastro");
        QTest::newRow("tabela") << "vltAtividadeRelacionada" << "atividades relacionadas";
        QTest::newRow("sem distinguir maiúsculas") << "SEGGRUPO" << "grupos de usuários";
        // Both the SPD prefix and the trailing version digit are stripped before the lookup.
        QTest::newRow("procedimento com versão") << "SPDvltPlanejamentoUsuario2" << "usuários dos planejamentos";
        // The schema, the ";1" suffix and the "_AlteraStatus" tail all go, leaving proProtocolo.
        QTest::newRow("procedimento especializado") << "dbo.SPUproProtocolo_AlteraStatus;1" << "protocolos";
        // A procedure named after a known table plus extra words still resolves to that table's
        // register.
        QTest::newRow("procedimento de uma coluna") << "SPUsegUsuarioAlteracaoSenha" << "usuários";
        QTest::newRow("tabela com sublinhado") << "SPIitem_pedido" << "itens dos pedidos";
        QTest::newRow("desconhecida") << "tstProjeto" << "";
        // A bare prefix with no table after it yields an empty name.
        QTest::newRow("não é procedimento") << "SPX" << "";
    }

    void nomeDoCadastro()
    {
        QFETCH(QString, nome);
        QFETCH(QString, cadastro);
        QCOMPARE(TRecusa::NomeDoCadastro(nome), cadastro);
    }
};

// QTEST_MAIN supplies main() and runs every test slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstRecusa)
#include "tst_recusa.moc"
