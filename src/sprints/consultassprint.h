#pragma once
#include <QDate>
#include <QString>

class TConsulta;
class TDialeto;

// The SQL of the sprint register, kept apart from the window so the
// benchmark runs exactly the text the register runs.
namespace ConsultasSprint {

constexpr int LinhasNavegacao = 30;

enum class Criterio { Nenhum, Descricao, DataInicio, DataFim };

struct FiltroLista {
    bool limitar = true;       // browsing shows the 30 latest; a search shows all
    bool filtraChave = false;  // only the sprint `chave`
    int chave = 0;
    bool somenteAtivos = true;
    Criterio criterio = Criterio::Nenhum;
    QString padrao;            // Descricao: a LIKE pattern
    QDate data;                // DataInicio / DataFim: that day
};

// The sprint list: newest start first, with department and product owner names.
void MontaLista(TConsulta &q, const FiltroLista &f, const TDialeto &dialeto);

// The protocols of a sprint, by responsible name and priority (then key, so
// the order is the one the priority arrows follow). 0 = no filter.
void MontaProtocolos(TConsulta &q, int idSprint, int idDepartamento, int idResponsavel, const TDialeto &dialeto);

// Lookup lists: active users (idUsuario, nmUsuario); departments
// (idUnidadeFilial, dsUnidade); active users of a department in their
// current career (0 = every department).
void MontaUsuariosAtivos(TConsulta &q);
void MontaDepartamentos(TConsulta &q);
void MontaResponsaveis(TConsulta &q, int idDepartamento);
// The user's current department (column idUnidadeFilial).
void MontaDepartamentoDoUsuario(TConsulta &q, int idUsuario);

} // namespace ConsultasSprint
