/*
 * Reads two installation switches from Instalacao.ini, counts the administrators left in the
 * security tables, and writes the administration audit trail with one stored-procedure call per
 * changed value. Both switches go through ajuste, which falls back to the connection's engine when
 * the key is blank, so an embedded database turns them on and a server turns them off unless the
 * file says otherwise. ConfereAdministradores needs ContaAdministradores to have been called
 * earlier in the same transaction, before the save's writes, so it can compare that count with one
 * taken after them.
 */
#include "data/administracao.h"

#include "data/arquivoini.h"
#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/procedimento.h"

#include <QDateTime>

namespace Administracao {

namespace {

// The connection the installation configures (Config.ini's section, else
// Instalacao.ini's default driver).
bool embutido()
{
    // True only when the session's connection configuration names the embedded engine; it is the
    // default for every switch left unset.
    return Sessao().ConfigConexao().motor == TDialeto::Motor::Embutido;
}

// Reads `chave` under [Instalacao]. A blank or missing value takes the engine default; otherwise
// only "1", "true" or "sim" (in any case) mean on, so "0", "não" or "yes" all mean off.
bool ajuste(const QString &chave)
{
    const QString valor = Sessao().Instalacao().valor(QStringLiteral("Instalacao"), chave).trimmed();
    if (valor.isEmpty())
        return embutido();
    return valor == QStringLiteral("1") || valor.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0
        || valor.compare(QStringLiteral("sim"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool Propria()
{
    return ajuste(QStringLiteral("AdministracaoPropria"));
}

bool MostraCRUDs()
{
    return ajuste(QStringLiteral("MenuCRUDs"));
}

int ContaAdministradores()
{
    // No NOLOCK: inside a save this must see the save's own writes and
    // nothing another transaction has not committed.
    TConsulta q;
    // A user counts when a non-excluding group (flExclusao = 0) grants the administration
    // operation and no excluding group (flExclusao = 1) of the same user lists it. The code is
    // bound twice because each subquery has its own parameter.
    q.add(QStringLiteral("SELECT COUNT(*) AS qtAdministradores FROM segUsuario U"))
        .add(QStringLiteral("WHERE (U.dtInativo IS NULL OR U.dtInativo > GETDATE())"))
        .add(QStringLiteral("  AND EXISTS (SELECT 1 FROM segUsuarioGrupo UG"))
        .add(QStringLiteral("              JOIN SegGrupo G ON G.idGrupo = UG.idGrupo"))
        .add(QStringLiteral("              JOIN SegOperacaoGrupo OG ON OG.idGrupo = G.idGrupo"))
        .add(QStringLiteral("              JOIN SegOperacao O ON O.idOperacao = OG.idOperacao"))
        .add(QStringLiteral("              WHERE UG.idPessoa = U.idPessoa AND G.flExclusao = 0 AND O.cdOperacao = :cd1)"))
        .add(QStringLiteral("  AND NOT EXISTS (SELECT 1 FROM segUsuarioGrupo UG"))
        .add(QStringLiteral("              JOIN SegGrupo G ON G.idGrupo = UG.idGrupo"))
        .add(QStringLiteral("              JOIN SegOperacaoGrupo OG ON OG.idGrupo = G.idGrupo"))
        .add(QStringLiteral("              JOIN SegOperacao O ON O.idOperacao = OG.idOperacao"))
        .add(QStringLiteral("              WHERE UG.idPessoa = U.idPessoa AND G.flExclusao = 1 AND O.cdOperacao = :cd2)"))
        .bind(QStringLiteral("cd1"), QString::number(cdAdministracao))
        .bind(QStringLiteral("cd2"), QString::number(cdAdministracao));
    q.abre();
    // One aggregate row is expected; no row at all reads as zero administrators.
    return q.proximo() ? q.valor(0).toInt() : 0;
}

void ConfereAdministradores(int antes, const QString &mensagem)
{
    // The recount is skipped when there were none before, so a database that starts without an
    // administrator can still be saved.
    if (antes > 0 && ContaAdministradores() == 0)
        throw ErroVelto(mensagem);
}

QString TextoAuditado(const QVariant &valor)
{
    // Invalid and null variants both become the empty text, which Audita sends as NULL.
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        // Other types use QVariant's text form, trimmed, so numbers and strings compare as the
        // window shows them.
        return valor.toString().trimmed();
    }
}

int Audita(const QString &cadastro, int idRegistro, const QString &registro, const QList<TValorAuditado> &valores)
{
    int escritas = 0;
    // One server timestamp for the whole batch, so every row of one call carries the same
    // dtRegistro.
    const QDateTime agora = Sessao().DataServidor();
    for (const TValorAuditado &v : valores) {
        // The comparison is on the audit texts, so a value rewritten with the same text is not
        // logged.
        if (v.antes == v.depois)
            continue;
        TProcedimento sp(QStringLiteral("SPIvelAuditoriaAdministracao"));
        // Texts are cut to 150, 100 and 1000 characters before sending. An empty old or new value
        // goes as NULL, and so does an idRegistro of zero or below.
        sp.param(QStringLiteral("idAuditoria"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida)
            .param(QStringLiteral("dtRegistro"), QMetaType::QDateTime, agora)
            .param(QStringLiteral("idUsuario"), QMetaType::Int, Sessao().idUsuario)
            .param(QStringLiteral("nmCadastro"), QMetaType::QString, cadastro)
            .param(QStringLiteral("idRegistro"), QMetaType::Int, idRegistro > 0 ? QVariant(idRegistro) : QVariant())
            .param(QStringLiteral("dsRegistro"), QMetaType::QString, registro.left(150))
            .param(QStringLiteral("dsCampo"), QMetaType::QString, v.campo.left(100))
            .param(QStringLiteral("dsValorAnterior"), QMetaType::QString,
                   v.antes.isEmpty() ? QVariant() : QVariant(v.antes.left(1000)))
            .param(QStringLiteral("dsValorNovo"), QMetaType::QString,
                   v.depois.isEmpty() ? QVariant() : QVariant(v.depois.left(1000)));
        sp.executaGravacao();
        ++escritas;
    }
    return escritas;
}

} // namespace Administracao
