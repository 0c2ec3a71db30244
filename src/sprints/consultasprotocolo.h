#pragma once
#include <QDate>
#include <QString>

class TConsulta;
class TDialeto;

// The SQL of the protocol register and of the concluded-or-rejected list,
// kept apart from the windows so the benchmark runs exactly their text.
namespace ConsultasProtocolo {

enum class Criterio {
    Nenhum, // browse
    Numero, // the number is `numero`
    Titulo, // the title contains `texto` (a LIKE pattern, already escaped)
    Status, // the request status name contains `texto`
    Data,   // opened on the day `data`
};

struct FiltroLista {
    int idSolicitante = 0;    // always: only this requester's protocols
    bool limitar = true;      // browse shows the newest 30; a search shows all
    bool filtraChave = false; // only the protocol `chave` (saving, filling, consultation)
    int chave = 0;
    Criterio criterio = Criterio::Nenhum;
    QString texto;
    qint64 numero = 0;
    QDate data;
};

constexpr int LinhasNavegacao = 30;

// The register's list, newest first.
void MontaLista(TConsulta &q, const FiltroLista &f, const TDialeto &dialeto);

// The requester's protocols waiting for him: concluded (production 6 or 11)
// and rejected (request 3) with the rejection not yet read; each once,
// newest first. Columns idProtocolo, nnProtocolo, dtProtocolo, dsTitulo,
// idStatusSolicitacao, idStatusProducao, nmStatusSolicitacao.
void MontaConcluidosOuRejeitados(TConsulta &q, int idSolicitante);

// History lines of a protocol by date, with the writer's name (nmUsuario)
// and the equipment's tag; lines of people who are not users are left out.
void MontaHistorico(TConsulta &q, int idProtocolo);

// Equipment mentioned by a protocol's history, by tag.
void MontaEquipamentos(TConsulta &q, int idProtocolo);

// Destinations the register offers (all but the internal one), by name; the
// subjects of a destination, by text.
void MontaDestinos(TConsulta &q);
void MontaAssuntos(TConsulta &q, int idDestino);

} // namespace ConsultasProtocolo
