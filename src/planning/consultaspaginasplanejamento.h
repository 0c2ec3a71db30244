#pragma once
#include <QString>

class TConsulta;

// The SQL of the plan's detail pages ("Pontos", "Objetivos", "Atividades",
// "Usuários Plan."), kept apart from the window so the benchmark runs the
// text the pages run.
namespace ConsultasPaginasPlanejamento {

// The plan's points with type and institutional objective, by type,
// objective and statement; `padrao` (a LIKE pattern, empty for none)
// filters the statement.
void MontaPontos(TConsulta &q, int idPlanejamento, const QString &padrao);

// The departmental objectives held by the plan ("SEM DEPARTAMENTO" for
// those without one); with `idResponsavel` > 0 only those of departments he
// heads. Unordered: the page orders them by code (OrdemCodigo).
void MontaObjetivos(TConsulta &q, int idPlanejamento, int idResponsavel);

// The department filter of the activities page: what the chosen entry means.
struct FiltroDepartamento {
    bool ativo = false; // false: every department
    int id = 0;         // 0: objectives without a department
};

// The departments of the plan's objectives (key null for "SEM DEPARTAMENTO").
void MontaDepartamentosFiltro(TConsulta &q, int idPlanejamento);
// The plan's active objectives of the department chosen (unordered; the
// page orders them by their code without dots).
void MontaObjetivosFiltro(TConsulta &q, int idPlanejamento, const FiltroDepartamento &departamento);
// The plan's activities, with their objective's name and code and status
// (unordered; the page orders them with OrdemAtividade).
void MontaAtividades(TConsulta &q, int idPlanejamento, const FiltroDepartamento &departamento, int idObjetivo);

// The users granted sight of the plan (active ones), by name.
void MontaUsuarios(TConsulta &q, int idPlanejamento);
// Active users not yet granted sight of plan :idPlanejamento: key, name, login.
QString SqlUsuariosForaDoPlano();
// Objectives tied to point :idPontoPlanejamento: column Qtd.
QString SqlQtdObjetivosDoPonto();
// The points of plan :idPlanejamento tied to objective :idObjetivo.
QString SqlPontosDoObjetivoNoPlano();

// Sort key of a code: whole numbers first, by value, then other codes as
// text (a code that is no number never stops a list from showing).
struct OrdemCodigo {
    explicit OrdemCodigo(const QString &codigo);
    bool texto = false;
    qint64 numero = 0;
    QString original;
    bool operator<(const OrdemCodigo &o) const;
};

// Sort key of an activity: objectives with shorter codes first, then the
// number formed by the first two characters of the activity code without
// dots (codes that give no number after those that do), then the code.
struct OrdemAtividade {
    OrdemAtividade(const QString &cdObjetivo, const QString &cdAtividade);
    qsizetype tamanhoObjetivo = 0;
    OrdemCodigo inicio;
    QString codigo;
    bool operator<(const OrdemAtividade &o) const;
};

} // namespace ConsultasPaginasPlanejamento
