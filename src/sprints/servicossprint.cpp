/*
 * Records sprint planning in the database: placing protocols in a sprint, copying sprint-protocols
 * from another sprint, editing, removing and reordering them, and managing their activities. The
 * public functions read current rows with TConsulta and write through TProcedimento helpers in the
 * anonymous namespace. Inserts and updates of a sprint-protocol both go through parametrosLinha,
 * so they send the same full column set. AdicionaProtocolos and ImportaProtocolos open one
 * TTransacao per protocol; the other multi-step writes use Transacao, which joins a transaction
 * already open on DM() or starts its own. A move into a sprint writes a history line dated by the
 * server clock, read at most once per call.
 */
#include "sprints/servicossprint.h"

#include "data/consulta.h"
#include "data/dm.h"
#include "data/erros.h"
#include "data/geral.h"
#include "data/linhatabela.h"
#include "data/procedimento.h"
#include "sprints/protocolos.h"

#include <optional>

namespace ServicosSprint {

namespace {

// The caller's open transaction, or one of its own.
class Transacao {
public:
    // Only a transaction created here is committed by confirma; when DM() already has one open,
    // committing it is left to whoever opened it.
    Transacao()
    {
        if (!DM()->emTransacao())
            m_propria.emplace();
    }
    void confirma()
    {
        if (m_propria)
            m_propria->confirma();
    }

private:
    std::optional<TTransacao> m_propria;
};

// A null QVariant that still carries its type, so the procedure parameter knows what type of null
// it receives.
QVariant nulo(QMetaType::Type tipo)
{
    return QVariant(QMetaType(tipo));
}

// A key that is not above 0 goes to the database as null.
QVariant chaveOuNulo(int chave)
{
    // Example: a responsible of 0, meaning none, is sent as a null Int rather than as key 0.
    return chave > 0 ? QVariant(chave) : nulo(QMetaType::Int);
}

// An invalid QDateTime, such as a cleared forecast, is sent as a typed null.
QVariant dataOuNula(const QDateTime &d)
{
    return d.isValid() ? QVariant(d) : nulo(QMetaType::QDateTime);
}

struct StatusAtual {
    int idStatusSolicitacao = 0;
    int idStatusProducao = 0;
    QString nmStatusProducao;
};

// Because of the inner join, a protocol whose production status has no row in proStatusProducao is
// also reported as not found. The status name is trimmed before it goes into history text.
StatusAtual leStatus(int idProtocolo)
{
    TConsulta q;
    q.add(QStringLiteral("Select P.idStatusSolicitacao, P.idStatusProducao, SP.nmStatusProducao"))
        .add(QStringLiteral("From proProtocolo P"))
        .add(QStringLiteral("     Inner Join proStatusProducao SP On SP.idStatusProducao = P.idStatusProducao"))
        .add(QStringLiteral("Where P.idProtocolo = :idProtocolo"))
        .bind(QStringLiteral("idProtocolo"), idProtocolo);
    q.abre();
    if (!q.proximo())
        throw ErroBanco(QStringLiteral("O protocolo %1 não foi encontrado.").arg(idProtocolo));
    return {q.valor(0).toInt(), q.valor(1).toInt(), q.valor(2).toString().trimmed()};
}

bool jaEstaNoSprint(int idProtocolo, int idSprint)
{
    TConsulta q;
    q.add(QStringLiteral("Select Count(*) From proProtocoloSprint"))
        .add(QStringLiteral("Where idProtocolo = :idProtocolo and idSprint = :idSprint"))
        .bind(QStringLiteral("idProtocolo"), idProtocolo)
        .bind(QStringLiteral("idSprint"), idSprint);
    q.abre();
    // Counts rows instead of fetching one, so an empty result and a zero count both mean the
    // protocol is not in the sprint.
    return q.proximo() && q.valor(0).toInt() > 0;
}

void gravaStatus(int idProtocolo, int idStatusSolicitacao, int idStatusProducao)
{
    TProcedimento sp(QStringLiteral("SPUproProtocolo_AlteraStatus"));
    sp.param(QStringLiteral("idProtocolo"), QMetaType::Int, idProtocolo)
        .param(QStringLiteral("idStatusSolicitacao"), QMetaType::Int, idStatusSolicitacao)
        .param(QStringLiteral("idStatusProducao"), QMetaType::Int, idStatusProducao);
    // Always writes both statuses, so callers that only move the production status pass the
    // current request status back unchanged.
    sp.executaGravacao();
}

void gravaHistorico(int idProtocolo, const QDateTime &momento, const QString &texto)
{
    TProcedimento sp(QStringLiteral("SPIproHistoricoStatus"));
    // The output key is declared because the procedure expects it, but nothing reads it
    // afterwards.
    sp.param(QStringLiteral("idHistorico"), QMetaType::Int, QVariant(), TProcedimento::Saida)
        .param(QStringLiteral("dtHistorico"), QMetaType::QDateTime, momento)
        .param(QStringLiteral("dsHistorico"), QMetaType::QString, texto)
        .param(QStringLiteral("idUsuario"), QMetaType::Int, Sessao().idUsuario)
        .param(QStringLiteral("idProtocolo"), QMetaType::Int, idProtocolo);
    sp.executaGravacao();
}

// A protocol not yet planned (production 1 or 2) goes to "Em Sprint".
// `momento`: the server's time, read at the first protocol that needs it.
void colocaEmSprint(int idProtocolo, QDateTime &momento)
{
    // Anything other than production 1 or 2 returns before any write, so protocols already planned
    // or further along keep their status and get no history line.
    const StatusAtual s = leStatus(idProtocolo);
    if (s.idStatusProducao != StatusProtocolo::ProducaoNova && s.idStatusProducao != StatusProtocolo::ProducaoEmAnalise)
        return;
    // The request status read just before is written back, so only the production status changes.
    gravaStatus(idProtocolo, s.idStatusSolicitacao, StatusProtocolo::ProducaoEmSprint);
    // `momento` belongs to the caller's loop: the first protocol that moves reads the server time,
    // and every later one reuses it. A call that moves nothing never reads the clock.
    if (!momento.isValid())
        momento = Sessao().DataServidor();
    gravaHistorico(idProtocolo, momento, TextoHistoricoStatus(s.nmStatusProducao, QStringLiteral("Em Sprint"), true));
}

struct LinhaProtocoloSprint {
    int idProtocolo = 0, idSprint = 0, idUsuarioResponsavel = 0, nrPrioridade = 0, nrProgresso = 0;
    QDateTime dtPrevisao, dtEntrega;
    // Kept as a QVariant so that a null observation stays distinct from an empty one when the row
    // is copied or rewritten.
    QVariant dsObservacoes;
    int idDepartamento = 0, idUsuarioInseriu = 0;
};

LinhaProtocoloSprint leLinha(int idProtocoloSprint)
{
    TConsulta q;
    q.add(QStringLiteral("Select idProtocolo, idSprint, idUsuarioResponsavel, nrPrioridade, nrProgresso,"))
        .add(QStringLiteral("       dtPrevisao, dtEntrega, dsObservacoes, idDepartamento, idUsuarioInseriu"))
        .add(QStringLiteral("From proProtocoloSprint Where idProtocoloSprint = :id"))
        .bind(QStringLiteral("id"), idProtocoloSprint);
    q.abre();
    if (!q.proximo())
        throw ErroBanco(QStringLiteral("Este protocolo não está mais no sprint (foi removido por outro usuário)."));
    LinhaProtocoloSprint l;
    l.idProtocolo = q.valor(0).toInt();
    l.idSprint = q.valor(1).toInt();
    l.idUsuarioResponsavel = q.valor(2).toInt();
    l.nrPrioridade = q.valor(3).toInt();
    l.nrProgresso = q.valor(4).toInt();
    l.dtPrevisao = q.valor(5).toDateTime();
    l.dtEntrega = q.valor(6).toDateTime();
    l.dsObservacoes = q.valor(7);
    l.idDepartamento = q.valor(8).toInt();
    l.idUsuarioInseriu = q.valor(9).toInt();
    return l;
}

// SPIproProtocoloSprint / SPUproProtocoloSprint with every column.
void parametrosLinha(TProcedimento &sp, const LinhaProtocoloSprint &l, const QVariant &nrPrioridade)
{
    sp.param(QStringLiteral("idProtocolo"), QMetaType::Int, l.idProtocolo)
        .param(QStringLiteral("idSprint"), QMetaType::Int, l.idSprint)
        .param(QStringLiteral("idUsuarioResponsavel"), QMetaType::Int, chaveOuNulo(l.idUsuarioResponsavel))
        .param(QStringLiteral("nrPrioridade"), QMetaType::Int, nrPrioridade)
        .param(QStringLiteral("nrProgresso"), QMetaType::Int, l.nrProgresso)
        .param(QStringLiteral("dtPrevisao"), QMetaType::QDateTime, dataOuNula(l.dtPrevisao))
        .param(QStringLiteral("dtEntrega"), QMetaType::QDateTime, dataOuNula(l.dtEntrega))
        .param(QStringLiteral("dsObservacoes"), QMetaType::QString,
               l.dsObservacoes.isNull() ? nulo(QMetaType::QString) : QVariant(l.dsObservacoes.toString()))
        .param(QStringLiteral("idDepartamento"), QMetaType::Int, chaveOuNulo(l.idDepartamento))
        .param(QStringLiteral("idUsuarioInseriu"), QMetaType::Int, chaveOuNulo(l.idUsuarioInseriu));
}

int insereLinha(const LinhaProtocoloSprint &l)
{
    TProcedimento sp(QStringLiteral("SPIproProtocoloSprint"));
    sp.param(QStringLiteral("idProtocoloSprint"), QMetaType::Int, QVariant(), TProcedimento::Saida);
    // Numbered after the responsible's highest in the sprint (1 without responsible).
    parametrosLinha(sp, l, ProximaPrioridade(l.idSprint, l.idUsuarioResponsavel, true));
    sp.executaGravacao();
    const int id = sp.valor(QStringLiteral("idProtocoloSprint")).toInt();
    // A missing output key would leave the result list and any copied activities without a valid
    // parent row, so the whole protocol's transaction is abandoned.
    if (id <= 0)
        throw ErroBanco(QStringLiteral("O banco de dados não devolveu a chave do protocolo incluído no sprint."));
    return id;
}

// Returns the procedure without running it, so AlteraProtocoloSprint can build it from an empty
// row only to tell confere which columns the update writes.
TProcedimento atualizacaoLinha(int idProtocoloSprint, const LinhaProtocoloSprint &l, const QVariant &nrPrioridade)
{
    TProcedimento sp(QStringLiteral("SPUproProtocoloSprint"));
    sp.param(QStringLiteral("idProtocoloSprint"), QMetaType::Int, idProtocoloSprint);
    parametrosLinha(sp, l, nrPrioridade);
    return sp;
}

void atualizaLinha(int idProtocoloSprint, const LinhaProtocoloSprint &l, const QVariant &nrPrioridade)
{
    atualizacaoLinha(idProtocoloSprint, l, nrPrioridade).executaGravacao();
}

int insereAtividade(int idProtocoloSprint, const QString &descricao, const QVariant &nrOrdem, bool concluida,
                    int peso, const QDateTime &previsao)
{
    TProcedimento sp(QStringLiteral("SPIproAtividade"));
    sp.param(QStringLiteral("idAtividade"), QMetaType::Int, QVariant(), TProcedimento::Saida)
        .param(QStringLiteral("idProtocoloSprint"), QMetaType::Int, idProtocoloSprint)
        .param(QStringLiteral("dsAtividade"), QMetaType::QString, descricao)
        .param(QStringLiteral("nrOrdem"), QMetaType::Int, nrOrdem)
        .param(QStringLiteral("flConcluida"), QMetaType::Bool, concluida)
        .param(QStringLiteral("nrPeso"), QMetaType::Int, peso)
        .param(QStringLiteral("dtPrevisao"), QMetaType::QDateTime, dataOuNula(previsao));
    sp.executaGravacao();
    // The output key is returned unchecked, unlike in insereLinha.
    return sp.valor(QStringLiteral("idAtividade")).toInt();
}

} // namespace

QString TextoHistoricoStatus(const QString &de, const QString &para, bool aspas)
{
    // Example: de "A", para "B" and aspas true give: Status da Produção alterado de "A" para "B".
    const QString a = aspas ? QStringLiteral("\"") : QString();
    return QStringLiteral("Status da Produção alterado de ") + a + de + a + QStringLiteral(" para ") + a + para + a;
}

ResultadoInclusao AdicionaProtocolos(int idSprint, const QList<int> &idsProtocolo, int idUsuarioResponsavel,
                                     int idDepartamento)
{
    ResultadoInclusao r;
    QDateTime momento;
    // Each iteration has its own transaction, so when one protocol fails, the ones before it stay
    // stored.
    for (int idProtocolo : idsProtocolo) {
        TTransacao t;
        // Returning early through `continue` leaves this iteration's transaction unconfirmed, but
        // nothing has been written by then.
        if (jaEstaNoSprint(idProtocolo, idSprint)) {
            r.jaNoSprint << idProtocolo;
            continue;
        }
        colocaEmSprint(idProtocolo, momento);
        LinhaProtocoloSprint l;
        l.idProtocolo = idProtocolo;
        l.idSprint = idSprint;
        l.idUsuarioResponsavel = idUsuarioResponsavel;
        l.idDepartamento = idDepartamento;
        // The row is signed by the logged-in user, while an import keeps the source's inserting
        // user.
        l.idUsuarioInseriu = Sessao().idUsuario;
        r.incluidos << insereLinha(l);
        t.confirma();
    }
    return r;
}

ResultadoInclusao ImportaProtocolos(int idSprint, const QList<int> &idsProtocoloSprintOrigem)
{
    ResultadoInclusao r;
    QDateTime momento;
    for (int idOrigem : idsProtocoloSprintOrigem) {
        TTransacao t;
        // Reads the source row first. Only idSprint is replaced, and insereLinha gives it a fresh
        // priority in the target sprint.
        LinhaProtocoloSprint l = leLinha(idOrigem);
        if (jaEstaNoSprint(l.idProtocolo, idSprint)) {
            r.jaNoSprint << l.idProtocolo;
            continue;
        }
        colocaEmSprint(l.idProtocolo, momento);
        l.idSprint = idSprint;
        const int novo = insereLinha(l);

        TConsulta q;
        q.add(QStringLiteral("Select dsAtividade, nrOrdem, flConcluida, nrPeso, dtPrevisao From proAtividade"))
            .add(QStringLiteral("Where idProtocoloSprint = :id Order by nrOrdem, idAtividade"))
            .bind(QStringLiteral("id"), idOrigem);
        q.abre();
        struct Copia {
            QString ds;
            QVariant ordem;
            bool concluida;
            int peso;
            QDateTime previsao;
        };
        // The activities are collected and the query closed before any insert runs, so no write
        // happens while the read is still open.
        QList<Copia> copias;
        while (q.proximo())
            copias.append({q.valor(0).toString(), q.valor(1), q.valor(2).toBool(), q.valor(3).toInt(),
                           q.valor(4).toDateTime()});
        q.fecha();
        for (const Copia &c : copias)
            insereAtividade(novo, c.ds, c.ordem.isNull() ? nulo(QMetaType::Int) : QVariant(c.ordem.toInt()),
                            c.concluida, c.peso, c.previsao);
        r.incluidos << novo;
        t.confirma();
    }
    return r;
}

void AlteraProtocoloSprint(const AlteracaoProtocoloSprint &a, const TLinhaLida *aberta)
{
    Transacao t;
    // Before anything is read for the write: the columns the update writes,
    // as the editor loaded them.
    if (aberta)
        aberta->confere(atualizacaoLinha(a.idProtocoloSprint, {}, QVariant()));
    LinhaProtocoloSprint l = leLinha(a.idProtocoloSprint);
    const bool semResponsavelAntes = l.idUsuarioResponsavel <= 0;
    l.nrProgresso = a.nrProgresso;
    l.dtPrevisao = a.dtPrevisao;
    l.dtEntrega = a.dtEntrega;
    l.dsObservacoes = a.dsObservacoes;
    // A row that had no responsible is numbered as a new placing for the
    // responsible now chosen; otherwise the priority typed stays. None typed:
    // the stored one while the responsible stays, a new placing's for another.
    const bool mesmoResponsavel = l.idUsuarioResponsavel == a.idUsuarioResponsavel;
    // Examples for a row that already has responsible 5 with priority 3: typed 9 gives 9; nothing
    // typed with responsible still 5 gives 3; nothing typed with responsible 7 gives
    // ProximaPrioridade for 7. A row that had no responsible always takes ProximaPrioridade.
    const int prioridade = !semResponsavelAntes && a.nrPrioridade ? *a.nrPrioridade
                           : !semResponsavelAntes && mesmoResponsavel
                               ? l.nrPrioridade
                               : ProximaPrioridade(l.idSprint, a.idUsuarioResponsavel, true);
    l.idUsuarioResponsavel = a.idUsuarioResponsavel;
    atualizaLinha(a.idProtocoloSprint, l, prioridade);

    // Zero means keep the current status, and choosing the current status again also writes
    // nothing, so no history line repeats the same status.
    if (a.idStatusProducao > 0) {
        const StatusAtual s = leStatus(l.idProtocolo);
        if (s.idStatusProducao != a.idStatusProducao) {
            TConsulta q;
            q.add(QStringLiteral("Select nmStatusProducao, idStatusSolicitacao From proStatusProducao"))
                .add(QStringLiteral("Where idStatusProducao = :id"))
                .bind(QStringLiteral("id"), a.idStatusProducao);
            q.abre();
            if (!q.proximo())
                throw ErroBanco(QStringLiteral("O status da produção %1 não existe.").arg(a.idStatusProducao));
            const QString nome = q.valor(0).toString().trimmed();
            // The request status comes from the chosen production status's own row, so both
            // statuses change together.
            const int solicitacao = q.valor(1).toInt();
            q.fecha();
            gravaStatus(l.idProtocolo, solicitacao, a.idStatusProducao);
            // Written without quotes, unlike the quoted text written for a move into a sprint.
            gravaHistorico(l.idProtocolo, Sessao().DataServidor(), TextoHistoricoStatus(s.nmStatusProducao, nome, false));
        }
    }
    t.confirma();
}

void RemoveProtocoloSprint(int idProtocoloSprint)
{
    Transacao t;
    TConsulta q;
    q.add(QStringLiteral("Select idAtividade From proAtividade Where idProtocoloSprint = :id"))
        .bind(QStringLiteral("id"), idProtocoloSprint);
    q.abre();
    QList<int> atividades;
    // Every activity key is gathered before any delete, so the reading query is closed by the time
    // the procedures run.
    while (q.proximo())
        atividades << q.valor(0).toInt();
    q.fecha();
    for (int idAtividade : atividades) {
        TProcedimento sp(QStringLiteral("SPDproAtividade"));
        sp.param(QStringLiteral("idAtividade"), QMetaType::Int, idAtividade);
        // The activities are deleted before their sprint-protocol row, so no activity is left
        // pointing at a removed row.
        sp.executaGravacao();
    }
    TProcedimento sp(QStringLiteral("SPDproProtocoloSprint"));
    sp.param(QStringLiteral("idProtocoloSprint"), QMetaType::Int, idProtocoloSprint);
    sp.executaGravacao();
    t.confirma();
}

void TrocaPrioridade(int idProtocoloSprint, int idProtocoloSprintATrocar)
{
    Transacao t;
    // Both rows are read before the swap, so if either has been removed the call stops with
    // ErroBanco from leLinha.
    const LinhaProtocoloSprint l = leLinha(idProtocoloSprint);
    const LinhaProtocoloSprint outra = leLinha(idProtocoloSprintATrocar);
    // Refuses rows that another user has moved to another sprint or responsible since the list was
    // shown; swapping their priorities would mix two separate sequences.
    if (l.idSprint != outra.idSprint || l.idUsuarioResponsavel != outra.idUsuarioResponsavel)
        throw ErroVelto(QStringLiteral("Os protocolos não são mais do mesmo responsável neste sprint "
                                       "(alterados por outro usuário). Atualize a lista."));
    TProcedimento sp(QStringLiteral("SPUproProtocoloSprint_Troca_nrPrioridade"));
    sp.param(QStringLiteral("idProtocoloSprint_Selecionado"), QMetaType::Int, idProtocoloSprint)
        .param(QStringLiteral("idProtocoloSprint_Atrocar"), QMetaType::Int, idProtocoloSprintATrocar);
    sp.executaGravacao();
    t.confirma();
}

void GravaProgresso(int idProtocoloSprint, int nrProgresso)
{
    // Validated before any transaction or read, so an out-of-range value touches nothing.
    if (nrProgresso < 0 || nrProgresso > 100)
        throw ErroVelto(QStringLiteral("O progresso deve ser entre 0 e 100."));
    Transacao t;
    LinhaProtocoloSprint l = leLinha(idProtocoloSprint);
    // An unchanged value skips the update. When it does write, the stored priority is passed back
    // so the ordering is kept.
    if (l.nrProgresso != nrProgresso) {
        l.nrProgresso = nrProgresso;
        atualizaLinha(idProtocoloSprint, l, l.nrPrioridade);
    }
    t.confirma();
}

std::optional<int> RecalculaProgresso(int idProtocoloSprint)
{
    Transacao t;
    TConsulta q;
    q.add(QStringLiteral("Select nrPeso, flConcluida From proAtividade Where idProtocoloSprint = :id"))
        .bind(QStringLiteral("id"), idProtocoloSprint);
    q.abre();
    QList<PesoAtividade> pesos;
    while (q.proximo())
        pesos.append({q.valor(0).toInt(), q.valor(1).toBool()});
    q.fecha();
    // Reads only weight and done flag, so the result depends only on the activities currently
    // stored.
    const std::optional<int> p = ProgressoPorPeso(pesos);
    // With no weight left the stored progress is kept, as ProgressoPorPeso's empty result says.
    if (p)
        GravaProgresso(idProtocoloSprint, *p);
    t.confirma();
    return p;
}

int IncluiAtividade(int idProtocoloSprint, const DadosAtividade &d)
{
    Transacao t;
    TConsulta q;
    q.add(QStringLiteral("Select MAX(nrOrdem) From proAtividade Where idProtocoloSprint = :id"))
        .bind(QStringLiteral("id"), idProtocoloSprint);
    q.abre();
    // MAX over no rows gives null, and null converts to 0, so the first activity gets order 1.
    const int maior = q.proximo() ? q.valor(0).toInt() : 0;
    q.fecha();
    // Example: a highest order of 254 gives a new activity order 255; a highest order of 255 is
    // refused, because it cannot go higher.
    if (maior >= OrdemMaxima)
        throw ErroVelto(QStringLiteral("Este protocolo já tem uma atividade na ordem %1, a última possível. "
                                       "Reordene ou remova atividades antes de incluir outra.")
                            .arg(OrdemMaxima));
    const int id = insereAtividade(idProtocoloSprint, d.dsAtividade, maior + 1, d.flConcluida, d.nrPeso, d.dtPrevisao);
    t.confirma();
    return id;
}

void AlteraAtividade(int idAtividade, int idProtocoloSprint, const DadosAtividade &d)
{
    // Checked before the procedure runs, so an out-of-range order writes nothing.
    if (d.nrOrdem < 1 || d.nrOrdem > OrdemMaxima)
        throw ErroVelto(QStringLiteral("A ordem da atividade deve ser entre 1 e %1.").arg(OrdemMaxima));
    // A single procedure call with no Transacao of its own; it runs inside whatever transaction
    // the caller has open.
    TProcedimento sp(QStringLiteral("SPUproAtividade"));
    sp.param(QStringLiteral("idAtividade"), QMetaType::Int, idAtividade)
        .param(QStringLiteral("idProtocoloSprint"), QMetaType::Int, idProtocoloSprint)
        .param(QStringLiteral("dsAtividade"), QMetaType::QString, d.dsAtividade)
        .param(QStringLiteral("nrOrdem"), QMetaType::Int, d.nrOrdem)
        .param(QStringLiteral("flConcluida"), QMetaType::Bool, d.flConcluida)
        .param(QStringLiteral("nrPeso"), QMetaType::Int, d.nrPeso)
        .param(QStringLiteral("dtPrevisao"), QMetaType::QDateTime, dataOuNula(d.dtPrevisao));
    sp.executaGravacao();
}

void RemoveAtividade(int idAtividade)
{
    TProcedimento sp(QStringLiteral("SPDproAtividade"));
    sp.param(QStringLiteral("idAtividade"), QMetaType::Int, idAtividade);
    sp.executaGravacao();
}

void TrocaOrdem(int idAtividadeSelecionada, int idAtividadeATrocar)
{
    // Both orders are swapped by the procedure in one call; nothing here checks that the
    // activities share a sprint-protocol.
    TProcedimento sp(QStringLiteral("SPUproAtividade_Troca_nnOrdem"));
    sp.param(QStringLiteral("idAtividadeSelecionada"), QMetaType::Int, idAtividadeSelecionada)
        .param(QStringLiteral("idAtividadeATrocar"), QMetaType::Int, idAtividadeATrocar);
    sp.executaGravacao();
}

QDateTime UltimaPrevisao(int idProtocoloSprint)
{
    TConsulta q;
    q.add(QStringLiteral("Select MAX(dtPrevisao) AS data From proAtividade Where idProtocoloSprint = :id"))
        .bind(QStringLiteral("id"), idProtocoloSprint);
    q.abre();
    // MAX over no forecasts is null, which converts to an invalid QDateTime, the same as when no
    // row is returned.
    return q.proximo() ? q.valor(0).toDateTime() : QDateTime();
}

std::optional<int> ProgressoPorPeso(const QList<PesoAtividade> &atividades)
{
    // Summed as qint64 so large weights and the later multiplication by 100 cannot overflow an
    // int.
    qint64 feito = 0, total = 0;
    for (const PesoAtividade &a : atividades) {
        total += a.nrPeso;
        if (a.flConcluida)
            feito += a.nrPeso;
    }
    // Also empty when negative weights cancel out the positive ones, so a total of 0 or less never
    // becomes a divisor.
    if (total <= 0)
        return std::nullopt;
    // In whole numbers: a quotient in floating point can land just below a
    // whole percent (29 of 100 as 28.999...) and be cut to the one below.
    return int(qBound(qint64(0), feito * 100 / total, qint64(100)));
}

QList<int> IndicesDeCor(const QList<int> &idsResponsavel, int qtdCores)
{
    QList<int> r;
    r.reserve(idsResponsavel.size());
    // The comparison starts from "no responsible", so leading rows without a responsible do not
    // advance the index.
    int indice = -1, atual = 0;
    for (int id : idsResponsavel) {
        const int resp = id > 0 ? id : 0;
        if (resp != atual) {
            atual = resp;
            // Example with 8 colours: responsibles 0, 5, 5, 0, 7 give -1, 0, 0, 1, 2. The change
            // back to none advances the slot too.
            indice = (indice + 1) % qtdCores;
        }
        r << indice;
    }
    return r;
}

} // namespace ServicosSprint
