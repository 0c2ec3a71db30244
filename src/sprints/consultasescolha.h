#pragma once
#include <QDate>
#include <QString>

class TConsulta;

// The SQL of the protocol chooser, the import chooser and the activities page
// of the sprint register, kept apart from the windows so the benchmark runs
// exactly the text the windows run.
namespace ConsultasEscolha {

// The chooser's filters; 0, a null date or an empty title filter nothing.
struct FiltroEscolha {
    QDate inicio, fim;            // protocol date from / up to (whole days)
    int idDestino = 0, idAssunto = 0, idFilial = 0;
    int idStatusSolicitacao = 0, idStatusProducao = 0, idSolicitante = 0;
    QString titulo;               // contained anywhere in the title
    int nnProtocolo = 0;
    bool foraDeSprint = true;     // only protocols in no sprint ending today or later
};

// The chooser's protocols, newest first, with qtSprint: how many sprints
// ending on `hoje` (the server's date, Sessao().agora()) or later hold the
// protocol. Both the count and
// the "in no sprint" filter are correlated subqueries on the
// (idProtocolo, idSprint) index, which both engines run.
void MontaProtocolos(TConsulta &q, const FiltroEscolha &f, const QDate &hoje);

// Lookup lists of the chooser (key and text columns as named).
void MontaDestinos(TConsulta &q);                       // idDestino, nmDestino
void MontaAssuntos(TConsulta &q, int idDestino);        // idAssunto, dsAssunto
void MontaFiliais(TConsulta &q);                        // idFilial, nmFilial
void MontaStatusSolicitacao(TConsulta &q);              // idStatusSolicitacao, nmStatusSolicitacao
void MontaStatusProducao(TConsulta &q, int idStatusSolicitacao); // idStatusProducao, nmStatusProducao
void MontaSolicitantes(TConsulta &q);                   // idPessoa, nmPessoa

// The sprints a sprint can import from: active, same department, not itself;
// newest start first (idSprint, dtInicio, dtFim, dsSprint).
void MontaSprintsImportacao(TConsulta &q, int idUnidadeFilial, int idSprintAtual);
// The open protocols (request status 1 or 2) of a sprint, by responsible
// name and priority.
void MontaProtocolosImportacao(TConsulta &q, int idSprint);

// The activities page: the sprint-protocols for its protocol filter
// (idProtocoloSprint, nnProtocolo, dsAssunto, dsTitulo), by responsible name
// and priority; and the activities, by responsible name, priority and order.
// 0 = no filter.
void MontaProtocolosDaAbaAtividades(TConsulta &q, int idSprint, int idDepartamento, int idResponsavel);
void MontaAtividades(TConsulta &q, int idSprint, int idResponsavel, int idProtocoloSprint);

// The protocol filter's text: number, two blanks, hyphen, two blanks, the
// subject in capitals cut or padded to 30 characters, two blanks, a bar,
// three blanks, the title.
QString TextoProtocoloDaAba(qint64 nnProtocolo, const QString &dsAssunto, const QString &dsTitulo);

} // namespace ConsultasEscolha
