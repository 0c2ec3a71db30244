/*
 * Runs the once-per-login checks and the clock tick of the main window. PrimeiraExecucao opens, in
 * order, the protocols dialog, the pending-item reminders, the usage-limit message and the CPF
 * dialog, and stops as soon as the session starts closing. Relogio first enforces the usage-limit
 * deadline that PrimeiraExecucao stored in the window's DataHoraFinalBloqueio, then the start and
 * end of the working day held in the session. Its last step starts or stops the window's
 * tmrRelogio. AvisouTempo on the window keeps the start and end messages from repeating.
 */
#include "app/expediente.h"

#include "app/aplicacao.h"
#include "app/ganchos.h"
#include "app/principalpai.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/geral.h"
#include "ui/fabrica.h"

#include <QMap>
#include <QTimer>

namespace Expediente {

namespace {

TfrmPrincipalPai *janela()
{
    // Null when there is no session or when its main window is not a TfrmPrincipalPai, so every
    // entry point here can return quietly.
    TGeral *s = SessaoAtual();
    return s ? qobject_cast<TfrmPrincipalPai *>(s->JanelaPrincipal.data()) : nullptr;
}

void encerra()
{
    Sessao().servicos().encerrarPrograma(0);
}

bool limiteAtivo(const TGeral &s, const TfrmPrincipalPai &w)
{
    // A limit runs only while the session flag is set and a deadline has actually been stored.
    return s.flLimitaFunerarioGestorPendencias && w.DataHoraFinalBloqueio.isValid();
}

void pedeTempoExtra(TfrmPrincipalPai *w)
{
    // The extra-time request dialog opens only on a Yes; either way the caller goes on.
    if (Sessao().MSG_SIM_NAO(QStringLiteral("Deseja Solicitar Tempo Extra?")) == IServicos::mrYes)
        RegistroJanelas::abreDialogo(QStringLiteral("TfrmSolicitarTempoExtra"), w, {});
}

void lembretes(TfrmPrincipalPai *w)
{
    TGeral &s = Sessao();
    TConsulta q;
    q.add(QStringLiteral("SELECT * FROM segUsuarioBloqueioAvisos WITH (NOLOCK) WHERE idUsuario = :idUsuario"))
        .add(QStringLiteral("ORDER BY idBloqueio"))
        .bind(QStringLiteral("idUsuario"), s.idUsuario);
    q.abre();
    // Repeated kinds: the last row's flag.
    QMap<int, bool> apenasNotifica;
    // A QMap keyed by kind: with rows ordered by idBloqueio, a later row of the same kind
    // overwrites the earlier flag.
    while (q.proximo())
        apenasNotifica.insert(q.valor(QStringLiteral("idTipoAviso")).toInt(),
                              q.valor(QStringLiteral("flApenasNotifica")).toBool());
    q.fecha();
    // Kinds are opened in TiposAviso order, not in row order; a kind the user has no row for is
    // skipped, and a stored kind missing from TiposAviso is never opened.
    for (const int tipo : TiposAviso) {
        const auto it = apenasNotifica.constFind(tipo);
        if (it == apenasNotifica.constEnd())
            continue;
        RegistroJanelas::abreDialogo(ClasseDoAviso(tipo), w, {{QStringLiteral("flApenasNotifica"), it.value()}});
        // A reminder dialog may have closed the program; the remaining ones are not opened then.
        if (s.Encerrando)
            return;
    }
}

} // namespace

QString ClasseDoAviso(int idTipoAviso)
{
    // Kind 7 has no case and, like any unknown kind, yields an empty class name.
    switch (idTipoAviso) {
    case 1:
        return QStringLiteral("TfrmPendenciaTransferenciaEstoque");
    case 2:
        return QStringLiteral("TfrmPendenciaTransferenciaVeiculo");
    case 3:
        return QStringLiteral("TfrmPendenciaTransferenciaPatrimonio");
    case 4:
        return QStringLiteral("TfrmPendenciaTransferenciaFardamento");
    case 5:
        return QStringLiteral("TfrmPendenciaBaixaItensOS");
    case 6:
        return QStringLiteral("TfrmPendenciaOSAbertas");
    case 8:
        return QStringLiteral("TfrmPendenciapedidoLirante");
    }
    return {};
}

QString Hora(const QDateTime &momento)
{
    return momento.time().toString(QStringLiteral("HH:mm:ss"));
}

QString Duracao(const QDateTime &de, const QDateTime &ate)
{
    // Negative spans become zero. Example: 08:00:00 to 09:05:07 is 3907 s, giving "01:05:07".
    // Hours are not wrapped at 24, so 90000 s gives "25:00:00".
    const qint64 segundos = std::max<qint64>(0, de.secsTo(ate));
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
        .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

void PrimeiraExecucao()
{
    TfrmPrincipalPai *w = janela();
    TGeral *sessao = SessaoAtual();
    // A session already closing skips every check.
    if (!w || !sessao || sessao->Encerrando)
        return;
    TGeral &s = *sessao;
    try {
        // 1. The user's concluded or rejected protocols, only when there are any.
        if (RegistroJanelas::existeDialogo(QStringLiteral("TfrmProtocolosConcluidosOuRejeitados")))
            RegistroJanelas::abreDialogo(QStringLiteral("TfrmProtocolosConcluidosOuRejeitados"), w,
                                         {{QStringLiteral("SoQuandoHouver"), true}});
        // Each step may end the program (a dialog or a message can close it), so the session is
        // checked before the next step.
        if (s.Encerrando)
            return;
        // 2. Pending items in the group's other systems.
        lembretes(w);
        if (s.Encerrando)
            return;
        // 3. The usage limit a counted reminder asked for.
        if (s.flLimitaFunerarioGestorPendencias) {
            // The minutes come from a parameter row; 0 is used when it is missing.
            const int minutos = s.Volte(QStringLiteral("SELECT vlInteger FROM cntParametro WITH (NOLOCK) "
                                                       "WHERE idParametro = 9239"),
                                        QStringLiteral("vlInteger"), 0, {})
                                    .toInt();
            s.MSG_OK(QStringLiteral("Você Possui Pendências de Aceite.\nVocê Terá Apenas %1 Mintuos de Uso do sistema.\n"
                                    "Corrija as pendências para se ter o uso liberado sem restrições")
                         .arg(minutos));
            // Deadline on the server's clock. Example: 30 minutes after 14:00:00 gives 14:30:00.
            // With 0 minutes the deadline is now, and the first tick closes the program.
            w->DataHoraFinalBloqueio = s.DataServidor().addSecs(60LL * minutos);
            // The clock watches the limit also for users outside working-hours control.
            if (!w->tmrRelogio->isActive())
                w->tmrRelogio->start();
        }
        // 4. The CPF, when the session has none.
        if (s.CPF.trimmed().isEmpty() && s.idUsuario > 0) {
            QVariantMap saida;
            // Result 1 is QDialog::Accepted; only then is the CPF typed in the dialog copied into
            // the session.
            if (RegistroJanelas::abreDialogo(QStringLiteral("TfrmAtualizaCPF"), w,
                                             {{QStringLiteral("lblPessoa"), s.Nome},
                                              {QStringLiteral("idPessoa"), s.idUsuario},
                                              {QStringLiteral("AtualizaFuncionario"), true}},
                                             &saida)
                == 1)
                s.CPF = saida.value(QStringLiteral("EdtCdCPF")).toString();
        }
    } catch (const std::exception &e) {
        // A database error in any step lands here, so the steps after it are skipped.
        TAplicacao::AppException(e);
    }
}

void Relogio()
{
    TfrmPrincipalPai *w = janela();
    TGeral *sessao = SessaoAtual();
    if (!w || !sessao || sessao->Encerrando)
        return;
    TGeral &s = *sessao;

    // 1. The usage limit.
    if (limiteAtivo(s, *w) && s.DataServidor() >= w->DataHoraFinalBloqueio) {
        // The limit is checked before working hours and applies whether or not the user's hours
        // are controlled.
        s.MSG_OK(QStringLiteral("O Limite Definido Para Uso devido ter Bloqueio de Pendências Foi Atingido.\n"
                                "O Sistema Será Fechado a seguir.\n"
                                "Regularize as Pendências para Utilizar o Sistema Normalmente!"),
                 true);
        encerra();
        return;
    }

    // 2. Working hours. The time is read from the session's clock (the
    // machine's, with the server's offset) at every tick: a tick that comes
    // late, or a timer started again, never moves the end of the day.
    if (s.Logado && s.FuncionarioTemHorario) {
        // The session clock is refreshed at every tick before any comparison.
        s.dtServidor = s.agora();
        // Set by HorarioDoDia when the weekday's flag is off; such a user is closed out on the
        // first tick.
        if (!s.DiaComRegraDefinida) {
            s.MSG_OK(QStringLiteral("Você não possui expediente cadastrado para o dia de hoje.\n\nO Sistema será fechado!"));
            encerra();
            return;
        }
        // Too early: the message shows once, but the program closes at every tick that reaches
        // here.
        if (s.DataHoraInicioExpediente > s.dtServidor) {
            if (!w->AvisouTempo) {
                w->AvisouTempo = true;
                s.MSG_OK(QStringLiteral("Faltam ") + Duracao(s.dtServidor, s.DataHoraInicioExpediente)
                         + QStringLiteral(" para começar seu expediente.\n\nO início está cadastrado para ")
                         + Hora(s.DataHoraInicioExpediente) + QStringLiteral("\n\nO Sistema será fechado!"));
            }
            encerra();
            return;
        }
        // Past the end: before closing, an approved extra-time request for today may extend the
        // end. The database is only queried once the end has passed.
        if (s.dtServidor > s.DataHoraFimExpediente) {
            // Approved extra time for today moves the end.
            TConsulta q;
            const TDialeto &d = DM()->dialeto();
            q.add(QStringLiteral("SELECT MAX(tempoSolicitado) AS dtHoraFim FROM tbgSolicitacaoHoraExtra WITH (NOLOCK)"))
                .add(QStringLiteral("WHERE ") + d.soData(QStringLiteral("tempoSolicitado")) + QStringLiteral(" = ")
                     + d.soData(QStringLiteral("GETDATE()")))
                .add(QStringLiteral("  AND idStatus = 3 AND idUsuarioSolicita = :idUsuario"))
                .bind(QStringLiteral("idUsuario"), s.idUsuario);
            q.abre();
            if (q.proximo()) {
                const QDateTime fim = q.valor(QStringLiteral("dtHoraFim")).toDateTime();
                // MAX over no rows gives NULL, an invalid date, which leaves the end unchanged.
                if (fim.isValid())
                    s.DataHoraFimExpediente = fim;
            }
        }
        // Checked again with the possibly extended end; a user within approved extra time goes on.
        if (s.dtServidor > s.DataHoraFimExpediente) {
            if (!w->AvisouTempo) {
                w->AvisouTempo = true;
                s.MSG_OK(QStringLiteral("O horário do seu expediente encerrou às ") + Hora(s.DataHoraFimExpediente)
                         + QStringLiteral("\n\nO Sistema será fechado!"));
            }
            // The user is offered extra time before the program closes.
            pedeTempoExtra(w);
            encerra();
            return;
        }
        // Fires when less than 10 minutes remain. Example: end 18:00:00 at 17:52:00 gives
        // 18:02:00, which is later than 18:00:00. Only AvisouTempo stops it, and this branch does
        // not set it.
        if (s.dtServidor.addSecs(600) > s.DataHoraFimExpediente && !w->AvisouTempo) {
            s.MSG_OK(QStringLiteral("Faltam menos de 10 minutos para encerrar o seu expediente.\n\n")
                     + Hora(s.DataHoraFimExpediente)
                     + QStringLiteral(" O sistema será FECHADO automaticamente!\n\nFinalize e salve suas atividades."));
            pedeTempoExtra(w);
            if (s.Encerrando)
                return;
        }
        // Panel 5 shows the session time as "HH:mm" while hours are controlled.
        w->definePainel(5, s.dtServidor.toString(QStringLiteral("HH:mm")));
    }

    // 3. The timer runs on for controlled hours and for a usage limit.
    if (s.FuncionarioTemHorario) {
        if (!w->tmrRelogio->isActive())
            w->tmrRelogio->start();
    } else {
        // Without controlled hours the panel is cleared, and the timer runs on only for an active
        // usage limit.
        w->definePainel(5, {});
        if (limiteAtivo(s, *w)) {
            if (!w->tmrRelogio->isActive())
                w->tmrRelogio->start();
        } else {
            w->tmrRelogio->stop();
        }
    }
}

} // namespace Expediente
