#pragma once
#include <QString>

class TConsulta;
class TDialeto;

// The SQL of the planning register, kept apart from the window so the
// benchmarks run exactly the text the register runs.
namespace ConsultasPlanejamento {

// Which plans the user may see; the first rule the user holds applies.
enum class Visibilidade {
    Todos,         // every plan
    Departamento,  // plans holding an objective of a department the user heads
    Selecionados,  // plans the user was granted
    Proprios,      // plans the user registered (or saved last)
};

struct FiltroLista {
    Visibilidade visibilidade = Visibilidade::Proprios;
    int idUsuario = 0;
    bool limitar100 = true;     // browse shows the first 100 by name; a search shows all
    bool filtraChave = false;   // only the plan `chave`
    int chave = 0;
    QString padraoNome;         // a LIKE pattern on the name (empty: no search)
    bool soAtuais = true;       // the "Atual" box of the list
};

// The register's list: plan columns, the last saving user's name, "Atual"
// as SIM/NÃO and the registration date as dd/MM/yyyy text, ordered by name.
void MontaLista(TConsulta &q, const FiltroLista &f, const TDialeto &dialeto);

// Activities of a plan per status, the smallest count first (the pie chart).
void MontaGraficoStatus(TConsulta &q, int idPlanejamento);

// Lookup lists of the data page.
void MontaRegionais(TConsulta &q);
void MontaEmpresas(TConsulta &q);
// Active users; the entry text is column Usuario ("name - login").
void MontaGestores(TConsulta &q, const TDialeto &dialeto);

// Single action points of a plan (objective 418, type 6): column Qtd.
QString SqlQtdPontosAcaoUnica();

} // namespace ConsultasPlanejamento
