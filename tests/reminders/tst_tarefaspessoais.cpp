// The personnel chores: the extra-time request, the CPF update and the
// company procedures viewer.
#include "ambiente.h"

#include "reminders/tarefaspessoais.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Fixture rows: persons 10 and 11 without a CPF, with user 10 based in branch 2. Parameter 8979
// holds '02:00'. Only user 10 belongs to the group granted operation 109000162. Payroll employee
// 500 holds CPF 52998224725 and is linked through a career to user 10. Dept 1 has two active
// procedures (one padded with spaces) and one deactivated. Dept 2's only procedure points outside
// its folder, and dept 3 holds only a deactivated one.
const char *const Fixture = R"(
INSERT INTO tbgEmpresa (idEmpresa, nmFantasia) VALUES (1, 'Duror');
INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES (1, 'Matriz', 1), (2, 'Norte', 1);
INSERT INTO tbgPessoa (idPessoa, nmPessoa, cdCPF) VALUES (10, 'Ana Souza', NULL), (11, 'Bruno Lima', NULL);
INSERT INTO segUsuario (idPessoa, nmLogin, idFilial) VALUES (10, 'ana', 2), (11, 'bruno', 1);
INSERT INTO cntParametro (idParametro, vlTexto) VALUES (8979, '02:00');
INSERT INTO SegGrupo (idGrupo, nmGrupo) VALUES (1, 'Pessoal');
INSERT INTO SegOperacaoGrupo (idGrupo, idOperacao) SELECT 1, idOperacao FROM SegOperacao WHERE cdOperacao = '109000162';
INSERT INTO segUsuarioGrupo (idPessoa, idGrupo) VALUES (10, 1);
INSERT INTO dbFolha.folFuncionario (idFuncionario, nmFuncionario, cpf) VALUES (500, 'Ana Souza', '52998224725');
INSERT INTO dbFolha.folCarreira (idCarreira, idFuncionario, idUsuario) VALUES (900, 500, 10);
INSERT INTO tbgDepartamento (idDepartamento, nmDepartamento) VALUES (1, 'Tecnologia '), (2, 'Comercial'), (3, 'Arquivo');
INSERT INTO tbgArquivosProcedimentos (idProcedimento, nmProcedimento, nmArquivo, idDepartamento, flDesativado) VALUES
    (1, 'Backup', 'copia de seguranca.html', 1, 0),
    (2, ' Abertura de chamados ', 'chamados.html ', 1, 0),
    (3, 'Antigo', 'antigo.html', 1, 1),
    (4, 'Atendimento', '../fora.html', 2, 0),
    (5, 'Desativado', 'x.html', 3, 1);
)";
} // namespace

// Each slot builds its own TAmbienteTeste from the fixture, so nothing stored carries between
// rows.
class TstTarefasPessoais : public QObject {
    Q_OBJECT
private slots:
    // "Gravar": each refusal names its box; a request is stored as the end
    // of today's work plus the typed time.
    void tempoExtra_data()
    {
        QTest::addColumn<QString>("hora");
        // Justification length in characters, newlines included.
        QTest::addColumn<int>("tamanho"); // characters of the justification
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("grava");
        const QString ok = QStringLiteral("SOLICITAÇÃO CADASTRADA COM SUCESSO\n"
                                          "Entre em Contato com o Gestor pro mesmo Atender a Solicitação.");
        const QString excede = QStringLiteral("O tempo extra informado excede o máximo permitido.");
        // Each row gives the typed time, the justification length, the one message expected and
        // whether a request is stored.
        QTest::newRow("sem tempo") << "" << 30 << "O Tempo Extra é Obrigatório" << false;
        // 25:00 is not a valid time, so it is refused exactly like an empty box.
        QTest::newRow("hora impossível") << "25:00" << 30 << "O Tempo Extra é Obrigatório" << false;
        QTest::newRow("sem justificativa") << "01:00" << 0 << "A justificativa é Obrigatória" << false;
        // 19 is one below the minimum of 20, and 20 itself passes (next row).
        QTest::newRow("19 caracteres") << "01:00" << 19 << "A justificativa deve contér pelo menos 20 Caracteres" << false;
        QTest::newRow("20 caracteres") << "01:00" << 20 << ok << true;
        QTest::newRow("300 caracteres") << "01:00" << 300 << ok << true;
        // 300 is the inclusive maximum. The refusal repeats the count that was typed.
        QTest::newRow("301 caracteres") << "01:00" << 301
                                        << "A justificativa deve conter no máximo 300 caracteres (informados: 301)."
                                        << false;
        // Exactly the limit in parameter 8979 is accepted, and 02:01 is refused.
        QTest::newRow("o máximo") << "02:00" << 25 << ok << true;
        QTest::newRow("um minuto a mais") << "02:01" << 25 << excede << false;
    }
    void tempoExtra()
    {
        QFETCH(QString, hora);
        QFETCH(int, tamanho);
        QFETCH(QString, mensagem);
        QFETCH(bool, grava);
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        amb.logaComo(QStringLiteral("ana"));
        TLocal &s = amb.sessao();
        // A fixed end of work makes the stored time computable: 18:00 + 01:00 gives 19:00 on the
        // same day.
        s.DataHoraFimExpediente = QDateTime(QDate(2025, 6, 10), QTime(18, 0));
        TfrmSolicitarTempoExtra w;
        w.show();
        // The label is filled from parameter 8979 when the window opens.
        QCOMPARE(w.lblInfor->text(), QStringLiteral("Obs.: Limite Horário Extra permitido é de 02:00 horas"));
        QVERIFY(w.EdtHora->isEnabled()); // without the permission the box is closed
        w.EdtHora->setText(hora);
        QString justificativa;
        // Every tenth character is a newline, so for 20 characters positions 9 and 19 are '\n'.
        // Line breaks count toward the length and must be stored unchanged (checked at 391).
        for (int i = 0; i < tamanho; ++i)
            justificativa += i % 10 == 9 ? u'\n' : QChar(u'a' + i % 26);
        w.edtJustificativa->setPlainText(justificativa);
        w.btnGravar->click();
        // Exactly one message is shown, whether for a refusal or for success.
        QCOMPARE(amb.servicos().textos(), QStringList{mensagem});
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgSolicitacaoHoraExtra")).toInt(), grava ? 1 : 0);
        // The window closes only after a successful save and stays open on any refusal.
        QCOMPARE(w.isVisible(), !grava);
        if (grava) {
            // For "02:00": 18:00 + 2×3600 s = 20:00 on 10/06/2025.
            const QTime t = QTime::fromString(hora, QStringLiteral("HH:mm"));
            QCOMPARE(amb.valor(QStringLiteral("SELECT tempoSolicitado FROM tbgSolicitacaoHoraExtra")).toDateTime(),
                     s.DataHoraFimExpediente.addSecs(t.hour() * 3600 + t.minute() * 60));
            // Requester 10, branch 2 (the user's home branch in the fixture), status 1.
            QCOMPARE(amb.valor(QStringLiteral("SELECT idUsuarioSolicita || '/' || idFilialSolicita || '/' || idStatus "
                                              "FROM tbgSolicitacaoHoraExtra")).toString(),
                     QStringLiteral("10/2/1"));
            QCOMPARE(amb.valor(QStringLiteral("SELECT dsMotivo FROM tbgSolicitacaoHoraExtra")).toString(), justificativa);
        }
    }

    // Without its limit (parameter 8979) or past midnight, nothing is stored.
    void tempoExtraSemLimiteOuNoOutroDia_data()
    {
        QTest::addColumn<bool>("semLimite");
        QTest::addColumn<QString>("fimDoExpediente");
        QTest::addColumn<QString>("hora");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("mensagem");
        const QString comLimite = QStringLiteral("Obs.: Limite Horário Extra permitido é de 02:00 horas");
        // Without the parameter, the label says so and even 23:59 is refused with the parameter's
        // message.
        QTest::newRow("sem o parâmetro") << true << "18:00" << "23:59" << "Obs.: Limite Horário Extra não definido"
                                         << "O limite de tempo extra não está definido (parâmetro 8979). "
                                            "Entre em contato com o suporte.";
        // 23:00 + 01:30 ends at 00:30 the next day. The request is refused although it is within
        // the 02:00 limit.
        QTest::newRow("passa da meia-noite") << false << "23:00" << "01:30" << comLimite
                                             << "O tempo extra informado passa da meia-noite. "
                                                "Informe um tempo que termine no mesmo dia.";
    }
    void tempoExtraSemLimiteOuNoOutroDia()
    {
        QFETCH(bool, semLimite);
        QFETCH(QString, fimDoExpediente);
        QFETCH(QString, hora);
        QFETCH(QString, rotulo);
        QFETCH(QString, mensagem);
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        if (semLimite)
            amb.sql(QStringLiteral("DELETE FROM cntParametro WHERE idParametro = 8979"));
        amb.logaComo(QStringLiteral("ana"));
        amb.sessao().DataHoraFimExpediente =
            QDateTime(QDate(2025, 6, 10), QTime::fromString(fimDoExpediente, QStringLiteral("HH:mm")));
        TfrmSolicitarTempoExtra w;
        w.show();
        QCOMPARE(w.lblInfor->text(), rotulo);
        w.EdtHora->setText(hora);
        w.edtJustificativa->setPlainText(QStringLiteral("uma justificativa longa o bastante"));
        w.btnGravar->click();
        QCOMPARE(amb.servicos().textos(), QStringList{mensagem});
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgSolicitacaoHoraExtra")).toInt(), 0);
        // Both refusals keep the window open for correction.
        QVERIFY(w.isVisible());
    }

    // "Confirma": the checks, then both writes in one transaction.
    void atualizaCPF_data()
    {
        QTest::addColumn<QString>("digitado");
        // False is the billing path, true the login path; the event text differs between them.
        QTest::addColumn<bool>("funcionario"); // AtualizaFuncionario
        QTest::addColumn<int>("idPessoa");
        QTest::addColumn<QString>("falha");    // a trigger that refuses the contract event
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("grava");
        QTest::addColumn<QString>("antes");    // rows of other people given before
        const QString ok = QStringLiteral("CPF atualizado com sucesso!\nIMPRIMIR BOLETOS E ENTREGAR AO CLIENTE!");
        const QString erro = QStringLiteral("Erro ao atualizar o CPF");
        // Each row gives the typed CPF, the path, the person edited, an optional failing trigger,
        // the single message expected, whether anything is stored and SQL run first.
        QTest::newRow("vazio") << "" << true << 10 << "" << "O CPF é Obrigatório E/OU foi Informado Errado!" << false << QString();
        // Only the last digit differs from the employee's CPF, and the check refuses it.
        QTest::newRow("dígito errado") << "52998224726" << true << 10 << ""
                                       << "O CPF é Obrigatório E/OU foi Informado Errado!" << false << QString();
        // The employee's CPF is refused on the billing path but accepted on the login path (next
        // row).
        QTest::newRow("de funcionário, na baixa de fatura")
            << "52998224725" << false << 10 << "" << "O CPF Informado é de um Funcionário, Informe o CPF Do Cliente!"
            << false << QString();
        QTest::newRow("de funcionário, no login") << "52998224725" << true << 10 << "" << ok << true << QString();
        QTest::newRow("de cliente") << "11144477735" << false << 11 << "" << ok << true << QString();
        // Person 99 does not exist: an error is shown and nothing is written.
        QTest::newRow("pessoa inexistente") << "11144477735" << true << 99 << "" << erro << false << QString();
        // The event insert fails, and the CPF is not kept either (checked at 504), so the two
        // writes succeed or fail together.
        QTest::newRow("evento recusado") << "11144477735" << true << 10 << "RAISE(ABORT, 'recusado')" << erro << false << QString();
        const QString outra = QStringLiteral("O CPF Informado pertence a Outra Pessoa, Informe o CPF Correto!");
        // A CPF already held by person 11 is refused on both paths.
        QTest::newRow("de outra pessoa") << "12345678909" << false << 10 << "" << outra << false
                                         << "UPDATE tbgPessoa SET cdCPF = '12345678909' WHERE idPessoa = 11";
        QTest::newRow("de outra pessoa, no login") << "12345678909" << true << 10 << "" << outra << false
                                                   << "UPDATE tbgPessoa SET cdCPF = '12345678909' WHERE idPessoa = 11";
        // A CPF held by another payroll employee is refused as well, even on the login path.
        QTest::newRow("de outro funcionário, no login")
            << "12345678909" << true << 10 << "" << outra << false
            << "INSERT INTO dbFolha.folFuncionario (idFuncionario, nmFuncionario, cpf) VALUES (501, 'Carla', '12345678909')";
        // Person 11 already holding this very CPF is not treated as another person, and saving
        // succeeds.
        QTest::newRow("o seu, já gravado") << "11144477735" << false << 11 << "" << QStringLiteral("CPF atualizado com sucesso!\nIMPRIMIR BOLETOS E ENTREGAR AO CLIENTE!") << true
                                           << "UPDATE tbgPessoa SET cdCPF = '11144477735' WHERE idPessoa = 11";
    }

    void atualizaCPF()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, funcionario);
        QFETCH(int, idPessoa);
        QFETCH(QString, falha);
        QFETCH(QString, mensagem);
        QFETCH(bool, grava);
        QFETCH(QString, antes);
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        if (!antes.isEmpty())
            amb.sql(antes);
        // Counts only other people's CPFs, so the later comparison proves that no one else's row
        // was touched.
        const int cpfsAntes = amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgPessoa WHERE cdCPF IS NOT NULL AND idPessoa <> :p"),
                                        {{QStringLiteral("p"), idPessoa}})
                                  .toInt();
        // The trigger's SELECT of RAISE(ABORT, ...) makes every insert into cntEventoContrato
        // fail.
        if (!falha.isEmpty())
            amb.sql(QStringLiteral("CREATE TRIGGER trRecusa BEFORE INSERT ON cntEventoContrato BEGIN SELECT %1; END;")
                        .arg(falha));
        amb.logaComo(QStringLiteral("ana"));
        TfrmAtualizaCPF w;
        // Both fields are set before the window is shown and before Confirma is pressed.
        w.idPessoa = idPessoa;
        w.AtualizaFuncionario = funcionario;
        w.show();
        // Typed key by key through the widget, and CPF() must then return exactly the typed
        // digits.
        QTest::keyClicks(w.EdtCdCPF, digitado);
        QCOMPARE(w.CPF(), digitado);
        w.btnConfirma->click();
        QCOMPARE(amb.servicos().textos(), QStringList{mensagem});
        QCOMPARE(w.isVisible(), !grava);
        // result() stays 0 unless the dialog was accepted.
        QCOMPARE(w.result(), grava ? int(QDialog::Accepted) : 0);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgPessoa WHERE cdCPF IS NOT NULL AND idPessoa <> :p"),
                           {{QStringLiteral("p"), idPessoa}})
                     .toInt(),
                 cpfsAntes);
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM tbgPessoa WHERE cdCPF IS NOT NULL AND idPessoa = :p"),
                           {{QStringLiteral("p"), idPessoa}})
                     .toInt(),
                 grava ? 1 : 0);
        // Another employee's record keeps its CPF.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM dbFolha.folFuncionario WHERE cpf = '12345678909' AND idFuncionario <> 501"))
                     .toInt(),
                 0);
        // Exactly one contract event is written on success and none otherwise.
        QCOMPARE(amb.valor(QStringLiteral("SELECT COUNT(*) FROM cntEventoContrato")).toInt(), grava ? 1 : 0);
        if (grava) {
            QCOMPARE(amb.valor(QStringLiteral("SELECT cdCPF FROM tbgPessoa WHERE idPessoa = :p"), {{QStringLiteral("p"), idPessoa}})
                         .toString(),
                     digitado);
            // The event's text names the path. Its person is 10 in every success row, including
            // those editing person 11, so it follows the logged-in user rather than w.idPessoa.
            QCOMPARE(amb.valor(QStringLiteral("SELECT dsSuma || '/' || idTipoEvento || '/' || idPessoa FROM cntEventoContrato"))
                         .toString(),
                     (funcionario ? QStringLiteral("ATUALIZAÇÃO DO CPF(TELA LOGIN)") : QStringLiteral("ATUALIZAÇÃO DO CPF(BAIXA DE FATURA)!"))
                         + QStringLiteral("/10/10"));
        }
    }

    // Escape, F4 and the title bar do not close the window.
    void cpfNaoFechaSemConfirmar()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        amb.logaComo(QStringLiteral("ana"));
        TfrmAtualizaCPF w;
        w.show();
        // Waits until the window is mapped so that the key events reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Escape, Alt+F4, close() and reject() are tried in turn, and none of them hides the
        // window.
        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_F4, Qt::AltModifier);
        w.close();
        w.reject();
        QVERIFY(w.isVisible());
        // The title bar has no close button.
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    }

    // Enter in the CPF field presses "Confirma" (the window's default button).
    void cpfConfirmaComEnter()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        amb.logaComo(QStringLiteral("ana"));
        TfrmAtualizaCPF w;
        w.show();
        QTest::keyClicks(w.EdtCdCPF, QStringLiteral("123"));
        // "123" is refused, so the refusal message proves that Return ran Confirma.
        QTest::keyClick(w.EdtCdCPF, Qt::Key_Return);
        QCOMPARE(amb.servicos().textos(), QStringList{"O CPF é Obrigatório E/OU foi Informado Errado!"});
        QVERIFY(w.isVisible());
    }

    // The document's address: one percent-encoded path segment on the web
    // server; names that would leave the folder are refused.
    void enderecoDoProcedimento_data()
    {
        QTest::addColumn<QString>("nome");
        // An empty path means EnderecoProcedimento returns an empty string.
        QTest::addColumn<QString>("caminho"); // after the host; empty = refused
        const QString pasta = QStringLiteral("/ArquivosAnexados/ProcedimentosEmpresa/");
        QTest::newRow("simples") << "manual.pdf" << pasta + "manual.pdf";
        // Outer spaces are trimmed before encoding.
        QTest::newRow("espaços nas pontas") << "  manual.pdf " << pasta + "manual.pdf";
        // UTF-8 is percent-encoded, and space, '#' and '?' are escaped so they stay inside the
        // file name.
        QTest::newRow("acentos, espaço, # e ?") << "Férias 2025 #2?.pdf" << pasta + "F%C3%A9rias%202025%20%232%3F.pdf";
        // '%' itself becomes %25, so a literal percent is not read as an escape.
        QTest::newRow("por cento") << "100%.pdf" << pasta + "100%25.pdf";
        // Any slash, backslash, "..", or a name that is blank after trimming is refused.
        QTest::newRow("barra") << "rh/manual.pdf" << "";
        QTest::newRow("barra invertida") << "rh\\manual.pdf" << "";
        QTest::newRow("subir pasta") << "../Velto/config.ini" << "";
        QTest::newRow("dois pontos") << ".." << "";
        QTest::newRow("vazio") << "  " << "";
    }
    void enderecoDoProcedimento()
    {
        QFETCH(QString, nome);
        QFETCH(QString, caminho);
        // No database connection: the address depends only on the Web/Host setting and the name.
        TAmbienteTeste amb({.demo = false, .conectar = false});
        amb.sessao().Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), QStringLiteral("intranet.exemplo:8080"));
        const QString e = TfrmVisualizaProcedimentosEmpresa::EnderecoProcedimento(nome);
        QCOMPARE(e, caminho.isEmpty() ? QString() : QStringLiteral("http://intranet.exemplo:8080") + caminho);
        if (!e.isEmpty()) {
            // StrictMode rejects malformed escapes, and fileName() decodes back to the trimmed
            // name, proving the encoding round-trips.
            const QUrl url(e, QUrl::StrictMode);
            QVERIFY(url.isValid());
            QCOMPARE(url.host(), QStringLiteral("intranet.exemplo"));
            QCOMPARE(url.fileName(), nome.trimmed());
        }
    }

    // The lists, the empty department, and "Visualizar".
    void visualizador()
    {
        TAmbienteTeste amb({.demo = false});
        amb.sql(QString::fromUtf8(Fixture));
        amb.logaComo(QStringLiteral("ana"));
        amb.sessao().Ini->defineValor(QStringLiteral("Web"), QStringLiteral("Host"), QStringLiteral("intranet.exemplo"));
        TfrmVisualizaProcedimentosEmpresa w;
        w.show();
        auto itens = [](QComboBox *c) {
            QStringList l;
            for (int i = 0; i < c->count(); ++i)
                l << c->itemText(i);
            return l;
        };
        // Departments are trimmed and sorted by name, and "Arquivo" is listed although all its
        // procedures are deactivated.
        QCOMPARE(itens(w.cbbDepartamento),
                 (QStringList{QStringLiteral("Arquivo"), QStringLiteral("Comercial"), QStringLiteral("Tecnologia")}));
        // The first department is selected on opening, so its procedures load immediately.
        QCOMPARE(w.cbbDepartamento->currentIndex(), 0);
        // "Arquivo" holds only a deactivated procedure.
        QCOMPARE(w.cbbProcedimento->count(), 0);
        w.btnVisualizar->click();
        // "Visualizar" with an empty procedure list only shows a message.
        QCOMPARE(amb.servicos().ultimaMensagem(), QStringLiteral("Não Há Procedimentos para Visualizar!"));

        // Index 2 is "Tecnologia": the deactivated procedure is left out, and the names are
        // trimmed and sorted.
        w.cbbDepartamento->setCurrentIndex(2);
        QCOMPARE(itens(w.cbbProcedimento), (QStringList{QStringLiteral("Abertura de chamados"), QStringLiteral("Backup")}));
        // Index 1 is "Backup", whose file name contains spaces.
        w.cbbProcedimento->setCurrentIndex(1);
        // Clears the recorded messages and addresses so the checks below see only the next click.
        amb.servicos().limpa();
        w.btnVisualizar->click();
        const QString esperado =
            QStringLiteral("http://intranet.exemplo/ArquivosAnexados/ProcedimentosEmpresa/copia%20de%20seguranca.html");
        QCOMPARE(w.enderecoAtual(), esperado);
        // Without an embedded browser, the address is handed to the services to open and recorded
        // there.
        if (!TfrmVisualizaProcedimentosEmpresa::NavegadorEmbutido())
            QCOMPARE(amb.servicos().enderecos, QStringList{esperado});

        // A stored name that would leave the folder is refused.
        w.cbbDepartamento->setCurrentIndex(1);
        amb.servicos().limpa();
        w.btnVisualizar->click();
        QVERIFY(amb.servicos().ultimaMensagem().startsWith(QStringLiteral("O nome do arquivo deste procedimento")));
        QVERIFY(amb.servicos().enderecos.isEmpty());
        // The refused click leaves the previous address in place.
        QCOMPARE(w.enderecoAtual(), esperado);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed for
// Q_OBJECT in a .cpp file.
QTEST_MAIN(TstTarefasPessoais)
#include "tst_tarefaspessoais.moc"
