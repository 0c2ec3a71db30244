// First-run checks of a session and the working-hours clock, on the test
// kit's fixed clock, with scripted dialogs in place of the reminder windows,
// the CPF window and the extra-time request.
#include "cenario_principal.h"

#include "app/aplicacao.h"
#include "app/expediente.h"
#include "ui/fabrica.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {
// Tuesday, 10 June 2025.
const QDate Terca(2025, 6, 10);

// Builds a moment on the given day, Tuesday by default, from an "HH:mm" text. A malformed hour
// gives an invalid QTime and so an invalid QDateTime.
QDateTime em(const QString &hora, QDate dia = Terca)
{
    return QDateTime(dia, QTime::fromString(hora, QStringLiteral("HH:mm")));
}
} // namespace

// The scripted dialogs are registered once for the whole run. The members they write to are reset
// by init before every test.
class TstExpediente : public QObject {
    Q_OBJECT

    // Dialogs opened through the registry, in order: name and what they got.
    QList<QPair<QString, QVariantMap>> m_dialogos;
    // Value the scripted CPF window returns. With 1, the window also hands back m_cpfDigitado
    // under EdtCdCPF; the default 2 hands back nothing.
    int m_respostaCPF = 2;
    QString m_cpfDigitado;
    // Run inside each reminder dialog, so a test can change the session while that reminder is
    // open.
    std::function<void(const QString &)> m_aoAbrirLembrete;
    // Calls of the protocols list with "SoQuandoHouver", and whether each came
    // before any reminder.
    int m_protocolos = 0;
    // Uses &= so that one protocols call made after any reminder turns this false for the rest of
    // the test.
    bool m_protocolosAntesDosLembretes = true;

    // Registers one scripted dialog per kind in Expediente::TiposAviso, under the class name
    // ClasseDoAviso gives. Each one records its name and input map, runs m_aoAbrirLembrete and
    // returns 1.
    void registraDialogosFalsos()
    {
        for (int tipo : Expediente::TiposAviso)
            RegistroJanelas::registraDialogo(Expediente::ClasseDoAviso(tipo),
                                             [this, tipo](QWidget *, const QVariantMap &e, QVariantMap &) {
                                                 m_dialogos << qMakePair(Expediente::ClasseDoAviso(tipo), e);
                                                 if (m_aoAbrirLembrete)
                                                     m_aoAbrirLembrete(Expediente::ClasseDoAviso(tipo));
                                                 return 1;
                                             });
        // The protocols list counts only calls flagged SoQuandoHouver. It is not added to
        // m_dialogos, so nomesDosDialogos never lists it.
        RegistroJanelas::registraDialogo(QStringLiteral("TfrmProtocolosConcluidosOuRejeitados"),
                                         [this](QWidget *, const QVariantMap &e, QVariantMap &) {
                                             if (e.value(QStringLiteral("SoQuandoHouver")).toBool())
                                                 ++m_protocolos;
                                             m_protocolosAntesDosLembretes &= m_dialogos.isEmpty();
                                             return 1;
                                         });
        RegistroJanelas::registraDialogo(QStringLiteral("TfrmAtualizaCPF"),
                                         [this](QWidget *, const QVariantMap &e, QVariantMap &s) {
                                             m_dialogos << qMakePair(QStringLiteral("TfrmAtualizaCPF"), e);
                                             if (m_respostaCPF == 1)
                                                 s.insert(QStringLiteral("EdtCdCPF"), m_cpfDigitado);
                                             return m_respostaCPF;
                                         });
        // The extra-time request is recorded and always answers 2.
        RegistroJanelas::registraDialogo(QStringLiteral("TfrmSolicitarTempoExtra"),
                                         [this](QWidget *, const QVariantMap &e, QVariantMap &) {
                                             m_dialogos << qMakePair(QStringLiteral("TfrmSolicitarTempoExtra"), e);
                                             return 2;
                                         });
    }

    // Names of the recorded dialogs, in the order they opened.
    QStringList nomesDosDialogos() const
    {
        QStringList l;
        for (const auto &d : m_dialogos)
            l << d.first;
        return l;
    }

private slots:
    // The block builds an environment without a connection and ends it at its closing brace, just
    // to run the program's registrations before the scripted ones.
    void initTestCase()
    {
        // The program's own registrations first; the scripted ones replace them.
        { TAmbienteTeste registro({.demo = false, .conectar = false}); }
        registraDialogosFalsos();
    }

    // Puts every scripted answer and record back to its default, since the dialog registrations
    // outlive each test.
    void init()
    {
        m_dialogos.clear();
        m_protocolos = 0;
        m_protocolosAntesDosLembretes = true;
        m_respostaCPF = 2;
        m_cpfDigitado.clear();
        m_aoAbrirLembrete = nullptr;
    }

    // The clock at one moment of the day for a user under working-hours
    // control: messages, the end of the program or not, status panel 5.
    void relogioDoExpediente_data()
    {
        QTest::addColumn<QString>("hora");
        QTest::addColumn<bool>("temRegra");   // the weekday has a rule in the user's schedule
        QTest::addColumn<QString>("extra");   // approved (status 3) extra time today, "HH:mm"
        QTest::addColumn<int>("statusExtra");
        QTest::addColumn<int>("resposta");    // answer to "Deseja Solicitar Tempo Extra?"
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("encerra");
        QTest::addColumn<QString>("painel");
        QTest::addColumn<bool>("pedeExtra");  // the extra-time request opened

        // The texts below quote the 18:00 end. Rows with approved extra time replace it with
        // 19:00:00.
        const QString fim = QStringLiteral("O horário do seu expediente encerrou às 18:00:00\n\nO Sistema será fechado!");
        const QString pergunta = QStringLiteral("Deseja Solicitar Tempo Extra?");
        const QString dezMinutos = QStringLiteral("Faltam menos de 10 minutos para encerrar o seu expediente.\n\n"
                                                  "18:00:00 O sistema será FECHADO automaticamente!\n\n"
                                                  "Finalize e salve suas atividades.");
        // At 07:30, 30 minutes remain before the 08:00 start, so the program ends with the
        // countdown message.
        QTest::newRow("terça 07:30, antes do início")
            << "07:30" << true << "" << 3 << int(IServicos::mrNo)
            << QStringList{QStringLiteral("Faltam 00:30:00 para começar seu expediente.\n\n"
                                          "O início está cadastrado para 08:00:00\n\nO Sistema será fechado!")}
            << true << "" << false;
        // Without a rule, the moment falls five days after Tuesday, on Sunday 15 June, with the
        // whole day as its span.
        QTest::newRow("domingo, sem expediente no dia")
            << "10:00" << false << "" << 3 << int(IServicos::mrNo)
            << QStringList{QStringLiteral("Você não possui expediente cadastrado para o dia de hoje.\n\n"
                                          "O Sistema será fechado!")}
            << true << "" << false;
        QTest::newRow("terça 10:00, dentro do expediente")
            << "10:00" << true << "" << 3 << int(IServicos::mrNo) << QStringList{} << false << "10:00" << false;
        // At 17:50 exactly 10 minutes remain. The warning needs fewer than 10, so nothing is
        // shown.
        QTest::newRow("terça 17:50, dez minutos exatos: nada")
            << "17:50" << true << "" << 3 << int(IServicos::mrNo) << QStringList{} << false << "17:50" << false;
        QTest::newRow("terça 17:55, menos de dez minutos")
            << "17:55" << true << "" << 3 << int(IServicos::mrNo) << QStringList{dezMinutos, pergunta} << false
            << "17:55" << false;
        QTest::newRow("terça 17:55, pede tempo extra")
            << "17:55" << true << "" << 3 << int(IServicos::mrYes) << QStringList{dezMinutos, pergunta} << false
            << "17:55" << true;
        QTest::newRow("terça 18:30, sem tempo extra")
            << "18:30" << true << "" << 3 << int(IServicos::mrNo) << QStringList{fim, pergunta} << true << "" << false;
        QTest::newRow("terça 18:30, sem tempo extra, pede")
            << "18:30" << true << "" << 3 << int(IServicos::mrYes) << QStringList{fim, pergunta} << true << ""
            << true;
        QTest::newRow("terça 18:30, tempo extra aprovado até 19:00")
            << "18:30" << true << "19:00" << 3 << int(IServicos::mrNo) << QStringList{} << false << "18:30" << false;
        // The approved extra time moves the end to 19:00, so at 18:55 the ten-minute warning names
        // 19:00:00.
        QTest::newRow("terça 18:55, tempo extra até 19:00: aviso dos 10 minutos")
            << "18:55" << true << "19:00" << 3 << int(IServicos::mrNo)
            << QStringList{QString(dezMinutos).replace(QStringLiteral("18:00:00"), QStringLiteral("19:00:00")), pergunta}
            << false << "18:55" << false;
        // Status 1 does not count as approved, so the 18:00 end still applies.
        QTest::newRow("terça 18:30, tempo extra ainda não aprovado")
            << "18:30" << true << "19:00" << 1 << int(IServicos::mrNo) << QStringList{fim, pergunta} << true << ""
            << false;
        QTest::newRow("terça 19:30, tempo extra aprovado já passou")
            << "19:30" << true << "19:00" << 3 << int(IServicos::mrNo)
            << QStringList{QString(fim).replace(QStringLiteral("18:00:00"), QStringLiteral("19:00:00")), pergunta}
            << true << "" << false;
    }
    // One direct tick at a fixed moment. The test compares messages, whether the program ended,
    // whether extra time was requested and, when it goes on, panel 5 and the timer.
    void relogioDoExpediente()
    {
        QFETCH(QString, hora);
        QFETCH(bool, temRegra);
        QFETCH(QString, extra);
        QFETCH(int, statusExtra);
        QFETCH(int, resposta);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, encerra);
        QFETCH(QString, painel);
        QFETCH(bool, pedeExtra);

        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        TLocal &s = c.sessao();
        const QDateTime agora = em(hora, temRegra ? Terca : Terca.addDays(5));
        s.relogio().fixa(agora);
        // The extra time is stored for the same day as agora, in "yyyy-MM-dd HH:mm:ss.zzz" text,
        // with the row's status.
        if (!extra.isEmpty())
            c.amb.sql(QStringLiteral("INSERT INTO tbgSolicitacaoHoraExtra (idUsuarioSolicita, tempoSolicitado, idStatus) "
                                     "VALUES (%1, '%2', %3)")
                          .arg(s.idUsuario)
                          .arg(QDateTime(agora.date(), QTime::fromString(extra, QStringLiteral("HH:mm")))
                                   .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                          .arg(statusExtra));
        // What the login computes for the day.
        s.FuncionarioTemHorario = true;
        s.DiaComRegraDefinida = temRegra;
        s.dtServidor = agora;
        // Without a rule, the working day spans 00:00 to 23:59:59 of the same date.
        s.DataHoraInicioExpediente = temRegra ? em(QStringLiteral("08:00"), agora.date()) : QDateTime(agora.date(), QTime(0, 0));
        s.DataHoraFimExpediente = temRegra ? em(QStringLiteral("18:00"), agora.date()) : QDateTime(agora.date(), QTime(23, 59, 59));
        // Clears messages left by construction, then queues the one answer for "Deseja Solicitar
        // Tempo Extra?".
        c.servicos().limpa();
        c.servicos().respostas.enqueue(resposta);
        // The timer is started so that the rows that go on can show the tick left it running.
        w.tmrRelogio->start();

        Expediente::Relogio();

        QCOMPARE(c.servicos().textos(), mensagens);
        QCOMPARE(!c.servicos().encerramentos.isEmpty(), encerra);
        QCOMPARE(nomesDosDialogos().contains(QStringLiteral("TfrmSolicitarTempoExtra")), pedeExtra);
        if (!encerra) {
            QCOMPARE(w.Painel(5)->text(), painel);
            QCOMPARE(s.dtServidor, agora); // read from the clock, not advanced by the tick
            QVERIFY(w.tmrRelogio->isActive());
        }
    }

    // The end of the day follows the clock however the ticks come: a timer
    // started again (a refused "Fazer Login") or late cannot put it off.
    void fimDoExpedienteSegueORelogio()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        TLocal &s = c.sessao();
        s.relogio().fixa(em(QStringLiteral("17:00")));
        s.FuncionarioTemHorario = s.DiaComRegraDefinida = true;
        s.dtServidor = em(QStringLiteral("17:00"));
        s.DataHoraInicioExpediente = em(QStringLiteral("08:00"));
        s.DataHoraFimExpediente = em(QStringLiteral("18:00"));
        c.servicos().limpa();
        Expediente::Relogio();
        QCOMPARE(w.Painel(5)->text(), QStringLiteral("17:00"));
        // Restarting the timer sixteen times does not put off the end. At 18:05 the next tick
        // still ends the program.
        for (int i = 0; i < 16; ++i)
            w.tmrRelogio->start(); // "Fazer Login" refused sixteen times
        s.relogio().fixa(em(QStringLiteral("18:05")));
        // respostaPadrao answers the extra-time question without a queued answer.
        c.servicos().respostaPadrao = IServicos::mrNo;
        Expediente::Relogio();
        // On failure, every text shown is printed joined by '|'.
        QVERIFY2(!c.servicos().textos().isEmpty()
                     && c.servicos().textos().first().startsWith(QStringLiteral("O horário do seu expediente encerrou às 18:00")),
                 qPrintable(c.servicos().textos().join(u'|')));
        QVERIFY(!c.servicos().encerramentos.isEmpty());
    }

    // The start and end notices are given once; the program ends each time.
    void avisoDadoUmaVez()
    {
        // At 07:00, two ticks before the start give one message but two ends.
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        TLocal &s = c.sessao();
        s.relogio().fixa(em(QStringLiteral("07:00")));
        s.FuncionarioTemHorario = s.DiaComRegraDefinida = true;
        s.dtServidor = em(QStringLiteral("07:00"));
        s.DataHoraInicioExpediente = em(QStringLiteral("08:00"));
        s.DataHoraFimExpediente = em(QStringLiteral("18:00"));
        c.servicos().limpa();
        Expediente::Relogio();
        s.Encerrando = false; // the scripted end leaves the window open
        Expediente::Relogio();
        QCOMPARE(c.servicos().mensagens.size(), 1);
        QCOMPARE(c.servicos().encerramentos.size(), 2);
    }

    // A user outside working-hours control: panel 5 empty, the timer stops.
    void semControleDeHorario()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        c.sessao().FuncionarioTemHorario = false;
        w.tmrRelogio->start();
        // Panel 5 is given a text first, so its empty text afterwards proves the tick cleared it.
        w.definePainel(5, QStringLiteral("12:00"));
        Expediente::Relogio();
        QVERIFY(!w.tmrRelogio->isActive());
        QCOMPARE(w.Painel(5)->text(), QString());
        QVERIFY(c.servicos().encerramentos.isEmpty());
    }

    // A counted reminder starts the usage limit (N = 30 minutes) also for a
    // user without working hours: the clock keeps running, +29 minutes goes
    // on, +30 minutes ends the program.
    void limiteDeUso()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        TLocal &s = c.sessao();
        // Stores the limit of 30 minutes and one counted reminder (flApenasNotifica 0) of kind 2
        // for user 10.
        c.amb.sql(QStringLiteral("INSERT INTO cntParametro (idParametro, vlInteger) VALUES (9239, 30);"
                                 "INSERT INTO segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, flApenasNotifica) "
                                 "VALUES (10, 2, 0);"));
        // A CPF is set so the CPF window does not open during PrimeiraExecucao.
        s.CPF = QStringLiteral("123.456.789-09");
        const QDateTime inicio = em(QStringLiteral("09:00"));
        s.relogio().fixa(inicio);
        s.FuncionarioTemHorario = false;
        // The login tick stops the timer for a user without working hours, as in
        // semControleDeHorario.
        Expediente::Relogio(); // the run at login
        QVERIFY(!w.tmrRelogio->isActive());
        // The scripted reminder raises the limit flag while it is open, which starts the limit.
        m_aoAbrirLembrete = [&s](const QString &) { s.flLimitaFunerarioGestorPendencias = true; };
        c.servicos().limpa();

        Expediente::PrimeiraExecucao();

        QCOMPARE(c.servicos().textos(),
                 QStringList{QStringLiteral("Você Possui Pendências de Aceite.\nVocê Terá Apenas 30 Mintuos de Uso do "
                                            "sistema.\nCorrija as pendências para se ter o uso liberado sem restrições")});
        // The limit ends at 09:00 plus 30 × 60 seconds, that is 09:30, and the timer runs again.
        QCOMPARE(w.DataHoraFinalBloqueio, inicio.addSecs(30 * 60));
        QVERIFY(w.tmrRelogio->isActive());

        // At 09:29 the program goes on, and panel 5 stays empty since the user has no hours.
        s.relogio().fixa(inicio.addSecs(29 * 60));
        Expediente::Relogio();
        QVERIFY(c.servicos().encerramentos.isEmpty());
        QVERIFY(w.tmrRelogio->isActive());
        QCOMPARE(w.Painel(5)->text(), QString());

        // At 09:30 exactly the limit is reached and the program ends once, with an error icon.
        s.relogio().fixa(inicio.addSecs(30 * 60));
        Expediente::Relogio();
        QCOMPARE(c.servicos().encerramentos.size(), 1);
        QCOMPARE(c.servicos().ultimaMensagem(),
                 QStringLiteral("O Limite Definido Para Uso devido ter Bloqueio de Pendências Foi Atingido.\n"
                                "O Sistema Será Fechado a seguir.\n"
                                "Regularize as Pendências para Utilizar o Sistema Normalmente!"));
        QCOMPARE(c.servicos().mensagens.last().icone, IServicos::Icone::Erro);
    }

    // A re-login starts clean: the previous session's limit, its end and the
    // notices are gone, so a later tick does not end the new session.
    void reloginSemLimite()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        TLocal &s = c.sessao();
        const QDateTime inicio = em(QStringLiteral("09:00"));
        s.relogio().fixa(inicio);
        s.flLimitaFunerarioGestorPendencias = true;
        // The previous session's limit and notice flag are set by hand before the re-login.
        w.DataHoraFinalBloqueio = inicio.addSecs(60);
        w.AvisouTempo = true;

        c.proximoLogin = QStringLiteral("bruno.lima");
        w.FazerLoginClick();
        QCOMPARE(s.nmLogin, QStringLiteral("bruno.lima"));
        QVERIFY(!s.flLimitaFunerarioGestorPendencias);
        QVERIFY(!w.DataHoraFinalBloqueio.isValid());
        QVERIFY(!w.AvisouTempo);

        // An hour later, long past the old limit of 09:01, the tick stays silent.
        s.relogio().fixa(inicio.addSecs(3600));
        c.servicos().limpa();
        Expediente::Relogio();
        QVERIFY(c.servicos().encerramentos.isEmpty());
        QVERIFY(c.servicos().mensagens.isEmpty());
    }

    // Reminders run in kind order, each kind once with its last row's flag;
    // kinds without a reminder window are left out.
    void lembretesEmOrdem()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        TLocal &s = c.sessao();
        s.CPF = QStringLiteral("123.456.789-09");
        // User 10 has kind 6 twice (flags 0, then 1) and kinds 2, 8, 1 and 7. The row for user 11
        // is ignored. Four dialogs come out in kind order 1, 2, 6, then one of 7 and 8. Kind 6
        // carries its last row's flag, "notifica".
        c.amb.sql(QStringLiteral(
            "INSERT INTO segUsuarioBloqueioAvisos (idBloqueio, idUsuario, idTipoAviso, flApenasNotifica) VALUES "
            "(1, 10, 6, 0), (2, 10, 2, 1), (3, 10, 6, 1), (4, 10, 8, 0), (5, 10, 1, 0), (6, 10, 7, 0), (7, 11, 3, 0);"));
        Expediente::PrimeiraExecucao();
        QCOMPARE(m_protocolos, 1);
        QVERIFY(m_protocolosAntesDosLembretes);
        QStringList vistos;
        for (const auto &d : m_dialogos)
            vistos << d.first + (d.second.value(QStringLiteral("flApenasNotifica")).toBool() ? QStringLiteral(" notifica")
                                                                                              : QStringLiteral(" conta"));
        QCOMPARE(vistos, (QStringList{QStringLiteral("TfrmPendenciaTransferenciaEstoque conta"),
                                      QStringLiteral("TfrmPendenciaTransferenciaVeiculo notifica"),
                                      QStringLiteral("TfrmPendenciaOSAbertas notifica"),
                                      QStringLiteral("TfrmPendenciapedidoLirante conta")}));
        // No reminder raised the limit flag, so no limit message follows.
        QVERIFY(c.servicos().mensagens.isEmpty()); // no reminder asked for the limit
    }

    // A reminder that ends the program stops the checks there.
    void lembreteQueEncerraParaTudo()
    {
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        c.amb.sql(QStringLiteral("INSERT INTO segUsuarioBloqueioAvisos (idUsuario, idTipoAviso, flApenasNotifica) "
                                 "VALUES (10, 1, 0), (10, 2, 0);"));
        // The first reminder marks the program as ending, so the reminder of kind 2 never opens.
        m_aoAbrirLembrete = [&c](const QString &) { c.sessao().Encerrando = true; };
        Expediente::PrimeiraExecucao();
        QCOMPARE(nomesDosDialogos(), QStringList{QStringLiteral("TfrmPendenciaTransferenciaEstoque")});
        c.sessao().Encerrando = false;
    }

    // The CPF is asked for only when the session has none (and a user is
    // logged in); a confirmed one goes into the session.
    void cpfPedidoSoQuandoVazio_data()
    {
        // A CPF of blanks counts as empty. With answer 1, the typed digits go into the session as
        // typed.
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("pede");
        QTest::addColumn<QString>("cpfDepois");
        QTest::newRow("com CPF") << "123.456.789-09" << 1 << false << "123.456.789-09";
        QTest::newRow("sem CPF, confirmado") << "" << 1 << true << "52998224725";
        QTest::newRow("sem CPF, em branco") << "   " << 1 << true << "52998224725";
    }
    void cpfPedidoSoQuandoVazio()
    {
        QFETCH(QString, cpf);
        QFETCH(int, resposta);
        QFETCH(bool, pede);
        QFETCH(QString, cpfDepois);
        TCenarioPrincipal c;
        TfrmPrincipal w(SemArgumentos());
        TLocal &s = c.sessao();
        s.CPF = cpf;
        m_respostaCPF = resposta;
        m_cpfDigitado = QStringLiteral("52998224725");
        Expediente::PrimeiraExecucao();
        QCOMPARE(nomesDosDialogos().contains(QStringLiteral("TfrmAtualizaCPF")), pede);
        QCOMPARE(s.CPF, cpfDepois);
        if (pede) {
            // The CPF window receives the person's name, idPessoa 10 and AtualizaFuncionario set
            // to true.
            const QVariantMap e = m_dialogos.last().second;
            QCOMPARE(e.value(QStringLiteral("lblPessoa")).toString(), QStringLiteral("Ana Souza"));
            QCOMPARE(e.value(QStringLiteral("idPessoa")).toInt(), 10);
            QCOMPARE(e.value(QStringLiteral("AtualizaFuncionario")).toBool(), true);
        }
    }

    // Through the main window: the checks run once per session, again after a re-login.
    void umaVezPorSessao()
    {
        // The hook is replaced to run the real checks, and the CPF is cleared so that each run
        // opens the CPF window and can be counted. Two activations give one run; a re-login gives
        // a second.
        TCenarioPrincipal c;
        Ganchos().primeiraExecucao = [] { Expediente::PrimeiraExecucao(); };
        TfrmPrincipal w(SemArgumentos());
        c.sessao().CPF.clear();
        w.FormActivate();
        w.FormActivate();
        QCOMPARE(nomesDosDialogos(), QStringList{QStringLiteral("TfrmAtualizaCPF")});
        w.FazerLoginClick();
        QCOMPARE(nomesDosDialogos().count(QStringLiteral("TfrmAtualizaCPF")), 2);
    }
};

// TAplicacao is built before the test object, which is then run by qExec with the command-line
// arguments.
int main(int argc, char *argv[])
{
    TAplicacao app(argc, argv);
    TstExpediente t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_expediente.moc"
