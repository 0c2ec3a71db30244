/*
 * Each writing helper builds a TProcedimento named after an insert procedure and binds its
 * parameters by name in one chain. It then runs the procedure with executa() and reads the new key
 * back through valor(). base() instead returns a single SQL script for the test environment to
 * run. The helpers rely on base() having run first, because their defaults point at its user 901,
 * department 901 and status 2. Every registration time is a fixed constant, so rows written by the
 * helpers compare exactly.
 */
#pragma once
// Small planning world shared by the planning and activity tests: a company
// with three branches, a region, two departments and three users, and helpers
// that write through the same procedures the screens call.
#include "ambiente.h"

#include "data/procedimento.h"

#include <QDateTime>
#include <QString>

namespace FixturePlanejamento {

// The script is built once, on the first call, into a function-local static and returned by
// reference. All fixture keys start at 901, well above the seeded ones. INSERT OR IGNORE on the
// statuses lets the script run even if rows 1–3 already exist.
inline const QString &base()
{
    static const QString sql = QStringLiteral(R"(
        INSERT INTO tbgEmpresa (idEmpresa, nmFantasia, nmRazaoSocial) VALUES
            (901, 'ALFA', 'ALFA COMERCIO LTDA'), (902, 'BETA', 'BETA SERVICOS SA');
        INSERT INTO tbgFilial (idFilial, nmFilial, idEmpresa) VALUES
            (901, 'ALFA MATRIZ', 901), (902, 'ALFA NORTE', 901), (903, 'BETA CENTRO', 902);
        INSERT INTO tbgRegional (idRegional, nmRegional) VALUES (901, 'REGIONAL SUL'), (902, 'REGIONAL NORTE');
        INSERT INTO tbgPessoa (idPessoa, nmPessoa) VALUES
            (901, 'ANA SOUZA'), (902, 'BRUNO LIMA'), (903, 'CARLA DIAS'), (904, 'DIEGO ROCHA');
        INSERT INTO tbgDepartamento (idDepartamento, nmDepartamento, idResponsavel) VALUES
            (901, 'TECNOLOGIA', 902), (902, 'PESSOAS', 903);
        INSERT INTO segUsuario (idPessoa, nmLogin, idFilial, idDepartamento) VALUES
            (901, 'ana', 901, 901), (902, 'bruno', 901, 901), (903, 'carla', 902, 902), (904, 'diego', 903, 902);
        INSERT OR IGNORE INTO vltStatusAtividade (idStatusAtividade, nmStatusAtividade) VALUES
            (1, 'Não Iniciada'), (2, 'Em Andamento'), (3, 'Atrasada');
    )");
    return sql;
}

// idPlanejamento is a pure output. Where a value is null, the parameter is given an explicit
// QMetaType, since an empty QVariant carries no type of its own.
inline int plano(const QString &nome, int usuario = 901, bool atual = true, bool acao = false)
{
    TProcedimento sp(QStringLiteral("SPIvltPlanejamento"));
    sp.param(QStringLiteral("idPlanejamento"), QMetaType::Int, QVariant(), TProcedimento::Saida)
        .param(QStringLiteral("nmPlanejamento"), nome)
        .param(QStringLiteral("dsPlanejamento"), QString())
        .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtFim"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("flAtual"), atual)
        .param(QStringLiteral("dtRegistro"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)))
        .param(QStringLiteral("idUsuarioRegistro"), usuario)
        .param(QStringLiteral("idRegional"), QMetaType::Int, QVariant())
        .param(QStringLiteral("idEmpresa"), QMetaType::Int, QVariant())
        .param(QStringLiteral("flPlanoAcao"), acao)
        .param(QStringLiteral("idUsuarioGestor"), QMetaType::Int, QVariant());
    sp.executa();
    // valor() is read only after executa(), once the output is filled. If it comes back null,
    // toInt() yields 0.
    return sp.valor(QStringLiteral("idPlanejamento")).toInt();
}

// Defaults make a departmental objective (tipo 3) in department 901 whose superior is the fixed
// objective 419. idObjetivo goes in as 0 and comes back as the new key.
inline int objetivo(const QString &nome, int tipo = 3, const QVariant &departamento = 901,
                    const QVariant &superior = 419)
{
    TProcedimento sp(QStringLiteral("SPIvltObjetivo"));
    // Every objective written this way gets the code "1", so codes repeat across objectives.
    sp.param(QStringLiteral("idObjetivo"), QMetaType::Int, 0, TProcedimento::EntradaSaida)
        .param(QStringLiteral("cdObjetivo"), QStringLiteral("1"))
        .param(QStringLiteral("nmObjetivo"), nome)
        .param(QStringLiteral("dsObjetivo"), QString())
        .param(QStringLiteral("dtInicio"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtFim"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("flInativo"), false)
        .param(QStringLiteral("idTipoObjetivo"), tipo)
        .param(QStringLiteral("idDepartamento"), QMetaType::Int, departamento)
        .param(QStringLiteral("idEmpresa"), QMetaType::Int, QVariant())
        .param(QStringLiteral("idObjetivoSuperior"), QMetaType::Int, superior)
        .param(QStringLiteral("idUsuarioCadastro"), 901);
    sp.executa();
    return sp.valor(QStringLiteral("idObjetivo")).toInt();
}

// Puts an objective into a plan; returns the link's key.
inline int noPlano(int plano, int objetivo)
{
    TProcedimento sp(QStringLiteral("SPIvltPlanejamentoObjetivo"));
    sp.param(QStringLiteral("idPlanejamentoObjetivo"), QMetaType::Int, 0, TProcedimento::EntradaSaida)
        .param(QStringLiteral("idObjetivo"), objetivo)
        .param(QStringLiteral("idPlanejamento"), plano);
    // Retorno is bound as an in/out null after the chain; its value is never read here.
    sp.param(QStringLiteral("Retorno"), QMetaType::Int, QVariant(), TProcedimento::EntradaSaida);
    sp.executa();
    return sp.valor(QStringLiteral("idPlanejamentoObjetivo")).toInt();
}

// superior defaults to an empty QVariant, giving a top-level activity. progresso is written
// straight into nrProgresso, and status defaults to 2.
inline int atividade(int plano, int objetivo, int progresso, int status = 2, const QVariant &superior = {},
                     const QString &nome = QStringLiteral("ATIVIDADE"))
{
    TProcedimento sp(QStringLiteral("SPIvltAtividade"));
    sp.param(QStringLiteral("idAtividade"), QMetaType::Int, QVariant(), TProcedimento::Saida)
        .param(QStringLiteral("cdAtividade"), QStringLiteral("1.1"))
        .param(QStringLiteral("nmAtividade"), nome)
        .param(QStringLiteral("dsAtividade"), QString())
        .param(QStringLiteral("dtInicioPrevisto"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtFimPrevisto"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtInicioReal"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("dtFimReal"), QMetaType::QDateTime, QVariant())
        .param(QStringLiteral("idPlanejamento"), plano)
        .param(QStringLiteral("idObjetivo"), objetivo)
        .param(QStringLiteral("idStatusAtividade"), status)
        .param(QStringLiteral("dtRegistro"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)))
        .param(QStringLiteral("idUsuarioRegistro"), 901)
        .param(QStringLiteral("idAtividadeSuperior"), QMetaType::Int, superior)
        .param(QStringLiteral("nrProgresso"), progresso);
    sp.executa();
    return sp.valor(QStringLiteral("idAtividade")).toInt();
}

} // namespace FixturePlanejamento
