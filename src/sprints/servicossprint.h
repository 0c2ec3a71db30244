#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class TLinhaLida;

// The writes that place protocols in a sprint and take them out again, as
// functions of keys: the sprint register's buttons and the protocol choosers
// call the same code. Each protocol is one transaction (its status change,
// its history line, its sprint-protocol row and its copied activities are
// stored together or not at all); a failure stops the call with ErroBanco and
// leaves the protocols handled before it stored. Priorities are given by the
// database (the procedures number a protocol after the highest of its
// responsible in that sprint). The logged-in user signs the rows and history
// lines; the server clock dates them, read once per call.
namespace ServicosSprint {

// What an add or import did: the new sprint-protocol keys, in order, and the
// protocols left out because the sprint already holds them.
struct ResultadoInclusao {
    QList<int> incluidos;      // idProtocoloSprint of each new row
    QList<int> jaNoSprint;     // idProtocolo of each protocol refused
};

// Places protocols in a sprint for one responsible (0 = none) and the
// department that works on them. A protocol in production status 1 or 2
// moves to 3 ("Em Sprint") with a history line; any other keeps its status.
ResultadoInclusao AdicionaProtocolos(int idSprint, const QList<int> &idsProtocolo, int idUsuarioResponsavel,
                                     int idDepartamento);

// Copies sprint-protocols of another sprint into this one: responsible,
// progress, dates, observations, department and inserting user as in the
// source, a fresh priority for the responsible, and the source's activities
// (description, order, done flag, weight, forecast). The source keeps its rows.
ResultadoInclusao ImportaProtocolos(int idSprint, const QList<int> &idsProtocoloSprintOrigem);

// The editable values of a sprint-protocol (what the sprint-protocol editor returns).
struct AlteracaoProtocoloSprint {
    int idProtocoloSprint = 0;
    int idUsuarioResponsavel = 0;          // 0 = none
    std::optional<int> nrPrioridade;       // empty: the stored one, or numbered for a new responsible
    int nrProgresso = 0;
    QDateTime dtPrevisao, dtEntrega;       // null = none
    QString dsObservacoes;
    int idStatusProducao = 0;              // 0 = keep the protocol's
};

// Updates a sprint-protocol and, when another production status is chosen,
// the protocol's statuses (with the request status that status carries) and a
// history line; one transaction. A row whose responsible was none gets a
// fresh priority for the responsible now chosen, whatever nrPrioridade says.
// `aberta`: the row as the editor loaded it; when another user saved the row
// since (the columns the update writes differ, or the row is gone), nothing
// is written and ErroConflito is raised.
void AlteraProtocoloSprint(const AlteracaoProtocoloSprint &a, const TLinhaLida *aberta = nullptr);

// Takes a protocol out of its sprint: its activities, then its row, in one
// transaction. The protocol and its statuses stay as they are.
void RemoveProtocoloSprint(int idProtocoloSprint);

// Exchanges the priorities of two sprint-protocols of the same sprint and
// responsible (the arrows: the selected row and its neighbour in the list as
// shown), in one transaction; either row gone, or rows of another sprint or
// responsible (changed meanwhile by another user), are refused.
void TrocaPrioridade(int idProtocoloSprint, int idProtocoloSprintATrocar);

// Stores the progress of a sprint-protocol (0–100).
void GravaProgresso(int idProtocoloSprint, int nrProgresso);

// Protocol activities. These and the single-row writes above join the
// caller's open transaction (an editor writing an activity and the progress
// it gives together), or run in one of their own.
struct DadosAtividade {
    QString dsAtividade;
    int nrPeso = 1;
    QDateTime dtPrevisao;  // null = none
    int nrOrdem = 1;       // AlteraAtividade only: 1–255
    bool flConcluida = false;
};
constexpr int OrdemMaxima = 255;
// A new activity after the highest order of its sprint-protocol; refused
// (ErroVelto) when that order is already 255. Returns the new key.
int IncluiAtividade(int idProtocoloSprint, const DadosAtividade &d);
void AlteraAtividade(int idAtividade, int idProtocoloSprint, const DadosAtividade &d);
void RemoveAtividade(int idAtividade);
// Exchanges the orders of two activities.
void TrocaOrdem(int idAtividadeSelecionada, int idAtividadeATrocar);
// The progress the stored activities give, stored on the sprint-protocol;
// empty (and nothing stored) when no weight is left.
std::optional<int> RecalculaProgresso(int idProtocoloSprint);
// The latest forecast among the activities (null with none).
QDateTime UltimaPrevisao(int idProtocoloSprint);

// The progress of a set of activities: the weight of the done ones over the
// whole weight, in percent, cut to a whole number. Empty when the total
// weight is not above 0 (no activity left): the caller keeps what it had.
struct PesoAtividade {
    int nrPeso = 0;
    bool flConcluida = false;
};
std::optional<int> ProgressoPorPeso(const QList<PesoAtividade> &atividades);

// The responsible colour slots of a list in display order: the slot starts at
// -1 and advances (7 wraps to 0) at every change of responsible (0 = none),
// so rows without responsible before the first responsible keep -1.
QList<int> IndicesDeCor(const QList<int> &idsResponsavel, int qtdCores = 8);

// The history line of a status change: "Status da Produção alterado de ",
// the old name, " para ", the new name; both quoted for a move into a sprint.
QString TextoHistoricoStatus(const QString &de, const QString &para, bool aspas);

} // namespace ServicosSprint
