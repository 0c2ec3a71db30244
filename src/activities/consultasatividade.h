#pragma once
#include "data/vinculos.h"

#include <QString>

class TConsulta;

// The SQL of the activity editor and the activity register, kept apart from
// the windows so the benchmark runs exactly the text the windows run. Every
// value is bound; each function replaces the text of `q`.
namespace ConsultasAtividade {

// --- the editor ---------------------------------------------------------

// Every column of the activity, with nmUsuario of the user who saved it last
// (null when that user is gone: the activity is still read).
void LeAtividade(TConsulta &q, int idAtividade);
// Statuses by name: idStatusAtividade, nmStatusAtividade.
void Status(TConsulta &q);
// The objectives of a plan (only the one of `idPlanejamentoObjetivo` when it
// is above 0): idObjetivo, nmObjetivo, idDepartamento, idResponsavel,
// nmDepartamento, cdObjetivo, by code.
void ObjetivosDoPlano(TConsulta &q, int idPlanejamento, int idPlanejamentoObjetivo);
// The chain institutional -> intermediate of a departmental objective:
// obInstitucional, obIntermediario.
void ObjetivosSuperiores(TConsulta &q, int idObjetivo);
// Activities of a plan (and objective, when above 0) that may be a superior:
// idAtividade, nmAtividade, cdAtividade, idAtividadeSuperior, by code.
void AtividadesSuperiores(TConsulta &q, int idPlanejamento, int idObjetivo);
// Every activity of a plan with its superior (to find an activity's descendants).
void HierarquiaDoPlano(TConsulta &q, int idPlanejamento);
// The codes of the siblings of a new place: the top-level activities of the
// plan and objective (idAtividadeSuperior <= 0) or the sub-activities of a
// superior; the activity `excluir` left out.
void CodigosIrmaos(TConsulta &q, int idPlanejamento, int idObjetivo, int idAtividadeSuperior, int excluir);
// The plan points tied to an objective: dsPontoPlanejamento,
// nmTipoPlanejamento, idPontoPlanejamento, qtUsado.
void PontosDoObjetivo(TConsulta &q, int idObjetivo);
// Branches / indicators: with `todos` every candidate with Presente (its key
// when linked to the activity, else null); otherwise the linked ones.
// Columns: key, name, Presente.
void Filiais(TConsulta &q, int idAtividade, bool todos);
void Indicadores(TConsulta &q, int idAtividade, bool todos);
// Active users, optionally whose name contains `filtro` (a LIKE pattern
// already escaped; empty: all): idUsuario, nmUsuario ("name - login").
void UsuariosPendentes(TConsulta &q, const QString &filtro);
// The users linked to the activity, inactive ones included (their link is
// kept): idUsuario, nmUsuario, flResponsavel ('SIM' / ' '), flInativo (0/1).
void UsuariosDefinidos(TConsulta &q, int idAtividade);
// One user: nmUsuario ("name - login"), or no row.
void Usuario(TConsulta &q, int idUsuario);
// Check-list items in entry order: idCheckList, nmItem.
void CheckList(TConsulta &q, int idAtividade);
// Every plan by name: idPlanejamento, nmPlanejamento.
void Planejamentos(TConsulta &q);
// Objectives held by a plan (every plan when 0): idObjetivo, nmObjetivo, cdObjetivo.
void ObjetivosRelacao(TConsulta &q, int idPlanejamento);
// Activities of an objective (every activity when 0): idAtividade, nmAtividade, cdAtividade.
void AtividadesRelacao(TConsulta &q, int idObjetivo);
// The relations of an activity, every one of them (outer joins):
// idAtividadeRelacionada, cdAtividade, nmAtividade, nmObjetivo, nmPlanejamento.
void Relacionadas(TConsulta &q, int idAtividade);

// --- the register -------------------------------------------------------

struct FiltroLista {
    bool limitar = true;      // browse shows the first 100; a search shows all
    bool filtraChave = false; // only the activity `chave`
    int chave = 0;
    int criterio = -1;        // 0 name, 1 plan, 2 objective, 3 status; -1 none
    QString texto;            // LIKE pattern, already escaped
};
void Lista(TConsulta &q, const FiltroLista &f);
// The stored progress of one activity (column nrProgresso).
void Progresso(TConsulta &q, int idAtividade);
// Lookup lists by name: plans, the objectives of one plan, statuses.
void PlanosCombo(TConsulta &q);
void ObjetivosCombo(TConsulta &q); // every objective, of any plan
// Users of the register: with `todos` every user (inactive ones included)
// with Presente; otherwise the linked ones. Columns: idUsuario, nmUsuario,
// Presente, flResponsavel ('SIM' / ' ').
void UsuariosRegistro(TConsulta &q, int idAtividade, bool todos);

// The branch and indicator links of an activity, as both activity windows
// save them (SubstituiVinculos, the activity as owner).
TVinculos VinculosFiliais();
TVinculos VinculosIndicadores();

} // namespace ConsultasAtividade
