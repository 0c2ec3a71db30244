#pragma once
#include <QString>

class TConsulta;
class TDialeto;

// The SQL of the objective register, kept apart from the window so the
// benchmark runs exactly the text the register runs.
namespace ConsultasObjetivo {

enum class Criterio {
    Nenhum, // browse
    Nome,   // the name contains the text (a LIKE pattern, already escaped)
    Codigo, // the code is the text
};

struct FiltroLista {
    bool limitar = true;      // browse shows the first 30 by name; a search shows all
    bool filtraChave = false; // only the objective `chave`
    int chave = 0;
    Criterio criterio = Criterio::Nenhum;
    QString texto;
};

// Rows shown while browsing.
constexpr int LinhasNavegacao = 30;

// The register's list: the objective's columns but its validation, the
// registering user's name, the superior objective (ObjetivoSuperior) and
// "Ativo" (SIM/NÃO), ordered by name and start. Objectives without a
// registering user are listed too.
void MontaLista(TConsulta &q, const FiltroLista &f, const TDialeto &dialeto);

// Lookup lists of the page "Objetivo".
void MontaTipos(TConsulta &q);
void MontaEmpresas(TConsulta &q);
void MontaDepartamentos(TConsulta &q);
// Objectives of a kind (0: every kind), by name.
void MontaObjetivosDoTipo(TConsulta &q, int idTipoObjetivo);
// The validation of an objective: flValidado, dsObservacaoValidado,
// dtValidado, nmUsuarioValidado.
void MontaValidacao(TConsulta &q, int idObjetivo);
// Indicators: with `todos`, every indicator with Presente (its key when it is
// linked to the objective, else null); otherwise the linked ones.
void MontaIndicadores(TConsulta &q, int idObjetivo, bool todos);

} // namespace ConsultasObjetivo
