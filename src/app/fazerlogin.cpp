// The login routine of the session object: credential and state checks, the
// access record, the forced password change and the working hours of the day.
#include "app/alterasenha.h"
#include "app/local.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/procedimento.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

// "hh:mm" of a working-hours column; a value without digits is the start or
// the end of the day.
QTime horaDoExpediente(const QVariant &valor, bool inicio)
{
    // Example: "08:30" gives 08:30:00 and "8:30:15" gives 08:30:15. An empty value gives 00:00 as
    // a start and 23:59 as an end.
    const QString texto = valor.toString().trimmed();
    if (TGeral::RetornaNumeros(texto).isEmpty())
        return inicio ? QTime(0, 0) : QTime(23, 59);
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const auto m = re.match(texto);
    // A missing seconds group captures empty text, and its toInt is 0. "25:00" matches the pattern
    // but makes an invalid QTime, and "0830" does not match; both throw.
    const QTime hora = m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                                    : QTime();
    if (!hora.isValid())
        throw ErroVelto(QStringLiteral("'%1' não é um horário válido.").arg(texto));
    return hora;
}

// Stores the moment of a refused login on the user's row; a login with no matching row stores
// nothing.
void gravaTentativa(int idPessoa, const QDateTime &momento)
{
    TConsulta u(QStringLiteral("UPDATE segUsuario SET dtTentativaLogin = :momento WHERE idPessoa = :idPessoa"));
    u.bind(QStringLiteral("momento"), momento).bind(QStringLiteral("idPessoa"), idPessoa);
    u.executa();
}

// A user deactivated for holidays is active again from the day the holiday
// ends. Read here; written by reativaAposFerias once the password matched.
struct TFeriasTerminadas {
    int idFerias = 0;
    int idPessoa = 0;
};

// Only the newest active holiday row of the login is read. True once today's date has reached the
// holiday's end date; the time of day is ignored, so an end at 18:00 already counts in the
// morning.
bool feriasTerminadas(const QString &login, const QDateTime &agora, TFeriasTerminadas &ferias)
{
    TConsulta q;
    q.add(QStringLiteral("SELECT TOP 1 idFerias, idPessoa, dtFimFerias FROM vwUsuarioDesativadoFerias WITH (NOLOCK)"))
        .add(QStringLiteral("WHERE flInativo = 0 AND nmLogin = :login"))
        .add(QStringLiteral("ORDER BY idFerias DESC"))
        .bind(QStringLiteral("login"), login);
    q.abre();
    if (!q.proximo())
        return false;
    ferias.idFerias = q.valor(QStringLiteral("idFerias")).toInt();
    ferias.idPessoa = q.valor(QStringLiteral("idPessoa")).toInt();
    const QDateTime fim = q.valor(QStringLiteral("dtFimFerias")).toDateTime();
    q.fecha();
    return fim.isValid() && agora.date() >= fim.date();
}

// The user row and the holiday row change together.
void reativaAposFerias(const TFeriasTerminadas &ferias)
{
    // Both updates are in one transaction and become permanent only at confirma.
    TTransacao transacao;
    TConsulta usuario(QStringLiteral("UPDATE segUsuario SET dtInativo = NULL WHERE idPessoa = :idPessoa"));
    usuario.bind(QStringLiteral("idPessoa"), ferias.idPessoa).executa();
    TConsulta f(QStringLiteral("UPDATE dbFolha..folFerias SET flInativo = 1 WHERE idFerias = :idFerias"));
    f.bind(QStringLiteral("idFerias"), ferias.idFerias).executa();
    transacao.confirma();
}

// A branch the user sees and that is not deactivated.
struct TFilialVisivel {
    QString nmFilial;
    int idFilialAdministrativa = 0;
};

// False when the branch does not exist, is not visible to the user or is deactivated (a null
// flDesativada counts as active).
bool filialVisivel(int idPessoa, int idFilial, TFilialVisivel &filial)
{
    TConsulta q;
    q.add(QStringLiteral("SELECT F.nmFilial, F.idFilialAdministrativa FROM tbgFilial F WITH (NOLOCK)"))
        .add(QStringLiteral("JOIN segVisibilidadeFilial VF WITH (NOLOCK) ON VF.idFilial = F.idFilial"))
        .add(QStringLiteral("WHERE VF.idUsuario = :idPessoa AND F.idFilial = :idFilial"))
        .add(QStringLiteral("  AND (F.flDesativada IS NULL OR F.flDesativada = 0)"))
        .bind(QStringLiteral("idPessoa"), idPessoa)
        .bind(QStringLiteral("idFilial"), idFilial);
    q.abre();
    if (!q.proximo())
        return false;
    filial.nmFilial = q.valor(QStringLiteral("nmFilial")).toString().trimmed();
    filial.idFilialAdministrativa = q.valor(QStringLiteral("idFilialAdministrativa")).toInt();
    return true;
}

} // namespace

// Returns true only after every check passed and the session fields were filled. Each refusal
// shows its message and returns false, and so does any exception, which is shown by the catch at
// the end. Steps in order: a non-empty user table, the user row, the password, holiday
// reactivation, deactivation, the chosen branch, a first password, the access record, the
// connection procedure, an expired password, the employee link, the working-hours rule and the
// branch update.
bool TLocal::Fazer_Login(const QString &login, const QString &senha, int idFilialEscolhida)
{
    // An empty login or password is refused at once, with no message and nothing stored.
    if (login.isEmpty() || senha.isEmpty())
        return false;
    nmLogin = login;
    dsSenha = senha;
    // Only the digest of the typed password is compared with the stored column.
    const QString digesto = DigestoSenha(senha);

    try {
        // One server moment serves every date comparison and every row written during this login.
        const QDateTime agora = DataServidor();

        // A null result means segUsuario has no row at all.
        if (Volte(QStringLiteral("SELECT TOP 1 idPessoa FROM SegUsuario WITH (NOLOCK)"), QStringLiteral("idPessoa"))
                .isNull()) {
            MSG_OK(QStringLiteral("AINDA NÃO EXISTEM USUÁRIOS CADASTRADOS NO SISTEMA!\n\nO programa será encerrado."));
            return false;
        }

        TFeriasTerminadas ferias;
        // Read before the password check, but applied only after it.
        const bool reativa = feriasTerminadas(login, agora, ferias);

        TConsulta q;
        q.add(QStringLiteral("SELECT U.idPessoa, P.nmPessoa, U.dtInativo, U.dtVencimentoSenha, F.idFilialAdministrativa,"))
            .add(QStringLiteral("       U.idFilial, U.nmLogin, U.dsSenha, U.flBurlaLimiteHorarioExpediente, U.idDepartamento,"))
            .add(QStringLiteral("       F.nmFilial, ISNULL(dbo.formatarCPF(P.cdCPF), '') AS cdCPF,"))
            .add(QStringLiteral("       FL.idFuncionario, FL.idCargo, FL.idCargoNivel, FL.flExigeHorarioExpediente,"))
            .add(QStringLiteral("       FL.idHorarioDeTrabalho,"))
            .add(QStringLiteral("       (SELECT vlBoolean FROM cntParametro WITH (NOLOCK) WHERE idParametro = 8915) AS flExigeFuncionario"))
            .add(QStringLiteral("FROM segUsuario U WITH (NOLOCK)"))
            .add(QStringLiteral("LEFT JOIN dbFolha..vwUltimaCarreiraFuncionario FL WITH (NOLOCK) ON FL.idUsuario = U.idPessoa"))
            .add(QStringLiteral("LEFT JOIN vwPessoa P WITH (NOLOCK) ON P.idPessoa = U.idPessoa"))
            .add(QStringLiteral("LEFT JOIN tbgFilial F WITH (NOLOCK) ON F.idFilial = U.idFilial"))
            .add(QStringLiteral("WHERE U.nmLogin = :login"))
            .bind(QStringLiteral("login"), login);
        q.abre();
        // An unknown login gets the same message as a wrong password.
        if (!q.proximo()) {
            MSG_OK(QStringLiteral("Login ou senha inválido!"), true);
            return false;
        }
        // Every column is copied out before q is closed.
        auto campo = [&q](const char *nome) { return q.valor(QString::fromLatin1(nome)); };
        const int idPessoa = campo("idPessoa").toInt();
        const QString nome = campo("nmPessoa").toString().trimmed();
        QDateTime dtInativo = campo("dtInativo").toDateTime();
        const QDateTime dtVencimentoSenha = campo("dtVencimentoSenha").toDateTime();
        int idFilialAdministrativa = campo("idFilialAdministrativa").toInt();
        int idFilial = campo("idFilial").toInt();
        const QVariant senhaGravada = campo("dsSenha");
        const bool burlaHorario = campo("flBurlaLimiteHorarioExpediente").toBool();
        const int departamento = campo("idDepartamento").toInt();
        QString filial = campo("nmFilial").toString().trimmed();
        const QString cpf = campo("cdCPF").toString().trimmed();
        const QVariant idFuncionario = campo("idFuncionario");
        const int idCargo = campo("idCargo").toInt();
        const int idCargoNivel = campo("idCargoNivel").toInt();
        const bool exigeHorario = campo("flExigeHorarioExpediente").toBool();
        const QVariant idHorario = campo("idHorarioDeTrabalho");
        const bool exigeFuncionario = campo("flExigeFuncionario").toBool();
        q.fecha();

        // A null password is not checked; digests compare in upper case.
        if (!senhaGravada.isNull() && senhaGravada.toString().toUpper() != digesto.toUpper()) {
            // Only a wrong password stores the attempt; the row is known here.
            gravaTentativa(idPessoa, agora);
            MSG_OK(QStringLiteral("Login ou senha inválido!"), true);
            return false;
        }

        // Applied only when the holiday row belongs to the person found by this login. The local
        // dtInativo is cleared so that the check below lets the user in.
        if (reativa && ferias.idPessoa == idPessoa) {
            reativaAposFerias(ferias);
            dtInativo = QDateTime();
        }

        // A deactivation date still in the future lets the user in.
        if (dtInativo.isValid() && dtInativo <= agora) {
            gravaTentativa(idPessoa, agora);
            MSG_OK(QStringLiteral("USUÁRIO '") + login.toUpper() + QStringLiteral("' DESATIVADO A PARTIR DO DIA ")
                       + dtInativo.toString(QStringLiteral("dd/MM/yyyy"))
                       + QStringLiteral("\n\nSem premissão para acessar o programa."),
                   true);
            return false;
        }

        TFilialVisivel escolhida;
        // A branch id of 0 or less means no choice and skips the check.
        if (idFilialEscolhida > 0 && !filialVisivel(idPessoa, idFilialEscolhida, escolhida)) {
            MSG_OK(QStringLiteral("A filial escolhida não está disponível para este usuário."), true);
            return false;
        }

        // A first password still to be chosen (the administrator of a new
        // embedded database, when the start-up did not ask for it): chosen now,
        // and the login goes on with it. Without it nobody enters.
        if (SenhaInicialPendente(idPessoa)) {
            // The dialog is parented to the active modal window, so it opens over the login
            // window.
            QString novaSenha;
            if (!TfrmAlteraSenha::DefineSenhaInicial(idPessoa, login, nome, novaSenha,
                                                     QApplication::activeModalWidget())) {
                MSG_OK(QStringLiteral("Como a senha não foi definida, o acesso ao sistema não será permitido."), true);
                return false;
            }
            // The session keeps the password now in force.
            dsSenha = novaSenha;
        }

        // The last-access moment is written only after the password and state checks pass.
        TConsulta acesso(QStringLiteral("UPDATE segUsuario SET dtUltimoAcesso = :momento WHERE idPessoa = :idPessoa"));
        acesso.bind(QStringLiteral("momento"), agora).bind(QStringLiteral("idPessoa"), idPessoa).executa();
        idUsuario = idPessoa;
        // The password window names the user it is changing the password of.
        Nome = nome;
        // Registers the connection with the login, the system name and the version.
        TProcedimento conexao(QStringLiteral("SPIsegConexao"));
        conexao.param(QStringLiteral("idPessoa"), idUsuario);
        conexao.param(QStringLiteral("nmLogin"), nmLogin);
        conexao.param(QStringLiteral("nmSistema"), nmSistema);
        conexao.param(QStringLiteral("nnVersao"), Versao);
        conexao.executa();

        // The expiry check runs after the access record and the connection record. A refused
        // change still leaves both written.
        if (dtVencimentoSenha.isValid() && dtVencimentoSenha <= agora) {
            MSG_OK(QStringLiteral("ATENÇÃO! SUA SENHA EXPIROU!\n\nPara poder acessar o programa é OBRIGATÓRIO alterar "
                                  "a senha.\n\nEsta é apenas uma medida de segurança."));
            QString novaSenha;
            // A forced change: the window cannot be skipped, and cancelling it refuses the login.
            if (!AlteraSenha(novaSenha)) {
                MSG_OK(QStringLiteral("Como a senha não foi alterada, o acesso ao sistema não será permitido."), true);
                return false;
            }
            dsSenha = novaSenha;
        }

        // Refused when the parameter requires an employee link and the user has none.
        if (exigeFuncionario && idFuncionario.isNull()) {
            MSG_OK(QStringLiteral("ATENÇÃO!\n\nUSUÁRIO SEM VÍNCULO NO KADRO.\n\nEntre em contato com o Gestor."));
            return false;
        }
        // A user allowed to bypass the hour limit may lack a schedule.
        if (!burlaHorario && exigeHorario && idHorario.isNull()) {
            MSG_OK(QStringLiteral("ATENÇÃO!\n\nUSUÁRIO SEM HORÁRIO DE EXPEDIENTE DEFINIDO.\n\nEntre em contato com o "
                                  "Gestor."));
            return false;
        }

        // Every check passed: the chosen branch becomes the user's branch.
        if (idFilialEscolhida > 0) {
            // The chosen branch is written only after every check above, so a refused login never
            // moves the user.
            TProcedimento sp(QStringLiteral("SPUsegUsuario_idFilial"));
            sp.param(QStringLiteral("idPessoa"), idPessoa);
            sp.param(QStringLiteral("idFilial"), idFilialEscolhida);
            sp.executa();
            // A return of -1 is a rejection. It is thrown with the procedure's own message, or a
            // generic one when that is empty, and shown by the catch below.
            if (sp.retorno() == -1)
                throw ErroVelto(sp.mensagemRejeicao().isEmpty()
                                    ? QStringLiteral("A filial do usuário não foi gravada.")
                                    : sp.mensagemRejeicao());
            idFilial = idFilialEscolhida;
            idFilialAdministrativa = escolhida.idFilialAdministrativa;
            filial = escolhida.nmFilial;
        }

        // Session fields are set together here, from the chosen branch when there is one; a
        // refusal above leaves them as they were.
        idUsuario = idPessoa;
        Nome = nome;
        idFilialUsuario = idFilial;
        idLocal = idFilial;
        idFilialAdministrativaUsuario = idFilialAdministrativa;
        nmFilial = filial;
        CPF = cpf;
        idDepartamento = departamento;
        idFuncionarioLogado = idFuncionario.toInt();
        idCargoFuncionario = idCargo;
        idCargoNivelFuncionario = idCargoNivel;
        Logado = true;

        // An invalid stored hour throws from here into the catch below, so the login returns
        // false.
        HorarioDoDia(burlaHorario);
        return true;
    } catch (const std::exception &e) {
        // ErroVelto keeps its own message; any other exception's text is decoded as local 8-bit.
        const auto *erro = dynamic_cast<const ErroVelto *>(&e);
        MSG_OK(QStringLiteral("ACONTECEU UM ERRO INESPERADO. Mensagem de erro:\n\n")
                   + (erro ? erro->mensagem() : QString::fromLocal8Bit(e.what())),
               true);
        return false;
    }
}

// Reads the employee's schedule and sets the session's day: start, end, whether the weekday has a
// rule and whether hours are controlled at all.
void TLocal::HorarioDoDia(bool flBurlaLimiteHorarioExpediente)
{
    TConsulta q;
    q.add(QStringLiteral("SELECT H.* FROM tbgHorarioDeTrabalho H WITH (NOLOCK)"))
        .add(QStringLiteral("JOIN dbFolha..folFuncionario F WITH (NOLOCK) ON F.idHorarioDeTrabalho = H.idHorarioDeTrabalho"))
        .add(QStringLiteral("WHERE F.idFuncionario = :idFuncionario"))
        .bind(QStringLiteral("idFuncionario"), idFuncionarioLogado);
    q.abre();
    const bool temHorario = q.proximo();

    const QDateTime d = DataServidor();
    dtServidor = d;
    // Defaults that are kept when no rule applies: the whole day, from 00:00 to 23:59:59.
    DataHoraInicioExpediente = QDateTime(d.date(), QTime(0, 0));
    DataHoraFimExpediente = QDateTime(d.date(), QTime(23, 59, 59));
    DiaComRegraDefinida = false;
    // A user who may bypass the limit is uncontrolled even with a schedule.
    FuncionarioTemHorario = temHorario && !flBurlaLimiteHorarioExpediente;
    if (!FuncionarioTemHorario)
        return;

    static const char *const dias[] = {"Domingo", "Segunda", "Terca", "Quarta", "Quinta", "Sexta", "Sabado"};
    // dayOfWeek gives 1 for Monday through 7 for Sunday, and % 7 maps Sunday to 0. Example: a
    // Monday reads flSegunda, dsHoraIniSegunda and dsHoraFimSegunda.
    const QString dia = QString::fromLatin1(dias[d.date().dayOfWeek() % 7]);
    // A weekday with its flag off leaves DiaComRegraDefinida false, which makes the clock close
    // the program for controlled users.
    if (q.valor(QStringLiteral("fl") + dia).toBool()) {
        DataHoraInicioExpediente = QDateTime(d.date(), horaDoExpediente(q.valor(QStringLiteral("dsHoraIni") + dia), true));
        DataHoraFimExpediente = QDateTime(d.date(), horaDoExpediente(q.valor(QStringLiteral("dsHoraFim") + dia), false));
        DiaComRegraDefinida = true;
    }
}

// The forced change at login; novaSenha stays empty unless the window was accepted.
bool TLocal::AlteraSenha(QString &novaSenha)
{
    novaSenha.clear();
    TfrmAlteraSenha janela(QApplication::activeModalWidget());
    janela.AlteracaoObrigatoria = true;
    if (janela.exec() != QDialog::Accepted)
        return false;
    novaSenha = janela.SenhaNova();
    return true;
}
